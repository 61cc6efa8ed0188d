#!/bin/sh
# px-reg against a fresh root: set as an installer would, read back, errors.
set -eu
reg="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
key='SOFTWARE\Quorvex\PX-315 Tools'

"$reg" --root "$root" set HKLM "$key" SetupLangID dword 0x407
[ "$("$reg" --root "$root" --32 get HKLM 'software\quorvex\px-315 tools' SETUPLANGID)" = "dword 1031 (0x00000407)" ]

"$reg" --root "$root" set HKCR .vlp "" text 'VLPFile Ünïcode'
[ "$("$reg" --root "$root" get HKLM 'SOFTWARE\Classes\.vlp' "")" = "text VLPFile Ünïcode" ]

"$reg" --root "$root" set HKLM "$key" Blob binary '01,ff'
[ "$("$reg" --root "$root" get HKLM "$key" Blob)" = "type 3: 01 ff" ]

status=0
"$reg" --root "$root" get HKLM "$key" Missing 2>/dev/null || status=$?
[ "$status" = 2 ]
status=0
"$reg" --root "$root" set HKLM "$key" Bad dword 0x100000000 2>/dev/null || status=$?
[ "$status" = 64 ]

"$reg" --root "$root" delete HKLM "$key" SetupLangID
"$reg" --root "$root" list HKLM "$key" | grep -q '^Blob = type 3: 01 ff$'
