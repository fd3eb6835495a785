"""Growth of the operations that must cost in proportion to their work: each runs at two
sizes ten times apart, in Lumra (selkor) and in Python 3 in the same run, timed inside the
program (the set-up is not timed). Prints the best time of the rounds at each size, the
growth from the small size to the large one (10 for linear work, 1 for work independent of
the size, 100 for quadratic) and Lumra's time over Python's at the large size. The memory
rows read the process's resident memory from /proc once the program has ended its work:
the peak, what is left after dropping everything the program made, and the file read's peak
beside Python's.
    scaling.py SELKOR SHEET_BENCH [rounds]   (SHEET_BENCH "-" leaves the table document out)"""
import os
import subprocess
import sys
import tempfile

SELKOR = os.path.abspath(sys.argv[1])
SHEET = None if sys.argv[2] == "-" else os.path.abspath(sys.argv[2])
ROUNDS = int(sys.argv[3]) if len(sys.argv) > 3 else 3
WORK = tempfile.mkdtemp(prefix="benchScaling")

# A text of n units: "x" doubled, then cut.
LUMRA_TEXT = """s = 'x';
WHILE STRINGLEN(s) < {n} DO s = s + s; ENDDO;
s = STRINGPARTLEFT(s, {n});
"""
PY_TEXT = "s = 'x' * {n}\n"
# n lines of "abcdefg" and LF.
LUMRA_LINES = """s = 'abcdefg' + CHR(10); c = 1;
WHILE (c * 2) <= {n} DO s = s + s; c = c * 2; ENDDO;
WHILE c < {n} DO s = s + 'abcdefg' + CHR(10); c = c + 1; ENDDO;
"""
PY_LINES = "s = 'abcdefg\\n' * {n}\n"
LUMRA_LIST = """l = CREATEOBJECT('VALUELIST'); i = 0;
WHILE i < {n} DO l.VALUEADD(i); i = i + 1; ENDDO;
"""
PY_LIST = "l = list(range({n}))\n"
LUMRA_START = "i = 0; t0 = SECONDSTHISPROCESS();\n"
LUMRA_END = "? 'T=' + STRING(SECONDSTHISPROCESS() - t0);\n"
PY_START = "i = 0; t0 = time.perf_counter()\n"
PY_END = "print('T=%.6f' % (time.perf_counter() - t0))\n"

# name, what it does, small size, (Lumra set-up, loop body), (Python set-up, loop body); the
# body runs n times (or 1000 times where the name says so) between the two clock readings.
OPERATIONS = [
    ("assign", "1000 x p = s, s of n units", (100000, 1000),
     (LUMRA_TEXT, "p = s;"), (PY_TEXT, "p = s")),
    ("stringlen", "1000 x STRINGLEN(s), s of n units", (100000, 1000),
     (LUMRA_TEXT, "k = STRINGLEN(s);"), (PY_TEXT, "k = len(s)")),
    ("partleft", "1000 x STRINGPARTLEFT(s, 10), s of n units", (100000, 1000),
     (LUMRA_TEXT, "k = STRINGPARTLEFT(s, 10);"), (PY_TEXT, "k = s[:10]")),
    ("linecount", "the LFs of n lines counted by STRINGPARTFIND", (3000, None),
     (LUMRA_LINES, None), (PY_LINES, None)),
    ("prepend", "n x s = 'x' + s", (3000, None),
     ("s = '';", "s = 'x' + s;"), ("s = ''\n", "s = 'x' + s")),
    ("insfront", "n x VALUEINSERT(1, i)", (3000, None),
     ("l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0);", "l.VALUEINSERT(1, i);"), ("l = [0]\n", "l.insert(0, i)")),
    ("remfront", "n x VALUEREMOVE(1) of n", (3000, None),
     (LUMRA_LIST, "l.VALUEREMOVE(1);"), (PY_LIST, "l.pop(0)")),
    ("insmiddle", "n x VALUEINSERT(size/2+1, i)", (3000, None),
     ("l = CREATEOBJECT('VALUELIST'); l.VALUEADD(0);", "l.VALUEINSERT(INT(l.SIZE() / 2) + 1, i);"),
     ("l = [0]\n", "l.insert(len(l) // 2 + 1, i)")),
]
LINECOUNT_LUMRA = """c = 0; p = STRINGPARTFIND(s, CHR(10), 1);
WHILE p > 0 DO c = c + 1; p = STRINGPARTFIND(s, CHR(10), p + 1); ENDDO;
"""
LINECOUNT_PY = """c = 0; p = s.find('\\n')
while p >= 0:
    c += 1; p = s.find('\\n', p + 1)
"""


def lumra_program(setup, body, count, n):
    if body is None:  # linecount: the whole count is the body
        loop = LINECOUNT_LUMRA
    else:
        loop = "WHILE i < %d DO %s i = i + 1; ENDDO;\n" % (count, body)
    return setup.format(n=n) + "\n" + LUMRA_START + loop + LUMRA_END


def python_program(setup, body, count, n):
    if body is None:
        loop = LINECOUNT_PY
    else:
        loop = "while i < %d:\n    %s\n    i = i + 1\n" % (count, body)
    text = setup.format(n=n) + PY_START + loop + PY_END
    return "import sys, time\ndef main():\n" + "".join("    " + l + "\n" for l in text.splitlines()) + "main()\n" + PY_WAIT


# A Python program ends by printing END and waiting for a line, so that its memory is read
# while it still lives.
PY_WAIT = "print('END'); sys.stdout.flush(); sys.stdin.readline()\n"


def write(name, text):
    path = os.path.join(WORK, name)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    return path


def memory_mb(pid):
    figures = {}
    with open("/proc/%d/status" % pid) as status:
        for line in status:
            key = line.split(":")[0]
            if key in ("VmRSS", "VmHWM"):
                figures[key] = int(line.split()[1]) / 1024.0
    return figures


def run(argv, first_input, last_input, timed=True):
    """Runs the program until it prints END, reads its memory, lets it end; the seconds it
    printed after "T=" (None when it printed none) and the memory figures."""
    child = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    child.stdin.write(first_input.encode())
    child.stdin.flush()
    seconds, seen, figures = None, [], {}
    for raw in child.stdout:
        line = raw.decode(errors="replace").rstrip("\n")
        seen.append(line)
        if "T=" in line:
            seconds = float(line.split("T=")[1].split()[0])
        if line.endswith("END"):
            figures = memory_mb(child.pid)
            break
    try:
        child.stdin.write(last_input.encode())
        child.stdin.close()
    except BrokenPipeError:
        pass  # it ended before: its output says why
    child.stdout.read()
    child.wait()
    if seconds is None and timed:
        print("  no time from %s:\n    %s" % (" ".join(argv), "\n    ".join(seen[-5:])))
    return seconds, figures


def lumra_run(path, timed=True):
    return run([SELKOR], "do %s\n? 'END'\n" % path, "quit\n", timed)


def python_run(path, timed=True):
    return run(["/usr/bin/python3", path], "", "\n", timed)


def best(runs):
    times = [t for t, _ in runs if t is not None]
    return min(times) if times else None


def ratio(a, b):
    return "%9.1f" % (a / b) if a is not None and b else "%9s" % "-"


def seconds(t):
    return "%9.4f" % t if t is not None else "%9s" % "-"


def row(name, small, lumra, python):
    # lumra and python: the best times at the small size and at ten times it.
    print("%-10s %9d %s %s %s %s %s %s %s" % (
        name, small, seconds(lumra[0]), seconds(lumra[1]), ratio(lumra[1], lumra[0]),
        seconds(python[0]), seconds(python[1]), ratio(python[1], python[0]), ratio(lumra[1], python[1])))


def timed_operations():
    for name, what, (small, count), (lsetup, lbody), (psetup, pbody) in OPERATIONS:
        lumra, python = [], []
        for n in (small, small * 10):
            runs = count or n
            lpath = write("%s%d.prg" % (name, n), lumra_program(lsetup, lbody, runs, n))
            ppath = write("%s%d.py" % (name, n), python_program(psetup, pbody, runs, n))
            lumra.append(best([lumra_run(lpath) for _ in range(ROUNDS)]))
            python.append(best([python_run(ppath) for _ in range(ROUNDS)]))
        row(name, small, lumra, python)


def sheet_fill():
    # A table document filled in descending row order (ten columns), against a dictionary
    # filled and sorted in Python.
    if SHEET is None:
        return
    ppath = write("sheet.py", """import sys, time
def main():
    n = int(sys.argv[1]); t0 = time.perf_counter(); cells = {}
    for i in range(n - 1, -1, -1):
        cells[(i // 10 + 1, i % 10 + 1)] = "item %d" % i
    order = sorted(cells)
    print('T=%.6f' % (time.perf_counter() - t0))
main()
""" + PY_WAIT)
    lumra, python = [], []
    for n in (10000, 100000):
        lumra.append(best([run([SHEET, "fill", str(n)], "", "") for _ in range(ROUNDS)]))
        python.append(best([python_run_args(ppath, n) for _ in range(ROUNDS)]))
    row("sheetdesc", 10000, lumra, python)


def python_run_args(path, n):
    return run(["/usr/bin/python3", path, str(n)], "", "\n")


def memory_release():
    # n small lists made inside one list and dropped: the peak and what stays resident once
    # the console statement has ended.
    lumra_text = """big = CREATEOBJECT('VALUELIST'); i = 0;
WHILE i < {n} DO l = CREATEOBJECT('VALUELIST'); l.VALUEADD(i); big.VALUEADD(l); i = i + 1; ENDDO;
l = 0; big = 0;
"""
    py_text = """import sys
def main():
    big = [[i] for i in range({n})]
    del big
main()
""" + PY_WAIT
    print("%-10s %9s %9s %9s %9s %9s %9s" % ("memory", "n", "peak MB", "after MB", "after/pk", "py peak", "py after"))
    for n in (100000, 1000000):
        _, mine = lumra_run(write("drop%d.prg" % n, lumra_text.format(n=n)), False)
        _, py = python_run(write("drop%d.py" % n, py_text.format(n=n)), False)
        print("%-10s %9d %9.1f %9.1f %9.2f %9.1f %9.1f" % (
            "droplists", n, mine.get("VmHWM", 0), mine.get("VmRSS", 0),
            mine.get("VmRSS", 0) / max(mine.get("VmHWM", 1), 1), py.get("VmHWM", 0), py.get("VmRSS", 0)))


def file_read():
    # STRINGFROMFILE of a UTF-8 file of lines (some Cyrillic, CR LF line ends) at two sizes,
    # against Python's text read: times and peak memory.
    line = "Строка номер %07d: the quick brown fox jumps over the lazy dog\r\n"
    lumra, python, peaks = [], [], []
    sizes = (12, 120)
    for mb in sizes:
        path = os.path.join(WORK, "text%d.txt" % mb)
        with open(path, "w", encoding="utf-8", newline="") as f:
            i, written = 0, 0
            while written < mb * 1000000:
                piece = line % i
                f.write(piece)
                written += len(piece.encode("utf-8"))
                i += 1
        lpath = write("read%d.prg" % mb, "t0 = SECONDSTHISPROCESS(); s = STRINGFROMFILE('%s');\n%s? STRINGLEN(s);\n"
                      % (path, LUMRA_END))
        ppath = write("read%d.py" % mb, """import sys, time
def main():
    t0 = time.perf_counter()
    with open(%r, encoding="utf-8", errors="replace") as f:
        s = f.read()
    print('T=%%.6f' %% (time.perf_counter() - t0)); print(len(s))
    print('END'); sys.stdout.flush(); sys.stdin.readline()
main()
""" % path)
        lruns = [lumra_run(lpath) for _ in range(ROUNDS)]
        pruns = [python_run(ppath) for _ in range(ROUNDS)]
        lumra.append(best(lruns))
        python.append(best(pruns))
        peaks.append((max(f.get("VmHWM", 0) for _, f in lruns), max(f.get("VmHWM", 0) for _, f in pruns)))
        os.remove(path)
    row("fromfile", sizes[0], lumra, python)
    print("%-10s %9s %9.1f %9s %9.1f %9s" % ("  peak MB", "%d MB" % sizes[1], peaks[1][0], "python", peaks[1][1],
                                              ratio(peaks[1][0], peaks[1][1])))


def main():
    print("best of %d rounds; growth = time at 10 n / time at n; l/py at 10 n" % ROUNDS)
    print("%-10s %9s %9s %9s %9s %9s %9s %9s %9s" % (
        "operation", "n", "lumra n", "lumra 10n", "growth", "py n", "py 10n", "growth", "l/py"))
    timed_operations()
    sheet_fill()
    file_read()
    memory_release()
    for name in os.listdir(WORK):
        os.remove(os.path.join(WORK, name))
    os.rmdir(WORK)


main()
