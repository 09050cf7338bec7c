#!/usr/bin/env bash
# Removes what tools/build-and-install.sh installed, as listed in
# ~/.local/share/corvane/installed-files: the files, then the folders the install created
# (deepest first, and only when nothing else was put in them since).
set -euo pipefail

data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/corvane"
list="$data_dir/installed-files"
if [ ! -f "$list" ]; then
    echo "Nothing to remove: $list does not exist (Corvane was not installed by tools/build-and-install.sh)."
    exit 0
fi

mapfile -t entries <"$list"
for entry in "${entries[@]}"; do
    case "$entry" in
        */) ;;
        *) if [ -e "$entry" ] || [ -L "$entry" ]; then rm -f -- "$entry" && echo "removed $entry"; fi ;;
    esac
done
rm -f -- "$list"

# A folder sorts after the folder it is in, so in reverse order the deepest come first.
printf '%s\n' "${entries[@]}" | { grep '/$' || true; } | sort -r | while IFS= read -r folder; do
    if [ -d "$folder" ] && rmdir -- "$folder" 2>/dev/null; then
        echo "removed $folder"
    fi
done
