#!/usr/bin/env bash
# Compares the printing tool end to end (image file read to print data
# written, through the driver's rendering plug-in and the engine) with
# Ghostscript's tiffscaled4 device (1-bit CMYK by error diffusion) on a
# photograph that fills the 14 x 16 inch platen at 600 dpi (8400 x 9600
# pixels), once as a PNG with its sRGB profile and once as a JPEG. Ghostscript
# reads the same compressed pixels: the PNG's own zlib data, or the JPEG file
# itself, wrapped in a one-page PDF. The two programs run in pairs, taking
# turns to go first; the script prints each one's median time and peak
# memory, the ratio of the times (minimum, median and maximum of the pairs)
# and the machine's load before and after.
# Ghostscript and the libvips tools are benchmark helpers, not dependencies:
# this script installs their Debian packages when they are missing.
set -euo pipefail

usage() {
  cat <<'TEXT'
usage: bench/compare-peers.sh [--runs N] [--bin DIR] [--image FILE] [--only png|jpeg] [--keep DIR]

Scales a photograph (default: astronaut.png of the sample photographs) to
8400 x 9600 pixels with detail (Lanczos interpolation and a fine grain, so
that no pixel repeats its neighbour), keeps its colour profile, and writes it
as a PNG and as a JPEG (quality 90) stating 600 dpi. Each is printed with
px-print (through the driver's rendering plug-in, on a white under-base, the
14 x 16 inch platen at 600 x 600 dpi) and rendered with Ghostscript's
tiffscaled4 device at 600 dpi from a PDF that holds the same compressed
pixels, N times each (default 5), in pairs that alternate which goes first.
Beside each pair, the time libvips takes to decode the image alone, and
after the pairs px-print's peak memory on the largest platen and at the
finest resolution. Then how fast the checker reads the print data px-print
wrote (viewer_parse_bench, when it was built).

  --runs N        pairs of runs, 1 to 50
  --bin DIR       the folder of px-print (default: build/release/bin)
  --image FILE    the photograph to scale (PNG or JPEG; its profile is kept)
  --only FORMAT   only the PNG or only the JPEG
  --keep DIR      keep the photographs and their PDFs in DIR, and use the ones
                  there when a run before made them (for comparing builds)
  --help          this text

PX315_ENGINE_THREADS, when set, sets the engine's threads as in px-print.
Installs the Debian packages ghostscript and libvips-tools when gs or vips
is missing (apt-get).
Exit codes: 0 done, 1 a program failed, 2 a bad command line.
TEXT
}

here=$(cd "$(dirname "$0")/.." && pwd)
bin="$here/build/release/bin"
image="$here/testdata/images/astronaut.png"
runs=5
formats=(png jpeg)
keep=""
while (($#)); do
  case "$1" in
    --help) usage; exit 0 ;;
    --runs)
      [[ $# -ge 2 && "$2" =~ ^[0-9]+$ && "$2" -ge 1 && "$2" -le 50 ]] || { echo "compare-peers: --runs needs a number from 1 to 50" >&2; exit 2; }
      runs=$2; shift 2 ;;
    --bin)
      [[ $# -ge 2 && -x "$2/px-print" ]] || { echo "compare-peers: --bin needs a folder that holds px-print" >&2; exit 2; }
      bin=$2; shift 2 ;;
    --image)
      [[ $# -ge 2 && -f "$2" ]] || { echo "compare-peers: --image needs an image file" >&2; exit 2; }
      image=$2; shift 2 ;;
    --only)
      [[ $# -ge 2 && ( "$2" == png || "$2" == jpeg ) ]] || { echo "compare-peers: --only needs png or jpeg" >&2; exit 2; }
      formats=("$2"); shift 2 ;;
    --keep)
      [[ $# -ge 2 && -n "$2" ]] || { echo "compare-peers: --keep needs a folder" >&2; exit 2; }
      keep=$2; shift 2 ;;
    *) echo "compare-peers: unknown argument '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[[ -x "$bin/px-print" ]] || { echo "compare-peers: no px-print in $bin: build the release preset first" >&2; exit 1; }
[[ -f "$image" ]] || { echo "compare-peers: no photograph at $image" >&2; exit 1; }

install_packages() {
  local sudo_cmd=()
  [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
  echo "Installing $* (the benchmark's helpers)"
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq "$@" >/dev/null
}
command -v gs >/dev/null || install_packages ghostscript
command -v vips >/dev/null || install_packages libvips-tools

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

photos=$work
if [[ -n "$keep" ]]; then
  mkdir -p "$keep"
  photos=$(cd "$keep" && pwd)
fi
if [[ ! -f "$photos/jpeg.pdf" ]]; then
# The photograph at the platen's size: resized, a grain of its own in each
# channel, 600 dpi (23.622 pixels per millimetre), the profile kept.
w=8400 h=9600
vips resize "$image" "$work/scaled.v" "$(awk -v a=$w -v b="$(vipsheader -f width "$image")" 'BEGIN { printf "%.9f", a / b }')" \
  --vscale "$(awk -v a=$h -v b="$(vipsheader -f height "$image")" 'BEGIN { printf "%.9f", a / b }')" --kernel lanczos3
for band in 0 1 2; do vips gaussnoise "$work/grain$band.v" $w $h --sigma 3 --mean 0 --seed $((315 + band)); done
vips bandjoin "$work/grain0.v $work/grain1.v $work/grain2.v" "$work/grain.v"
vips extract_band "$work/scaled.v" "$work/rgb.v" 0 --n 3
vips add "$work/rgb.v" "$work/grain.v" "$work/sum.v"
vips cast "$work/sum.v" "$work/cast.v" uchar
vips copy "$work/cast.v" "$work/photo.v" --xres 23.622047 --yres 23.622047
vips pngsave "$work/photo.v" "$work/photo.png" --compression 6
vips jpegsave "$work/photo.v" "$work/photo.jpeg" --Q 90
rm -f "$work"/*.v

# One-page PDFs of 1008 x 1152 pt that draw the same compressed pixels: the
# PNG's zlib stream (its IDAT chunks, with the PNG row filters as the
# predictor) and the JPEG file as it is.
python3 - "$work" $w $h <<'PY'
import os, struct, sys
work, w, h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])

def pdf(path, image_dict, data):
    content = b"q 1008 0 0 1152 0 0 cm /Im0 Do Q"
    objects = [
        b"<< /Type /Catalog /Pages 2 0 R >>",
        b"<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        b"<< /Type /Page /Parent 2 0 R /MediaBox [0 0 1008 1152] /Resources << /XObject << /Im0 5 0 R >> >> /Contents 4 0 R >>",
        b"<< /Length %d >>\nstream\n" % len(content) + content + b"\nendstream",
        image_dict + b" /Length %d >>\nstream\n" % len(data) + data + b"\nendstream",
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
    with open(path, "wb") as f:
        f.write(out)

image = b"<< /Type /XObject /Subtype /Image /Width %d /Height %d /ColorSpace /DeviceRGB /BitsPerComponent 8" % (w, h)
png = open(os.path.join(work, "photo.png"), "rb").read()
at, idat = 8, bytearray()
while at < len(png):
    length, kind = struct.unpack(">I4s", png[at:at + 8])
    if kind == b"IHDR" and png[at + 8 + 12] != 0:
        sys.exit("compare-peers: the PNG is interlaced")
    if kind == b"IDAT":
        idat += png[at + 8:at + 8 + length]
    at += 12 + length
pdf(os.path.join(work, "png.pdf"),
    image + b" /Filter /FlateDecode /DecodeParms << /Predictor 15 /Colors 3 /BitsPerComponent 8 /Columns %d >>" % w,
    bytes(idat))
pdf(os.path.join(work, "jpeg.pdf"), image + b" /Filter /DCTDecode",
    open(os.path.join(work, "photo.jpeg"), "rb").read())
PY
[[ "$photos" == "$work" ]] || mv "$work/photo.png" "$work/photo.jpeg" "$work/png.pdf" "$work/jpeg.pdf" "$photos/"
fi

"$bin/px-print" --root "$work/root" --install-driver >/dev/null

# One run: appends "seconds peak_kB" to the file $1.
run() {
  local into=$1 name=$2; shift 2
  if ! /usr/bin/time -f "%e %M" -o "$work/time" "$@" >"$work/out.log" 2>&1; then
    echo "compare-peers: $name failed:" >&2
    cat "$work/out.log" >&2
    exit 1
  fi
  cat "$work/time" >>"$into"
}

# Minimum, median and maximum of the numbers on standard input.
spread() {
  sort -g | awk '{ v[NR] = $1 } END { m = NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2; printf "%.2f %.2f %.2f\n", v[1], m, v[NR] }'
}

echo "photograph: $(basename "$image") scaled to 8400 x 9600 pixels (14 x 16 in at 600 dpi), $runs pairs of runs"
echo "load average before: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
for format in "${formats[@]}"; do
  : >"$work/px.$format" >"$work/gs.$format"
  px=(run "$work/px.$format" px-print "$bin/px-print" --root "$work/root" "$photos/photo.$format" "$work/$format.vlp")
  gs=(run "$work/gs.$format" ghostscript gs -q -dSAFER -dNOPAUSE -dBATCH -sDEVICE=tiffscaled4 -r600
      -sOutputFile="$work/$format.tif" "$photos/$format.pdf")
  decode=(run "$work/decode.$format" "the image's decoding" vips avg "$photos/photo.$format")
  : >"$work/decode.$format"
  for ((i = 0; i < runs; ++i)); do
    if ((i % 2 == 0)); then "${px[@]}"; "${gs[@]}"; else "${gs[@]}"; "${px[@]}"; fi
    "${decode[@]}"
  done
  read -r px_min px_med px_max < <(cut -d' ' -f1 "$work/px.$format" | spread)
  read -r gs_min gs_med gs_max < <(cut -d' ' -f1 "$work/gs.$format" | spread)
  px_mb=$(($(cut -d' ' -f2 "$work/px.$format" | sort -n | tail -1) / 1024))
  gs_mb=$(($(cut -d' ' -f2 "$work/gs.$format" | sort -n | tail -1) / 1024))
  read -r r_min r_med r_max < <(paste -d' ' "$work/px.$format" "$work/gs.$format" |
    awk '$1 > 0 { print $3 / $1 }' | spread)
  read -r d_min d_med d_max < <(cut -d' ' -f1 "$work/decode.$format" | spread)
  bytes=$(stat -c %s "$photos/photo.$format")
  echo "$format ($((bytes / 1000000)) MB):"
  printf "  px-print (driver, white under-base): %6.2f s median (%.2f-%.2f)  peak %4d MB\n" "$px_med" "$px_min" "$px_max" "$px_mb"
  printf "  gs tiffscaled4 (CMYK, 1 bit):        %6.2f s median (%.2f-%.2f)  peak %4d MB\n" "$gs_med" "$gs_min" "$gs_max" "$gs_mb"
  printf "  ratio of each pair: px-print is %s times as fast (minimum %s, maximum %s)\n" "$r_med" "$r_min" "$r_max"
  printf "  the image decoded alone (vips avg): %.2f s median (%.2f-%.2f); px-print takes %s times that\n" \
    "$d_med" "$d_min" "$d_max" "$(awk -v a="$px_med" -v b="$d_med" 'BEGIN { printf "%.2f", a / b }')"
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

# Peak memory on the largest platen and at the finest resolution, the
# photograph fitted to the platen.
for case in "--platen Large 16x18" "--resolution 1200x600"; do
  : >"$work/memory"
  read -r option value <<<"$case"
  run "$work/memory" px-print "$bin/px-print" --root "$work/root" "$option" "$value" --fit "$photos/photo.${formats[0]}" \
    "$work/memory.vlp"
  read -r s kb <"$work/memory"
  printf "px-print %s %s, %s fitted: %.2f s, peak %d MB\n" "$option" "$value" "${formats[0]}" "$s" $((kb / 1024))
done

# The checker on the print data of the last photograph, read from the file as
# px-vlp-check reads it: the parse on buffers kept from the last load (warm)
# and on fresh ones (cold, as every load of px-vlp-check and the viewer), and
# the whole load with the preview drawn (cold).
job="$work/${formats[-1]}.vlp"
if [[ -x "$bin/viewer_parse_bench" ]]; then
  PX315_BENCH_JOB="$job" "$bin/viewer_parse_bench" --benchmark_filter='ParseJobFile|LoadJobFile' \
    --benchmark_repetitions="$runs" --benchmark_format=csv >"$work/checker.csv" 2>/dev/null
  # Best rate in GB/s of the runs of one benchmark.
  rate() {
    awk -F, -v name="\"$1\"" '$1 == name && $6 > best { best = $6 } END { if (best > 0) printf "%.2f", best / 1e9 }' \
      "$work/checker.csv"
  }
  mb=$(($(stat -c %s "$job") / 1000000))
  printf "checker (parser, %d MB of print data): %s GB/s warm, %s GB/s cold\n" "$mb" \
    "$(rate ParseJobFile/cold:0)" "$(rate ParseJobFile/cold:1)"
  printf "checker (whole load with preview, cold): %s GB/s\n" "$(rate LoadJobFile)"
else
  echo "checker: no viewer_parse_bench in $bin (benchmarks not built)"
fi
