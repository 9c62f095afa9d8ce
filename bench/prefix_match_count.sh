# prefix_match_count (sourced by bench/run.sh): strings of 1000000 characters: random over 26
# letters and over 2 letters, one repeated character, random printable bytes, a random printable
# block of 100 repeated; and two inputs of two such strings each; each time with its peak memory.
# shellcheck source=bench/peak.bash
source "$root/bench/peak.bash"
for k in 26 2 1 printable period100 2,1 printable,period100; do
  n=$(tr -cd , <<<"$k" | wc -c)
  "$gen/gen_prefix_match_count" $((n + 1)) 1000000 "$k" 1 > "$out/prefix_match_count_$k.in"
  timeit "1e6 chars, ${k//,/ + }" prefix_match_count "$out/prefix_match_count_$k.in"
  peakit prefix_match_count "$out/prefix_match_count_$k.in"
done
