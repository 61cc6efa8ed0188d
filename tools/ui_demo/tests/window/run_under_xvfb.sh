#!/bin/sh
# Runs the screenshot tests in real windows on a virtual display (24-bit
# colour), or reports the test skipped (77) where xvfb-run is missing.
# Usage: run_under_xvfb.sh TEST_BINARY SCREENSHOT_FOLDER
set -eu
if ! command -v xvfb-run >/dev/null 2>&1; then
  echo "xvfb-run is not installed: the screenshot test is skipped"
  exit 77
fi
mkdir -p "$2"
PX315_UI=window PX315_SCREENSHOTS="$2" NO_AT_BRIDGE=1 \
  exec xvfb-run -a -s "-screen 0 1280x1024x24" "$1"
