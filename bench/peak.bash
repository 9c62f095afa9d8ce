# Peak memory of the string families' programs (sourced by bench/bracket_reorder.sh and
# bench/prefix_match_count.sh, inside bench/run.sh): peakit PROGRAM INPUT runs the new and
# the base build on INPUT, alternating, up to three times each, and prints the medians of their
# largest resident set (GNU time's %M, in MiB) and base / new, in the columns of run.sh's lines.
# Prints nothing when GNU time is missing.
peakit() {
  local prog=$1 input=$2 i kn=() kb=() n b
  [ -x /usr/bin/time ] || return 0
  for ((i = 0; i < 3 && i < runs_default; ++i)); do
    kn+=("$(/usr/bin/time -f %M "$bin/$prog" <"$input" 2>&1 >/dev/null | tail -1)")
    [ -x "$base_bin/$prog" ] && kb+=("$(/usr/bin/time -f %M "$base_bin/$prog" <"$input" 2>&1 >/dev/null | tail -1)")
  done
  n=$(median "${kn[@]}")
  b=$([ ${#kb[@]} -gt 0 ] && median "${kb[@]}" || echo -)
  awk -v l="  its peak memory" -v p="$prog" -v n="$n" -v b="$b" 'BEGIN {
    bs = (b ~ /^[0-9]+$/) ? sprintf("%.1f", b / 1024) : "-"
    r = (b ~ /^[0-9]+$/) ? sprintf("%.2fx", b / (n > 0 ? n : 1)) : "-"
    printf "%-30s %-20s %6.1f MiB %8s MiB %8s\n", l, p, n / 1024, bs, r
  }'
}
