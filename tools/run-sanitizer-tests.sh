#!/usr/bin/env bash
# The test suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer
# (build-asan), and the tests in which two threads meet, built with ThreadSanitizer
# (build-tsan). Any sanitizer report fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/install-build-deps.sh build tests

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"

# The CLAP and the VST3 go through our own adapters and are tested by hosts of our own, built
# with the sanitizers like everything else here. The Standalone (JUCE's wrapper) and the LV2,
# whose tests run them in other people's hosts (JUCE's, lilv's, jackd), stay out of this build
# (a loaded module can't carry the sanitizer runtime into a host that has none); the LV2
# adapter's own pieces are built all the same, with their in-process tests (what it reads of a
# host's transport atoms, its ports and the editor's writes on two threads).
cmake -S . -B build-asan -DCORVANE_SANITIZE=address -DCORVANE_BUILD_BENCHMARKS=OFF -DCORVANE_BUILD_FORMATS=OFF
cmake --build build-asan --parallel "$(nproc)"
ctest --test-dir build-asan --output-on-failure

# Only the programs whose tests run two threads at once are built here.
cmake -S . -B build-tsan -DCORVANE_SANITIZE=thread -DCORVANE_BUILD_BENCHMARKS=OFF -DCORVANE_BUILD_FORMATS=OFF
cmake --build build-tsan --parallel "$(nproc)" --target clap_threaded_tests clap_plugin_tests clap_gui_tests editor_tests \
    vst3_threaded_tests formats_lv2_adapter_tests
ctest --test-dir build-tsan --output-on-failure \
    -R '^clap\.(ThreadedUse\.|StateRobustness\.LoadingWhileTheAudioThreadProcessesIsSafe|ValidatorChecks\.TwoInstancesOnTwoThreadsShareNothing|Gui\.EditorComesAndGoesWhileAudioRuns)|^editor\.ControlsTest\.AKnobFollowsAParameterSetOnAnotherThreadWithinOneTick|^vst3\.Vst3ThreadedUse\.|^formats\.Lv2(Transport|EditorPortWrites)'
