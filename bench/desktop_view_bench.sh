#!/bin/sh
# Desktop report view benchmark: the 10 000- and 100 000-point HTML reports (bench/gen_rw5.py)
# opened in the desktop program under the offscreen platform, with the program's timing hook
# (TRELVIO_VIEW_TIMING). For each: the milliseconds from the generation's end to the first
# screen of the report painted, and to the view scrolled to its end and painted (the whole
# report readable), and the peak resident memory of the program. Medians of three runs.
# Usage: bench/desktop_view_bench.sh [path/to/trelvio]   (or TRELVIO=...; a Release build)
set -eu
here=$(cd "$(dirname "$0")" && pwd)
app=${1:-${TRELVIO:-$here/../build/bin/trelvio}}
if [ ! -x "$app" ]; then
    echo "trelvio not found at $app; build it (Release) or pass its path" >&2
    exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT INT TERM

python3 "$here/gen_rw5.py" 10000 > "$work/bench_10000.rw5"
python3 "$here/gen_rw5.py" 100000 > "$work/bench_100000.rw5"
# Settings of the program's own: HTML report style.
mkdir -p "$work/config/Mirvane" "$work/runtime"
chmod 700 "$work/runtime"
printf '[TRadioButton]\nRadioButtonTxtMode=0\nRadioButtonHtmlMode=1\n' > "$work/config/Mirvane/trelvio.ini"

python3 - "$app" "$work" <<'PY'
import os, re, statistics, subprocess, sys

app, work = sys.argv[1], sys.argv[2]
env = dict(os.environ, QT_QPA_PLATFORM="offscreen", TRELVIO_VIEW_TIMING="quit",
           XDG_CONFIG_HOME=os.path.join(work, "config"), XDG_RUNTIME_DIR=os.path.join(work, "runtime"),
           HOME=work)


def run(path):
    child = subprocess.run([app, path], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                           timeout=900)
    m = re.search(rb"view-timing first-screen-ms=(\d+) scrollable-end-ms=(\d+) peak-rss-mb=(\d+)", child.stderr)
    if not m:
        sys.exit("no timing from %s on %s:\n%s" % (app, path, child.stderr.decode(errors="replace")))
    return [float(x) for x in m.groups()]


print("%-22s %16s %20s %13s" % ("HTML report", "first screen ms", "scrollable end ms", "peak RSS MB"))
for label, name in (("10 000 points", "bench_10000.rw5"), ("100 000 points", "bench_100000.rw5")):
    runs = [run(os.path.join(work, name)) for _ in range(3)]
    first, end, rss = (statistics.median(r[i] for r in runs) for i in range(3))
    print("%-22s %16.0f %20.0f %13.0f" % (label, first, end, rss))
PY
