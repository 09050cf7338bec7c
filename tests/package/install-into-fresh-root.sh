#!/usr/bin/env bash
# The Debian package as a user meets it: lintian's verdict on it, then a fresh minimal Debian 12
# root (debootstrap, a chroot, no container) into which it is installed from the file with apt,
# as the README says. There lilv finds the LV2 bundle in the system folders, every binary finds
# its libraries, corvane-render renders through the installed CLAP and both programs answer
# --help; purging the package and the libraries it pulled in leaves the root as it was. Prints
# the package's sizes, what apt added, and the time each step took.
#
#   tests/package/install-into-fresh-root.sh build-deb/corvane_<version>_<arch>.deb
#
# The root is of the package's architecture: an arm64 package goes into an arm64 Debian, whose
# programs (apt's, dpkg's, ours) this machine runs through qemu-user-static, registered with the
# kernel by tools/enable-arm64-emulation.sh.
#
# Needs root (debootstrap, chroot) and Debian's mirror (DEBIAN_MIRROR, default deb.debian.org).
set -euo pipefail

if [ $# -ne 1 ] || [ ! -f "$1" ]; then
    echo "usage: $0 <corvane .deb>" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "error: debootstrap and chroot need root" >&2
    exit 2
fi
for tool in lintian debootstrap; do
    command -v "$tool" >/dev/null || { echo "error: no $tool (tools/install-build-deps.sh package-tests)" >&2; exit 2; }
done
package="$(realpath "$1")"
arch="$(dpkg-deb -f "$package" Architecture)"
# The folder a VST3 bundle keeps this processor's binary in.
case "$arch" in
    amd64) vst3_processor=x86_64 ;;
    arm64) vst3_processor=aarch64 ;;
    *) echo "error: no fresh root for a package of architecture $arch" >&2; exit 2 ;;
esac
if [ "$arch" != "$(dpkg --print-architecture)" ]; then
    "$(dirname "$0")/../../tools/enable-arm64-emulation.sh"
fi
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
security_mirror="${DEBIAN_SECURITY_MIRROR:-http://deb.debian.org/debian-security}"
lv2_uri="https://halvorn.com/plugins/corvane"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step_started=$SECONDS
step() {
    echo "== $1 ($((SECONDS - step_started)) s)"
    step_started=$SECONDS
}

# lintian first: an error fails the run; warnings and notes are printed for the reader.
# (lintian's own note that it runs as root is left out.)
lintian_output="$(lintian --display-info --fail-on error "$package" 2>&1 | grep -v 'running with root privileges')" ||
    true
grep -q '^E: ' <<<"$lintian_output" && fail "lintian: $lintian_output"
echo "${lintian_output:-lintian: no tags}"
step "lintian"

root="$(mktemp -d /var/tmp/corvane-root.XXXXXX)"
# apt downloads as its own user, _apt, which must reach the root's folders.
chmod 0755 "$root"
cleanup() {
    if mountpoint -q "$root/proc"; then umount "$root/proc"; fi
    rm -rf "$root" "$root.log"
}
trap cleanup EXIT

# minbase: the smallest Debian that apt runs on, as a container image or a server starts.
debootstrap --variant=minbase --arch="$arch" bookworm "$root" "$mirror" >"$root.log" 2>&1 ||
    fail "debootstrap: $(tail -5 "$root.log")"
cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security_mirror bookworm-security main
EOF
mount -t proc proc "$root/proc"
in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LC_ALL=C.UTF-8 "$@"; }
# No terminal for dpkg's log (the root has no /dev/pts).
apt_in_root() { in_root env DEBIAN_FRONTEND=noninteractive apt-get -q -y -o Dpkg::Use-Pty=0 "$@"; }
apt_in_root update >/dev/null
step "fresh Debian 12 $arch root (debootstrap --variant=minbase)"

# lv2ls, someone else's LV2 host library, is the tests' tool, installed before the snapshot.
apt_in_root install --no-install-recommends lilv-utils >/dev/null
# Everything but what apt, dpkg and the system's caches keep about themselves.
snapshot() {
    (cd "$root" && find . -xdev \( -path ./proc -o -path ./tmp -o -path ./var/lib/apt -o -path ./var/lib/dpkg \
        -o -path ./var/cache -o -path ./var/log -o -path ./root \) -prune -o -print | sort)
}
before="$(snapshot)"
packages_before="$(in_root dpkg-query -W -f '${Package}\n' | sort)"

cp "$package" "$root/tmp/"
deb="/tmp/$(basename "$package")"
install_output="$(apt_in_root install "$deb" 2>&1)" || fail "apt install $deb: $install_output"
step "apt install ./$(basename "$package")"

pulled="$(comm -13 <(echo "$packages_before") <(in_root dpkg-query -W -f '${Package}\n' | sort) | grep -vx corvane)"
not_runtime="$(grep -E -e '-dev$' -e '^(gcc|g\+\+|cpp|clang|llvm|cmake|make)(-|$)' -e 'juce' <<<"$pulled" || true)"
[ -z "$not_runtime" ] || fail "the package pulled in build tools: $not_runtime"

mapfile -t files < <(in_root dpkg -L corvane)
for path in /usr/lib/clap/Corvane.clap "/usr/lib/vst3/Corvane.vst3/Contents/$vst3_processor-linux/Corvane.so" \
    /usr/lib/lv2/Corvane.lv2/manifest.ttl /usr/bin/corvane /usr/bin/corvane-render \
    /usr/share/man/man1/corvane.1.gz /usr/share/man/man1/corvane-render.1.gz \
    /usr/share/doc/corvane/copyright /usr/share/doc/corvane/README.md.gz; do
    printf '%s\n' "${files[@]}" | grep -qx -- "$path" || fail "the package holds no $path"
done
for file in "${files[@]}"; do
    [ -f "$root$file" ] && cmp -s -n 4 "$root$file" <(printf '\177ELF') || continue
    missing="$(in_root ldd "$file" | grep 'not found' || true)"
    [ -z "$missing" ] || fail "$file: libraries not found: $missing"
done

in_root lv2ls | grep -qx -- "$lv2_uri" || fail "lv2ls does not list $lv2_uri: $(in_root lv2ls)"
in_root corvane-render --help | head -1 | grep -q '^usage: corvane-render' || fail "corvane-render --help"
in_root corvane --help | head -1 | grep -q '^usage: corvane' || fail "corvane --help without a display"
set +e
no_display="$(in_root corvane 2>&1)"
no_display_status=$?
set -e
[ "$no_display_status" = 1 ] && grep -q "cannot open the X display" <<<"$no_display" ||
    fail "corvane without a display: status $no_display_status: $no_display"

# Half a second of stereo silence, 16-bit 48 kHz, through the CLAP that corvane-render finds
# beside itself (/usr/lib/clap).
little_endian() {
    local value=$1 bytes=$2 byte
    for ((byte = 0; byte < bytes; ++byte)); do printf "\\x$(printf %02x $(((value >> (8 * byte)) & 255)))"; done
}
data_bytes=$((24000 * 4))
{
    printf RIFF
    little_endian $((36 + data_bytes)) 4
    printf 'WAVEfmt '
    little_endian 16 4
    little_endian 1 2
    little_endian 2 2
    little_endian 48000 4
    little_endian $((48000 * 4)) 4
    little_endian 4 2
    little_endian 16 2
    printf data
    little_endian $data_bytes 4
    head -c $data_bytes /dev/zero
} >"$root/tmp/silence.wav"
rendered="$(in_root corvane-render /tmp/silence.wav /tmp/rendered.wav)" || fail "corvane-render: $rendered"
# The silence, and the quiet second after which the tail rule stops.
grep -q '^/tmp/rendered.wav: 48000 frames, 1.000 s, peak -inf dBFS$' <<<"$rendered" ||
    fail "corvane-render said: $rendered"
rm -f "$root/tmp/rendered.wav"
step "checks in the root (lv2ls, ldd, corvane-render, corvane --help)"

package_kb=$(($(stat -c %s "$package") / 1024))
declared_kb="$(dpkg-deb -f "$package" Installed-Size)"
file_bytes=0
for file in "${files[@]}"; do
    if [ -f "$root$file" ] && [ ! -L "$root$file" ]; then file_bytes=$((file_bytes + $(stat -c %s "$root$file"))); fi
done
files_kb=$((file_bytes / 1024))
apt_said="$(grep -E '^(Need to get|After this operation)' <<<"$install_output" | tr '\n' ' ')"
echo "package: ${package_kb} kB; installed: ${declared_kb} kB declared, ${files_kb} kB in its files"
echo "apt added $(grep -c . <<<"$pulled") packages beside it: $apt_said"

apt_in_root purge corvane >/dev/null
apt_in_root autoremove --purge >/dev/null
after="$(snapshot)"
if [ "$before" != "$after" ]; then
    diff <(echo "$before") <(echo "$after") >&2 || true
    fail "purging the package and what it pulled in left the root changed"
fi
[ "$(in_root dpkg-query -W -f '${Package}\n' | sort)" = "$packages_before" ] ||
    fail "packages left behind: $(comm -13 <(echo "$packages_before") <(in_root dpkg-query -W -f '${Package}\n' | sort))"
step "apt purge corvane, apt autoremove --purge: nothing left behind"
