#!/bin/sh
# Report and conversion benchmark on synthetic jobs (bench/gen_rw5.py): RW5 files of 10 000 and
# 100 000 GNSS points, a Landstar CSV and an X-PAD job of 100 000 points. For every run: the
# best of five times (CPU seconds, user + system: on a shared machine wall time mostly
# measures the neighbours; wall time is printed beside it), the peak resident memory (its
# own, as GNU time reports it) and, against the floor of the same file (Python splitting every line into fields, file in the page cache),
# the time ratio; the memory as a multiple of the file's size; the RW5 10k -> 100k ratio
# (linear work gives about 10).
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

python3 "$here/gen_rw5.py" 10000 > "$work/bench_10000.rw5"
python3 "$here/gen_rw5.py" 100000 > "$work/bench_100000.rw5"
python3 "$here/gen_rw5.py" 100000 --format csv > "$work/bench_100000.csv"
python3 "$here/gen_rw5.py" 100000 --format xpad > "$work/bench_100000.raw"

python3 - "$cli" "$work" <<'PY'
import os, subprocess, sys, time

cli, work = sys.argv[1], sys.argv[2]
# Runs of each measurement, the best taken: on a shared machine a neighbour's burst slows
# single runs by a tenth and more, the report and its floor alike.
RUNS = 5


def run(cmd):
    """CPU time, wall time and peak resident memory (bytes) of one run. The peak comes from GNU
    time: a child forked from this Python process would count the Python process's pages in
    its own peak (the peak survives exec). The CPU time is wait4's, which holds the reaped
    program's."""
    peak_file = os.path.join(work, "peak")
    start = time.perf_counter()
    with open(os.devnull, "wb") as null:
        child = subprocess.Popen(["/usr/bin/time", "-f", "%M", "-o", peak_file] + cmd, stdout=null)
        _, status, usage = os.wait4(child.pid, 0)
    elapsed = time.perf_counter() - start
    if status != 0:
        sys.exit("failed: %s" % " ".join(cmd))
    with open(peak_file) as f:
        peak_kb = int(f.read().split()[-1])
    return usage.ru_utime + usage.ru_stime, elapsed, peak_kb * 1024


def best(cmd):
    runs = [run(cmd) for _ in range(RUNS)]
    return min(r[0] for r in runs), min(r[1] for r in runs), max(r[2] for r in runs)


def floor(path):
    """Python splitting every line of the file into fields, file already in the page cache."""
    with open(path, "rb") as f:
        f.read()
    times = []
    for _ in range(RUNS):
        start = time.process_time()
        with open(path) as f:
            for line in f:
                line.split(",")
        times.append(time.process_time() - start)
    return min(times)


files = {
    "rw5 10k": "bench_10000.rw5",
    "rw5 100k": "bench_100000.rw5",
    "csv 100k": "bench_100000.csv",
    "xpad 100k": "bench_100000.raw",
}
floors = {}
print("%-28s %9s %8s %9s %8s %8s" % ("run", "cpu s", "x floor", "peak MB", "x file", "wall s"))
for name in ("rw5 100k", "csv 100k", "xpad 100k"):
    path = os.path.join(work, files[name])
    floors[name] = floor(path)
    print("%-28s %9.3f %8s %9s %8s   (%.1f MB file)"
          % ("floor " + name, floors[name], "", "", "", os.path.getsize(path) / 1e6))
floors["rw5 10k"] = floor(os.path.join(work, files["rw5 10k"]))

results = {}
jobs = []
for name in ("rw5 10k", "rw5 100k", "csv 100k", "xpad 100k"):
    for style, extra in (("text", []), ("html", ["--html"])):
        jobs.append(("report %s %s" % (style, name), name, ["report"] + extra))
    if name in ("csv 100k", "xpad 100k"):
        jobs.append(("convert %s" % name, name, ["convert"]))
for label, name, args in jobs:
    path = os.path.join(work, files[name])
    out = os.path.join(work, "out")
    t, wall, mem = best([cli] + args[:1] + [path, "-o", out] + args[1:])
    results[label] = t
    print("%-28s %9.3f %8.2f %9.1f %8.2f %8.3f"
          % (label, t, t / floors[name], mem / 1e6, mem / os.path.getsize(path), wall))
for style in ("text", "html"):
    a, b = results["report %s rw5 10k" % style], results["report %s rw5 100k" % style]
    print("ratio 10k -> 100k (%s): %.2f" % (style, b / a))
PY
