#!/usr/bin/env bash
# Runs the shell recipes of the manual page's EXAMPLES, exactly as the page gives them,
# on a small word list, and compares what each prints with the phrases worked out by
# hand for that list; then checks that what a reader copies from the page reaches them
# whole at any terminal width.
#   manual_recipes_test.sh PROGRAM MANUAL_PAGE
set -euo pipefail
program=$1
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Turns the page's escapes in FILE into the characters they print. An escape this list
# does not know fails the test rather than leaving a text that differs from what the
# reader sees.
as_printed() {
  sed -i -e "s/\\\\(aq/'/g" -e 's/\\-/-/g' -e 's/\\(ti/~/g' -e 's/\\ / /g' -e 's/\\%//g' -e 's/\\e/\\/g' "$1"
  ! grep -n '\\' "$1"
}

# The code blocks (.nf to .fi) of EXAMPLES, as a reader copies them from the rendered
# page: one file per block, requests dropped, escapes turned into what they print.
mkdir "$work/blocks"
awk -v dir="$work/blocks" '
  /^\.SH/ { in_examples = ($0 ~ /^\.SH EXAMPLES/) }
  in_examples && /^\.nf/ { block = dir "/" ++count; next }
  in_examples && /^\.fi/ { block = ""; next }
  block != "" && !/^\./ { print > block }
' "$page"
for block in "$work"/blocks/*; do
  as_printed "$block" || { echo "an escape the test does not know in EXAMPLES block $(basename "$block")"; exit 1; }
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

# What a reader copies from the running text: every bold or italic word or phrase of the
# page (commands, output lines, file names, anagram phrases), and every line of the
# EXAMPLES blocks. At each terminal width from 60 to 100 columns (man's MANWIDTH) each
# must occur whole as often as on a line wide enough that nothing is broken: a phrase
# hyphenated, broken across two lines or stretched by justification is missing there.
awk '
  /^\.(B|I|BI|IB|BR|IR|RB|RI)( |$)/ {
    macro = substr($1, 2); rest = substr($0, length($1) + 1); n = 0
    while (1) {
      sub(/^[ \t]+/, "", rest)
      if (rest == "") break
      if (substr(rest, 1, 1) == "\"") {
        rest = substr(rest, 2); at = index(rest, "\"")
        if (at == 0) at = length(rest) + 1
        argument[++n] = substr(rest, 1, at - 1); rest = substr(rest, at + 1)
      } else {
        match(rest, /^([^ \t\\]|\\.)+/); argument[++n] = substr(rest, 1, RLENGTH); rest = substr(rest, RLENGTH + 1)
      }
    }
    # .B and .I set all their arguments in one font; the others alternate two fonts,
    # bold or italic first unless the macro starts with R.
    if (macro == "B" || macro == "I") {
      text = argument[1]
      for (i = 2; i <= n; i++) text = text " " argument[i]
      print text
    } else {
      for (i = macro ~ /^R/ ? 2 : 1; i <= n; i += macro ~ /R/ ? 2 : 1) print argument[i]
    }
  }
' "$page" > "$work/highlighted"
as_printed "$work/highlighted" || { echo "an escape the test does not know in a bold or italic phrase"; exit 1; }
cat "$work/highlighted" "$work"/blocks/* | sed -e 's/^[[:space:]]*//' -e 's/[[:space:]]*$//' | grep -v '^$' |
  sort -u > "$work/phrases"

# Each phrase with the number of its occurrences in a rendering, a match counting only
# where it stands on its own (no letter, digit or _ right before or after it).
occurrences() {
  groff -man -Tascii -P-c -P-b -P-u -P-o -rLL="$1n" -rLT="$1n" "$page" | awk -v phrases="$work/phrases" '
    BEGIN { while ((getline phrase < phrases) > 0) list[++n] = phrase }
    {
      for (i = 1; i <= n; i++) {
        position = 0
        while ((at = index(substr($0, position + 1), list[i])) > 0) {
          start = position + at
          before = start > 1 ? substr($0, start - 1, 1) : ""
          after = substr($0, start + length(list[i]), 1)
          if (before !~ /[A-Za-z0-9_]/ && after !~ /[A-Za-z0-9_]/) count[i]++
          position = start
        }
      }
    }
    END { for (i = 1; i <= n; i++) printf "%d\t%s\n", count[i], list[i] }'
}
occurrences 2000 > "$work/unbroken"
if awk -F '\t' '$1 == 0' "$work/unbroken" | grep .; then
  echo "these phrases of the page are missing even where no line is broken"
  exit 1
fi
broken=0
for width in $(seq 60 100); do
  if ! occurrences "$width" | diff "$work/unbroken" - > "$work/difference"; then
    echo "at a width of $width columns, a phrase is hyphenated or broken (occurrences, phrase):"
    cat "$work/difference"
    broken=$((broken + 1))
  fi
done
[ "$broken" -eq 0 ] || exit 1
echo "$(wc -l < "$work/phrases") phrases of the manual page stay whole at widths 60 to 100"
