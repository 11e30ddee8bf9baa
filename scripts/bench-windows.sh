#!/usr/bin/env bash
# The Windows build's full-load frame (200 houses, 45 candidates, F held) on
# each renderer Wine offers: the CPU frame buffer, and SDL's Direct3D 9,
# Direct3D 11 and OpenGL renderers, which Wine runs on Mesa's software
# OpenGL (llvmpipe) here. Each is the real program under Wine in an Xvfb of
# its own (bench/render_bench.cpp, BM_RenderFullLoadOn). Prints a table
# (the frame on the steady clock, and the mean CPU time of the program's
# thread) and writes BUILD_DIR/bench/results/<renderer>.json.
#
#   scripts/bench-windows.sh BUILD_DIR [RENDERER...]
#
# Direct3D 12 is left out: it needs Vulkan, which Wine has none of here.
set -euo pipefail

[ $# -ge 1 ] || { echo "usage: $0 BUILD_DIR [RENDERER...]" >&2; exit 2; }
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "$1" && pwd)
shift
RENDERERS=("$@")
[ ${#RENDERERS[@]} -gt 0 ] || RENDERERS=(software direct3d direct3d11 opengl)
BENCH=$BUILD/bench/qp_bench_render.exe
OUT=$BUILD/bench/results
WINE_DIR=$BUILD/wine-bench
[ -f "$BENCH" ] || { echo "bench-windows: $BENCH is not built" >&2; exit 2; }
mkdir -p "$OUT"

for renderer in "${RENDERERS[@]}"; do
  echo "bench-windows: $renderer"
  # with-xvfb.sh names SDL's X11 driver, which the Windows build has not.
  if ! QP_BENCH_RENDERERS=$renderer bash "$ROOT/scripts/with-xvfb.sh" \
      env -u SDL_VIDEODRIVER bash "$ROOT/tests/windows/wine.sh" "$WINE_DIR" "$BENCH" \
      --benchmark_filter="BM_RenderFullLoadOn/$renderer/" \
      --benchmark_out="$OUT/$renderer.json" --benchmark_out_format=json \
      >"$OUT/$renderer.log" 2>&1; then
    cat "$OUT/$renderer.log" >&2
    echo "bench-windows: $renderer failed" >&2
    # Its Xvfb is gone; the prefix's Wine goes with it.
    bash "$ROOT/tests/windows/wine.sh" "$WINE_DIR" wineserver -k || true
    exit 1
  fi
  bash "$ROOT/tests/windows/wine.sh" "$WINE_DIR" wineserver -k || true
done

python3 - "$OUT" "${RENDERERS[@]}" <<'EOF'
import json, sys
out, renderers = sys.argv[1], sys.argv[2:]
print(f"{'renderer':12} {'mean ms':>8} {'p99 ms':>8} {'max ms':>8} {'cpu ms':>8}  drawing path")
for name in renderers:
    with open(f"{out}/{name}.json") as f:
        runs = [b for b in json.load(f)["benchmarks"] if b.get("run_type") == "iteration"]
    if not runs or runs[0].get("error_occurred"):
        print(f"{name:12} failed: {runs[0].get('error_message') if runs else 'no run'}")
        continue
    run = runs[0]
    print(f"{name:12} {run['mean_ms']:8.1f} {run['p99_ms']:8.1f} {run['max_ms']:8.1f} "
          f"{run['cpu_mean_ms']:8.1f}  {run.get('label', '')}")
EOF
