#!/usr/bin/env python3
"""Runs kvx-crc-cli --batch and the Python peer (bench/peer/batch_peer.py) on the same requests
and prints what each answers per second and their ratio. The requests repeat the benchmark's mix
(bench/batch-mix.jsonl). Both answers are compared byte for byte first; then the two programs run
in turn, stdin from a file and stdout to /dev/null, and the best of the runs counts for each.
--instructions also counts the program's instructions per request under callgrind (valgrind).

Usage: tools/batch-peer-bench.py PROGRAM [--requests N] [--runs R] [--instructions]
"""

import argparse
import os
import re
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
MIX = os.path.join(ROOT, "bench", "batch-mix.jsonl")
PEER = os.path.join(ROOT, "bench", "peer", "batch_peer.py")


def write_requests(path, count):
    with open(MIX, "rb") as mix:
        lines = [line for line in mix.read().splitlines(keepends=True) if line.strip()]
    with open(path, "wb") as out:
        for i in range(count):
            out.write(lines[i % len(lines)])


def run(command, requests, out=subprocess.DEVNULL):
    with open(requests, "rb") as stdin:
        start = time.perf_counter()
        finished = subprocess.run(command, stdin=stdin, stdout=out, check=False)
        seconds = time.perf_counter() - start
    if finished.returncode != 0:
        sys.exit("%s ended with status %d" % (command[0], finished.returncode))
    return seconds


def answers(command, requests):
    with tempfile.TemporaryFile() as out:
        run(command, requests, out)
        out.seek(0)
        return out.read()


def instructions_per_request(program, requests, count):
    """Callgrind's count of the instructions of a whole run, divided by the requests."""
    with tempfile.TemporaryDirectory() as folder, open(requests, "rb") as stdin:
        finished = subprocess.run(
            ["valgrind", "--tool=callgrind", "--callgrind-out-file=" + os.path.join(folder, "out"),
             program, "--batch"], stdin=stdin, stdout=subprocess.DEVNULL,
            stderr=subprocess.PIPE, text=True, check=False)
    collected = re.search(r"Collected : (\d+)", finished.stderr)
    if finished.returncode != 0 or not collected:
        sys.exit("callgrind failed:\n" + finished.stderr)
    return int(collected.group(1)) / count


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("program", help="kvx-crc-cli of a Release build")
    parser.add_argument("--requests", type=int, default=200000)
    parser.add_argument("--runs", type=int, default=5)
    parser.add_argument("--instructions", action="store_true")
    args = parser.parse_args()

    programs = [("kvx-crc-cli --batch", [args.program, "--batch"]),
                ("Python peer", [sys.executable, PEER])]
    with tempfile.TemporaryDirectory() as folder:
        requests = os.path.join(folder, "requests.jsonl")
        write_requests(requests, args.requests)
        if answers(programs[0][1], requests) != answers(programs[1][1], requests):
            sys.exit("the program and the peer answer differently")
        best = {name: float("inf") for name, _ in programs}
        for _ in range(args.runs):
            for name, command in programs:
                best[name] = min(best[name], run(command, requests))
        for name, _ in programs:
            print("%-20s %8d requests  %8.3f s  %10.0f requests/s" %
                  (name, args.requests, best[name], args.requests / best[name]))
        print("ratio                %.1f" % (best["Python peer"] / best["kvx-crc-cli --batch"]))
        if args.instructions:
            print("instructions/request %.0f" %
                  instructions_per_request(args.program, requests, args.requests))


if __name__ == "__main__":
    main()
