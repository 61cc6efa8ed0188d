#!/bin/sh
# px-print against a fresh root: installs the driver, prints a photograph
# through the plug-in of the driver folder, and refuses what it must.
set -eu
print="$1"
images="$2"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT

"$print" --help | grep -q '^usage: px-print'
status=0
"$print" --root "$root" --bogus 2>"$root/err" || status=$?
[ "$status" = 2 ] && grep -q 'unknown option --bogus' "$root/err"
status=0
"$print" --root "$root" --plugin /elsewhere/K315Uni.dll "$images/chelsea.png" "$root/out" 2>"$root/err" || status=$?
[ "$status" = 2 ] && grep -q 'not a path' "$root/err"
status=0
"$print" --root "$root" --width 2 --height 3 "$images/chelsea.png" "$root/out" 2>"$root/err" || status=$?
[ "$status" = 2 ] && grep -q 'not both' "$root/err"

# Before the driver is installed there is no platen table and no plug-in.
status=0
"$print" --root "$root" "$images/chelsea.png" "$root/out" 2>"$root/err" || status=$?
[ "$status" = 1 ] && grep -q 'is the driver installed' "$root/err"

"$print" --root "$root" --install-driver | grep -q '^driver installed: C:\\Windows\\System32\\spool\\drivers\\x64\\3$'
"$print" --root "$root" --trace --resolution 450x450 --platen 201 --width 5 --offset 1,2 "$images/chelsea.png" \
  "$root/out.spool" >"$root/log"
grep -q '^print: 5.00 x 3.33 in (2250 x 1497 dots), top-left corner 1.00 in from the platen.s left, 2.00 in from its top$' "$root/log"
grep -q '^platen: 201 "Youth 10x12", 10.00 x 12.00 in, 4500 x 5400 dots at 450 x 450 dpi$' "$root/log"
grep -q '^CommandCallback(103) = S_OK, result 0$' "$root/log"
grep -q '^ImageProcessing(rows 0..127, blank) = S_OK, TRUE$' "$root/log"
grep -q '^DllCanUnloadNow = S_OK$' "$root/log"
[ -f "$root/out.spool" ] && [ ! -e "$root/out.spool.part" ]

# Cut at the platen edge: a warning, and the job still prints.
"$print" --root "$root" --fit --offset 3,0 "$images/coffee.png" "$root/cut.spool" >/dev/null 2>"$root/err"
grep -q 'cut at its edge' "$root/err"

# A damaged stored private part is refused before anything is written.
printf 'abc' >"$root/short.devmode"
status=0
"$print" --root "$root" --devmode "$root/short.devmode" "$images/chelsea.png" "$root/dm.spool" 2>"$root/err" || status=$?
[ "$status" = 1 ] && grep -q 'fewer than its 12-byte header' "$root/err" && [ ! -e "$root/dm.spool" ]
echo "px-print: all checks passed"
