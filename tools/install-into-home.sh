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

# Every path is added to the list before it is created, so whatever an install leaves behind,
# even one that fails half way, tools/uninstall.sh knows of it. Entries are merged with an
# earlier install's list.
record() { printf '%s\n' "$@" >>"$list"; }

# The folders about to be created (a prefix and those above it, up to the home folder):
# uninstalling removes them again, but leaves alone whatever was there before.
new_folders_for() {
    local folder="$1"
    while [ "$folder" != "$HOME" ] && [ "$folder" != / ] && [ ! -e "$folder" ]; do
        printf '%s/\n' "$folder"
        folder="$(dirname "$folder")"
    done
}

mapfile -t data_folders < <(new_folders_for "$data_dir")
mkdir -p "$data_dir"
[ ${#data_folders[@]} -eq 0 ] || record "${data_folders[@]}"

# Each component is installed into a scratch folder first, then copied over file by file.
stage="$(mktemp -d)"
trap 'rm -rf "$stage"' EXIT

install_component() {
    local label="$1" component="$2" prefix="$3" files file target folder created
    cmake --install "$build" --component "$component" --prefix "$stage/$component" >/dev/null
    mapfile -t files < <(cd "$stage/$component" && find . ! -type d | sed 's|^\./||' | sort)
    if [ ${#files[@]} -eq 0 ]; then
        echo "error: $build installs nothing for $label (component $component)" >&2
        exit 1
    fi
    for file in "${files[@]}"; do
        target="$prefix/$file"
        # The folders inside a prefix (a bundle's, bin/) come with the files; bin/ is everyone's,
        # and only ours if the install created it.
        folder="$(dirname "$target")"
        while [ "$folder" != "$prefix" ] && [ "$folder" != / ]; do
            [ "$folder" = "$bin_dir" ] || record "$folder/"
            folder="$(dirname "$folder")"
        done
        mapfile -t created < <(new_folders_for "$(dirname "$target")")
        [ ${#created[@]} -eq 0 ] || record "${created[@]}"
        record "$target"
        mkdir -p "$(dirname "$target")"
        cp -P --preserve=mode "$stage/$component/$file" "$target"
    done
    # Where it went: what the install put at the top of the prefix (a bundle, bin/<program>).
    printf '%s\n' "${files[@]}" | sed -e 's|^\(bin/\)\{0,1\}\([^/]*\).*|\1\2|' | sort -u |
        while IFS= read -r entry; do printf '  %-11s %s\n' "$label" "$prefix/$entry"; done
}

echo "Installed:"
install_component CLAP clap "$HOME/.clap"
install_component VST3 vst3 "$HOME/.vst3"
install_component LV2 lv2 "$HOME/.lv2"
install_component programs apps "$HOME/.local"
sort -u "$list" -o "$list"

echo "  (the list of installed files is $list; tools/uninstall.sh removes them)"
case ":$PATH:" in
    *":$bin_dir:"*) ;;
    # Debian's ~/.profile puts ~/.local/bin on the PATH of login shells when the folder exists,
    # which it may only now do.
    *) echo "  note: $bin_dir is not on your PATH yet; Debian's ~/.profile adds it at your next login" \
            "(or add it yourself) to run corvane and corvane-render by name" ;;
esac
