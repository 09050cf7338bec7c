#!/usr/bin/env bash
# The manual pages the package ships, held against the programs' own --help: every option a
# program lists must be in its page, so that the two cannot drift apart unnoticed.
#
#   man-pages-name-every-option.sh <source folder> <program>...
set -euo pipefail

source_dir="$1"
shift
failures=0
for program in "$@"; do
    name="$(basename "$program")"
    page="$source_dir/packaging/$name.1"
    [ -f "$page" ] || { echo "FAIL: no manual page $page" >&2; failures=$((failures + 1)); continue; }
    # The options are the help's indented words that start with a dash ("  --set ID=VALUE",
    # "  -h, --help"); the page writes each dash as \-.
    mapfile -t options < <("$program" --help | grep -oE '^  (-[a-zA-Z]|--[a-z-]+)(, --[a-z-]+)?' |
        grep -oE -- '-{1,2}[a-z][a-z-]*')
    [ ${#options[@]} -gt 0 ] || { echo "FAIL: $name --help lists no options" >&2; failures=$((failures + 1)); }
    unnamed=0
    for option in "${options[@]}"; do
        if ! grep -qF -- "${option//-/\\-}" "$page"; then
            echo "FAIL: $name's manual page does not name $option" >&2
            unnamed=$((unnamed + 1))
        fi
    done
    [ "$unnamed" != 0 ] || echo "$name: ${#options[@]} options, all in $page"
    failures=$((failures + unnamed))
done
[ "$failures" = 0 ]
