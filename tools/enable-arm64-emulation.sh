#!/usr/bin/env bash
# Lets this x86-64 machine start ARM64 programs as its own: the kernel hands every ARM64
# executable to qemu-user-static (binfmt_misc, with Debian's registration of qemu-aarch64).
#
#   tools/enable-arm64-emulation.sh
#
# ctest runs the arm64 test programs through qemu itself, but a test that starts another arm64
# program (the renderer's tests start corvane-render) and everything apt and dpkg start in a fresh
# arm64 root go through the kernel. The registration's F flag has the kernel open qemu now, so it
# also runs inside a chroot that holds no qemu. Where systemd runs, its binfmt service has done
# this at boot; a container or a CI machine without it gets it here. The registration stays until
# the machine restarts. Needs root; does nothing when qemu-aarch64 is registered already.
set -euo pipefail

binfmt=/proc/sys/fs/binfmt_misc
registration=/usr/lib/binfmt.d/qemu-aarch64.conf

if [ -e "$binfmt/qemu-aarch64" ]; then
    exit 0
fi
if [ ! -f "$registration" ]; then
    echo "error: no $registration (tools/install-build-deps.sh arm64 installs qemu-user-static)" >&2
    exit 2
fi
if [ "$(id -u)" -ne 0 ]; then
    echo "error: registering qemu-aarch64 with binfmt_misc needs root" >&2
    exit 2
fi
if ! mountpoint -q "$binfmt"; then
    mount -t binfmt_misc binfmt_misc "$binfmt"
fi
grep -v -e '^[#;]' -e '^$' "$registration" >"$binfmt/register"
if [ "$(head -n 1 "$binfmt/qemu-aarch64")" != enabled ]; then
    echo "error: qemu-aarch64 is registered but not enabled" >&2
    exit 1
fi
