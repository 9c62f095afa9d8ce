# Range-triangle programs (sourced by bench/run.sh): (a) one block of 100000 values with 100000
# queries of random ranges, (b) 100000 blocks of three values with two random queries each. Values
# are 32-bit so both programs take the same input (equal checksums show that they agree). A
# query of (a) spans 33000 values on average; a base that sorts them takes about 30 s and is
# timed once.
"$gen/gen_range_triangle" 1 100000 100000 -2147483648 2147483647 1 > "$out/range_triangle_a.in"
"$gen/gen_range_triangle" 100000 3 2 0 1000 2 > "$out/range_triangle_b.in"
for p in range_triangle_sort range_triangle_tree; do
  if [ -x "$bin/$p" ]; then
    timeit "1 block: 1e5 values, 1e5 q" "$p" "$out/range_triangle_a.in" 3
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
# range_triangle_sort alone on 64-bit values: one block of 100000 values below 2^61 in magnitude
# (every sum of three fits) with 2000 random ranges, and the same block with 100000.
lim=2305843009213693951
"$gen/gen_range_triangle" 1 100000 2000 -$lim $lim 7 > "$out/range_triangle_d.in"
"$gen/gen_range_triangle" 1 100000 100000 -$lim $lim 7 > "$out/range_triangle_e.in"
if [ -x "$bin/range_triangle_sort" ]; then
  timeit "64-bit: 1e5 values, 2000 q" range_triangle_sort "$out/range_triangle_d.in"
  timeit "64-bit: 1e5 values, 1e5 q" range_triangle_sort "$out/range_triangle_e.in" 3
fi
