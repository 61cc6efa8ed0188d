#!/bin/sh
# The package as `cmake --install` lays it out, installed on fresh roots by
# its own installer: a first and a second run, a system the installer does
# not support, and the association tool from the tool set.
# Usage: package_test.sh BUILD_FOLDER BIN_FOLDER
set -eu
build="$1"
bin="$2"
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
if [ ! -f "$driver/PX-315.inf" ]; then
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
(cd "$driver" && ./DrvInstl315)
spooler >"$work/twice"
cmp "$work/once" "$work/twice"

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
