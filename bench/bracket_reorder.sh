# bracket_reorder (sourced by bench/run.sh): 1000 cases of n = 2048 each, for k = 1 on the worst
# string (n/2 ')' then n/2 '(': 1024 reversals of reach 1024 per case), k = n/2 on the same
# string, and shuffled strings with k drawn from 1..n/2; each time with its peak memory.
# shellcheck source=bench/peak.bash
source "$root/bench/peak.bash"
if [ -x "$bin/bracket_reorder" ]; then
  "$gen/gen_bracket_reorder" 1000 2048 1 worst 1 > "$out/bracket_reorder_k1.in"
  "$gen/gen_bracket_reorder" 1000 2048 1024 worst 1 > "$out/bracket_reorder_kh.in"
  "$gen/gen_bracket_reorder" 1000 2048 0 random 1 > "$out/bracket_reorder_rand.in"
  timeit "1000 x n=2048 k=1 worst" bracket_reorder "$out/bracket_reorder_k1.in"
  peakit bracket_reorder "$out/bracket_reorder_k1.in"
  timeit "1000 x n=2048 k=1024 worst" bracket_reorder "$out/bracket_reorder_kh.in"
  peakit bracket_reorder "$out/bracket_reorder_kh.in"
  timeit "1000 x n=2048 random k" bracket_reorder "$out/bracket_reorder_rand.in"
  peakit bracket_reorder "$out/bracket_reorder_rand.in"
fi
