#!/usr/bin/env bash
# Benchmarks: builds the release preset of this tree and, from git, the release build of a base
# commit; generates large inputs with the bench generators under build/bench/out; and times each
# program on each input against the base build and against the reading floor (bench/floor.cpp),
# alternating the three, RUNS times each, and printing medians. A run shorter than 200 ms is
# repeated back to back until the batch lasts about that long, and its time is the batch's over
# its repeats, so short programs are timed to a fraction of a millisecond; the columns are
# explained under the table.
# Usage: bench/run.sh [-h] [-b REF] [-r RUNS] [-t LIMIT] [family...]
#   -h: prints this usage
#   REF: the base commit (default: HEAD when this tree has uncommitted changes to code or build
#        files, else the parent of the last commit that changed them, so that the two builds
#        always differ in code)
#   RUNS: runs per build and input (default 5; a family script may ask for fewer)
#   LIMIT: seconds after which a run is killed (default 300), for inputs a base cannot finish
#   family: the bench/<family>.sh scripts to run (default all)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
usage() { awk '/^# Usage:/ {p = 1} p && !/^#/ {exit} p {sub(/^# ?/, ""); print}' \
  "$root/bench/run.sh"; }
families_all=()
for f in "$root"/bench/*.sh; do
  [ "$(basename "$f")" = run.sh ] || families_all+=("$(basename "$f" .sh)")
done
base_ref='' runs_default=5 limit=300
while getopts hb:r:t: opt; do
  case $opt in
    h) usage; exit 0 ;;
    b) base_ref=$OPTARG ;;
    r) runs_default=$OPTARG ;;
    t) limit=$OPTARG ;;
    *) usage >&2; exit 2 ;;
  esac
done
shift $((OPTIND - 1))
families=("$@")
[ ${#families[@]} -gt 0 ] || families=("${families_all[@]}")
for f in "${families[@]}"; do
  if [ ! -f "$root/bench/$f.sh" ] || [ "$f" = run ]; then
    echo "bench/run.sh: no family \"$f\"; the families are: ${families_all[*]}" >&2
    exit 2
  fi
done

# The code and build files: what a change must touch to change the programs' times.
code=('*.cpp' '*.hpp' '*.c' '*.h' '*CMakeLists.txt' '*.cmake' 'CMakePresets.json'
  ':(exclude)tests')
if [ -n "$base_ref" ]; then
  why="given"
elif ! git -C "$root" diff --quiet HEAD -- "${code[@]}"; then
  base_ref=HEAD why="this tree's code differs from its last commit"
else
  last=$(git -C "$root" log -1 --format=%h HEAD -- "${code[@]}")
  base_ref=$last~1 why="before $last, the last commit that changed code or build files"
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
echo "base: $base_ref = $base_sha ($why); new: this tree; $runs_default runs each, medians"
printf '%-30s %-20s %10s %12s %8s %8s  %s\n' input program new base speedup /floor output

# us COMMAND INPUT OUTPUT REPEATS: runs COMMAND < INPUT > OUTPUT REPEATS times back to back
# (each killed after LIMIT seconds) and prints the wall time of one run in microseconds, or
# "killed".
us() {
  local t0 t1 j
  t0=$(date +%s%N)
  for ((j = 0; j < $4; ++j)); do
    timeout "$limit" "$1" < "$2" > "$3" || { echo killed; return; }
  done
  t1=$(date +%s%N)
  echo $(( (t1 - t0) / 1000 / $4 ))
}

# repeats T: how many back-to-back runs of a program that took T microseconds (or "killed") make
# a batch of about 200 ms; at most 200.
repeats() {
  if [ "$1" = killed ] || (($1 >= 200000)); then echo 1; return; fi
  local r=$(( (200000 + $1) / ($1 + 1) ))
  echo $((r < 200 ? r : 200))
}

# median of its arguments (integers).
median() { printf '%s\n' "$@" | sort -n | awk '{a[NR] = $1} END {print a[int((NR + 1) / 2)]}'; }

# timeit LABEL PROGRAM INPUT [RUNS]: times the new build, the base build and the floor on INPUT,
# alternating, RUNS times each (default and cap: the -r option), each run a batch as long as
# repeats says from a first, uncounted run. A build that takes over 10 s is run once; one killed
# at the time limit (-t) shows as "> LIMIT".
timeit() {
  local label=$1 prog=$2 input=$3 runs=${4:-$runs_default} i t tn=() tb=() tf=() n b f same
  local long_new='' long_base='' base_dead='' rn rb rf
  ((runs <= runs_default)) || runs=$runs_default
  [ -x "$base_bin/$prog" ] || base_dead='no base'
  t=$(us "$bin/$prog" "$input" "$out/$prog.new.out" 1)
  rn=$(repeats "$t")
  if [ "$t" = killed ]; then tn+=(killed); long_new=1; fi
  [ "$t" = killed ] || ((t < 10000000)) || { tn+=("$t"); long_new=1; }
  if [ -z "$base_dead" ]; then
    t=$(us "$base_bin/$prog" "$input" "$out/$prog.base.out" 1)
    rb=$(repeats "$t")
    if [ "$t" = killed ]; then base_dead="> ${limit}000"; fi
    [ "$t" = killed ] || ((t < 10000000)) || { tb+=("$t"); long_base=1; }
  fi
  rf=$(repeats "$(us "$gen/floor" "$input" /dev/null 1)")
  for ((i = 0; i < runs; ++i)); do
    [ -n "$long_new" ] || tn+=("$(us "$bin/$prog" "$input" "$out/$prog.new.out" "$rn")")
    [ -n "$base_dead" ] || [ -n "$long_base" ] ||
      tb+=("$(us "$base_bin/$prog" "$input" "$out/$prog.base.out" "$rb")")
    tf+=("$(us "$gen/floor" "$input" /dev/null "$rf")")
  done
  n=$(median "${tn[@]}") f=$(median "${tf[@]}")
  if [ -z "$base_dead" ]; then
    b=$(median "${tb[@]}")
    cmp -s "$out/$prog.new.out" "$out/$prog.base.out" && same=same || same=DIFFERS
  else
    b=$base_dead same='no base output'
  fi
  awk -v l="$label" -v p="$prog" -v n="$n" -v b="$b" -v f="$f" -v s="$same" 'BEGIN {
    # A figure below 1 ms is mostly the start of a process: its ratios say nothing.
    low = (n ~ /^[0-9]+$/ && n < 1000) || (b ~ /^[0-9]+$/ && b < 1000)
    nt = (n ~ /^[0-9]+$/) ? sprintf("%.1f ms", n / 1000) : n
    bt = (b ~ /^[0-9]+$/) ? sprintf("%.1f ms", b / 1000) : (b ~ /^> / ? b " ms" : b)
    sp = (b ~ /^[0-9]+$/ && n ~ /^[0-9]+$/) ? sprintf("%.2fx", b / (n > 0 ? n : 1)) : "-"
    fl = (n ~ /^[0-9]+$/) ? sprintf("%.2fx", n / (f > 0 ? f : 1)) : "-"
    if (low) { sp = "below resolution"; fl = "-" }
    printf "%-30s %-20s %10s %12s %8s %8s  %s\n", l, p, nt, bt, sp, fl, s
  }'
}

for f in "${families[@]}"; do
  # shellcheck source=/dev/null
  source "$root/bench/$f.sh"
done
cat <<'END'

new, base: median wall time of one run of this tree's build and of the base's, with the start
  of the process; "> N ms": killed at the -t limit.
speedup: base / new; above 1.00x this tree is faster. Runs on this machine vary by a few per
  cent, so read 0.97x..1.03x as equal. "below resolution": a time under 1 ms, mostly the start
  of a process, whose ratio says nothing.
/floor: new / the time of bench/floor.cpp on the same input, a program that only reads the
  input's integers and sums them; 1.00x is a program no slower than reading its input.
output: "same" when the two builds wrote identical bytes (compared after the last run).
END
