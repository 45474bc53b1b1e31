#!/usr/bin/env bash
# The program and its GL library carry the distribution's usual hardening:
# position-independent code, stack protection, fortified library calls and
# full RELRO.
set -euo pipefail
program="$1" library="$2" config="${3:-Release}"

# Each readelf output is read whole: grep -q stopping early would end a
# pipe's writer with SIGPIPE, which pipefail reports as a failure.
for file in "$program" "$library"; do
  grep -q GNU_RELRO <<<"$(readelf -lW "$file")" || { echo "$file: no RELRO"; exit 1; }
  grep -qE 'BIND_NOW|Flags:.* NOW' <<<"$(readelf -dW "$file")" || { echo "$file: RELRO not full"; exit 1; }
  grep -q __stack_chk_fail <<<"$(readelf --dyn-syms -W "$file")" || { echo "$file: no stack protector"; exit 1; }
done
grep -q 'DYN (Position-Independent Executable' <<<"$(readelf -hW "$program")" || { echo "$program: no PIE"; exit 1; }
grep -q 'PIE' <<<"$(readelf -dW "$program")" || { echo "$program: not flagged PIE"; exit 1; }
# _FORTIFY_SOURCE takes effect only where the compiler optimises, which a
# Debug build does not. The library makes no call that fortification
# rewrites; the program does.
if [ "$config" = Debug ]; then
  echo "hardening: PIE, stack protector, full RELRO; fortification not checked: a Debug build is not optimised, so it does not fortify"
  exit 0
fi
grep -qE '__(f?printf|memcpy|read)_chk' <<<"$(readelf --dyn-syms -W "$program")" || { echo "$program: not fortified"; exit 1; }
echo "hardening: PIE, stack protector, _FORTIFY_SOURCE=2, full RELRO"
