#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Corvane.clap, installs it into ~/.clap
# (where CLAP hosts look for plug-ins) and shows it working in our own small host.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-build-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build --parallel "$(nproc)" --target Corvane clap-probe
cmake --install build --prefix "$HOME/.clap"
build/tools/clap-probe "$HOME/.clap/Corvane.clap"
