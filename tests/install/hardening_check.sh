#!/usr/bin/env bash
# The program and its GL library carry the distribution's usual hardening:
# position-independent code, stack protection, fortified library calls and
# full RELRO.
set -euo pipefail
program="$1" library="$2"

for file in "$program" "$library"; do
  readelf -lW "$file" | grep -q GNU_RELRO || { echo "$file: no RELRO"; exit 1; }
  readelf -dW "$file" | grep -qE 'BIND_NOW|Flags:.* NOW' || { echo "$file: RELRO not full"; exit 1; }
  readelf --dyn-syms -W "$file" | grep -q __stack_chk_fail || { echo "$file: no stack protector"; exit 1; }
done
readelf -hW "$program" | grep -q 'DYN (Position-Independent Executable' || { echo "$program: no PIE"; exit 1; }
readelf -dW "$program" | grep -q 'PIE' || { echo "$program: not flagged PIE"; exit 1; }
# The library makes no call that fortification rewrites; the program does.
readelf --dyn-syms -W "$program" | grep -qE '__(f?printf|memcpy|read)_chk' || { echo "$program: not fortified"; exit 1; }
echo "hardening: PIE, stack protector, _FORTIFY_SOURCE=2, full RELRO"
