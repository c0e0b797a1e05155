#!/usr/bin/env bash
# Runs one part of a Qt Test program: test-part.sh PART PARTS PROGRAM [ARGS...]
# runs every PARTS-th of the program's test functions and data rows, starting
# with the PART-th (1 to PARTS), in one run of the program (its initTestCase and
# cleanupTestCase included). CTest runs a long program so, as several tests
# that run side by side, each well within its time limit.
set -euo pipefail
part=$1 parts=$2 program=$3
shift 3
# The program names its functions and rows itself ("Class function [row]"),
# without a screen: nothing runs but the _data functions.
mapfile -t listed < <(QT_QPA_PLATFORM=offscreen "$program" -datatags)
chosen=()
i=0
for line in "${listed[@]}"; do
  read -r _ function row <<<"$line"
  [ -n "$function" ] || continue
  if [ $((i % parts)) -eq $((part - 1)) ]; then
    chosen+=("${function}${row:+:$row}")
  fi
  i=$((i + 1))
done
[ ${#chosen[@]} -gt 0 ] || { echo "part $part of $parts of $program holds no test" >&2; exit 1; }
exec "$program" "$@" "${chosen[@]}"
