#!/usr/bin/env bash
# Sets up a fresh Debian 12 machine, builds Corvane in Release (build-release/) and installs
# every format into this user's own folders, where hosts look for them:
#
#   ~/.clap/Corvane.clap   ~/.vst3/Corvane.vst3   ~/.lv2/Corvane.lv2
#   ~/.local/bin/corvane (standalone)   ~/.local/bin/corvane-render
#
# then renders a short demo through the installed CLAP. tools/uninstall.sh removes exactly
# what was installed.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-build-deps.sh build

build=build-release
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DCORVANE_BUILD_TESTS=OFF -DCORVANE_BUILD_BENCHMARKS=OFF
cmake --build "$build" --parallel "$(nproc)"

tools/install-into-home.sh "$build"
bin_dir="$HOME/.local/bin"

# The demo: a few seconds of a test phrase through the installed CLAP, with the filter half
# way to high-pass, a dotted-eighth echo and some room.
# Full paths: the closing line is read from wherever the user is.
demo_dir="$PWD/$build/demo"
demo_in="$demo_dir/input.wav"
demo_out="$demo_dir/corvane-demo.wav"
mkdir -p "$demo_dir"
"$build/tools/corvane-demo-signal" "$demo_in"
echo
echo "Demo render through the installed CLAP:"
"$bin_dir/corvane-render" --plugin "$HOME/.clap/Corvane.clap" --force \
    --set filter=0.35 --set resonance=40% --set delay=45% --set delayTime="1/8 D" --set reverb=35% \
    --tempo 110 "$demo_in" "$demo_out"
echo "Listen: $demo_out (input: $demo_in)"
