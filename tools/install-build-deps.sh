#!/usr/bin/env bash
# Installs everything the build, the tests and the benchmarks need on Debian 12.
set -euo pipefail

packages=(
    cmake make g++ pkg-config ccache
    juce-modules-source   # JUCE 7 modules and their CMake package
    dpf-source            # carries the CLAP C headers
    libfreetype-dev libfontconfig-dev libpng-dev libjpeg-dev
    libx11-dev libxext-dev libxrandr-dev libxinerama-dev libxcursor-dev
    libgtest-dev libbenchmark-dev
    clang libclang-rt-14-dev  # libFuzzer and the sanitizer runtimes (tools/run-fuzzers.sh)
    xvfb xauth fontconfig-config fonts-dejavu-core
)

sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi

$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${packages[@]}"
