#!/bin/sh
# pxfv against a fresh root: help, a switch it does not know, the hand-over
# to the generic tool set and the removal when no other viewer is installed.
set -eu
pxfv="$1"
reg="$2"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export PX315_SYSTEM_ROOT="$root"

"$pxfv" --help | grep -q '^usage: pxfv -315uninst | -208uninst'

# The PX-315 set registered itself.
"$reg" set HKCR .vlp "" text VLPFile
"$reg" set HKCR 'VLPFile\shell\open\command' "" text '"C:\Program Files\Quorvex\PX-315 Tools\PXQuick.exe" "%1"'

# Another letter case or further text: named, nothing changes.
for bad in -315UNINST "-315uninst now"; do
  status=0
  "$pxfv" $bad 2>"$root/err" || status=$?
  [ "$status" = 2 ]
  grep -q 'is not a switch of this tool; nothing was changed' "$root/err"
done
[ "$("$reg" get HKCR .vlp "")" = "text VLPFile" ]

# The generic set is installed: it takes over.
mkdir -p "$root/c/Program Files/Quorvex/PX-Tools"
: >"$root/c/Program Files/Quorvex/PX-Tools/PXQuick.exe"
"$pxfv" -315uninst
[ "$("$reg" get HKCR 'VLPFile\shell\open\command' "")" = 'text "C:\Program Files\Quorvex\PX-Tools\PXQuick.exe" "%1"' ]
[ "$("$reg" get HKCR 'VLPFile\DefaultIcon' "")" = 'text C:\Program Files\Quorvex\PX-Tools\File_Viewer.ico' ]

# Then the generic set goes too, with no PX-315 set left: the association goes.
"$pxfv" -208uninst
status=0
"$reg" get HKCR .vlp "" 2>/dev/null || status=$?
[ "$status" = 2 ]
echo "pxfv command line: ok"
