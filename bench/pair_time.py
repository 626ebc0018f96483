#!/usr/bin/env python3
"""Times two shell commands in turn (A B A B ...) as whole processes and prints
one line: each one's median wall time and largest peak memory, and the median
of the pair-by-pair ratios A/B, so that a comparison holds while the machine's
speed drifts.

    pair_time.py [--runs N] [--warmup N] [--timeout S] [--label TEXT] [--record FILE] 'A' 'B'

Runs default to $BENCH_RUNS or 5 after one warm-up pair, the bound to
$BENCH_TIMEOUT or 30 seconds a run.

Output of the commands is thrown away. A run that passes the time bound is
killed and counts as the bound (its ratio is then marked as a bound).
With --record FILE the figures are also appended to FILE as a JSON line.
"""

import argparse
import json
import os
import signal
import statistics
import subprocess
import sys
import tempfile
import threading
import time


def run_once(command, timeout):
    """Wall seconds, peak memory in bytes and whether the bound was hit.

    The peak comes from GNU time, a small process that forks the command:
    measured from here, it would include this interpreter's own memory."""
    with tempfile.NamedTemporaryFile("r") as report:
        start = time.perf_counter()
        process = subprocess.Popen(
            ["/usr/bin/time", "-f", "%M", "-o", report.name, "/bin/sh", "-c", "exec " + command],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
        # A blocking wait: the polling of wait(timeout=...) would round the times.
        killed = []

        def kill():
            killed.append(True)
            os.killpg(process.pid, signal.SIGKILL)

        timer = threading.Timer(timeout, kill)
        timer.start()
        process.wait()
        timer.cancel()
        timed_out = bool(killed)
        wall = time.perf_counter() - start
        lines = report.read().split()
    peak = int(lines[-1]) * 1024 if lines and lines[-1].isdigit() else 0
    return (timeout if timed_out else wall), peak, timed_out


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--runs", type=int, default=int(os.environ.get("BENCH_RUNS", 5)))
    parser.add_argument("--warmup", type=int, default=1)
    parser.add_argument("--timeout", type=float, default=float(os.environ.get("BENCH_TIMEOUT", 30)))
    parser.add_argument("--label", default="")
    parser.add_argument("--record", help="also append the figures as a JSON line to this file")
    parser.add_argument("ours")
    parser.add_argument("peer")
    args = parser.parse_args()

    runs = args.runs
    for _ in range(args.warmup):
        # A command that reaches the bound already here is counted once only.
        if run_once(args.ours, args.timeout)[2] | run_once(args.peer, args.timeout)[2]:
            runs = 1
    ours, peer, ratios = [], [], []
    ours_bound = peer_bound = False
    for _ in range(runs):
        a = run_once(args.ours, args.timeout)
        b = run_once(args.peer, args.timeout)
        ours.append(a)
        peer.append(b)
        ours_bound |= a[2]
        peer_bound |= b[2]
        ratios.append(a[0] / b[0] if b[0] > 0 else float("inf"))
        if a[2] and b[2]:
            break
    figures = {
        "label": args.label,
        "ours_s": statistics.median(r[0] for r in ours),
        "peer_s": statistics.median(r[0] for r in peer),
        "ours_mb": max(r[1] for r in ours) / 1e6,
        "peer_mb": max(r[1] for r in peer) / 1e6,
        "ratio": statistics.median(ratios),
        "ratios": ratios,
        "ours_bound": ours_bound,
        "peer_bound": peer_bound,
    }
    figures["memory_ratio"] = figures["ours_mb"] / figures["peer_mb"] if figures["peer_mb"] else 0
    if args.record:
        with open(args.record, "a") as record:
            record.write(json.dumps(figures) + "\n")
    # A peer cut off at the bound took longer: the true ratio is smaller.
    mark = "<" if peer_bound and not ours_bound else (">" if ours_bound else " ")
    print("%-44s %8.3f s %7.1f MB  peer %8.3f s%s %7.1f MB  ratio %s%5.2f  memory %5.2f" % (
        args.label, figures["ours_s"], figures["ours_mb"], figures["peer_s"],
        "+" if peer_bound else " ", figures["peer_mb"], mark, figures["ratio"],
        figures["memory_ratio"]))
    return 0


if __name__ == "__main__":
    sys.exit(main())
