#!/usr/bin/env bash
# A bounded run of the settings-file fuzzer from the committed seeds; a crash,
# sanitizer report or broken invariant fails it and leaves the input in
# build/fuzz/artifacts/. Longer runs: see README, "Fuzzing".
set -euo pipefail
source "$(dirname "$0")/../common.sh"
cd "$ROOT"

SECONDS_TO_RUN="${QV_FUZZ_SECONDS:-60}"

cmake --preset fuzz
cmake --build --preset fuzz -j "${QV_JOBS:-$(nproc)}"

# New inputs go to a scratch corpus, never into the committed seeds.
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p build/fuzz/artifacts
build/fuzz/fuzz/qv_config_fuzz -max_total_time="$SECONDS_TO_RUN" -timeout=10 \
    -print_final_stats=1 -dict=fuzz/settings.dict \
    -artifact_prefix=build/fuzz/artifacts/ "$work" fuzz/corpus
