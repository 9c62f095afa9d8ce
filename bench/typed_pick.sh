# Typed-item programs (sourced by bench/run.sh), all three on each input: 20000 cases of 50
# items, k = 3, types 0..5, attributes -50..100 (reading dominates); the same shape with types
# 1..3 and one-digit attributes 0..9 (the most numbers per byte); the same shape with
# attributes 0..1, so scores tie often and the ordered-set program searches levels; 200 cases of
# 48 items over types 0..6 with k = 6, where the search dominates; and two deep shapes whose full
# search is out of reach (3^20 and 4^30 choices per case), where only the bounds make it finish:
# 5 cases of 20 types of 3 items and 10 cases of 30 types of 4 items.
"$gen/gen_typed_pick" 20000 50 3 5 -50 100 1 > "$out/typed_pick.in"
"$gen/gen_typed_pick" 20000 50 3 3 0 9 1 0 1 > "$out/typed_pick_digit.in"
"$gen/gen_typed_pick" 20000 50 3 5 0 1 2 > "$out/typed_pick_ties.in"
"$gen/gen_typed_pick" 200 48 6 6 -50 100 3 > "$out/typed_pick_deep.in"
"$gen/gen_typed_pick" 5 60 20 0 -50 100 4 3 > "$out/typed_pick_20x3.in"
"$gen/gen_typed_pick" 10 120 30 0 -50 100 5 4 > "$out/typed_pick_30x4.in"
# The reading floor itself, new against base, on the two inputs where reading dominates.
timeit "20000 cases x 50 items" floor "$out/typed_pick.in"
timeit "20000 x 50, one digit" floor "$out/typed_pick_digit.in"
for p in typed_pick_ranked typed_pick_plain typed_pick_sets; do
  if [ -x "$bin/$p" ]; then
    timeit "20000 cases x 50 items" "$p" "$out/typed_pick.in"
    timeit "20000 x 50, one digit" "$p" "$out/typed_pick_digit.in"
    timeit "20000 x 50, many ties" "$p" "$out/typed_pick_ties.in"
    timeit "200 cases x 48, k = 6" "$p" "$out/typed_pick_deep.in"
    timeit "5 cases x 20 types x 3" "$p" "$out/typed_pick_20x3.in"
    timeit "10 cases x 30 types x 4" "$p" "$out/typed_pick_30x4.in"
  fi
done
# typed-hard: one case each of 40 and 50 types of 3 items whose attributes trade off across
# both signs, of four kinds (uniform in -100..100, uniform in -1000..1000, specialists strong in
# one attribute 50..300 with the other three in -60..0, and permutations of one vector per type
# of -100..100); the search's bounds must split by the totals' sign patterns to answer them. The
# plain program on every kind, the ordered-set one on the permutations (whose items tie on
# score, so it searches them all). Today's base finishes few of them: run with -t 10 or so.
for tn in 40 50; do
  "$gen/gen_typed_pick" 1 $((3 * tn)) $tn 0 -100 100 11 3 0 uniform > "$out/typed_hard_u100_$tn.in"
  "$gen/gen_typed_pick" 1 $((3 * tn)) $tn 0 -1000 1000 12 3 0 uniform > "$out/typed_hard_u1000_$tn.in"
  "$gen/gen_typed_pick" 1 $((3 * tn)) $tn 0 -60 0 13 3 0 strong > "$out/typed_hard_strong_$tn.in"
  "$gen/gen_typed_pick" 1 $((3 * tn)) $tn 0 -100 100 14 3 0 perm > "$out/typed_hard_perm_$tn.in"
done
if [ -x "$bin/typed_pick_plain" ]; then
  for tn in 40 50; do
    timeit "hard: $tn x 3, -100..100" typed_pick_plain "$out/typed_hard_u100_$tn.in"
    timeit "hard: $tn x 3, -1000..1000" typed_pick_plain "$out/typed_hard_u1000_$tn.in"
    timeit "hard: $tn x 3, specialists" typed_pick_plain "$out/typed_hard_strong_$tn.in"
    timeit "hard: $tn x 3, permutations" typed_pick_plain "$out/typed_hard_perm_$tn.in"
    timeit "hard: $tn x 3, permutations" typed_pick_sets "$out/typed_hard_perm_$tn.in"
  done
fi
