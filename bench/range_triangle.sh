# Range-triangle programs (sourced by bench/run.sh): (a) one block of 100000 values with 100000
# queries of random ranges, (b) 100000 blocks of three values with two random queries each. Values
# are 32-bit so both programs take the same input (equal checksums show that they agree). The
# sort program takes about 30 s on (a), where each query sorts a range of 33000 values on average,
# so it is timed there once.
"$gen/gen_range_triangle" 1 100000 100000 -2147483648 2147483647 1 > "$out/range_triangle_a.in"
"$gen/gen_range_triangle" 100000 3 2 0 1000 2 > "$out/range_triangle_b.in"
for p in range_triangle_sort range_triangle_tree; do
  runs=3
  if [ "$p" = range_triangle_sort ]; then runs=1; fi
  if [ -x "$bin/$p" ]; then
    timeit "1 block: 1e5 values, 1e5 q" "$p" "$out/range_triangle_a.in" $runs
  fi
done
for p in range_triangle_sort range_triangle_tree; do
  if [ -x "$bin/$p" ]; then timeit "1e5 blocks of 3 values" "$p" "$out/range_triangle_b.in"; fi
done
# (c) one block of 100000 values with 100000 short ranges of 3 to 100 values, the common case of
# the sort program and the case where every query of the tree walks its own paths.
"$gen/gen_range_triangle" 1 100000 100000 -2147483648 2147483647 3 3 100 > "$out/range_triangle_c.in"
for p in range_triangle_sort range_triangle_tree; do
  if [ -x "$bin/$p" ]; then timeit "1 block: 1e5 short q" "$p" "$out/range_triangle_c.in"; fi
done
