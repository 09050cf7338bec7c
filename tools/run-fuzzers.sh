#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/) with clang, AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz, writes their seed corpora and runs each target for a bounded time, as many at
# once as there are processors. Fails on any crash, sanitizer report or broken invariant, leaving
# the input under build-fuzz/fuzz-artifacts/.
#
#   tools/run-fuzzers.sh [seconds per target, default 60]
#
# Each target's corpus grows in build-fuzz/fuzz-corpus/<target>/ from run to run; the inputs in
# fuzz/regressions/<target>/, if any, are run every time.
set -euo pipefail

seconds="${1:-60}"
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
    echo "usage: $0 [seconds per target]" >&2
    exit 2
fi

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
targets=(state_document_reader_fuzzer preset_document_fuzzer processor_state_fuzzer clap_state_stream_fuzzer
    parameter_text_fuzzer host_script_fuzzer lv2_transport_atom_fuzzer lv2_state_chunk_fuzzer
    vst3_component_state_fuzzer)
# The targets that read XML get its constructs as a dictionary to splice in.
xml_readers=" state_document_reader_fuzzer preset_document_fuzzer processor_state_fuzzer clap_state_stream_fuzzer "
xml_readers+=" lv2_state_chunk_fuzzer vst3_component_state_fuzzer "

"$root/tools/install-build-deps.sh" build tests fuzzers
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -DCORVANE_BUILD_FUZZERS=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" --parallel 2 --target fuzzers

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
"$build/fuzz/corvane-fuzz-seeds" "$seeds"

# UBSan names only the line of a report unless asked for the stack that led there.
export UBSAN_OPTIONS="print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"

# Each libFuzzer run is one thread: as many run at once as there are processors.
parallel_runs="$(nproc)"

# Runs one target for the time given and leaves its summary line in fuzz-logs/<target>.result,
# with FAILED in it when the run crashed or a sanitizer reported.
fuzz_one() {
    local target=$1
    local corpus="$build/fuzz-corpus/$target"
    local artifacts="$build/fuzz-artifacts/$target"
    local log="$build/fuzz-logs/$target.log"
    mkdir -p "$corpus" "$artifacts" "$(dirname "$log")"
    local inputs=("$corpus" "$seeds/$target")
    if [ -d "$root/fuzz/regressions/$target" ]; then
        inputs+=("$root/fuzz/regressions/$target")
    fi

    local options=()
    if [[ "$xml_readers" == *" $target "* ]]; then
        options+=(-dict="$root/fuzz/xml.dict")
    fi
    # The LV2 transport's atoms: its URIDs and the sizes that wrap.
    if [ "$target" = lv2_transport_atom_fuzzer ]; then
        options+=(-dict="$root/fuzz/lv2-atoms.dict")
    fi

    echo "== $target: ${seconds} s"
    local start status=0
    start=$(date +%s%N)
    "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 "${options[@]}" \
        -artifact_prefix="$artifacts/" "${inputs[@]}" >"$log" 2>&1 || status=$?
    local wall_ms=$((($(date +%s%N) - start) / 1000000))

    local executions line
    executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
    line=$(printf '%-26s %12s executions %5d.%d s wall' "$target" "${executions:-?}" $((wall_ms / 1000)) $((wall_ms % 1000 / 100)))
    # A recoverable report would not end the run; none should appear either way.
    if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
        line="$line  FAILED (exit $status, log $log)"
        tail -n 40 "$log" >&2
    fi
    echo "$line"
    echo "$line" >"$build/fuzz-logs/$target.result"
}

mkdir -p "$build/fuzz-logs"
rm -f "$build"/fuzz-logs/*.result
running=0
for target in "${targets[@]}"; do
    if [ "$running" -ge "$parallel_runs" ]; then
        wait -n || true
        running=$((running - 1))
    fi
    fuzz_one "$target" &
    running=$((running + 1))
done
wait || true

failed=()
summary=()
for target in "${targets[@]}"; do
    line="$(cat "$build/fuzz-logs/$target.result" 2>/dev/null || echo "$target: no result")"
    summary+=("$line")
    if [[ "$line" == *FAILED* || "$line" == *"no result"* ]]; then
        failed+=("$target")
    fi
done

echo
printf '%s\n' "${summary[@]}"
if [ "${#failed[@]}" -ne 0 ]; then
    echo "fuzzing found problems in: ${failed[*]} (inputs under $build/fuzz-artifacts/)" >&2
    exit 1
fi
