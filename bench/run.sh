#!/usr/bin/env bash
# Benchmarks: builds the release preset of this tree and, from git, the release build of a base
# commit; generates large inputs with the bench generators under build/bench/out; and times each
# program on each input against the base build and against the reading floor (bench/floor.cpp),
# alternating the three, RUNS times each, and printing medians. A line shows the new and the base
# time, the speedup (base / new), the ratio to the floor (new / floor) and whether the outputs of
# the two builds are byte-identical.
# Usage: bench/run.sh [-b REF] [-r RUNS] [-t LIMIT] [family...]
#   REF: the base commit (default: main when HEAD is elsewhere, else HEAD~1)
#   RUNS: runs per build and input (default 5; a family script may ask for fewer)
#   LIMIT: seconds after which a run is killed (default 300), for inputs a base cannot finish
#   family: the bench/<family>.sh scripts to run (default all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
base_ref='' runs_default=5 limit=300
while getopts b:r:t: opt; do
  case $opt in
    b) base_ref=$OPTARG ;;
    r) runs_default=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
if [ -z "$base_ref" ]; then
  if [ "$(git -C "$root" rev-parse HEAD)" != "$(git -C "$root" rev-parse main 2>/dev/null)" ]; then
    base_ref=main
  else
    base_ref=HEAD~1
  fi
fi
base_sha=$(git -C "$root" rev-parse --short "$base_ref^{commit}")

cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
bin=$root/build/release/bin
gen=$bin  # generators and the floor are built beside the programs
out=$root/build/bench/out
mkdir -p "$out"

# The base build, once per commit: its source from git archive, its programs and its floor (a
# family script times the floor itself as the program "floor", new against base).
base=$root/build/bench/base-$base_sha
if [ ! -x "$base/build/bin/floor" ]; then
  rm -rf "$base" && mkdir -p "$base/src"
  git -C "$root" archive "$base_sha" | tar -x -C "$base/src"
  cmake -S "$base/src" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_RUNTIME_OUTPUT_DIRECTORY="$base/build/bin" -DBUILD_TESTING=OFF -DSUITE_TESTS=OFF \
    --no-warn-unused-cli >/dev/null
  cmake --build "$base/build" >/dev/null
fi
base_bin=$base/build/bin
echo "base: $base_ref ($base_sha); new: this tree; $runs_default runs each, medians"
printf '%-30s %-20s %10s %12s %8s %8s  %s\n' input program new base speedup /floor output

# ms COMMAND INPUT OUTPUT: runs COMMAND < INPUT > OUTPUT (killed after LIMIT seconds) and prints
# its wall time in ms, or "killed".
ms() {
  local t0 t1
  t0=$(date +%s%N)
  if timeout "$limit" "$1" < "$2" > "$3"; then
    t1=$(date +%s%N)
    echo $(( (t1 - t0) / 1000000 ))
  else
    echo killed
  fi
}

# median of its arguments (integers).
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# timeit LABEL PROGRAM INPUT [RUNS]: times the new build, the base build and the floor on INPUT,
# alternating, RUNS times each (default and cap: the -r option). A build that takes over 10 s is
# run once; one killed at the time limit (-t) shows as "> LIMIT".
timeit() {
  local label=$1 prog=$2 input=$3 runs=${4:-$runs_default} i t tn=() tb=() tf=() n b f same
  local long_new='' long_base='' base_dead=''
  ((runs <= runs_default)) || runs=$runs_default
  [ -x "$base_bin/$prog" ] || base_dead='no base'
  for ((i = 0; i < runs; ++i)); do
    if [ -z "$long_new" ] || [ ${#tn[@]} -eq 0 ]; then
      t=$(ms "$bin/$prog" "$input" "$out/$prog.new.out")
      tn+=("$t")
      [ "$t" = killed ] || ((t < 10000)) || long_new=1
    fi
    if [ -z "$base_dead" ] && { [ -z "$long_base" ] || [ ${#tb[@]} -eq 0 ]; }; then
      t=$(ms "$base_bin/$prog" "$input" "$out/$prog.base.out")
      if [ "$t" = killed ]; then base_dead="> ${limit}000"; else tb+=("$t"); ((t < 10000)) || long_base=1; fi
    fi
    tf+=("$(ms "$gen/floor" "$input" /dev/null)")
  done
  n=$(median "${tn[@]}") f=$(median "${tf[@]}")
  if [ -z "$base_dead" ]; then
    b=$(median "${tb[@]}")
    cmp -s "$out/$prog.new.out" "$out/$prog.base.out" && same=same || same=DIFFERS
  else
    b=$base_dead same='no base output'
  fi
  awk -v l="$label" -v p="$prog" -v n="$n" -v b="$b" -v f="$f" -v s="$same" 'BEGIN {
    sp = (b ~ /^[0-9]+$/) ? sprintf("%.2fx", b / (n > 0 ? n : 1)) : "-"
    printf "%-30s %-20s %7s ms %9s ms %8s %7.2fx  %s\n", l, p, n, b, sp, n / (f > 0 ? f : 1), s
  }'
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
