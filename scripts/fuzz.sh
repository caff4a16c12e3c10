#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (build-fuzz) and runs each one for SECONDS (default
# 600) or 10 million runs, whichever ends first, one target at a time. Seeds come from the test
# fixtures; the growing corpus stays in build-fuzz/corpus between runs. Findings land in
# build-fuzz/findings; the script exits non-zero when any target found one.
#   scripts/fuzz.sh [SECONDS]          all targets
#   FUZZ_TARGETS="fuzz_crd fuzz_ini" scripts/fuzz.sh 60
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-600}"
TRELVIO_WITH_CLANG=1 bash "$root/scripts/deps.sh"

build="$root/build-fuzz"
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTRELVIO_FUZZ=ON -DTRELVIO_BUILD_TESTS=OFF "${launcher[@]}" >/dev/null
if ! grep -q '^TRELVIO_HAVE_LIBFUZZER:INTERNAL=1' "$build/CMakeCache.txt"; then
  echo "fuzz: this compiler cannot build libFuzzer targets" >&2
  exit 2
fi
CCACHE_NOHASHDIR=1 cmake --build "$build" --target fuzz_all -j"${FUZZ_BUILD_JOBS:-2}"

data="$root/tests/data"
sep=$'\n@@@@\n'
seeds="$build/seeds"
rm -rf "$seeds"

# seed TARGET NAME CONTENT-FILE [PREFIX]
seed() {
  mkdir -p "$seeds/$1"
  { printf '%b' "${4:-}"; cat "$3"; } > "$seeds/$1/$2"
}
# Every fixture of the given extensions.
fixtures() {
  local args=() e
  for e in "$@"; do args+=(-o -iname "*.$e"); done
  find "$data" -type f \( -false "${args[@]}" \) | sort
}

n=0
while read -r f; do
  n=$((n + 1))
  seed fuzz_report "t$n" "$f" '\x00\x00'
  seed fuzz_report "h$n" "$f" '\x47\x1b'
  seed fuzz_report "c$n" "$f" '\xaa\x00'
done < <(fixtures rw5 raw txt)
# Raw files with their companions: raw, crd, sys, loc, inf.
while read -r sys; do
  base="${sys%.*}"
  n=$((n + 1))
  out="$seeds/fuzz_report/loc$n"
  mkdir -p "$seeds/fuzz_report"
  { printf '\x06\x00'
    for ext in rw5 crd sys loc inf; do
      [ "$ext" = rw5 ] || printf '%s' "$sep"
      for cand in "$base.$ext" "$base.${ext^^}"; do [ -f "$cand" ] && { cat "$cand"; break; }; done
    done
  } > "$out"
done < <(fixtures sys)
while read -r f; do n=$((n + 1)); seed fuzz_landstar_csv "s$n" "$f"; done < <(fixtures csv txt)
while read -r f; do n=$((n + 1)); seed fuzz_xpad "s$n" "$f"; done < <(fixtures raw rw5)
while read -r f; do n=$((n + 1)); seed fuzz_crd "s$n" "$f"; done < <(fixtures crd)
while read -r f; do n=$((n + 1)); seed fuzz_ini "s$n" "$f"; seed fuzz_language "s$n" "$f"; done < <(fixtures ini lng)
while read -r f; do n=$((n + 1)); seed fuzz_localization "s$n" "$f"; done < <(fixtures sys loc inf)
# Small hand-made seeds where the fixtures have none.
mkdir -p "$seeds/fuzz_crd" "$seeds/fuzz_ini" "$seeds/fuzz_language" "$seeds/fuzz_localization"
python3 - "$seeds/fuzz_crd/made" <<'PY'
import struct, sys
body = b"\0" * 104
for name, n, e, h in ((b"P1", 5790123.456, 7456789.012, 105.33), (b"BASE12345678", 1.0, 2.0, 3.0)):
    body += struct.pack("<ddd", n, e, h) + b"\0" * 32 + name[:10].ljust(10, b"\0")
open(sys.argv[1], "wb").write(body)
PY
printf '[Messages]\r\nmsgEQ="GPS receiver"\r\nmsgNotAppl=n/a#13#10\r\n[DEBUG]\r\nlog=1\r\n' > "$seeds/fuzz_ini/made"
printf '[Language]\nName=English\nHelpFile=Manual_EN.txt\n@@@@\n[Messages]\nmsgEQ=GPS receiver\n' > "$seeds/fuzz_language/made"
printf 'header\n1000.0,2000.0,100.0,5000.0,6000.0,101.0,1.0,0.0,Y,Y,P1\n1100.0,2000.0,100.5,5100.0,6000.0,101.4,1.0,0.0,Y,Y,P2\n1000.0,2100.0,99.0,5000.0,6100.0,100.2,1.0,0.0,Y,Y,P3\n@@@@\n<record id="Localization Points">\n<record id="Point 1">\n<value name="Lat" value="52.1"/>\n<value name="Use_Horizontal" value="Yes"/>\n</record>\n@@@@\nloc_name_rtk=C:\\jobs\\job.loc\n' > "$seeds/fuzz_localization/made"
{ printf '\x06\x00GS,PN1,N 5790123.456,E 7456789.012,EL105.330,--x\n@@@@\n'; cat "$seeds/fuzz_crd/made"; printf '\n@@@@\n'; cat "$seeds/fuzz_localization/made"; } > "$seeds/fuzz_report/made-loc"
# The hostile corpus of the robustness tests seeds every target.
if [ -d "$data/bad" ]; then
  for t in fuzz_report fuzz_landstar_csv fuzz_xpad fuzz_crd fuzz_ini fuzz_language fuzz_localization; do
    mkdir -p "$seeds/$t"
    for f in "$data/bad"/*; do [ -f "$f" ] && seed "$t" "bad-$(basename "$f")" "$f" "$([ "$t" = fuzz_report ] && echo '\x06\x00')"; done
  done
fi

targets="${FUZZ_TARGETS:-fuzz_report fuzz_landstar_csv fuzz_xpad fuzz_crd fuzz_ini fuzz_language fuzz_localization}"
# The targets write their input to scratch files on every run: keep those in memory.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
findings="$build/findings"
mkdir -p "$findings"
failed=()
summary=()
for t in $targets; do
  corpus="$build/corpus/$t"
  mkdir -p "$corpus" "$seeds/$t"
  log="$build/$t.log"
  echo "== $t: ${seconds}s"
  set +e
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$build/bin/$t" "$corpus" "$seeds/$t" -dict="$root/fuzz/rw5.dict" -max_total_time="$seconds" -runs=10000000 \
      -timeout=30 -rss_limit_mb=2560 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$findings/$t-" >"$log" 2>&1
  rc=$?
  set -e
  execs="$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo '?')"
  cov="$(grep -o 'cov: [0-9]*' "$log" | tail -1 || true)"
  line="$t: exit $rc, $execs runs, $cov"
  summary+=("$line")
  echo "$line"
  if [ $rc -ne 0 ]; then
    failed+=("$t")
    grep -m5 -E 'ERROR|SUMMARY|runtime error|Test unit written' "$log" || true
  fi
done
echo
printf '%s\n' "${summary[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  echo "findings in: ${failed[*]} (see $findings and $build/<target>.log)" >&2
  exit 1
fi
echo "no findings"
