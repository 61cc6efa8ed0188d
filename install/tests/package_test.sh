#!/bin/sh
# The package as `cmake --install` lays it out, installed on fresh roots by
# its own installer: a first run and a print through the driver and the
# printer it installed, checked by the print-data checker; a second run; a
# failing print whose message comes from the installed plug-in's texts; a
# system the installer does not support; the tool set's association tool.
# Usage: package_test.sh BUILD_FOLDER BIN_FOLDER IMAGE
set -eu
build="$1"
bin="$2"
image="$3"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
package="$work/package"
cmake --install "$build" --prefix "$package" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}
driver="$package/driver"
for f in DrvInstl315 DrvInstl315.1033.strings DrvInstl315.1041.strings libPXFportmon.so libPXFportui.so K315.vlpi; do
  [ -f "$driver/$f" ] || { echo "the package has no $f"; exit 1; }
done
# The tool set: the association tool, the job companion and the viewer
# library it loads, with its texts.
for f in pxfv pxmsg libPXQDlg.so PXQDlg.1031.strings PXQDlg.1033.strings PXQDlg.1036.strings PXQDlg.1040.strings \
  PXQDlg.1041.strings PXQDlg.3082.strings; do
  [ -f "$package/tools/$f" ] || { echo "the package's tool set has no $f"; exit 1; }
done
printable=1
if [ ! -f "$driver/PX-315.inf" ]; then
  printable=0
  # A build without the driver's plug-ins: a stand-in plug-in file and the
  # set-up information file listing it, written as the build writes it.
  echo "plug-in" >"$driver/libK315Uni.so"
  "$bin/px-make-setup-information" "$driver/PX-315.inf" --driver-file K315Uni.dll --data-file K315.vlpi \
    K315Uni.dll K315ImgPrcs2.dll K315ImgPrcs.dll
fi

export PX315_UI=headless
# fresh_root NAME: a machine with the system's programs in its system folder.
fresh_root() {
  PX315_SYSTEM_ROOT="$work/$1"
  export PX315_SYSTEM_ROOT
  mkdir -p "$PX315_SYSTEM_ROOT/c/Windows/System32"
  cp "$package/system/"* "$PX315_SYSTEM_ROOT/c/Windows/System32/"
}
spooler() {
  for what in monitors drivers printers; do "$bin/px-spool" "$what"; done
}

# A first run installs the monitor, the driver with its files and the
# file-output printer; a second finds them and leaves one of each.
fresh_root first
(cd "$driver" && ./DrvInstl315 1033)
spooler >"$work/once"
grep -q "^PXFPort	Windows x64	PXFportmon.dll$" "$work/once"
grep -q "^Quorvex PX-315	Windows x64	3$" "$work/once"
grep -q "^Quorvex PX-315 FileOutput	Quorvex PX-315	PXFPort	RAW	0$" "$work/once"
drivers="$PX315_SYSTEM_ROOT/c/Windows/System32/spool/drivers/x64/3"
for f in libK315Uni.so libK315ImgPrcs2.so libK315ImgPrcs.so K315.vlpi K315N_WCMYK.vlc; do
  [ -f "$drivers/$f" ] || { echo "the driver folder has no $f"; exit 1; }
done

# The driver as installed prints: px-print loads the rendering plug-in and
# its data files from the driver folder the installer filled and prints on
# the file-output printer, whose port writes the job into C:\Spool; the
# checker takes the job whole, its stored dot totals agreeing with its rows.
if [ "$printable" = 1 ]; then
  "$bin/px-print" --printer "Quorvex PX-315 FileOutput" --width 4 "$image" >"$work/print.log"
  grep -q '^printed: job 1 on printer "Quorvex PX-315 FileOutput" (' "$work/print.log"
  "$bin/px-vlp-check" --strict "$PX315_SYSTEM_ROOT/c/Spool/PXFPort.prn" >"$work/check"
  grep -q '^result: 0$' "$work/check"
  grep -q '^job_kind: 2$' "$work/check"
  grep -q '^ink_set: Color+White$' "$work/check"
  grep -q '^platen_name: Standard 14x16$' "$work/check"
  grep -q '^dot_totals: agree$' "$work/check"
fi

(cd "$driver" && ./DrvInstl315)
spooler >"$work/twice"
cmp "$work/once" "$work/twice"

# A relative root names a folder below the package folder the installer is
# started in, for the installer and for the programs it starts (rundll32 and
# the printer set-up entry): the printer is installed there.
relative="$work/relative"
mkdir -p "$relative/c/Windows/System32"
cp "$package/system/"* "$relative/c/Windows/System32/"
(cd "$driver" && PX315_SYSTEM_ROOT=../../relative ./DrvInstl315 1033)
"$bin/px-spool" --root "$relative" printers >"$work/relative.list"
grep -q "^Quorvex PX-315 FileOutput	Quorvex PX-315	PXFPort	RAW	0$" "$work/relative.list"

# A root that is a file: the installation fails and says why.
: >"$work/plain"
status=0
(cd "$driver" && PX315_SYSTEM_ROOT="$work/plain" ./DrvInstl315 1033) 2>"$work/err" || status=$?
[ "$status" = 1 ] || { echo "the installer on a file for a root ended with $status"; exit 1; }
grep -qxF "DrvInstl315: the system root $work/plain is a file, not a folder" "$work/err" ||
  { echo "the installer did not name the root:"; cat "$work/err"; exit 1; }

# The plug-in's messages are installed beside it: on a fresh machine whose
# driver folder has lost its colour table, the job fails and the driver's
# own text for it reaches the user.
if [ "$printable" = 1 ]; then
  fresh_root messages
  (cd "$driver" && ./DrvInstl315 1033)
  rm "$PX315_SYSTEM_ROOT/c/Windows/System32/spool/drivers/x64/3/K315N_WCMYK.vll"
  status=0
  "$bin/px-print" --printer "Quorvex PX-315 FileOutput" --width 4 "$image" >"$work/failed.log" 2>&1 || status=$?
  [ "$status" = 1 ] || { echo "a job without its colour table ended with $status"; exit 1; }
  grep -q '^px-print: the driver reports: Internal Error(-701)$' "$work/failed.log" ||
    { echo "the installed driver gave no message:"; cat "$work/failed.log"; exit 1; }
fi

# A system of version 5.1: refused with its code in words, nothing touched.
fresh_root old
"$bin/px-reg" set HKLM 'SOFTWARE\Microsoft\Windows NT\CurrentVersion' CurrentMajorVersionNumber dword 5
"$bin/px-reg" set HKLM 'SOFTWARE\Microsoft\Windows NT\CurrentVersion' CurrentMinorVersionNumber dword 1
spooler >"$work/before"
status=0
(cd "$driver" && ./DrvInstl315 1041) 2>"$work/err" || status=$?
[ "$status" = 1 ]
grep -q 'the installation failed (-3, ' "$work/err"
spooler >"$work/after"
cmp "$work/before" "$work/after"
"$bin/px-reg" list HKLM 'SOFTWARE\Microsoft\Windows NT\CurrentVersion' >/dev/null

# The tool set's association tool hands ".vlp" to the generic set's viewer.
mkdir -p "$PX315_SYSTEM_ROOT/c/Program Files/Quorvex/PX-Tools"
: >"$PX315_SYSTEM_ROOT/c/Program Files/Quorvex/PX-Tools/PXQuick.exe"
"$package/tools/pxfv" -315uninst
[ "$("$bin/px-reg" get HKCR .vlp "")" = "text VLPFile" ]
echo "package: ok"
