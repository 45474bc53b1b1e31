#!/usr/bin/env bash
# Checks that the README renders whole under CommonMark (the reference
# renderer, cmark): every heading of the source is a heading of the page,
# in order, so that no fence left open or closed amiss has swallowed a
# section into a code block; and every fence is closed.
# Usage: readme_renders_whole.sh README
set -euo pipefail
readme="$1"
source_headings="$(grep -E '^#{1,3} ' "$readme" | sed -E 's/^#+ //')"
page_headings="$(cmark "$readme" | sed -n -E 's|^<h[1-3]>(.*)</h[1-3]>$|\1|p' | sed 's/&amp;/\&/g')"
if [ "$source_headings" != "$page_headings" ]; then
  echo "readme_renders_whole: the headings of $readme and of its page differ:" >&2
  diff <(echo "$source_headings") <(echo "$page_headings") >&2 || true
  exit 1
fi
fences="$(grep -c '^```' "$readme")"
[ $((fences % 2)) -eq 0 ] || { echo "readme_renders_whole: $fences fences, one left open" >&2; exit 1; }
