#!/bin/sh
# Runs each named program from bin directory $1 on its sample input <program>.in (in the current
# directory) and prints input and output. Usage: run.sh BINDIR PROGRAM...
bin=$1
shift
for p in "$@"; do
  [ -f "$p.in" ] || continue
  printf '== %s < examples/%s.in\n' "$p" "$p"
  sed 's/^/   in | /' "$p.in"
  "$bin/$p" < "$p.in" | sed 's/^/  out | /'
done
