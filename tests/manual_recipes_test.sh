#!/usr/bin/env bash
# Runs the shell recipes of the manual page's EXAMPLES, exactly as the page gives them,
# on a small word list, and compares what each prints with the phrases worked out by
# hand for that list.
#   manual_recipes_test.sh PROGRAM MANUAL_PAGE
set -euo pipefail
program=$1
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The code blocks (.nf to .fi) of EXAMPLES, as a reader copies them from the rendered
# page: one file per block, requests dropped, the page's escapes turned back into the
# characters they print. An escape this list does not know fails the test rather than
# leaving a recipe that differs from what the reader sees.
mkdir "$work/blocks"
awk -v dir="$work/blocks" '
  /^\.SH/ { in_examples = ($0 ~ /^\.SH EXAMPLES/) }
  in_examples && /^\.nf/ { block = dir "/" ++count; next }
  in_examples && /^\.fi/ { block = ""; next }
  block != "" && !/^\./ { print > block }
' "$page"
for block in "$work"/blocks/*; do
  sed -i -e "s/\\\\(aq/'/g" -e 's/\\-/-/g' -e 's/\\(ti/~/g' -e 's/\\e/\\/g' "$block"
  if grep -n '\\' "$block"; then
    echo "an escape the test does not know in EXAMPLES block $(basename "$block")"
    exit 1
  fi
done

# senator: two one-word anagrams, one two-word division (2*2), two three-word ones
# (1*1*2 and 1*2*1); tone and rat are parts of no division.
mkdir "$work/lists"
printf '%s\n' senator treason no on aster rates a rest or nest sent tone rat > "$work/lists/words01"
phrases=$'senator\ntreason\nno aster\nno rates\non aster\non rates\na rest no\na rest on\na nest or\na sent or'
recipes=(
  "anagrams senator | phrases"
  "anagrams senator | phrases | grep -w on"
  "anagrams senator | phrases | wc -l"
)
expected=(
  "$phrases"
  $'on aster\non rates\na rest on'
  "10"
)

definition=$(grep -l '^phrases() {$' "$work"/blocks/* || true)
[ -n "$definition" ] || { echo "EXAMPLES defines no phrases function"; exit 1; }
[ "$(echo "$definition" | wc -l)" -eq 1 ] || { echo "EXAMPLES defines the phrases function more than once"; exit 1; }

mkdir "$work/bin"
ln -s "$(realpath "$program")" "$work/bin/anagrams"
failures=0
for i in "${!recipes[@]}"; do
  recipe=${recipes[$i]}
  block=$(grep -lxF "$recipe" "$work"/blocks/* || true)
  if [ -z "$block" ]; then
    echo "EXAMPLES has no block holding exactly: $recipe"
    failures=$((failures + 1))
    continue
  fi
  if [ "$(echo "$block" | wc -l)" -ne 1 ]; then
    echo "EXAMPLES has more than one block holding: $recipe"
    failures=$((failures + 1))
    continue
  fi
  actual=$(cd "$work/lists" && PATH="$work/bin:$PATH" bash -c "set -o pipefail; . '$definition'; . '$block'")
  if [ "$actual" != "${expected[$i]}" ]; then
    echo "recipe: $recipe"
    echo "expected:"
    echo "${expected[$i]}"
    echo "printed:"
    echo "$actual"
    failures=$((failures + 1))
  fi
done
[ "$failures" -eq 0 ] || exit 1
echo "${#recipes[@]} recipes of the manual page print the expected phrases"
