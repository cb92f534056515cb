#!/usr/bin/env python3
"""Every speed and memory goal beside its floor, measured in one run.

Runs the benchmark programs and the game's own commands of a Release build one after the other
and prints one Markdown table: each measure, its floor or reference taken in the same run, the
goal, and the figure now. Usage:

    bench/floors.py [--build DIR] [--cpus LIST] [--skip rebuild]

--cpus pins every program to those processors (taskset), so that a busy machine's other work
disturbs the figures less; --skip leaves out groups (frames, startup, catalogue, memory, rebuild,
drag, solver). The whole run takes about five minutes on a quiet machine.
"""
import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent


def pinned(cmd, cpus):
    return (["taskset", "-c", cpus] if cpus else []) + [str(c) for c in cmd]


def run_timed(cmd, cpus, cwd=None):
    """Runs a command; gives (wall seconds, peak resident MB)."""
    start = time.perf_counter()
    proc = subprocess.Popen(pinned(cmd, cpus), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, cwd=cwd)
    _, status, usage = os.wait4(proc.pid, 0)
    wall = time.perf_counter() - start
    code = os.waitstatus_to_exitcode(status)
    if code != 0:
        sys.exit(f"floors: {' '.join(map(str, cmd))} exited with {code}")
    return wall, usage.ru_maxrss / 1024.0


def bench(program, filt, cpus, repetitions=1, extra=()):
    """Google Benchmark results by name (the median when repeated)."""
    cmd = [program, f"--benchmark_filter={filt}", "--benchmark_format=json"]
    if repetitions > 1:
        cmd += [f"--benchmark_repetitions={repetitions}", "--benchmark_report_aggregates_only=true"]
    cmd += list(extra)
    out = subprocess.run(pinned(cmd, cpus), capture_output=True, text=True, check=True).stdout
    results = {}
    for b in json.loads(out)["benchmarks"]:
        if repetitions > 1 and b.get("aggregate_name") != "median":
            continue
        results[b["run_name"]] = b
    return results


def ms(b):
    scale = {"ns": 1e-6, "us": 1e-3, "ms": 1.0, "s": 1e3}[b["time_unit"]]
    return b["real_time"] * scale


rows = []


def row(measure, floor, goal, now, met):
    rows.append((measure, floor, goal, now, "met" if met else "**not met**"))


def frames(a):
    r = bench(a.build / "bench" / "bench_frames", ".", a.cpus, 3)
    floor = ms(r["BM_FrameFloor/min_time:1.000"])
    for name, label in (("BM_FrameMenu", "Main menu frame, 720×1280"),
                        ("BM_FrameLevelSelect", "Level select frame, 720×1280"),
                        ("BM_FramePuzzle", "Puzzle frame, 720×1280")):
        t = ms(r[name + "/min_time:1.000"])
        row(label, f"one full-screen blended copy: {floor:.2f} ms", "≤ 2×", f"{t:.2f} ms, {t / floor:.2f}×", t <= 2 * floor)


def startup(a):
    game = [a.build / "zemlo", "--headless", "--frames", "1", "--data-dir"]
    floor_cmd = [a.build / "bench" / "floor_startup"]
    ratios, walls, floors = [], [], []
    with tempfile.TemporaryDirectory() as data:
        run_timed(game + [data], a.cpus)  # the first run writes the saves
        for _ in range(15):
            f, _ = run_timed(floor_cmd, a.cpus)
            g, _ = run_timed(game + [data], a.cpus)
            ratios.append(g / f)
            walls.append(g)
            floors.append(f)
    ratio = statistics.median(ratios)
    row("Start-up to the first frame, `zemlo --headless --frames 1`",
        f"`bench/floor_startup`: {statistics.median(floors) * 1e3:.0f} ms", "≤ 3×",
        f"{statistics.median(walls) * 1e3:.0f} ms, {ratio:.2f}× (median of 15 pairs)", ratio <= 3)


MAKE_CATALOGUE = """
import json, sys
shipped = json.load(open(sys.argv[1]))["cps"]
n = int(sys.argv[3])
json.dump({"cps": [shipped[i % len(shipped)] for i in range(n)]}, open(sys.argv[2], "w"), separators=(",", ":"))
print(len(shipped))
"""


def catalogue(a):
    r = bench(a.build / "bench" / "bench_catalogue_size", "CatalogueRead", a.cpus, 5)
    for levels in (1000, 20000):
        own = ms(r[f"BM_CatalogueRead/levels:{levels}"])
        ref_name = f"BM_CatalogueReadSimdjson/levels:{levels}"
        if ref_name in r:
            ref = ms(r[ref_name])
            row(f"Catalogue read, {levels:,} levels", f"simdjson On-Demand: {ref:.2f} ms", "≤ 2×",
                f"{own:.2f} ms, {own / ref:.2f}×", own <= 2 * ref)
    # A start-up in a fresh process each time, as a player's is: a second start-up in the same
    # process runs about a half slower with 20,000 levels (what the first game left in the heap).
    def fresh(levels):
        runs = [ms(bench(a.build / "bench" / "bench_catalogue_size", f"StartUp/levels:{levels}$", a.cpus,
                         extra=["--benchmark_min_time=0.001"])[f"BM_StartUp/levels:{levels}"]) for _ in range(7)]
        return statistics.median(runs)

    small, big = fresh(1000), fresh(20000)
    row("Start-up to the first frame drawn, 20,000 levels (`BM_StartUp`, fresh processes, median of 7)",
        f"1,000 levels: {small:.1f} ms", "≤ 1.5×",
        f"{big:.1f} ms, {big / small:.2f}×", big <= 1.5 * small)
    # Memory: the game run on the shipped catalogue and on 20,000 levels made of its records. The
    # big file is written by a child process: a child's peak resident size counts its parent's
    # memory at the moment it starts, so this process stays small.
    with tempfile.TemporaryDirectory() as work:
        big_file = Path(work) / "levels20000.txt"
        shipped = subprocess.run([sys.executable, "-c", MAKE_CATALOGUE, ROOT / "resources" / "Models" / "models.txt",
                                  big_file, "20000"], capture_output=True, text=True, check=True).stdout.strip()
        peaks = {}
        for name, extra in (("shipped", []), ("20000", ["--catalogue", big_file])):
            data = Path(work) / ("data-" + name)
            cmd = [a.build / "zemlo", "--headless", "--frames", "60", "--data-dir", data] + extra
            peaks[name] = statistics.median(run_timed(cmd, a.cpus)[1] for _ in range(5))
    more = peaks["20000"] - peaks["shipped"]
    row("Peak memory, `--frames 60`, 20,000 levels", f"the shipped {int(shipped):,} levels: {peaks['shipped']:.1f} MB",
        "≤ + 10 MB", f"{peaks['20000']:.1f} MB, + {more:.1f} MB", more <= 10)


def memory(a):
    r = bench(a.build / "bench" / "bench_memory", "PeakLevelWon", a.cpus, 3)
    # The floor: the same libraries loaded and set up, one 720x1280 frame drawn.
    floor = statistics.median(run_timed([a.build / "bench" / "floor_startup"], a.cpus)[1] for _ in range(5))
    for name, label, goal in (("BM_PeakLevelWon720x1280", "720×1280", 50), ("BM_PeakLevelWon", "1080×2340", 60)):
        peak = r[name + "/iterations:1"]["peak_MB"]
        row(f"Peak memory, level 1 played to the win, {label}", f"`bench/floor_startup`: {floor:.1f} MB",
            f"< {goal} MB", f"{peak:.1f} MB", peak < goal)


def rebuild(a):
    times = {}
    for jobs in (1, 2, 4, 8):
        runs = [run_timed([a.build / "zemlo-levels", "catalogue", "--check", "--jobs", str(jobs)], a.cpus, ROOT)
                for _ in range(3)]
        times[jobs] = (statistics.median(w for w, _ in runs), max(m for _, m in runs))
    one = times[1][0]
    for jobs in (2, 4, 8):
        t, mb = times[jobs]
        prev = times[jobs // 2][0]
        goal = "≤ ½ of 1 job" if jobs == 8 else f"never slower than {jobs // 2}"
        met = t <= one / 2 if jobs == 8 else t <= prev * 1.02
        row(f"Catalogue rebuild, {jobs} jobs (median of 3)", f"1 job: {one:.2f} s, {times[1][1]:.0f} MB", goal,
            f"{t:.2f} s, {one / t:.2f}×, {mb:.0f} MB", met)


def drag(a):
    r = bench(a.build / "bench" / "bench_drag", ".", a.cpus)
    step = r["BM_DragStep"]
    frame = r["BM_DragFrame/min_time:1.000"]
    row("Drag step, 16-car level", "—", "< 200 ns", f"{ms(step) * 1e6:.0f} ns", ms(step) * 1e6 < 200)
    allocs = frame["allocs_per_frame"]
    row("Drag frame, allocations", "—", "0", f"{allocs:.5f} a frame", allocs < 0.001)


def solver(a):
    r = bench(a.build / "bench" / "bench_solver", "Hardest", a.cpus, 3)
    own = r["BM_SolveHardestShipped"]["states/s"]
    ref = r["BM_TightBfsHardestShipped"]["states/s"]
    row("Exact solve, 37 hardest shipped boards", f"tight BFS: {ref / 1e6:.1f} M states/s", "within 1.1×",
        f"{own / 1e6:.1f} M states/s, {ref / own:.2f}× its time a state", own * 1.1 >= ref)


GROUPS = {"frames": frames, "startup": startup, "catalogue": catalogue, "memory": memory, "rebuild": rebuild,
          "drag": drag, "solver": solver}


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--build", type=Path, default=ROOT / "build")
    p.add_argument("--cpus", default="")
    p.add_argument("--skip", action="append", default=[], choices=sorted(GROUPS))
    a = p.parse_args()
    a.build = a.build.resolve()
    started = time.strftime("%Y-%m-%d %H:%M")
    for name, fn in GROUPS.items():
        if name not in a.skip:
            print(f"floors: {name}", file=sys.stderr)
            fn(a)
    print(f"Measured {started}–{time.strftime('%H:%M')} on {os.cpu_count()} processors"
          f"{' pinned to ' + a.cpus if a.cpus else ''}, load average {os.getloadavg()[0]:.1f} at the end.\n")
    print("| Measure | Floor or reference, same run | Goal | Now | |")
    print("|---|---|---|---|---|")
    for r in rows:
        print("| " + " | ".join(r) + " |")


if __name__ == "__main__":
    main()
