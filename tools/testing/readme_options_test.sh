#!/bin/sh
# The README names only options that the tools take: every "--option" it
# writes (outside the lines that run cmake) is in the help of one of the
# project's tools in the build's tool folder. The system's programs (pxmsg,
# pxfv, DrvInstl315, PX-315Maintenance) take no options and answer no
# "--help": started with it they do their work, so they are not asked.
set -u
readme="$1" tools="$2"
helps=$(for tool in "$tools"/px-*; do
  [ -x "$tool" ] && timeout 10 "$tool" --help 2>/dev/null
done)
failed=0
for option in $(grep -v 'cmake' "$readme" | grep -o -- '--[a-z][a-z0-9-]*' | sort -u); do
  if ! printf '%s\n' "$helps" | grep -q -- "$option\\b"; then
    echo "README.md names $option, which no tool takes"
    failed=1
  fi
done
exit $failed
