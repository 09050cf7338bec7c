#!/usr/bin/env bash
# Cross-builds Corvane for 64-bit ARM (Debian's arm64) into build-arm64/ and runs there, under
# qemu, every test that needs no display:
#
#   tools/run-arm64-tests.sh [x86-64 build folder, default build]
#
# The x86-64 build (CI's build/, the suite's Release build) renders the scenarios that the arm64
# build must reproduce bit for bit (tests/architectures); it is brought up to date first.
#
# Built: every shipped artefact (the CLAP, the VST3, the LV2, the standalone, corvane-render), as
# tools/build-deb.sh --arch arm64 packages them, and the test programs below. Run: all of their
# tests (ctest leaves out what was not built, by the _NOT_BUILT tests gtest discovery adds for it).
# Not built, and why:
#   the editor's, the GUI's, the standalone's and the VST3 view's tests, and clap_threaded_tests
#       (the editor beside the audio thread)  they need an X display
#       (xvfb-run is an x86-64 program, and X under qemu is of no use to the question asked here:
#       whether the sound and the formats' behaviour are the same)
#   formats_lv2apply_tests   lv2apply, the x86-64 program of lilv-utils, cannot load an arm64
#       LV2 (lilv-utils has no arm64 build that installs beside the x86-64 one)
#   the VST3 tests of tests/formats/vst3   not yet: the VST3 shares its engine and format core
#       with the CLAP, whose tests run here
#   the soak tests           random hosts for minutes: the same code as clap_plugin_tests'
#       under qemu's slower clock adds nothing but time
#   the benchmarks           timing an emulator says nothing about a Raspberry Pi
set -euo pipefail
cd "$(dirname "$0")/.."

host_build="${1:-build}"
tools/install-build-deps.sh build tests arm64
tools/enable-arm64-emulation.sh

cmake -S . -B "$host_build"
cmake --build "$host_build" --parallel "$(nproc)" --target reference-renders

cmake -S . -B build-arm64 -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/toolchains/aarch64-linux-gnu.cmake" \
    -DCORVANE_BUILD_BENCHMARKS=OFF -DCORVANE_HOST_BUILD="$(realpath "$host_build")"
shipped=(Corvane CorvaneVst3 CorvaneLv2 CorvaneFormats_Standalone corvane-render)
test_programs=(
    engine_tests engine_realtime_tests processor_tests juce_internals_tests
    adapter_tests clap_entry_tests clap_plugin_tests clap_realtime_tests
    formats_lv2_tests formats_lv2_adapter_tests formats_lv2_port_tests formats_lv2_presets_tests
    formats_lv2_realtime_tests render_tests architecture_render_tests
)
cmake --build build-arm64 --parallel "$(nproc)" --target "${shipped[@]}" "${test_programs[@]}"

# install.* install into a home folder with the build machine's tools, which the x86-64 run does.
ctest --test-dir build-arm64 --output-on-failure -E '_NOT_BUILT$|^install\.'
