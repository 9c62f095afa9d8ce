#!/usr/bin/env bash
# Coverage-guided fuzzing of the unchanged programs through standard input with AFL++ (Debian's
# afl++, installed when missing). Builds every program with afl-clang-fast++ and ASan + UBSan
# (every finding fatal) into build/fuzz, starts from examples/<program>.in, fuzzes the programs in
# parallel as the cores allow, MINUTES each, and prints executions, coverage, crashes and hangs
# per program. Findings stay in build/fuzz/out/<program>/default/{crashes,hangs}.
# Not part of CI. Usage: tests/fuzz/run.sh [MINUTES] [PROGRAM...]
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
minutes=${1:-5}
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(typed_pick_ranked typed_pick_plain typed_pick_sets
  range_triangle_sort range_triangle_tree bracket_reorder prefix_match_count factorial_mod)

if ! command -v afl-fuzz >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq afl++
fi

build=$root/build/fuzz
export AFL_USE_ASAN=1 AFL_USE_UBSAN=1
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=afl-clang-fast++ -DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all \
  -DBUILD_TESTING=OFF -DSUITE_BENCH=OFF >/dev/null
cmake --build "$build" --target programs >/dev/null

# Per program: the largest input (bytes) and the time limit of one run (ms). The typed-item
# searches are exponential in the number of types by design, so their inputs stay small.
limits() {
  case $1 in
    typed_pick_*) echo "512 2000" ;;
    range_triangle_*) echo "65536 5000" ;;
    bracket_reorder) echo "16384 3000" ;;
    prefix_match_count) echo "65536 3000" ;;
    factorial_mod) echo "1024 5000" ;;
  esac
}

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1
cores=$(nproc)
out=$build/out
pids=()
for p in "${programs[@]}"; do
  read -r size ms < <(limits "$p")
  seeds=$out/$p.seeds
  rm -rf "$seeds" "$out/$p"
  mkdir -p "$seeds"
  cp "$root/examples/$p.in" "$seeds/"
  while [ "$(jobs -rp | wc -l)" -ge "$cores" ]; do sleep 5; done
  afl-fuzz -i "$seeds" -o "$out/$p" -G "$size" -t "$ms" -V $((minutes * 60)) \
    -- "$build/bin/$p" > "$out/$p.log" 2>&1 &
  pids+=($!)
done
wait "${pids[@]}" || true

printf '%-20s %12s %10s %8s %8s %6s\n' program executions coverage corpus crashes hangs
for p in "${programs[@]}"; do
  s=$out/$p/default/fuzzer_stats
  if [ ! -f "$s" ]; then printf '%-20s did not start: see %s\n' "$p" "$out/$p.log"; continue; fi
  get() { awk -F' *: *' -v k="$1" '$1 == k { print $2 }' "$s"; }
  printf '%-20s %12s %10s %8s %8s %6s\n' "$p" "$(get execs_done)" "$(get bitmap_cvg)" \
    "$(get corpus_count)" "$(get saved_crashes)" "$(get saved_hangs)"
done
