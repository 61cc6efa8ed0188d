#!/bin/sh
# The package's programs that show windows, started from the package as
# `cmake --install` lays it out, on a virtual display: the installer's error
# box, the job companion's message and the preview of a handed-over print
# file in the viewer library the companion loads. Each must find the window
# backend beside itself and show its window; the pictures are saved in
# SHOT_FOLDER (package_*.png). Skipped (77) where xvfb-run or xwininfo is
# missing.
# Usage: package_windows_test.sh BUILD_FOLDER BIN_FOLDER SAMPLE_JOB SHOT_FOLDER
set -eu
if [ -z "${PX315_PACKAGE_DISPLAY:-}" ]; then
  for tool in xvfb-run xwininfo import; do
    command -v "$tool" >/dev/null 2>&1 || { echo "$tool is not installed: the test is skipped"; exit 77; }
  done
  PX315_PACKAGE_DISPLAY=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" sh "$0" "$@"
fi
build="$1"
bin="$2"
job="$3"
shots="$4"
mkdir -p "$shots"
work=$(mktemp -d)
started=""
finish() {
  for pid in $started; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap finish EXIT
package="$work/package"
cmake --install "$build" --prefix "$package" >"$work/install.log" 2>&1 || {
  cat "$work/install.log"
  exit 1
}
for folder in driver tools; do
  [ -f "$package/$folder/libpx_ui_wx.so" ] || { echo "the package's $folder folder has no window backend"; exit 1; }
done

export PX315_UI=window NO_AT_BRIDGE=1
fresh_root() {
  PX315_SYSTEM_ROOT="$work/$1"
  export PX315_SYSTEM_ROOT
  mkdir -p "$PX315_SYSTEM_ROOT/c/Windows/System32"
  cp "$package/system/"* "$PX315_SYSTEM_ROOT/c/Windows/System32/"
}

# see_window TITLE PICTURE LOG: waits (at most 20 seconds) for a top-level
# window named TITLE, then saves its picture; the program's errors in LOG say
# why there is none.
see_window() {
  i=0
  while [ "$i" -lt 200 ]; do
    id=$(xwininfo -root -children | grep -F "\"$1\"" | awk '{print $1; exit}')
    if [ -n "$id" ]; then
      sleep 1  # its controls painted
      import -window "$id" "$shots/$2"
      return 0
    fi
    sleep 0.1
    i=$((i + 1))
  done
  echo "no window \"$1\" was shown; the program said:"
  cat "$3"
  exit 1
}
# stop PID: ends a program the test started, whose window is still open.
stop() {
  kill "$1"
  wait "$1" 2>/dev/null || true
}

# The installer on a system it does not support shows its error box.
fresh_root installer
"$bin/px-reg" set HKLM 'SOFTWARE\Microsoft\Windows NT\CurrentVersion' CurrentMajorVersionNumber dword 5
"$bin/px-reg" set HKLM 'SOFTWARE\Microsoft\Windows NT\CurrentVersion' CurrentMinorVersionNumber dword 1
(cd "$package/driver" && exec ./DrvInstl315 1033) 2>"$work/installer.log" &
installer=$!
started="$installer"
see_window "drvinstl - Error" package_installer_error.png "$work/installer.log"
stop "$installer"

# The companion shows the driver's message.
fresh_root companion
"$package/tools/pxmsg" 2>"$work/message.log" &
companion=$!
started="$companion"
"$bin/companion_request_sender" message "Platen Size Error(-422)"
see_window "PX Printer Driver" package_companion_message.png "$work/message.log"
stop "$companion"

# The companion previews a handed-over print file in the viewer library.
handover="$PX315_SYSTEM_ROOT/c/ProgramData/Quorvex/HandOver"
mkdir -p "$handover"
cp "$job" "$handover/astronaut.vlp"
"$package/tools/pxmsg" 2>"$work/preview.log" &
companion=$!
started="$companion"
"$bin/companion_request_sender" handover 'C:\ProgramData\Quorvex\HandOver\astronaut.vlp'
see_window "Quorvex PX FileOutput Preview window" package_companion_preview.png "$work/preview.log"
stop "$companion"
started=""
echo "package windows: ok"
