#!/usr/bin/env bash
# Installs the build into a fresh prefix, runs the installed program there, and checks
# that its manual page renders without a warning and that the documents are in place.
#   install_test.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$1
source=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null
[ -x "$prefix/bin/anagrams" ] || { echo "no bin/anagrams in the prefix"; exit 1; }
documents=(share/man/man1/anagrams.1.gz share/doc/anagrams/copyright share/doc/anagrams/changelog.gz
  share/doc/anagrams/examples/words01)
for file in "${documents[@]}"; do
  [ -f "$prefix/$file" ] || { echo "no $file in the prefix"; exit 1; }
done
# Nothing else: the README's Install section names every file an install puts in place.
installed=$(cd "$prefix" && find . -type f -printf '%P\n' | sort)
expected_files=$(printf '%s\n' bin/anagrams "${documents[@]}" | sort)
[ "$installed" = "$expected_files" ] || { echo "the install puts in place:"; echo "$installed"; exit 1; }

mkdir "$prefix/lists"
printf 'stop\npots\ntops\n' > "$prefix/lists/words01"
expected=$'words01 : 3 words\n--total : 3 words\nword : post\n------------------------\nSingle word : 3 words\n  pots\n  stop\n  tops\n------------------------\n------------------------\n'
actual=$(cd "$prefix/lists" && "$prefix/bin/anagrams" post; echo x)
[ "$actual" = "${expected}x" ] || { echo "the installed program printed:"; echo "$actual"; exit 1; }
usage=$(cd "$prefix/lists" && PATH="$prefix/bin:$PATH" anagrams)
[ "$usage" = "usage: anagrams word" ] || { echo "run by its name without a word, the installed program printed:"; echo "$usage"; exit 1; }

page=$prefix/anagrams.1
gzip -dc "$prefix/share/man/man1/anagrams.1.gz" > "$page"
command -v groff > /dev/null || { echo "groff is missing (Debian: groff-base); it checks the manual page"; exit 1; }
warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || { echo "groff warns about the manual page:"; echo "$warnings"; exit 1; }
if command -v mandoc > /dev/null; then
  lint=$(mandoc -T lint "$page" 2>&1 || true)
  [ -z "$lint" ] || { echo "mandoc warns about the manual page:"; echo "$lint"; exit 1; }
fi
cmp -s "$page" "$build/anagrams.1" || { echo "the installed manual page differs from the build's"; exit 1; }
# The SYNOPSIS shows the command as the usage line does; its " ..." says that more words
# may follow.
synopsis=$(groff -man -Tascii -P-c -P-b -P-u -P-o "$page" | awk '/^SYNOPSIS$/ { getline; sub(/^ +/, ""); print; exit }')
[ "usage: ${synopsis% ...}" = "$usage" ] ||
  { echo "the SYNOPSIS, $synopsis, does not agree with the usage line, $usage"; exit 1; }
# The project's version reaches the manual page's footer and the changelog's last entry.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || { echo "no project version in $build/CMakeCache.txt"; exit 1; }
head -1 "$page" | grep -qF "\"anagrams $version\"" || { echo "the manual page's footer lacks version $version"; exit 1; }
gzip -dc "$prefix/share/doc/anagrams/changelog.gz" | head -1 | grep -q "^anagrams ($version) " ||
  { echo "the changelog's last entry is not version $version"; exit 1; }
echo "installed and ran $prefix/bin/anagrams; manual page clean"
