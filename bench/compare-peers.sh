#!/usr/bin/env bash
# Compares the printing tool end to end (image read to print data written,
# through the driver's rendering plug-in and the engine) with Ghostscript's
# tiffscaled4 device (1-bit CMYK by error diffusion) on the same synthetic
# 14 x 16 inch page at 600 dpi (8400 x 9600 pixels): prints each one's best
# time of a few runs, its peak memory and the ratio of the times.
# Ghostscript is a benchmark peer, not a dependency: this script installs its
# Debian package when it is missing.
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: bench/compare-peers.sh [--runs N] [--bin DIR]

Makes a synthetic 14 x 16 inch page at 600 dpi as a PPM image and as a PDF,
prints the PPM with px-print (through the driver's rendering plug-in, on a
white under-base, fitted to the platen) and renders the PDF with
Ghostscript's tiffscaled4 device at 600 dpi, each N times (default 3), and
prints the best time and the peak memory of each and the ratio; then how
fast the checker reads the print data px-print wrote, warm and cold
(viewer_parse_bench, when it was built).

  --runs N   runs of each program, 1 to 20
  --bin DIR  the folder of px-print (default: build/release/bin)
  --help     this text

PX315_ENGINE_THREADS, when set, sets the engine's threads as in px-print.
Installs the Debian package ghostscript when gs is missing (apt-get).
Exit codes: 0 done, 1 a program failed, 2 a bad command line.
TEXT
}

here=$(cd "$(dirname "$0")/.." && pwd)
bin="$here/build/release/bin"
runs=3
while (($#)); do
  case "$1" in
    --help) usage; exit 0 ;;
    --runs)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -ge 1 && "$2" -le 20 ]] || { echo "compare-peers: --runs needs a number from 1 to 20" >&2; exit 2; }
      runs=$2; shift 2 ;;
    --bin)
      [[ $# -ge 2 && -x "$2/px-print" ]] || { echo "compare-peers: --bin needs a folder that holds px-print" >&2; exit 2; }
      bin=$2; shift 2 ;;
    *) echo "compare-peers: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[[ -x "$bin/px-print" ]] || { echo "compare-peers: no px-print in $bin: build the release preset first" >&2; exit 1; }

if ! command -v gs >/dev/null; then
  echo "Installing ghostscript (the benchmark's peer)"
  sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq ghostscript >/dev/null
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The page: colour ramps across and down, a diagonal ramp and grain, as a
# binary PPM and as a PDF that draws the same pixels over a 1008 x 1152 pt
# page (the image Flate-compressed).
python3 - "$work" <<'PY'
import os, random, sys, zlib
work = sys.argv[1]
w, h = 8400, 9600
random.seed(315)
grain = bytes(random.randrange(24) for _ in range(65536))
red = bytes(min(255, x * 232 // w + grain[x % 65536]) for x in range(w + 65536))
diagonal = bytes(((x // 23) * 7) % 256 for x in range(w + h))
row = bytearray(w * 3)
def rows():
    for y in range(h):
        o = (y * 7919) % 65536
        row[0::3] = red[o:o + w]
        row[1::3] = bytes([y * 255 // (h - 1)]) * w
        row[2::3] = diagonal[y:y + w]
        yield bytes(row)
with open(os.path.join(work, "page.ppm"), "wb") as f:
    f.write(b"P6\n%d %d\n255\n" % (w, h))
    for r in rows():
        f.write(r)
z = zlib.compressobj(1)
data = bytearray()
for r in rows():
    data += z.compress(r)
data += z.flush()
content = b"q 1008 0 0 1152 0 0 cm /Im0 Do Q"
objects = [
    b"<< /Type /Catalog /Pages 2 0 R >>",
    b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
    b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1008 1152] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>",
    b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
    b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /FlateDecode /Length %d >>\nstream\n" % (w, h, len(data)) + bytes(data) + b"\nendstream",
]
out = bytearray(b"%PDF-1.4\n")
offsets = []
for n, body in enumerate(objects, 1):
    offsets.append(len(out))
    out += b"%d 0 obj\n" % n + body + b"\nendobj\n"
xref = len(out)
out += b"xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
for o in offsets:
    out += b"%010d 00000 n \n" % o
out += b"trailer\n<< /Size %d /Root 1 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (len(objects) + 1, xref)
with open(os.path.join(work, "page.pdf"), "wb") as f:
    f.write(out)
PY

"$bin/px-print" --root "$work/root" --install-driver >/dev/null

# Best of the runs: "seconds peak_kB".
best() {
  local name=$1; shift
  local best_s="" best_kb=""
  for ((i = 0; i < runs; ++i)); do
    if ! /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out.log" 2>&1; then
      echo "compare-peers: $name failed:" >&2
      cat "$work/out.log" >&2
      exit 1
    fi
    read -r s kb <"$work/time"
    if [[ -z "$best_s" ]] || awk -v a="$s" -v b="$best_s" 'BEGIN { exit !(a < b) }'; then best_s=$s; fi
    if [[ -z "$best_kb" || "$kb" -gt "$best_kb" ]]; then best_kb=$kb; fi
  done
  echo "$best_s $best_kb"
}

read -r px_s px_kb < <(best px-print "$bin/px-print" --root "$work/root" --fit "$work/page.ppm" "$work/page.vlp")
read -r gs_s gs_kb < <(best ghostscript gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=tiffscaled4 -r600 \
  -sOutputFile="$work/page.tif" "$work/page.pdf")

echo "page: 8400 x 9600 pixels (14 x 16 in at 600 dpi), best of $runs runs; load average $(cut -d' ' -f1-3 /proc/loadavg)"
printf "px-print (driver, white under-base): %6.2f s  peak %4d MB\n" "$px_s" $((px_kb / 1024))
printf "gs tiffscaled4 (CMYK, 1 bit):        %6.2f s  peak %4d MB\n" "$gs_s" $((gs_kb / 1024))
awk -v a="$gs_s" -v b="$px_s" 'BEGIN { if (b > 0) printf "ratio: px-print is %.2f times as fast\n", a / b }'

# The checker on the page's print data, read from the file as px-vlp-check
# reads it: the parse on buffers kept from the last load (warm) and on fresh
# ones (cold, as every load of px-vlp-check and the viewer), and the whole
# load with the preview drawn (cold).
if [[ -x "$bin/viewer_parse_bench" ]]; then
  PX315_BENCH_JOB="$work/page.vlp" "$bin/viewer_parse_bench" --benchmark_filter='ParseJobFile|LoadJobFile' \
    --benchmark_repetitions="$runs" --benchmark_format=csv >"$work/checker.csv" 2>/dev/null
  # Best rate in GB/s of the runs of one benchmark.
  rate() {
    awk -F, -v name="\"$1\"" '$1 == name && $6 > best { best = $6 } END { if (best > 0) printf "%.2f", best / 1e9 }' \
      "$work/checker.csv"
  }
  mb=$(($(stat -c %s "$work/page.vlp") / 1000000))
  printf "checker (parser, %d MB of print data): %s GB/s warm, %s GB/s cold\n" "$mb" \
    "$(rate ParseJobFile/cold:0)" "$(rate ParseJobFile/cold:1)"
  printf "checker (whole load with preview, cold): %s GB/s\n" "$(rate LoadJobFile)"
else
  echo "checker: no viewer_parse_bench in $bin (benchmarks not built)"
fi
