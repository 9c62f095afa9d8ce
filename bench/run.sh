#!/usr/bin/env bash
# Benchmarks: builds the release preset, generates large inputs with the bench generators into
# bench/out/ and prints the best wall time of three runs (or as many as a script asks for) of
# each program on each input.
# Usage: bench/run.sh [family...]   (families: the bench/<family>.sh scripts; default all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$root/build/release/bin
gen=$bin  # generators are built beside the programs
out=$root/bench/out
mkdir -p "$out"

# timeit LABEL PROGRAM INPUT [RUNS]: prints the best of RUNS (default 3) wall times, the
# output's line count and its checksum (equal checksums show that two programs agree).
timeit() {
  local label=$1 prog=$2 input=$3 runs=${4:-3} best='' t0 t1 t i
  for ((i = 0; i < runs; ++i)); do
    t0=$(date +%s%N)
    "$bin/$prog" < "$input" > "$out/$prog.out"
    t1=$(date +%s%N)
    t=$(( (t1 - t0) / 1000000 ))
    if [ -z "$best" ] || [ "$t" -lt "$best" ]; then best=$t; fi
  done
  printf '%-28s %-22s %8d ms %9d lines  %s\n' "$label" "$prog" "$best" \
    "$(wc -l < "$out/$prog.out")" "$(md5sum < "$out/$prog.out" | cut -c1-12)"
}

families=("$@")
if [ ${#families[@]} -eq 0 ]; then
  for f in "$root"/bench/*.sh; do
    [ "$(basename "$f")" = run.sh ] || families+=("$(basename "$f" .sh)")
  done
fi
for f in "${families[@]}"; do
  # shellcheck source=/dev/null
  source "$root/bench/$f.sh"
done
