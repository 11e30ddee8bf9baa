#!/usr/bin/env python3
"""Writes docs/lab-table.md: the genetic algorithm after 100, 1,000, 2,000 and
20,000 generations (mean of three seeds) beside nearest neighbour, 2-opt,
Or-opt and the optimum on the repository's reference instances, with the time
each took; and docs/tours-kroA100.svg, the best tour beside the optimal one.

    scripts/lab-table.py build/quenpath-lab data/tsplib docs

Run by `make lab-table`; the README's table is pasted from the file it writes.
"""
import json
import os
import subprocess
import sys
import tempfile

INSTANCES = ["berlin52", "kroA100"]
TOUR_PLOT = "kroA100"
GENERATIONS = 20000
CHECKPOINTS = [100, 1000, 2000, 20000]
SEEDS = 3
METHODS = [
    ("nearest-neighbour", "nearest neighbour, best of every start city"),
    ("2-opt", "2-opt, from the nearest-neighbour tour"),
    ("or-opt", "Or-opt, from the 2-opt tour"),
    ("optimal", "optimal tour (TSPLIB)"),
]


def run(lab, data, docs, name, scratch):
    summary = os.path.join(scratch, name + ".json")
    args = [lab, os.path.join(data, name + ".tsp"), "--generations", str(GENERATIONS),
            "--seeds", str(SEEDS), "--opt", os.path.join(data, name + ".opt.tour"),
            "--baselines", "--json", summary]
    if name == TOUR_PLOT:
        args += ["--tour-plot", os.path.join(docs, "tours-" + name + ".svg")]
    print("lab-table: " + " ".join(args), flush=True)
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL)
    with open(summary) as f:
        return json.load(f)


def duration(seconds):
    if seconds is None:
        return ""
    if seconds >= 1:
        return "%.1f s" % seconds
    if seconds >= 0.01:
        return "%.0f ms" % (seconds * 1000)
    if seconds < 0.00005:
        return "< 0.1 ms"
    return "%.1f ms" % (seconds * 1000)


def cells(length, optimal, seconds):
    return ["%.1f" % length, "%.3f" % (length / optimal), duration(seconds)]


def main():
    if len(sys.argv) != 4:
        sys.exit("usage: lab-table.py QUENPATH-LAB DATA-DIR DOCS-DIR")
    lab, data, docs = sys.argv[1:]
    with tempfile.TemporaryDirectory() as scratch:
        results = {name: run(lab, data, docs, name, scratch) for name in INSTANCES}

    rows = []
    for g in CHECKPOINTS:
        row = ["genetic algorithm, %s generations" % format(g, ",")]
        for name in INSTANCES:
            r = results[name]
            points = [next(c for c in s["checkpoints"] if c["generation"] == g) for s in r["seeds"]]
            mean = sum(p["best"] for p in points) / len(points)
            seconds = sum(p["seconds"] for p in points) / len(points)
            row += cells(mean, r["optimal"], seconds)
        rows.append(row)
    for method, label in METHODS:
        row = [label]
        for name in INSTANCES:
            r = results[name]
            m = next(m for m in r["methods"] if m["method"] == method)
            row += cells(m["length"], r["optimal"], None if method == "optimal" else m["seconds"])
        rows.append(row)

    header = ["method"]
    for name in INSTANCES:
        header += ["%s length" % name, "ratio", "time"]
    lines = [
        "<!-- Written by `make lab-table` (scripts/lab-table.py); do not edit by hand. -->",
        "",
        "| " + " | ".join(header) + " |",
        "|" + "|".join(["---"] + ["---:"] * (len(header) - 1)) + "|",
    ]
    lines += ["| " + " | ".join(row) + " |" for row in rows]
    lines += [
        "",
        "Lengths in map pixels (each instance scaled into the program's 960 x 960 map, "
        "measured as the program measures a tour); ratio to the optimal tour; the genetic "
        "algorithm's figures are the mean of %d seeds, its time the computing time of that many "
        "generations (one step and one measurement each), not the time of holding F." % SEEDS,
    ]
    out = os.path.join(docs, "lab-table.md")
    with open(out, "w") as f:
        f.write("\n".join(lines) + "\n")
    print("lab-table: wrote " + out)


if __name__ == "__main__":
    main()
