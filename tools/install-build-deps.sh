#!/usr/bin/env bash
# Makes sure the Debian 12 packages a job needs are installed, and installs only those
# that are missing:
#
#   tools/install-build-deps.sh [build] [tests] [fuzzers] [package] [package-tests] [arm64]
#                                                             (default: build)
#
#   build          building and installing the plug-ins and the programs
#   tests          the test suite and the benchmarks (needs build too)
#   fuzzers        the libFuzzer targets (clang and its sanitizer runtimes)
#   package        making the Debian package (tools/build-deb.sh)
#   package-tests  checking it, and installing it into a fresh Debian root
#   arm64          cross-building for 64-bit ARM (cmake/toolchains/aarch64-linux-gnu.cmake) and
#                  running its tests under qemu: Debian's cross compiler, qemu-user-static and the
#                  arm64 libraries through multiarch (adds the arm64 architecture to dpkg)
#
# Nothing is asked of apt (and no password of sudo) when every package is present, so the
# scripts that call this run for any user once the packages are in. When some are missing,
# root installs them; another user goes through sudo when sudo may run apt-get for them; a
# user who cannot gets the list and the command to hand to an administrator, and is never
# sent into a password prompt that can only end in "not in the sudoers file".
set -euo pipefail

build_packages=(
    cmake make g++ pkg-config ccache
    juce-modules-source   # JUCE 7: its modules, CMake package and helpers (pulls its own -dev packages)
    dpf-source            # carries the CLAP C headers
    libexpat1-dev         # the XML parser that reads saved states from outside
    libfreetype-dev libpng-dev libjpeg-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libjack-jackd2-dev    # JACK's header for the standalone (libjack itself is loaded at run time)
    lv2-dev               # LV2's headers (and specifications) for our LV2 adapter
    libserd-dev           # writes the LV2 bundle's Turtle at build time
)
test_packages=(
    libgtest-dev libbenchmark-dev
    xvfb xauth                         # the GUI tests run under their own X server
    libxtst-dev                        # and click in it as a user does (XTEST)
    fontconfig-config fonts-dejavu-core  # the fonts the editor's pixel tests see
    lilv-utils                         # lv2info, lv2ls and lv2apply: LV2 tools of someone else's
    liblilv-dev libsuil-dev            # the LV2 tests' own host (lilv) and UI host (suil)
    jackd2                             # jackd (dummy driver) and jack_lsp for the standalone's JACK test
)
fuzzer_packages=(
    clang libclang-rt-14-dev
)
package_packages=(
    dpkg-dev              # dpkg-shlibdeps: the package's dependencies from its binaries
)
package_test_packages=(
    lintian debootstrap
)
# The build machine's own packages above bring the tools (cmake, JUCE's juceaide, lilv's
# programs); these bring the arm64 compiler, the libraries the arm64 binaries link (those of
# build, and the tests' gtest, lilv and suil) and qemu to run them.
arm64_packages=(
    crossbuild-essential-arm64 qemu-user-static
    libexpat1-dev:arm64 libfreetype-dev:arm64 libpng-dev:arm64 libjpeg-dev:arm64
    libx11-dev:arm64 libxext-dev:arm64 libxrandr-dev:arm64 libxinerama-dev:arm64 libxcursor-dev:arm64
    libxtst-dev:arm64 libjack-jackd2-dev:arm64 lv2-dev:arm64 libserd-dev:arm64
    libasound2-dev:arm64 libflac-dev:arm64   # what JUCE's audio modules and the renderer link
    libgtest-dev:arm64 liblilv-dev:arm64 libsuil-dev:arm64
)

jobs=("$@")
[ ${#jobs[@]} -gt 0 ] || jobs=(build)
wanted=()
for job in "${jobs[@]}"; do
    case "$job" in
        build) wanted+=("${build_packages[@]}") ;;
        tests) wanted+=("${test_packages[@]}") ;;
        fuzzers) wanted+=("${fuzzer_packages[@]}") ;;
        package) wanted+=("${package_packages[@]}") ;;
        package-tests) wanted+=("${package_test_packages[@]}") ;;
        arm64) wanted+=("${arm64_packages[@]}") ;;
        *) echo "usage: $0 [build] [tests] [fuzzers] [package] [package-tests] [arm64]" >&2; exit 2 ;;
    esac
done

# arm64 packages can be installed only once dpkg knows the architecture.
add_arm64=false
if [[ " ${jobs[*]} " == *" arm64 "* ]] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
    add_arm64=true
fi

missing=()
for package in "${wanted[@]}"; do
    if [ "$(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null)" != installed ]; then
        missing+=("$package")
    fi
done
if [ ${#missing[@]} -eq 0 ] && ! $add_arm64; then
    exit 0
fi

# Who may install them. sudo cannot say whether a password would get a user anywhere without
# asking for it, so it is used when it runs apt-get without one, or at a terminal for a member of
# the sudo group (whom Debian's sudoers lets run anything), who can type it. Anyone else gets
# the list.
in_sudo_group() { id -Gn | tr ' ' '\n' | grep -qx sudo; }
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
    how=""
elif command -v sudo >/dev/null && sudo -n -l apt-get >/dev/null 2>&1; then
    as_root=(sudo)
    how=" through sudo"
elif command -v sudo >/dev/null && [ -t 0 ] && in_sudo_group; then
    as_root=(sudo)
    how=" through sudo, which asks for your password"
else
    echo "error: these Debian packages are missing and this user cannot install them: ${missing[*]}" >&2
    echo "Ask someone with administrator rights to run:" >&2
    if $add_arm64; then echo "  dpkg --add-architecture arm64 && apt-get update" >&2; fi
    echo "  apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
fi

echo "Installing missing Debian packages$how: ${missing[*]}" >&2
if $add_arm64; then
    "${as_root[@]}" dpkg --add-architecture arm64
fi
# sudo drops the caller's environment, so the setting travels through env.
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
