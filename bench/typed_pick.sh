# Typed-item programs (sourced by bench/run.sh), all three on each input: 20000 cases of 50
# items, k = 3, types 0..5, attributes -50..100 (reading dominates); the same shape with
# attributes 0..1, so scores tie often and the ordered-set program searches levels; and 200
# cases of 48 items over types 1..6 with k = 6, where the exhaustive search dominates.
"$gen/gen_typed_pick" 20000 50 3 5 -50 100 1 > "$out/typed_pick.in"
"$gen/gen_typed_pick" 20000 50 3 5 0 1 2 > "$out/typed_pick_ties.in"
"$gen/gen_typed_pick" 200 48 6 6 -50 100 3 > "$out/typed_pick_deep.in"
for p in typed_pick_ranked typed_pick_plain typed_pick_sets; do
  if [ -x "$bin/$p" ]; then
    timeit "20000 cases x 50 items" "$p" "$out/typed_pick.in"
    timeit "20000 x 50, many ties" "$p" "$out/typed_pick_ties.in"
    timeit "200 cases x 48, k = 6" "$p" "$out/typed_pick_deep.in"
  fi
done
