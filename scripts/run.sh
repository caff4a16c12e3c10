#!/usr/bin/env bash
# Installs what is missing, builds the program and reports a raw file:
#   scripts/run.sh                 the demo file samples/demo.rw5
#   scripts/run.sh FILE [OPTIONS]  FILE, with any "trelvio-cli report" options
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/deps.sh"

build="$root/build"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTRELVIO_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
cmake --build "$build" -j"$(nproc)" >/dev/null

if [ $# -eq 0 ]; then
  set -- "$root/samples/demo.rw5"
fi
exec "$build/bin/trelvio-cli" report "$@"
