#!/bin/sh
# Times `trelvio-cli report` on synthetic RW5 files of 10 000 and 100 000 GNSS points and
# prints both times and their ratio (linear work gives about 10).
# Usage: bench/run_report_bench.sh [path/to/trelvio-cli]   (or TRELVIO_CLI=...)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
cli=${1:-${TRELVIO_CLI:-$here/../build/bin/trelvio-cli}}
if [ ! -x "$cli" ]; then
    echo "trelvio-cli not found at $cli; build it or pass its path" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

# Best of three runs, in seconds.
time_report() {
    best=""
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        "$cli" report "$1" -o "$work/out.txt" >/dev/null
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    printf '%.3f' "$best"
}

for n in 10000 100000; do
    python3 "$here/gen_rw5.py" "$n" > "$work/bench_$n.rw5"
done
t1=$(time_report "$work/bench_10000.rw5")
t2=$(time_report "$work/bench_100000.rw5")
echo "N=10000   report time: ${t1} s"
echo "N=100000  report time: ${t2} s"
echo "ratio: $(printf '%.2f' "$(echo "$t2 / $t1" | bc -l)")"
