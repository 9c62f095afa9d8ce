#!/usr/bin/env bash
# Coverage-guided fuzzing of the unchanged programs through standard input with AFL++ (Debian's
# afl++, installed when missing), then a replay of everything it kept under ASan + UBSan.
# The fuzzing build (build/fuzz) is instrumented by afl-clang-fast++, checked by UBSan (bounds of
# fixed arrays included) and the library's container assertions, every finding fatal, linked
# statically and with tests/fuzz/defer.cpp, which starts the fork server at the first read of
# standard input and ends each run without static destruction, after writing out the answers
# still buffered.
# A fork is the cost of a run here, so this is what buys 1200 to 1900 runs a second per program
# (an ASan build manages about 450). The replay build (build/fuzz-asan) adds AddressSanitizer and
# runs every kept input (queue, crashes, hangs) once, expecting exit status 0 and an empty
# standard error.
# Seeds are written below: few cases and small counts, since a seed that asks for millions of
# cases only teaches the fuzzer to wait; the dictionaries keep counts small too. A run slower
# than the time limit (TIMEOUT_MS, default 10: a normal run takes well under a millisecond)
# counts as a timeout and is kept as a hang only if it also outlasts five times that. The
# programs honour huge counts, which take as long as they imply, so hangs are expected; only
# crashes and replay failures are findings.
# Programs run in parallel on at most JOBS cores (default 8), MINUTES each. Prints executions,
# coverage and findings per program; findings stay in build/fuzz/out/<program>/default/.
# Not part of CI. Usage: tests/fuzz/run.sh [MINUTES] [PROGRAM...]   (env: JOBS, TIMEOUT_MS)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
minutes=${1:-5}
shift || true
programs=("$@")
[ ${#programs[@]} -gt 0 ] || programs=(typed_pick_ranked typed_pick_plain typed_pick_sets
  range_triangle_sort range_triangle_tree bracket_reorder prefix_match_count factorial_mod)
jobs=${JOBS:-8}
ms=${TIMEOUT_MS:-10}

if ! command -v afl-fuzz >/dev/null; then
  apt-get update -qq && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq afl++
fi

build=$root/build/fuzz
replay=$root/build/fuzz-asan
mkdir -p "$build"
AFL_USE_UBSAN=1 afl-clang-fast++ -std=c++20 -O2 -I"$root" -c "$root/tests/fuzz/defer.cpp" \
  -o "$build/defer.o"
AFL_USE_UBSAN=1 cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=afl-clang-fast++ \
  "-DCMAKE_CXX_FLAGS=-fno-sanitize-recover=all -D_GLIBCXX_ASSERTIONS" \
  "-DCMAKE_EXE_LINKER_FLAGS=-static -Wl,--wrap=read,--wrap=__uflow $build/defer.o" \
  -DBUILD_TESTING=OFF -DSUITE_BENCH=OFF >/dev/null
AFL_USE_UBSAN=1 cmake --build "$build" --target programs -j "$jobs" >/dev/null
cmake -S "$root" -B "$replay" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_COMPILER=clang++ \
  "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined -fno-sanitize-recover=all" \
  -DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined \
  -DBUILD_TESTING=OFF -DSUITE_BENCH=OFF >/dev/null
cmake --build "$replay" --target programs -j "$jobs" >/dev/null

out=$build/out
mkdir -p "$out"

# seeds PROGRAM DIR: a handful of small valid inputs, each a few cases touching the main paths
# (end of input, ties, caps, duplicates, extremes of the value range).
seeds() {
  local d=$2
  case $1 in
    typed_pick_*)
      printf '2\n6 2\n1 50 0 0 0\n1 50 0 0 0\n1 50 0 0 0\n1 50 0 0 0\n1 0 40 0 0\n2 1000 0 0 0\n1 1\n1 -200 0 0 0\n' >"$d/a"
      printf '3\n4 3\n1 1 0 0 0\n1 0 1 0 0\n3 1 0 0 0\n3 0 1 0 0\n2 1\n1 3 0 0 0\n1 3 0 0 0\n2 2\n0 5 5 5 5\n' >"$d/b"
      printf '2\n11 1\n1 1 0 0 0\n1 2 0 0 0\n1 3 0 0 0\n1 4 0 0 0\n1 5 0 0 0\n1 6 0 0 0\n1 7 0 0 0\n1 8 0 0 0\n1 9 0 0 0\n1 10 0 0 0\n1 11 0 0 0\n1 1\n1 -9223372036854775808 1 2' >"$d/c"
      ;;
    range_triangle_*)
      printf '4 3\n3 4 5 10\n1 3\n1 4\n2 2\n3 1\n-2147483648 2147483647 2147483647\n1 3\n' >"$d/a"
      printf '6 4\n5 5 5 1 9 5\n1 6\n2 4\n4 1\n1 3\n2 1\n7 -3\n1 2\n' >"$d/b"
      ;;
    bracket_reorder)
      printf '3\n8 2\n)(()()()\n2 1\n)(\n6 3\n((()))\n' >"$d/a"
      printf '2\n8 1\n()()()()\n7 9\n))(((\n' >"$d/b"
      ;;
    prefix_match_count)
      printf '4\nabacaba\naaaaa\nabcab\nab\n' >"$d/a"
      printf '2\nabaababaabaab\n\x80\xff\x80\xff\x80\n' >"$d/b"
      ;;
    factorial_mod)
      printf '10\n13\n0\n-5\n1000\n' >"$d/a"
      printf '2147483647 -2147483648 7\n' >"$d/b"
      ;;
  esac
}

# Tokens the mutations splice in: separators, signs, small counts and, where the programs read
# values of that width, the edges of 32 and 64 bits (a count-first program that splices one
# into its count only runs into the time limit).
dict() {
  printf '"%s"\n' '\x0a' ' ' '-' '+' '0' '1' '2' '3' '4' '9' '10' '50' '51' '(' ')' '()' \
    '1 0 0 0 0'
  case $1 in
    typed_pick_*) printf '"%s"\n' 9223372036854775807 -9223372036854775808 4294967296 ;;
    range_triangle_*) printf '"%s"\n' 2147483647 -2147483648 4294967296 ;;
    factorial_mod) printf '"%s"\n' 2147483647 -2147483648 4294967296 1000002 1000003 ;;
  esac
}

# Largest generated input per program (bytes). The typed-item searches are exponential in the
# number of types by design, so their inputs stay small.
size() {
  case $1 in
    typed_pick_*) echo 512 ;;
    factorial_mod) echo 256 ;;
    *) echo 4096 ;;
  esac
}

export AFL_SKIP_CPUFREQ=1 AFL_I_DONT_CARE_ABOUT_MISSING_CRASHES=1 AFL_NO_UI=1 AFL_NO_AFFINITY=1
export AFL_FAST_CAL=1 AFL_HANG_TMOUT=$((ms * 5)) AFL_SKIP_CRASHES=1
# Each instance keeps its current input in memory when /dev/shm is there.
tmp=$(mktemp -d "$( [ -d /dev/shm ] && echo /dev/shm || echo /tmp )/fuzz.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
pids=()
for p in "${programs[@]}"; do
  s=$out/$p.seeds
  rm -rf "$s" "$out/$p"
  mkdir -p "$s"
  seeds "$p" "$s"
  dict "$p" >"$out/$p.dict"
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 5; done
  mkdir -p "$tmp/$p"
  AFL_TMPDIR=$tmp/$p afl-fuzz -i "$s" -o "$out/$p" -x "$out/$p.dict" -G "$(size "$p")" -t "$ms" \
    -V $((minutes * 60)) -- "$build/bin/$p" >"$out/$p.log" 2>&1 &
  pids+=($!)
done
wait "${pids[@]}" || true

# replay PROGRAM: runs every kept input through the ASan + UBSan build, for at most 5 s each
# (the hangs run into that limit by construction: they are slow, not wrong). Prints the number
# of inputs run and of those that ended with a status other than 0 or the time limit, or wrote
# to standard error; these are listed in out/PROGRAM.replay.
replay_one() {
  local p=$1 f n=0 bad=0 rc
  : >"$out/$p.replay"
  for f in "$out/$p"/default/{queue,crashes,hangs}/id*; do
    [ -f "$f" ] || continue
    n=$((n + 1))
    rc=0
    timeout 5 "$replay/bin/$p" <"$f" >/dev/null 2>"$out/$p.stderr" || rc=$?
    if { [ "$rc" != 0 ] && [ "$rc" != 124 ]; } || [ -s "$out/$p.stderr" ]; then
      bad=$((bad + 1))
      echo "$rc $f" >>"$out/$p.replay"
    fi
  done
  rm -f "$out/$p.stderr"
  echo "$n $bad"
}

for p in "${programs[@]}"; do
  [ -d "$out/$p/default" ] && replay_one "$p" >"$out/$p.counts" &
done
wait

printf '%-20s %11s %8s %9s %7s %8s %6s %9s\n' program executions execs/s coverage corpus \
  crashes hangs replay
for p in "${programs[@]}"; do
  s=$out/$p/default/fuzzer_stats
  if [ ! -f "$s" ]; then printf '%-20s did not start: see %s\n' "$p" "$out/$p.log"; continue; fi
  get() { awk -F' *: *' -v k="$1" '$1 == k { print $2 }' "$s"; }
  read -r n bad <"$out/$p.counts"
  printf '%-20s %11s %8s %9s %7s %8s %6s %9s\n' "$p" "$(get execs_done)" "$(get execs_per_sec)" \
    "$(get bitmap_cvg)" "$(get corpus_count)" "$(get saved_crashes)" "$(get saved_hangs)" "$bad/$n"
done
