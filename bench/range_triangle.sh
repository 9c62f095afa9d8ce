# Range-triangle programs (sourced by bench/run.sh): (a) one block of 100000 values with 100000
# queries of random ranges, (b) 100000 blocks of three values with two random queries each. Values
# are 32-bit so both programs take the same input (equal checksums show that they agree). A
# query of (a) spans 33000 values on average; a base that sorts them takes about 30 s and is
# timed once. Then (c) short ranges, (d) tiny blocks, (e) the tree's growth and its peak
# memory, (f, g) the sort program alone on 64-bit values, below.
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
# (d) 2000 blocks of three values with two queries each: the cost of a block when there is
# almost nothing to do.
"$gen/gen_range_triangle" 2000 3 2 0 1000 4 > "$out/range_triangle_d.in"
for p in range_triangle_sort range_triangle_tree; do
  if [ -x "$bin/$p" ]; then timeit "2000 blocks of 3 values" "$p" "$out/range_triangle_d.in"; fi
done
# (e) the tree's growth: one block of 25000 to 200000 values with as many short queries (3 to
# 100 values), so the time per value shows what the block's storage costs in the caches.
for n in 25000 50000 100000 200000; do
  "$gen/gen_range_triangle" 1 $n $n -2147483648 2147483647 5 3 100 > "$out/range_triangle_e$n.in"
  if [ -x "$bin/range_triangle_tree" ]; then
    timeit "1 block: $n values, short q" range_triangle_tree "$out/range_triangle_e$n.in"
  fi
done
# Peak memory of the whole process (KiB, as /usr/bin/time reports it) on one block of 100000
# values, and whether the tree answers under a 40 MiB address-space limit.
if [ -x /usr/bin/time ] && [ -x "$bin/range_triangle_tree" ]; then
  for build in new base; do
    b=$bin
    [ $build = base ] && b=$base_bin
    [ -x "$b/range_triangle_tree" ] || continue
    big=$out/range_triangle_c.in
    kb=$( { /usr/bin/time -f %M "$b/range_triangle_tree" < "$big" > /dev/null; } 2>&1) || kb=failed
    lines=$( (ulimit -v 40960; "$b/range_triangle_tree" < "$big" | wc -l) 2>/dev/null) || true
    printf '%-30s %-20s %7s KiB peak; under a 40 MiB address-space limit %s of 100000 lines\n' \
      "1 block: 1e5 short q ($build)" range_triangle_tree "$kb" "$lines"
  done
fi
# range_triangle_sort alone on 64-bit values: one block of 100000 values below 2^61 in magnitude
# (every sum of three fits) with 2000 random ranges, and the same block with 100000.
lim=2305843009213693951
"$gen/gen_range_triangle" 1 100000 2000 -$lim $lim 7 > "$out/range_triangle_f.in"
"$gen/gen_range_triangle" 1 100000 100000 -$lim $lim 7 > "$out/range_triangle_g.in"
if [ -x "$bin/range_triangle_sort" ]; then
  timeit "64-bit: 1e5 values, 2000 q" range_triangle_sort "$out/range_triangle_f.in"
  timeit "64-bit: 1e5 values, 1e5 q" range_triangle_sort "$out/range_triangle_g.in" 3
fi
