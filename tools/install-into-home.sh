#!/usr/bin/env bash
# Installs every format from a build folder into this user's own folders, where hosts look
# for them, and lists what it put there in ~/.local/share/corvane/installed-files for
# tools/uninstall.sh:
#
#   tools/install-into-home.sh <build folder>
#
#   ~/.clap/Corvane.clap   ~/.vst3/Corvane.vst3   ~/.lv2/Corvane.lv2
#   ~/.local/bin/corvane (standalone)   ~/.local/bin/corvane-render
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1/CMakeCache.txt" ]; then
    echo "usage: $0 <build folder>" >&2
    exit 2
fi
build="$1"

data_dir="${XDG_DATA_HOME:-$HOME/.local/share}/corvane"
list="$data_dir/installed-files"
bin_dir="$HOME/.local/bin"

# The folders an install is about to create (a prefix and those above it, up to the home
# folder): uninstalling removes them again, but leaves alone whatever was there before.
new_folders=()
note_new_folders() {
    local folder="$1"
    while [ "$folder" != "$HOME" ] && [ "$folder" != / ] && [ ! -e "$folder" ]; do
        new_folders+=("$folder/")
        folder="$(dirname "$folder")"
    done
}

installed=()
install_component() {
    local label="$1" component="$2" prefix="$3" files file folder
    note_new_folders "$prefix"
    cmake --install "$build" --component "$component" --prefix "$prefix" >/dev/null
    # CMake's list of what it installed: one path per line, the last one unterminated, with
    # the "." of "DESTINATION ." left in ("prefix/./Corvane.clap").
    mapfile -t files < <(awk '{ gsub("/[.]/", "/") } NF' "$build/install_manifest_$component.txt")
    if [ ${#files[@]} -eq 0 ]; then
        echo "error: $build installs nothing for $label (component $component)" >&2
        exit 1
    fi
    # Where it went: what the install put at the top of the prefix (a bundle, bin/<program>).
    printf '%s\n' "${files[@]}" | sed -e "s|^$prefix/||" -e 's|^\(bin/\)\{0,1\}\([^/]*\).*|\1\2|' | sort -u |
        while IFS= read -r entry; do printf '  %-11s %s\n' "$label" "$prefix/$entry"; done
    # The folders inside a prefix (a bundle's, bin/) come with the files.
    for file in "${files[@]}"; do
        installed+=("$file")
        folder="$(dirname "$file")"
        while [ "$folder" != "$prefix" ] && [ "$folder" != / ]; do
            # bin/ is everyone's: it is only ours if the install created it.
            [ "$folder" != "$bin_dir" ] || break
            installed+=("$folder/")
            folder="$(dirname "$folder")"
        done
    done
}

note_new_folders "$data_dir"
note_new_folders "$bin_dir"
echo "Installed:"
install_component CLAP clap "$HOME/.clap"
install_component VST3 vst3 "$HOME/.vst3"
install_component LV2 lv2 "$HOME/.lv2"
install_component programs apps "$HOME/.local"

mkdir -p "$data_dir"
{
    if [ -f "$list" ]; then cat "$list"; fi
    printf '%s\n' "${installed[@]}" "${new_folders[@]}"
} | sort -u >"$list.new"
mv "$list.new" "$list"

echo "  (the list of installed files is $list; tools/uninstall.sh removes them)"
case ":$PATH:" in
    *":$bin_dir:"*) ;;
    # Debian's ~/.profile puts ~/.local/bin on the PATH of login shells when the folder exists,
    # which it may only now do.
    *) echo "  note: $bin_dir is not on your PATH yet; Debian's ~/.profile adds it at your next login" \
            "(or add it yourself) to run corvane and corvane-render by name" ;;
esac
