#!/usr/bin/env python3
"""Plays every move sequence of the opening texts and asks stockfish for the
evaluation of its final position, so that the verdicts in the texts can be
held against an engine.

One row per sequence: file:line, the verdict words the text uses after the
sequence, and the engine's figure in pawns from White's side ("M3": White
mates in three, "-M2": Black mates in two, "matt"/"patt": the game is over).

Usage: tools/engine_verdicts.py [--depth N] [--positions PROGRAM] [FILE...]
Without files it reads the 35 opening texts and partien.dat in data/. The
program text_positions is built with the project (build-test/tools/).
Not part of the test suite: it needs Debian's stockfish
(apt-get install stockfish) and takes minutes.
"""
import argparse
import os
import re
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OPENINGS = ("Span Koen Ital Evan Zwei Wien Koel Russ Gamb Phil Mitt Scho Fran "
            "Caro Skan Alje Fisc Sizi Pirc Ponz kDam mDam DamB Albi Blac Nimz "
            "Koei Dame Buda Blum Beno HolN Brem HolA Oran").split()

# The words a text uses to judge a position, as stems.
VERDICT = re.compile(
    r"(klare[nrs]? Vorteil[^.;:]*|leichte[nrs]? Vorteil[^.;:]*|"
    r"kleine[nrs]? Vorteil[^.;:]*|Vorteil f\u00fcr \w+|Vorteil|"
    r"(?:etwas |klar |deutlich |viel )?besser(?: f\u00fcr \w+)?|"
    r"ausgeglichen|Ausgleich|Gleichgewicht|zweischneidig|unklar|"
    r"gewinnt[^.;:,]*|verliert[^.;:,]*|gewonnen|verloren|"
    r"matt\b|Matt\b|Mehrbauern?|\w+ mehr\b|\w+ weniger\b|Kompensation|"
    r"Gegenspiel|inkorrekt|korrekt|gut f\u00fcr \w+|steht gut|"
    r"kaum zu verteidigen|Remis|remis|Dauerschach)")


def verdict_words(lines, last_line):
    """The verdict words of the text from the sequence's last line to the
    end of the paragraph that follows it."""
    words = []
    seen_text = False
    for number in range(last_line - 1, min(len(lines), last_line + 8)):
        line = lines[number].strip()
        if not line:
            if seen_text:
                break
            continue
        if number >= last_line:
            seen_text = True
            if re.match(r"^[A-Z]\)", line) or set(line) <= set("-="):
                break
        if number == last_line - 1:
            # Only what follows the moves on their own line.
            parts = re.split(r"\d+\.(?:\.\.)?\S+", line)
            line = parts[-1] if parts else ""
        words += [m.group(0) for m in VERDICT.finditer(line)]
    return "; ".join(dict.fromkeys(words))


class Engine:
    def __init__(self, path, depth, threads):
        self.depth = depth
        self.proc = subprocess.Popen([path], stdin=subprocess.PIPE,
                                     stdout=subprocess.PIPE, text=True,
                                     bufsize=1)
        self.send("uci")
        self.wait("uciok")
        self.send(f"setoption name Threads value {threads}")
        self.send("setoption name Hash value 256")
        self.send("isready")
        self.wait("readyok")

    def send(self, command):
        self.proc.stdin.write(command + "\n")
        self.proc.stdin.flush()

    def wait(self, word):
        lines = []
        while True:
            line = self.proc.stdout.readline()
            if not line:
                raise RuntimeError("stockfish stopped")
            lines.append(line)
            if line.startswith(word):
                return lines

    def evaluate(self, fen):
        self.send("ucinewgame")
        self.send("position fen " + fen)
        self.send(f"go depth {self.depth}")
        score = None
        for line in self.wait("bestmove"):
            m = re.search(r" score (cp|mate) (-?\d+)", line)
            if m and " multipv " not in line.replace(" multipv 1 ", " "):
                score = (m.group(1), int(m.group(2)))
        white = fen.split()[1] == "w"
        if score is None:
            return "?"
        kind, value = score
        if kind == "mate" and value == 0:
            # No move: mate or stalemate; stockfish gives cp 0 for stalemate.
            return "matt"
        if kind == "cp" and value == 0 and line.startswith("bestmove (none)"):
            return "patt"
        if not white:
            value = -value
        if kind == "mate":
            return ("M" if value > 0 else "-M") + str(abs(value))
        return f"{value / 100:+.2f}"

    def close(self):
        self.send("quit")
        self.proc.wait()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--depth", type=int, default=18)
    parser.add_argument("--threads", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    parser.add_argument("--positions",
                        default=os.path.join(ROOT, "build-test", "tools",
                                             "text_positions"))
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    files = args.files or [os.path.join(ROOT, "data", name)
                           for name in OPENINGS + ["partien.dat"]]
    run = subprocess.run([args.positions] + files, capture_output=True)
    sys.stderr.write(run.stderr.decode("utf-8", "replace"))
    engine = Engine(args.stockfish, args.depth, args.threads)
    texts = {}
    for row in run.stdout.decode("cp437").splitlines():
        path, first, last, fen, moves = row.split("\t")
        if path not in texts:
            with open(path, encoding="cp437", newline="") as f:
                texts[path] = f.read().split("\r\n")
        words = verdict_words(texts[path], int(last))
        figure = engine.evaluate(fen)
        last_moves = " ".join(moves.split()[-3:])
        print(f"{os.path.basename(path)}:{first}\t{figure}\t"
              f"...{last_moves}\t{words}", flush=True)
    engine.close()
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
