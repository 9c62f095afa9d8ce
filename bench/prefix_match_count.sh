# prefix_match_count (sourced by bench/run.sh): one string of 1000000 characters, random over 26
# letters and over 2 letters, and one repeated character.
for a in 26 2 1; do
  "$gen/gen_prefix_match_count" 1 1000000 "$a" 1 > "$out/prefix_match_count_$a.in"
  timeit "1e6 chars, alphabet $a" prefix_match_count "$out/prefix_match_count_$a.in"
done
