#!/bin/sh
# Checks the Windows binaries as they ship, from their PE headers (read on
# the build machine with MinGW-w64's objdump):
#   exports  LIBRARY exports one name, plenaraLibraryHeader
#   imports  each BINARY needs no DLL but Windows' own: libgcc, libstdc++
#            and winpthreads are linked in
#   headers  each BINARY is a console program for Windows 8 or later,
#            relocatable with data that cannot run, and has no time stamp
# Usage: binary_check.sh OBJDUMP exports LIBRARY
#        binary_check.sh OBJDUMP imports|headers BINARY...
set -eu
objdump="$1"
check="$2"
shift 2
failed=0
fail() { echo "binary_check: $*" >&2; failed=1; }

case "$check" in
  exports)
    names="$("$objdump" -p "$1" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' | sed -n 's/^[[:space:]]*\[ *[0-9]*\] //p')"
    [ "$names" = "plenaraLibraryHeader" ] || fail "$1 exports: $(echo $names)"
    ;;
  imports)
    for binary in "$@"; do
      for dll in $("$objdump" -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p'); do
        case "$(echo "$dll" | tr '[:upper:]' '[:lower:]')" in
          kernel32.dll|advapi32.dll|msvcrt.dll|opengl32.dll|user32.dll|gdi32.dll|shell32.dll|api-ms-win-*) ;;
          *) fail "$binary needs $dll, which is not Windows' own" ;;
        esac
      done
    done
    ;;
  headers)
    for binary in "$@"; do
      headers="$("$objdump" -p "$binary")"
      echo "$headers" | grep -q '^Time/Date[[:space:]]*Thu Jan  1 00:00:00 1970$' ||
        fail "$binary has a time stamp: $(echo "$headers" | grep -m1 '^Time/Date')"
      echo "$headers" | grep -q '^Subsystem[[:space:]]*00000003' || fail "$binary is not a console program"
      echo "$headers" | grep -q '^MajorSubsystemVersion[[:space:]]*6$' || fail "$binary is not for Windows 6.2"
      echo "$headers" | grep -q '^MinorSubsystemVersion[[:space:]]*2$' || fail "$binary is not for Windows 6.2"
      characteristics="$(echo "$headers" | sed -n 's/^DllCharacteristics[[:space:]]*//p')"
      # High-entropy addresses, relocatable, data that cannot run.
      [ $((0x$characteristics & 0x160)) -eq $((0x160)) ] ||
        fail "$binary's DllCharacteristics are $characteristics, without 0x160"
    done
    ;;
  *)
    echo "usage: binary_check.sh OBJDUMP exports|imports|headers FILE..." >&2
    exit 2
    ;;
esac
exit "$failed"
