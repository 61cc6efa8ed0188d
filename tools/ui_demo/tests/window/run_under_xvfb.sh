#!/bin/sh
# Runs the screenshot tests in real windows on a virtual display (24-bit
# colour), or reports the test skipped (77) where xvfb-run is missing. The
# test fails, too, when GTK reports a critical problem with the windows
# (a "Gtk-CRITICAL" line, such as a control laid out smaller than its text).
# Usage: run_under_xvfb.sh TEST_BINARY SCREENSHOT_FOLDER
set -eu
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: the screenshot test is skipped"
  exit 77
fi
mkdir -p "$2"
output=$(mktemp)
trap 'rm -f "$output"' EXIT
status=0
PX315_UI=window PX315_SCREENSHOTS="$2" NO_AT_BRIDGE=1 \
  xvfb-run -a -s "-screen 0 1280x1024x24" "$1" >"$output" 2>&1 || status=$?
cat "$output"
criticals=$(grep -c 'Gtk-CRITICAL' "$output" || true)
if [ "$criticals" -gt 0 ]; then
  echo "GTK reported $criticals critical problem(s) with the windows: the Gtk-CRITICAL lines above"
  [ "$status" -ne 0 ] || status=1
fi
exit "$status"
