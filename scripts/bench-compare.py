#!/usr/bin/env python3
"""Times one render benchmark on another commit and on the working tree in
the same run, and prints both medians and their ratio.

    scripts/bench-compare.py BASE [--rounds N] [--benchmark NAME] [--jobs N]
                             [--max-ratio R]

Builds qp_bench_render of BASE (its files taken with git archive) in
build-compare/base and of the working tree in build-compare/new, both
Release. Then runs the benchmark ROUNDS times on each, alternating (base,
new, new, base, ...), so that a change in the machine's load meets both
alike. Each run gives the frame's mean on the steady clock and on the CPU
clock of the program's thread; the script prints every run, the medians,
the spread (lowest to highest) and the ratio new / base of the medians,
with the load average before and after. With --max-ratio it exits 1 when
the CPU-clock ratio is above R.

The runs go through scripts/with-xvfb.sh with a 2560 x 2048 screen, so that
benchmarks that need a display (a window at scale 2) run too.
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
DEFAULT_BENCHMARK = "BM_RenderFullLoadSoftware/skip_unchanged:0"
SCREEN = "2560x2048x24"


def run(cmd, **kw):
    print("+ " + " ".join(cmd), flush=True)
    subprocess.run(cmd, check=True, **kw)


def commit_of(rev):
    out = subprocess.run(["git", "-C", ROOT, "rev-parse", "--verify", rev + "^{commit}"],
                         capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit(f"bench-compare: {rev} is not a commit here")
    return out.stdout.strip()


def export(commit, folder):
    """The commit's files in folder, unless they are there already. True
    when they were written anew."""
    stamp = os.path.join(folder, ".commit")
    if os.path.exists(stamp) and open(stamp).read().strip() == commit:
        return False
    if os.path.exists(folder):
        subprocess.run(["rm", "-rf", folder], check=True)
    os.makedirs(folder)
    archive = subprocess.Popen(["git", "-C", ROOT, "archive", commit], stdout=subprocess.PIPE)
    subprocess.run(["tar", "-x", "-C", folder], stdin=archive.stdout, check=True)
    if archive.wait() != 0:
        sys.exit(f"bench-compare: git archive {commit} failed")
    with open(stamp, "w") as f:
        f.write(commit + "\n")
    return True


def build(source, folder, jobs):
    if not os.path.exists(os.path.join(folder, "CMakeCache.txt")):
        run(["cmake", "-S", source, "-B", folder, "-DCMAKE_BUILD_TYPE=Release"],
            stdout=subprocess.DEVNULL)
    run(["cmake", "--build", folder, "-j" + str(jobs), "--target", "qp_bench_render"],
        stdout=subprocess.DEVNULL)
    exe = os.path.join(folder, "bench", "qp_bench_render")
    if not os.access(exe, os.X_OK):
        sys.exit(f"bench-compare: {exe} was not built")
    return exe


def measure(exe, benchmark):
    """(steady-clock mean, CPU-clock mean) in ms of one run of the benchmark."""
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "run.json")
        env = dict(os.environ, XVFB_SCREEN=SCREEN)
        env.pop("GDK_SCALE", None)
        result = subprocess.run(
            ["bash", os.path.join(ROOT, "scripts", "with-xvfb.sh"), exe,
             "--benchmark_filter=^" + benchmark + "(/|$)",
             "--benchmark_out=" + out, "--benchmark_out_format=json"],
            capture_output=True, text=True, env=env)
        if result.returncode != 0 or not os.path.exists(out):
            sys.exit(f"bench-compare: {exe} failed:\n{result.stdout}{result.stderr}")
        with open(out) as f:
            report = json.load(f)
    runs = [b for b in report.get("benchmarks", []) if b.get("run_type") != "aggregate"]
    if len(runs) != 1:
        sys.exit(f"bench-compare: {benchmark} matched {len(runs)} runs in {exe}")
    b = runs[0]
    if b.get("error_occurred"):
        sys.exit(f"bench-compare: {b['name']}: {b.get('error_message')}")
    return b["mean_ms"], b["cpu_mean_ms"]


def summary(values):
    return statistics.median(values), min(values), max(values)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("base")
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--benchmark", default=DEFAULT_BENCHMARK)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--max-ratio", type=float, default=None)
    args = parser.parse_args()
    if args.rounds < 1:
        sys.exit("bench-compare: --rounds must be at least 1")

    commit = commit_of(args.base)
    work = os.path.join(ROOT, "build-compare")
    # Another commit's files carry their commit's times, which may be older
    # than the build of the last one: CMake would not see that its lists
    # changed, so that build starts again from nothing.
    if export(commit, os.path.join(work, "base-source")):
        subprocess.run(["rm", "-rf", os.path.join(work, "base")], check=True)
    base_exe = build(os.path.join(work, "base-source"), os.path.join(work, "base"), args.jobs)
    new_exe = build(ROOT, os.path.join(work, "new"), args.jobs)

    load_before = os.getloadavg()
    results = {"base": [], "new": []}
    order = []
    for r in range(args.rounds):
        order += ["base", "new"] if r % 2 == 0 else ["new", "base"]
    print(f"\n{args.benchmark}: base {commit[:10]} against the working tree, "
          f"{args.rounds} runs each, alternating")
    for which in order:
        steady, cpu = measure(base_exe if which == "base" else new_exe, args.benchmark)
        results[which].append((steady, cpu))
        print(f"  {which:4}  steady {steady:7.2f} ms   CPU {cpu:7.2f} ms", flush=True)
    load_after = os.getloadavg()

    print()
    ratios = {}
    for clock, i in (("steady clock", 0), ("CPU clock", 1)):
        base = summary([v[i] for v in results["base"]])
        new = summary([v[i] for v in results["new"]])
        ratios[clock] = new[0] / base[0]
        print(f"{clock:12}: base median {base[0]:.2f} ms ({base[1]:.2f}-{base[2]:.2f}), "
              f"new median {new[0]:.2f} ms ({new[1]:.2f}-{new[2]:.2f}), "
              f"ratio {ratios[clock]:.2f}")
    print(f"load average: {load_before[0]:.1f} before, {load_after[0]:.1f} after "
          f"({os.cpu_count()} cores)")
    if args.max_ratio is not None and ratios["CPU clock"] > args.max_ratio:
        print(f"bench-compare: the CPU-clock ratio {ratios['CPU clock']:.2f} is above "
              f"{args.max_ratio:.2f}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
