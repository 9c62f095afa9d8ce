# factorial_mod (sourced by bench/run.sh): 1000 numbers near 1000000 (999000..1000002, each its
# full loop), then the same with five numbers near 2^31 added.
"$gen/gen_factorial_mod" 1000 999000 1000002 1 > "$out/factorial_mod.in"
timeit "1000 n near 1e6" factorial_mod "$out/factorial_mod.in"
{ cat "$out/factorial_mod.in"; "$gen/gen_factorial_mod" 5 2147483000 2147483647 2; } \
  > "$out/factorial_mod_big.in"
timeit "1000 near 1e6 + 5 near 2^31" factorial_mod "$out/factorial_mod_big.in"
# 300 numbers uniform over 1..1000002 (both halves), and 1000 from 900000..1000002 (the upper
# half, where a number costs 1000002 - n steps).
"$gen/gen_factorial_mod" 300 1 1000002 3 > "$out/factorial_mod_uniform.in"
timeit "300 n uniform in 1..1000002" factorial_mod "$out/factorial_mod_uniform.in"
"$gen/gen_factorial_mod" 1000 900000 1000002 4 > "$out/factorial_mod_upper.in"
timeit "1000 n in 900000..1000002" factorial_mod "$out/factorial_mod_upper.in"
# 100000 numbers uniform over 1..1000002: the tables of the new build reach their full length,
# where a build that computes each number from scratch takes tens of seconds (timed once).
"$gen/gen_factorial_mod" 100000 1 1000002 5 > "$out/factorial_mod_uniform_1e5.in"
timeit "1e5 n uniform in 1..1000002" factorial_mod "$out/factorial_mod_uniform_1e5.in"
