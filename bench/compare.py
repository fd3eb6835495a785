"""Runs each benchmark program as whole processes in every language and prints
the best time of the rounds with the ratios Lumra/Python and Lumra/Lua, then
selkor's start-up time and peak memory, then a 50 MB JSON document read by PARSEJSON
and by Python's json (time and peak memory). Every language must print what Python
printed. Beside the ratios of whole runs it prints those of the work alone: each
language's start-up (an empty run, best of many) taken from its time, since a
program of a few tens of milliseconds is mostly Python's start-up. The best time, as timeit takes it: a shared machine's load only ever
adds time, and it comes and goes in phases longer than a run. The programs that hold
much data also show each language's peak resident memory, from a run of its own."""
import math
import os
import subprocess
import sys
import time

BENCH = os.path.dirname(os.path.abspath(__file__))
SELKOR = os.path.abspath(sys.argv[1])
ROUNDS = int(sys.argv[2])
PROGRAMS = ["loop", "fib", "strings", "table", "list", "listjson",
            "locals", "forloop", "nested", "listindex", "sieve", "concat", "tablefilter", "jsonmixed",
            "textcalls", "textbranch", "textrecursion", "tablecolumns", "textsort", "listfn", "charwalk"]
MEMORY_PROGRAMS = ["list", "listjson"]
LANGUAGES = [("lumra", ".prg"), ("python3", ".py"), ("lua5.4", ".lua"), ("tcl8.6", ".tcl")]


def selkor_input(program):
    return "do %s\nquit\n" % os.path.join(BENCH, program + ".prg") if program else "quit\n"


def command(lang, program):
    path = os.path.join(BENCH, program + dict(LANGUAGES)[lang])
    if not os.path.exists(path):
        return None  # the language has no such program (Lua and Tcl lack JSON)
    return {
        "lumra": ([SELKOR], selkor_input(program)),
        "python3": (["/usr/bin/python3", path], ""),
        "lua5.4": (["lua5.4", path], ""),
        "tcl8.6": (["tclsh", path], ""),
    }[lang]


def run_once(argv, stdin_text):
    start = time.perf_counter()
    done = subprocess.run(argv, input=stdin_text.encode(), stdout=subprocess.PIPE,
                          stderr=subprocess.STDOUT, check=True)
    return time.perf_counter() - start, done.stdout.decode(errors="replace")


def peak_kb(argv, stdin_text):
    # The child's own high-water mark, read from /proc while it runs (the last reading before
    # it ends): a child's rusage would also count the memory of the process it was forked from.
    child = subprocess.Popen(argv, stdin=subprocess.PIPE, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    child.stdin.write(stdin_text.encode())
    child.stdin.close()
    peak = 0
    while child.poll() is None:
        try:
            with open("/proc/%d/status" % child.pid) as status:
                for line in status:
                    if line.startswith("VmHWM:"):
                        peak = max(peak, int(line.split()[1]))
        except (OSError, ValueError):
            pass
        time.sleep(0.001)
    return peak


def last_result_lines(output):
    # selkor echoes a prompt before each line; keep only what the program printed.
    lines = [l.replace("localInterpretatorUTF8::console # ", "") for l in output.splitlines()]
    return [l for l in lines if l and "func: main" not in l and l != "Good bye!"]


def seconds(value):
    return "%10.3f" % value if value is not None else "%10s" % "-"


def ratio(a, b):
    return "%12.2f" % (a / b) if b else "%12s" % "-"


def work_ratio(best, startups, lang, peer):
    # The work alone, each start-up taken off; none where the peer's work is under a millisecond.
    if best.get(lang) is None or best.get(peer) is None:
        return None
    peer_work = best[peer] - startups[peer]
    return max(best[lang] - startups[lang], 0.0) / peer_work if peer_work >= 0.001 else None


def geometric(values):
    return math.exp(sum(math.log(v) for v in values) / len(values)) if values else float("nan")


def startup_peak_kb():
    # Read from /proc once the first prompt is out: a child's rusage would count the memory
    # of the Python process it was forked from.
    child = subprocess.Popen([SELKOR], stdin=subprocess.PIPE, stdout=subprocess.PIPE)
    seen = b""
    while b"console #" not in seen:
        chunk = child.stdout.read1(4096)
        if not chunk:
            break
        seen += chunk
    with open("/proc/%d/status" % child.pid) as status:
        peak = next(int(line.split()[1]) for line in status if line.startswith("VmHWM:"))
    child.stdin.write(b"quit\n")
    child.stdin.close()
    child.stdout.read()
    child.wait()
    return peak


def big_json_make(path, size=50 * 1000 * 1000):
    # Records of numbers with exponents in nested objects and arrays, seeded: the same bytes
    # every run.
    import random
    rnd = random.Random(49)
    pieces, written, n = ["["], 1, 0
    while written < size:
        n += 1
        e = lambda: "%.*e" % (rnd.randint(0, 16), rnd.uniform(-1, 1) * 10 ** rnd.randint(-300, 300))
        record = ('%s{"id": %d, "x": %s, "y": [%s, %sE+%02d, %d], "inner": {"a": %s, "b": {"c": %s, "d": [%s, %s]}}}'
                  % ("," if n > 1 else "", n, e(), e(), rnd.randint(1, 9), rnd.randint(0, 99), rnd.randint(-10 ** 6, 10 ** 6),
                     e(), e(), e(), e()))
        pieces.append(record if n % 8 else record + "\n")
        written += len(record)
    pieces.append("]\n")
    with open(path, "w") as f:
        f.write("".join(pieces))
    return os.path.getsize(path)


def big_json_read(rounds):
    # PARSEJSON of the document against json.loads: best time of the rounds and peak memory.
    os.makedirs("build-bench", exist_ok=True)
    size = big_json_make("build-bench/bigjson.json")
    commands = {lang: command(lang, "jsonread") for lang in ("lumra", "python3")}
    best, printed = {}, {}
    for lang, argv in commands.items():
        runs = [run_once(*argv) for _ in range(rounds)]
        best[lang] = min(t for t, _ in runs)
        printed[lang] = last_result_lines(runs[-1][1])
    peaks = {lang: peak_kb(*argv) / 1024.0 for lang, argv in commands.items()}
    print("jsonread: a %.1f MB document: lumra %.3f s, python3 %.3f s (%.2fx); peak lumra %.1f MB, "
          "python3 %.1f MB (lumra %.2fx the document)" % (
              size / 1e6, best["lumra"], best["python3"], best["lumra"] / best["python3"], peaks["lumra"],
              peaks["python3"], peaks["lumra"] * 1024 * 1024 / size))
    os.remove("build-bench/bigjson.json")
    if printed["lumra"] != printed["python3"]:
        print("  jsonread: lumra printed %r, python3 printed %r" % (printed["lumra"], printed["python3"]))
        return 1
    return 0


def main():
    STARTS = max(ROUNDS, 30)  # start-up is short: more rounds for a steady best
    empty_runs = {"lumra": ([SELKOR], "quit\n"), "python3": (["/usr/bin/python3", "-c", "pass"], ""),
                  "lua5.4": (["lua5.4", "-e", ""], ""), "tcl8.6": (["tclsh"], "")}
    startups = {lang: min(run_once(*empty_runs[lang])[0] for _ in range(STARTS)) for lang in empty_runs}
    print("rounds per program and language: %d (best wall-clock seconds)" % ROUNDS)
    print("start-ups taken off for the work ratios: " +
          ", ".join("%s %.4f s" % (lang, startups[lang]) for lang in empty_runs))
    print("%-13s %10s %10s %10s %10s %12s %12s %9s %9s" %
          ("program", "lumra", "python3", "lua5.4", "tcl8.6", "lumra/py", "lumra/lua", "work/py", "work/lua"))
    mismatches = 0
    ratios = {"python3": [], "lua5.4": []}
    work_ratios = {"python3": [], "lua5.4": []}
    for program in PROGRAMS:
        commands = {lang: command(lang, program) for lang, _ in LANGUAGES}
        times = {lang: [] for lang in commands if commands[lang] is not None}
        outputs = {}
        for _ in range(ROUNDS):  # one run of each language a round: a change of load hits them alike
            for lang in times:
                elapsed, out = run_once(*commands[lang])
                times[lang].append(elapsed)
                outputs[lang] = last_result_lines(out)
        best = {lang: min(times[lang]) if lang in times else None for lang in commands}
        for lang, printed in outputs.items():
            if printed != outputs["python3"]:
                mismatches += 1
                print("  %s: %s printed %r, python3 printed %r" % (program, lang, printed, outputs["python3"]))
        works = {}
        for peer in ratios:
            if best[peer]:
                ratios[peer].append(best["lumra"] / best[peer])
            works[peer] = work_ratio(best, startups, "lumra", peer)
            if works[peer]:
                work_ratios[peer].append(works[peer])
        print("%-13s %s %s %s %s %s %s %s %s" % (
            program, seconds(best["lumra"]), seconds(best["python3"]), seconds(best["lua5.4"]),
            seconds(best["tcl8.6"]), ratio(best["lumra"], best["python3"]),
            ratio(best["lumra"], best["lua5.4"]),
            *("%9.2f" % works[peer] if works[peer] else "%9s" % "-" for peer in ("python3", "lua5.4"))))
    for title, found in (("ratios", ratios), ("work ratios", work_ratios)):
        print("geometric mean of the %s: lumra/py %.2f over %d programs, lumra/lua %.2f over %d" % (
            title, geometric(found["python3"]), len(found["python3"]), geometric(found["lua5.4"]),
            len(found["lua5.4"])))

    print("%-13s %10s %10s %12s" % ("memory", "lumra MB", "python3 MB", "lumra/py"))
    for program in MEMORY_PROGRAMS:
        peaks = {lang: max(peak_kb(*command(lang, program)) for _ in range(3)) / 1024.0
                 for lang in ("lumra", "python3")}
        print("%-13s %10.1f %10.1f %s" % (program, peaks["lumra"], peaks["python3"],
                                         ratio(peaks["lumra"], peaks["python3"])))

    startup, py_startup = startups["lumra"], startups["python3"]
    empty = min(run_once(["/bin/true"], "")[0] for _ in range(STARTS))
    print("selkor start-up: %.4f s, %.4f s over an empty process (python3 -c pass: %.4f s, ratio %.2f)"
          % (startup, startup - empty, py_startup, startup / py_startup))
    print("selkor peak resident memory at start-up: %.1f MB" % (startup_peak_kb() / 1024.0))
    mismatches += big_json_read(max(1, min(ROUNDS, 3)))
    if mismatches:
        print("%d program outputs differ from Python's" % mismatches)
        sys.exit(1)


main()
