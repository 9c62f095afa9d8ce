# Typed-item programs (sourced by bench/run.sh): 20000 cases of 50 items, k = 3, types 0..5,
# attributes -50..100.
"$gen/gen_typed_pick" 20000 50 3 5 -50 100 1 > "$out/typed_pick.in"
for p in typed_pick_ranked typed_pick_plain typed_pick_sets; do
  if [ -x "$bin/$p" ]; then timeit "20000 cases x 50 items" "$p" "$out/typed_pick.in"; fi
done
