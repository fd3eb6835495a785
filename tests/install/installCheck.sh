#!/usr/bin/env bash
# The Debian package made in BUILD, unpacked into a scratch root, runs from a folder that is
# not the build folder: it finds its shipped files, writes nothing under its prefix, and keeps
# the user's files in the user's folders.
#   installCheck.sh BUILD
set -u
build=$1
deb=$(ls "$build"/lumra_*.deb 2>/dev/null | head -n 1)
root=$(mktemp -d) work=$(mktemp -d)
trap 'rm -rf "$root" "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
[ -n "$deb" ] || { echo "FAIL: no package in $build"; echo "0 passed, 1 failed"; exit 1; }

dpkg-deb -x "$deb" "$root" || fail "dpkg-deb -x $deb"
for f in usr/bin/selkor usr/bin/tarvik usr/bin/morvane \
         usr/share/lumra/prgTest/testHelpLocalInterpretatorUtf8.prg usr/share/lumra/prgTest/forms/testMemory.xml \
         usr/share/lumra/localDb.ini usr/share/applications/tarvik.desktop usr/share/applications/morvane.desktop \
         usr/share/mime/packages/lumra.xml usr/share/icons/hicolor/scalable/apps/tarvik.svg \
         usr/share/icons/hicolor/48x48/apps/morvane.png \
         usr/share/man/man1/selkor.1.gz usr/share/man/man1/tarvik.1.gz usr/share/man/man1/morvane.1.gz; do
    [ -f "$root/$f" ] || fail "not in the package: /$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in libqt6core6 libqt6widgets6 libqt6sql6-sqlite qt6-translations-l10n libc6; do
    grep -q "$d" <<<"$depends" || fail "Depends lacks $d: $depends"
done
if command -v desktop-file-validate >/dev/null; then
    desktop-file-validate "$root"/usr/share/applications/*.desktop || fail "desktop entries"
fi
if command -v update-mime-database >/dev/null; then
    mkdir -p "$work/mime/packages" && cp "$root/usr/share/mime/packages/lumra.xml" "$work/mime/packages/"
    XDG_DATA_HOME="$work" update-mime-database "$work/mime" >"$work/mime.err" 2>&1
    grep -qi error "$work/mime.err" && fail "MIME types: $(cat "$work/mime.err")"
fi
zcat "$root/usr/share/man/man1/selkor.1.gz" | man -l --warnings - >/dev/null 2>"$work/man.err"
[ -s "$work/man.err" ] && fail "selkor.1: $(cat "$work/man.err")"

touch "$work/stamp"
sleep 0.01
home=$work/home
mkdir -p "$home" "$work/run"
cd "$work/run"
runEnv=(env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$home" QT_QPA_PLATFORM=offscreen)

# selkor, piped: a statement and a shipped program.
share=$root/usr/share/lumra/prgTest
out=$(printf '? 2+2\ndo %s/selkorDemo.prg\nquit\n' "$share" | "${runEnv[@]}" "$root/usr/bin/selkor" 2>&1)
grep -q '# 4$' <<<"$out" || fail "selkor ? 2+2: $out"
grep -q 'Сумма квадратов: 30' <<<"$out" || fail "selkor did not run the shipped selkorDemo.prg: $out"

# tarvik's program-run mode: a program that runs a shipped one, then writes a file.
printf 'DO "%s/selkorDemo.prg";\nSTRINGAPPENDTOFILE("ran", "ran.txt");\n' "$share" >"$work/run/run.prg"
"${runEnv[@]}" timeout 60 "$root/usr/bin/tarvik" "$work/run/run.prg" $(printf 'x %.0s' $(seq 1000)) >"$work/tarvik.out" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "tarvik program-run exit $code: $(tail -5 "$work/tarvik.out")"
[ "$(cat "$work/run/ran.txt" 2>/dev/null)" = ran ] || fail "tarvik's program did not run to its end: $(tail -5 "$work/tarvik.out")"

# morvane started and ended by a signal: its settings go to the user's folder.
"${runEnv[@]}" timeout -s TERM 5 "$root/usr/bin/morvane" >"$work/morvane.out" 2>&1
written=$(find "$root" -newer "$work/stamp" | head -5)
[ -z "$written" ] || fail "written under the prefix at run time: $written"

if [ "$failures" -eq 0 ]; then echo "installed package: 1 passed, 0 failed"; exit 0; fi
echo "installed package: 0 passed, 1 failed"
exit 1
