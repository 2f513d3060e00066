#!/usr/bin/env bash
# The man pages the build makes: a games-section page per program, with an OPTIONS section that
# names every option the program's --help lists.
# usage: ManPageTest.sh MAN_DIR PROGRAM...
set -eu
dir=$1
shift
for program in "$@"; do
  name=$(basename "$program")
  page="$dir/$name.6"
  [ -s "$page" ] && [ -s "$page.gz" ] || { echo "no man page for $name in $dir" >&2; exit 1; }
  upper=$(echo "$name" | tr a-z A-Z)
  grep -q "^\.TH $upper \"6\"" "$page" || { echo "$name.6 is not a page of section 6" >&2; exit 1; }
  grep -q '^\.SH OPTIONS' "$page" || { echo "$name.6 has no OPTIONS" >&2; exit 1; }
  cmp -s "$page" <(gzip -dc "$page.gz") || { echo "$name.6.gz is not $name.6" >&2; exit 1; }
  options=$("$program" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u)
  [ -n "$options" ] || { echo "$name --help lists no options" >&2; exit 1; }
  for option in $options; do
    # roff writes each hyphen as \-
    grep -qF -- "${option//-/\\-}" "$page" || { echo "$name.6 does not name $option" >&2; exit 1; }
  done
done
echo "man pages name every option"
