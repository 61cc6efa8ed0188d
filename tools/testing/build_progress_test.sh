#!/bin/sh
# The main job's build progress: ninja's status lines of a build of 20
# steps, among other output, become a line at every tenth of the build.
set -u
progress="$1"
got=$( { echo "-- Configuring done"; i=1; while [ $i -le 20 ]; do
         echo "[$i/20] Building CXX object step$i.o"; echo "warning: a note of step $i"; i=$((i + 1)); done; } |
       bash "$progress")
want=$(i=2; while [ $i -le 20 ]; do echo "  build: step $i of 20 ($((i * 5))%)"; i=$((i + 2)); done)
[ "$got" = "$want" ] || { printf 'got:\n%s\nwanted:\n%s\n' "$got" "$want"; exit 1; }
