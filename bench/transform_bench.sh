#!/usr/bin/env bash
# Transform throughput: N points (default 1 000 000) from 1992 to 2000/7, through
# "trelvio-cli transform" and through PROJ's cs2cs on the same points, in the same run.
# Prints points per second for both and their ratio.
#   bench/transform_bench.sh [N] [path/to/trelvio-cli]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
n="${1:-1000000}"
cli="${2:-$root/build/bin/trelvio-cli}"
command -v cs2cs >/dev/null || { echo "cs2cs not found (Debian package proj-bin)" >&2; exit 3; }
[ -x "$cli" ] || { echo "no trelvio-cli at $cli (run scripts/run.sh first)" >&2; exit 3; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A reproducible cloud of 1992 coordinates over central and eastern Poland, "x y" per line.
python3 - "$n" > "$work/points.txt" <<'PY'
import random, sys
random.seed(1992)
n = int(sys.argv[1])
out = sys.stdout
for _ in range(n):
    out.write("%.3f %.3f\n" % (random.uniform(300000, 700000), random.uniform(550000, 750000)))
PY

# Times both commands on the same file and prints the figures.
python3 - "$n" "$work/points.txt" "$cli" <<'PY'
import subprocess, sys, time
n, points, cli = int(sys.argv[1]), sys.argv[2], sys.argv[3]
def seconds(cmd):
    with open(points, "rb") as src:
        start = time.perf_counter()
        subprocess.run(cmd, stdin=src, stdout=subprocess.DEVNULL, check=True)
        return time.perf_counter() - start
ours = seconds([cli, "transform", "--from", "1992", "--to", "2000/7"])
proj = seconds(["cs2cs", "-f", "%.4f", "EPSG:2180", "EPSG:2178"])
print("points: %d (1992 -> 2000/7)" % n)
print("trelvio-cli transform: %8.2f s  %12.0f points/s" % (ours, n / ours))
print("cs2cs:                 %8.2f s  %12.0f points/s" % (proj, n / proj))
print("ratio (trelvio / cs2cs throughput): %.2f" % (proj / ours))
PY
