#!/usr/bin/env bash
# Makes the Debian package of Corvane, build-deb/corvane_<version>_<arch>.deb, from a Release
# build:
#
#   tools/build-deb.sh [--arch amd64|arm64] [build folder]
#
# Without a folder it sets up the machine and builds in Release into build-release/ (as
# tools/build-and-install.sh does); given one (CI gives build/, the test suite's own Release
# build) it packages the binaries the tests ran, after bringing them up to date.
#
# --arch arm64 packages a cross build for 64-bit ARM (cmake/toolchains/aarch64-linux-gnu.cmake;
# without a folder, into build-release-arm64/); the default is this machine's architecture. The
# packages of both architectures can stand side by side in build-deb/.
#
#   /usr/lib/clap/Corvane.clap     /usr/lib/vst3/Corvane.vst3/    /usr/lib/lv2/Corvane.lv2/
#   /usr/bin/corvane               /usr/bin/corvane-render
#   /usr/share/man/man1/corvane.1.gz, corvane-render.1.gz
#   /usr/share/doc/corvane/README.md.gz, copyright, changelog.gz
#
# The version is the project's (project() in CMakeLists.txt), the dependencies are those of the
# binaries (dpkg-shlibdeps). The binaries are stripped and carry no RPATH and no path of the
# build; their hardening comes from the build itself (cmake/Hardening.cmake).
set -euo pipefail
cd "$(dirname "$0")/.."
source_dir="$PWD"

usage() {
    echo "usage: $0 [--arch amd64|arm64] [Release build folder]" >&2
    exit 2
}
arch="$(dpkg --print-architecture)"
if [ "${1:-}" = --arch ]; then
    [ $# -ge 2 ] || usage
    arch="$2"
    shift 2
fi
[ $# -le 1 ] || usage
native_arch="$(dpkg --print-architecture)"
case "$arch" in
    "$native_arch") cross_jobs=() ; configure_for_arch=() ;;
    arm64)
        cross_jobs=(arm64)
        configure_for_arch=(-DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/toolchains/aarch64-linux-gnu.cmake")
        ;;
    *) echo "error: packages are made for $native_arch and arm64, not $arch" >&2; exit 2 ;;
esac

if [ $# -eq 0 ]; then
    tools/install-build-deps.sh build package "${cross_jobs[@]}"
    build=build-release
    [ "$arch" = "$native_arch" ] || build="build-release-$arch"
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCHMARKS=OFF \
        "${configure_for_arch[@]}"
else
    tools/install-build-deps.sh package "${cross_jobs[@]}"
    build="$1"
fi
cache="$build/CMakeCache.txt"
if [ ! -f "$cache" ]; then
    echo "error: $build is not a configured build folder (no CMakeCache.txt)" >&2
    exit 2
fi
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
if [ "$(cache_value CMAKE_BUILD_TYPE)" != Release ]; then
    echo "error: $build is a $(cache_value CMAKE_BUILD_TYPE) build; the package is made from a Release build" >&2
    exit 2
fi
if [ -n "$(cache_value CORVANE_SANITIZE)" ] || [ "$(cache_value CORVANE_BUILD_FUZZERS)" = ON ]; then
    echo "error: $build is a sanitizer or fuzzing build" >&2
    exit 2
fi
cmake --build "$build" --parallel "$(nproc)" \
    --target Corvane CorvaneVst3 CorvaneLv2 CorvaneFormats_Standalone corvane-render

version="$(cache_value CMAKE_PROJECT_VERSION)"
# The binutils that read and strip this architecture's binaries (aarch64-linux-gnu-strip, ...).
gnu_type="$(dpkg-architecture -a "$arch" -qDEB_HOST_GNU_TYPE 2>/dev/null)"
tool_prefix=""
[ "$arch" = "$native_arch" ] || tool_prefix="$gnu_type-"
# What readelf calls the processor each package architecture's binaries are for.
case "$arch" in
    amd64) elf_machine="Advanced Micro Devices X86-64" ;;
    arm64) elf_machine="AArch64" ;;
    *) echo "error: no ELF machine known for $arch" >&2; exit 2 ;;
esac
# Dates inside the package (changelog, manual pages, file times): the last commit's, so that the
# same sources make the same package.
export SOURCE_DATE_EPOCH="$(git log -1 --format=%ct 2>/dev/null || date +%s)"

out=build-deb
# dpkg-shlibdeps wants the staged files in debian/<package>/ below a folder with debian/control;
# each architecture is staged apart, so that making one package leaves the other's.
stage="$out/$arch"
root="$stage/debian/corvane"
rm -rf "$stage"
mkdir -p "$root/DEBIAN"
: >"$stage/debian/control"

# Each format from its install component, into the folder its hosts search.
install_component() { cmake --install "$build" --component "$1" --prefix "$root/$2" >/dev/null; }
install_component clap usr/lib/clap
install_component vst3 usr/lib/vst3
install_component lv2 usr/lib/lv2
install_component apps usr

# Debian's modes: shared objects are not executable, the programs are.
find "$root" -type d -exec chmod 0755 {} +
find "$root" -type f -exec chmod 0644 {} +
chmod 0755 "$root/usr/bin/"*

is_elf() { cmp -s -n 4 "$1" <(printf '\177ELF'); }
binaries=()
while IFS= read -r -d '' file; do
    if is_elf "$file"; then binaries+=("$file"); fi
done < <(find "$root/usr" -type f -print0 | sort -z)
for binary in "${binaries[@]}"; do
    machine="$(readelf -h "$binary" | sed -n 's/^ *Machine: *//p')"
    if [ "$machine" != "$elf_machine" ]; then
        echo "error: ${binary#"$root"} is built for $machine, not $arch ($build is no $arch build)" >&2
        exit 1
    fi
    # As dh_strip does: symbols and the compiler's notes out, what a loader needs in; the
    # plug-ins (shared objects, everything outside bin/) keep only their dynamic symbols.
    case "$binary" in
        "$root/usr/bin/"*) "${tool_prefix}strip" --remove-section=.comment --remove-section=.note "$binary" ;;
        *) "${tool_prefix}strip" --remove-section=.comment --remove-section=.note --strip-unneeded "$binary" ;;
    esac
    if readelf -d "$binary" | grep -qE '\((RPATH|RUNPATH)\)'; then
        echo "error: ${binary#"$root"} has an RPATH: $(readelf -d "$binary" | grep -E 'RPATH|RUNPATH')" >&2
        exit 1
    fi
done

# What Debian wants beside the programs: a manual page each, and the documents.
substitute() {
    sed -e "s/@VERSION@/$version/g" -e "s/@ARCH@/$arch/g" \
        -e "s/@DATE@/$(date -u -d "@$SOURCE_DATE_EPOCH" +%Y-%m-%d)/g" \
        -e "s/@RFC2822_DATE@/$(date -u -R -d "@$SOURCE_DATE_EPOCH")/g" "$1"
}
install -d -m 0755 "$root/usr/share/man/man1" "$root/usr/share/doc/corvane"
for page in corvane corvane-render; do
    substitute "packaging/$page.1" | gzip -9n >"$root/usr/share/man/man1/$page.1.gz"
done
doc="$root/usr/share/doc/corvane"
install -m 0644 packaging/copyright "$doc/copyright"
substitute packaging/changelog.in | gzip -9n >"$doc/changelog.gz"
gzip -9n <README.md >"$doc/README.md.gz"
chmod 0644 "$root/usr/share/man/man1/"* "$doc/"*

if grep -rlF -- "$source_dir" "$root" >/dev/null; then
    echo "error: the package would hold the build's path $source_dir in: $(grep -rlF -- "$source_dir" "$root")" >&2
    exit 1
fi

# The runtime libraries the binaries link, as package dependencies; and what JUCE opens only
# at run time, where dpkg-shlibdeps cannot see it: the X libraries of its windows (dlopen), and
# fontconfig's configuration, which is where JUCE looks for its fonts (and which brings a font).
# libjack is optional (JACK without it is simply not offered): jackd2 is a suggestion.
# dpkg-architecture points dpkg-shlibdeps at the package architecture's libraries.
linked="$(cd "$stage" && dpkg-architecture -a "$arch" -c dpkg-shlibdeps -O "${binaries[@]#"$stage/"}" 2>/dev/null |
    sed -n 's/^shlibs:Depends=//p')"
if [ -z "$linked" ]; then
    echo "error: dpkg-shlibdeps found no dependencies" >&2
    exit 1
fi
depends="$linked, libxext6, libxcursor1, libxinerama1, libxrandr2, fontconfig-config"
installed_size="$(du -sk --apparent-size --exclude=DEBIAN "$root" | cut -f1)"
control="$(substitute packaging/control.in)"
control="${control//@DEPENDS@/$depends}"
printf '%s\n' "${control//@INSTALLED_SIZE@/$installed_size}" >"$root/DEBIAN/control"
(cd "$root" && find usr -type f -print0 | sort -z | xargs -0 md5sum) >"$root/DEBIAN/md5sums"
chmod 0644 "$root/DEBIAN/"*

package="$out/corvane_${version}_${arch}.deb"
dpkg-deb --root-owner-group -Zxz --build "$root" "$package" >/dev/null
echo "$package: $(du -k --apparent-size "$package" | cut -f1) kB, $installed_size kB installed"
echo "Depends: $depends"
