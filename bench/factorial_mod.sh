# factorial_mod (sourced by bench/run.sh): 1000 numbers near 1000000 (999000..1000002, each its
# full loop), then the same with five numbers near 2^31 added.
"$gen/gen_factorial_mod" 1000 999000 1000002 1 > "$out/factorial_mod.in"
timeit "1000 n near 1e6" factorial_mod "$out/factorial_mod.in"
{ cat "$out/factorial_mod.in"; "$gen/gen_factorial_mod" 5 2147483000 2147483647 2; } \
  > "$out/factorial_mod_big.in"
timeit "1000 near 1e6 + 5 near 2^31" factorial_mod "$out/factorial_mod_big.in"
