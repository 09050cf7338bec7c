#!/usr/bin/env bash
# Installs a build into a made-up home folder that already holds someone else's things, checks
# that every format landed where hosts look and is listed, installs again over it, then
# uninstalls and checks that the home folder is exactly as it was before. Then the same with an
# install that fails half way: whatever it put there, the uninstall takes away.
#
#   install-and-uninstall.sh <source folder> <build folder>
set -euo pipefail

source_dir="$1"
build="$2"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# Someone else's things, in the folders the install shares with them.
mkdir -p "$home/.local/bin" "$home/.vst3/Other.vst3/Contents" "$home/.local/share/other"
echo other >"$home/.local/bin/other-tool"
echo other >"$home/.vst3/Other.vst3/Contents/file"
snapshot() { (cd "$home" && find . | sort); }
before="$(snapshot)"

install() { HOME="$home" XDG_DATA_HOME= PATH="$PATH" "$source_dir/tools/install-into-home.sh" "$build"; }
output="$(install)" || fail "install failed: $output"

for path in .clap/Corvane.clap .vst3/Corvane.vst3 .lv2/Corvane.lv2/manifest.ttl \
            .local/bin/corvane .local/bin/corvane-render; do
    [ -e "$home/$path" ] || fail "not installed: ~/$path"
    grep -q -- "$home/${path%%/manifest.ttl}" <<<"$output" || fail "not reported: ~/$path in: $output"
done
[ -x "$home/.local/bin/corvane-render" ] || fail "corvane-render is not executable"
list="$home/.local/share/corvane/installed-files"
[ -f "$list" ] || fail "no list of installed files"
grep -q -- "other" "$list" && fail "someone else's files are listed as ours: $(grep other "$list")"
grep -qx -- "$home/.local/bin/" "$list" && fail "the shared bin/ folder, which existed, is listed as ours"

# A second install over the first changes nothing of the list but may add to it.
first_list="$(cat "$list")"
install >/dev/null || fail "second install failed"
[ "$(cat "$list")" = "$first_list" ] || fail "a second install changed the list"

uninstalled="$(HOME="$home" XDG_DATA_HOME= "$source_dir/tools/uninstall.sh")" || fail "uninstall failed"
after="$(snapshot)"
if [ "$before" != "$after" ]; then
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "the home folder is not as it was before the install"
fi
grep -q "removed $home/.clap/Corvane.clap" <<<"$uninstalled" || fail "uninstall did not say what it removed"

again="$(HOME="$home" XDG_DATA_HOME= "$source_dir/tools/uninstall.sh")" || fail "a second uninstall failed"
grep -q "Nothing to remove" <<<"$again" || fail "a second uninstall said: $again"

# The LV2 bundle can't be made where a file stands in the way of ~/.lv2: the CLAP and the VST3
# have landed by then.
echo "someone else's file" >"$home/.lv2"
before_failure="$(snapshot)"
if failed="$(install 2>&1)"; then
    fail "an install with a file in the way of ~/.lv2 succeeded: $failed"
fi
[ -e "$home/.clap/Corvane.clap" ] || fail "the install failed before the CLAP, so this case tests nothing"
HOME="$home" XDG_DATA_HOME= "$source_dir/tools/uninstall.sh" >/dev/null || fail "uninstall after a failed install failed"
after_failure="$(snapshot)"
if [ "$before_failure" != "$after_failure" ]; then
    diff <(echo "$before_failure") <(echo "$after_failure") >&2 || true
    fail "after a failed install and an uninstall, the home folder is not as it was"
fi
echo "install, reinstall and uninstall leave the home folder as it was, after a failed install too"
