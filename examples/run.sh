#!/bin/sh
# Runs each given program on its sample input <program>.in (in the current directory, named after
# the program file) and prints input and output. Usage: run.sh PROGRAM-PATH...
for path in "$@"; do
  p=$(basename "$path")
  [ -f "$p.in" ] || continue
  printf '== %s < examples/%s.in\n' "$p" "$p"
  sed 's/^/   in | /' "$p.in"
  "$path" < "$p.in" | sed 's/^/  out | /'
done
