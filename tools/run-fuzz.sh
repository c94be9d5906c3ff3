#!/usr/bin/env bash
# Runs each libFuzzer target in BUILD_DIR/fuzz for SECONDS seconds, starting from the seed
# corpus in tests/fuzz_corpus/<target>/ (never written to: new inputs go to
# BUILD_DIR/corpus/<target>/). Prints one line per target and fails when any target found a
# crash, a leak, a timeout or a broken property; the input that did it is kept in
# BUILD_DIR/artifacts/.
#   usage: tools/run-fuzz.sh BUILD_DIR SECONDS
set -uo pipefail
build=${1:?build directory}
seconds=${2:?seconds per target}
root=$(cd "$(dirname "$0")/.." && pwd)
targets=(param_file number_text section)

mkdir -p "$build/artifacts"
failed=0
faulty=0
summary=()
for t in "${targets[@]}"; do
    exe="$build/fuzz/fuzz_$t"
    corpus="$build/corpus/$t"
    log="$build/fuzz_$t.log"
    mkdir -p "$corpus"
    rm -f "$build/artifacts/$t-"*
    echo "== fuzz_$t for ${seconds}s"
    "$exe" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=4096 \
        -print_final_stats=1 -artifact_prefix="$build/artifacts/$t-" \
        "$corpus" "$root/tests/fuzz_corpus/$t" >"$log" 2>&1
    rc=$?
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    inputs=$(find "$corpus" -type f | wc -l)
    crashes=$(find "$build/artifacts" -name "$t-*" -type f | wc -l)
    if [ "$rc" -ne 0 ]; then
        failed=1
        faulty=$((faulty + 1))
        grep -E 'property failed|ERROR|SUMMARY|Test unit written' "$log" | head -20
    fi
    summary+=("fuzz_$t: ${runs:-0} executions in ${seconds}s, $inputs corpus inputs, $crashes faults (exit $rc)")
done
echo "== fuzz summary"
printf '%s\n' "${summary[@]}"
echo "fuzz: $((${#targets[@]} - faulty)) passed, $faulty failed"
exit "$failed"
