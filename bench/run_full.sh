#!/usr/bin/env bash
# Runs every full-size benchmark case alone, each in a process of its own, and prints its median
# time and the process's peak RSS (/usr/bin/time -v, "Maximum resident set size").
#   bench/run_full.sh BENCH_DIR [BASELINE_DIR] [REPETITIONS]
# BENCH_DIR holds the benchmark programs (build/bench). With BASELINE_DIR (the programs of
# another build), every case runs there right after, so that both figures come from one run of
# this script on one machine.
set -euo pipefail
bench_dir=$1
baseline_dir=${2:-}
reps=${3:-3}

cases=(
  "bench_model ^BM_UpdateJobSize$"
  "bench_model ^BM_UpdateJobSizeLines/flat$"
  "bench_model ^BM_UpdateJobSizeLines/zigzag$"
  "bench_transfertext ^PrepareLines/100000$"
  "bench_transfertext ^ReadTransferText/100000$"
  "bench_transfertext ^BlankLinesFile/200/"
  "bench_transfertext ^NodesFile/2000000/"
  "bench_transfertext ^ManyColours/10000$"
  "bench_transfertext ^ManyColours/40000$"
  "bench_transfertext ^PackedFile/layers/"
  "bench_transfertext ^PackedFile/fillColours/"
  "bench_transfertext ^PackedFile/objects/"
  "bench_transfertext ^PackedFile/subPaths/"
  "bench_transfertext ^PackedFile/nodes/"
  "bench_transfertext ^PackedFile/keywordLines/"
  "bench_svg ^ReadSvg/5000$"
  "bench_svg ^EntityExpansion/250/"
  "bench_svg ^ManyColours/10000$"
  "bench_svg ^ManyColours/40000$"
  "bench_jobfile ^SaveToFile/200000$"
  "bench_jobfile ^LoadFromFile/200000$"
  "bench_jobfile ^ManyColours/10000$"
  "bench_jobfile ^ManyColours/20000$"
  "bench_jobfile ^ManyColours/40000$"
  "bench_jobfile ^ManyColoursGenerate/10000$"
  "bench_jobfile ^ManyColoursGenerate/40000$"
  "bench_inkscape ^BM_HandOverTracedPhoto/4500/"
  "bench_inkscape ^BM_HandOverPlainPaths/300000/"
  "bench_job ^BM_GenerateJob/1/"
  "bench_job ^BM_GenerateAndDrain/1/"
  "bench_materials ^BM_PresetsLoad/materials:10000$"
  "bench_materials ^BM_PresetsLoad/materials:25000$"
  "bench_materials ^BM_InkscapePreferences/MB:16$"
)
# Programs that make a QApplication need no display.
export QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}

run() {
  local dir=$1 program=$2 filter=$3 log
  [ -x "$dir/$program" ] || { echo "  $dir: no $program"; return; }
  log=$(mktemp)
  ZOLVANE_BENCH_FULL=1 /usr/bin/time -v "$dir/$program" --benchmark_filter="$filter" \
    --benchmark_repetitions="$reps" --benchmark_report_aggregates_only=true >"$log" 2>&1 || true
  local median rss
  median=$(grep -E '_median' "$log" | awk '{print $2, $3}' | head -1)
  [ -n "$median" ] || median="(no case matched)"
  rss=$(awk -F: '/Maximum resident set size/ {printf "%.0f MiB", $2 / 1024}' "$log")
  printf '  %-10s median %-14s peak %s\n' "$(basename "$(dirname "$dir")")/$(basename "$dir")" "$median" "$rss"
  rm -f "$log"
}

for c in "${cases[@]}"; do
  read -r program filter <<<"$c"
  echo "$program $filter"
  run "$bench_dir" "$program" "$filter"
  [ -n "$baseline_dir" ] && run "$baseline_dir" "$program" "$filter"
done
