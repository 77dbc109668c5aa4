#!/usr/bin/env python3
"""kalmora-db import and export against pgn-extract on the same PGN file.

    bench/pgn/pgn_bench.py KALMORA_DB GAMES.pgn [ROUNDS]

Needs GNU time (/usr/bin/time, Debian's package time). Runs, in alternating order, ROUNDS times (default 5):
  pgn-extract -s -o out.pgn GAMES.pgn
  kalmora-db import GAMES.pgn db/games.dat --force
  kalmora-db export db/games.dat -o back.pgn
in a scratch folder, and prints the median wall time and the peak memory
(maximum resident set) of each, and the ratios to pgn-extract; then the peak
memory of import and export above their runs on an empty file, and, where
strace is installed, the system calls export makes per game.
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time


def run(argv, cwd):
    """Wall time, peak memory in MB and exit code of one run. GNU time
    measures the memory: a child of this (large) process would count its
    parent's size in its own peak."""
    report = os.path.join(cwd, "time.txt")
    with open(os.devnull, "w") as devnull:
        start = time.monotonic()
        code = subprocess.call(["/usr/bin/time", "-f", "%M", "-o", report] + argv, cwd=cwd,
                               stdout=devnull, stderr=devnull)
        elapsed = time.monotonic() - start
    with open(report) as f:
        kilobytes = int(f.read().split()[-1])
    return elapsed, kilobytes / 1024.0, code


def empty_memory(tool, work, memory):
    """The peak memory above a run on an empty PGN file and its database."""
    open(os.path.join(work, "empty.pgn"), "w").close()
    os.mkdir(os.path.join(work, "empty"))
    _, imported, _ = run([tool, "import", "empty.pgn", "empty/e.dat"], work)
    _, exported, _ = run([tool, "export", "empty/e.dat", "-o", "e.pgn"], work)
    print(f"  above an empty run: import {memory['import'] - imported:+.1f} MB, "
          f"export {memory['export'] - exported:+.1f} MB")


def system_calls(tool, work):
    """The system calls of one export, per game of the database."""
    strace = shutil.which("strace")
    if not strace:
        return
    games = os.path.getsize(os.path.join(work, "db", "games.dat")) // 216
    report = os.path.join(work, "calls.txt")
    with open(os.devnull, "w") as devnull:
        subprocess.call([strace, "-c", "-o", report, tool, "export", "db/games.dat", "-o",
                         "back.pgn"], cwd=work, stdout=devnull, stderr=devnull)
    with open(report) as f:
        total = [line.split() for line in f if line.rstrip().endswith("total")]
    if total and games:
        calls = int(total[-1][3])
        print(f"  export: {calls} system calls, {calls / games:.1f} per game")


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    tool = os.path.abspath(sys.argv[1])
    games = os.path.abspath(sys.argv[2])
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 5
    pgn_extract = shutil.which("pgn-extract") or "/usr/games/pgn-extract"
    work = tempfile.mkdtemp(prefix="kalmora-pgn-bench-")
    os.mkdir(os.path.join(work, "db"))
    commands = {
        "pgn-extract": [pgn_extract, "-s", "-o", "out.pgn", games],
        "import": [tool, "import", games, "db/games.dat", "--force"],
        "export": [tool, "export", "db/games.dat", "-o", "back.pgn"],
    }
    times = {name: [] for name in commands}
    memory = {name: 0.0 for name in commands}
    try:
        for _ in range(rounds):
            for name, argv in commands.items():
                if name == "import":
                    for entry in os.listdir(os.path.join(work, "db")):
                        os.remove(os.path.join(work, "db", entry))
                elapsed, rss, code = run(argv, work)
                if name == "import" and code not in (0, 1):
                    print(f"import failed with {code}")
                times[name].append(elapsed)
                memory[name] = max(memory[name], rss)
        base = statistics.median(times["pgn-extract"])
        print(f"{os.path.basename(games)}: {rounds} rounds, median wall time, peak memory")
        for name in commands:
            t = statistics.median(times[name])
            print(f"  {name:12} {t:7.3f} s  {t / base:5.2f} x  {memory[name]:7.1f} MB")
        empty_memory(tool, work, memory)
        system_calls(tool, work)
    finally:
        shutil.rmtree(work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
