#!/bin/sh
# px-spool as a user drives it: a table of command lines with the exit code
# and the message each must give, then a job sent to a file-output port.
set -u
spool="$1"
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
failed=0

# expect CODE PATTERN ARGS...: runs px-spool; its exit code must be CODE and
# its output (both streams) must contain PATTERN.
expect() {
  code=$1 pattern=$2
  shift 2
  out=$("$spool" --root "$root" "$@" 2>&1)
  got=$?
  if [ "$got" != "$code" ] || { [ -n "$pattern" ] && ! printf '%s\n' "$out" | grep -qF -- "$pattern"; }; then
    echo "FAILED: px-spool $* -> exit $got (wanted $code), output:"
    printf '%s\n' "$out"
    failed=1
  fi
}

printf 'PX data' > "$root/job.vlp"
: > "$root/empty.vlp"

expect 0 'usage: px-spool' --help
expect 2 'no command given'
expect 2 'unknown command "print"' print
expect 2 'unknown option "--prot" for add-printer' add-printer P --prot X --driver D
expect 2 'add-printer needs --port and --driver' add-printer P --port LPT1:
expect 2 'option "--port" needs a value' add-printer P --driver D --port
expect 2 '--user-access takes "all" or "use"' add-printer P --port LPT1: --driver D --user-access some
expect 2 'add-port needs one of --device and --file' add-port USB001
expect 2 '--file takes a drive path of the system root' add-port OUT --file "$root/out.prn"
expect 2 'not "out.prn"' add-port OUT --file out.prn
expect 2 'not "\\server\share\out.prn"' add-port OUT --file '\\server\share\out.prn'
expect 2 'submit takes 2 arguments, not 1' submit P
expect 2 '--dword takes a number' set-data P V --dword -1
expect 2 '--hex takes pairs of hexadecimal digits' set-data P V --hex 0g
expect 2 'set-data needs exactly one of' set-data P V --dword 1 --text x
expect 2 'the first argument is 256 bytes long; the spooler keeps names of at most 255 bytes' add-driver "$(printf '%0256d' 0)"
expect 2 '--port is 256 bytes long' add-printer P --port "$(printf '%0256d' 0)" --driver D
expect 0 'LPT1:	Local Port	device' ports
expect 1 'unknown printer driver (error 1797)' add-printer P --port LPT1: --driver 'Quorvex PX-315'
expect 0 '' add-driver 'Quorvex PX-315'
expect 1 'unknown port (error 1796)' add-printer P --port USB009 --driver 'Quorvex PX-315'
expect 0 '' add-port OUT --file 'C:\Out\last.prn'
expect 0 'OUT	Local Port	file C:\Out\last.prn' ports
expect 0 '' add-printer 'File Printer' --port OUT --driver 'quorvex px-315'
expect 1 'printer already exists (error 1802)' add-printer 'FILE PRINTER' --port OUT --driver 'Quorvex PX-315'
expect 1 'unknown print monitor (error 3000)' add-port USB001 --device --monitor 'USB Monitor'
expect 0 'File Printer	Quorvex PX-315	OUT	RAW	0' printers
expect 0 'job 1: 7 bytes to "File Printer"' submit 'File Printer' "$root/job.vlp"
expect 1 'is empty: nothing to print' submit 'File Printer' "$root/empty.vlp"
expect 1 'cannot read' submit 'File Printer' "$root"
expect 1 'no such printer' submit 'Nobody' "$root/job.vlp"
expect 0 '' set-data 'File Printer' OEMUI_VALUE --dword 0x10
expect 0 'dword: 16' get-data 'file printer' oemui_value
expect 1 'no such value (error 2)' get-data 'File Printer' KqLemCheck
expect 0 'job	printer	document' jobs

[ "$(cat "$root/c/Out/last.prn")" = 'PX data' ] || { echo "FAILED: the file port holds the wrong bytes"; failed=1; }

# A root that is a file, given either way, is named as such.
out=$("$spool" --root "$root/job.vlp" printers 2>&1)
got=$?
[ "$got" = 1 ] && [ "$out" = "px-spool: the system root $root/job.vlp is a file, not a folder" ] ||
  { echo "FAILED: a file for a root -> exit $got: $out"; failed=1; }
out=$(cd "$root" && PX315_SYSTEM_ROOT=job.vlp/root "$spool" add-driver 'Quorvex PX-315' 2>&1)
got=$?
[ "$got" = 1 ] && [ "$out" = "px-spool: the system root $root/job.vlp/root cannot be made: $root/job.vlp is a file, not a folder" ] ||
  { echo "FAILED: a root under a file -> exit $got: $out"; failed=1; }

echo "garbage" > "$root/spooler/spooler.state"
expect 1 "the spooler's state file is corrupt (error 1392)" printers
[ "$(cat "$root/spooler/spooler.state")" = garbage ] || { echo "FAILED: a corrupt state was overwritten"; failed=1; }

exit $failed
