#!/usr/bin/env python3
"""One report on what the opening texts claim: first the claims that
tools/text_claims checks against the positions (the false ones, those it
cannot place, and each "erzwingt" put to stockfish), then every move
sequence with the verdict words the text uses after it, stockfish's figure
for its final position and whether the words fit the figure's band.

Claim rows: file:line, kind, verdict, the words, what was found. An
"erzwingt" is "forced" when every move of the other side in the line before
it is stockfish's first choice and its second choice costs more than
FORCE_MARGIN pawns; otherwise the row names the move that was not forced.

Verdict rows: file:line, the figure in pawns from White's side ("M3": White
mates in three, "-M2": Black mates in two, "matt"/"patt": the game is over),
the last moves, the verdict words, and "off band (0.45-0.80)" when the
strongest verdict word's band (docs/TEXTS.md) misses the figure by more
than BAND_SLACK.

Usage: tools/engine_verdicts.py [--depth N] [--no-verdicts] [FILE...]
Without files it reads the 35 opening texts and partien.dat in data/. The
programs text_positions and text_claims are built with the project
(build-test/tools/). Not part of the test suite: it needs Debian's
stockfish (apt-get install stockfish) and takes minutes.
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
    r"([Kk]lare[nrs]? Vorteil[^.;:]*|[Ll]eichte[nrs]? Vorteil[^.;:]*|"
    r"[Kk]leine[nrs]? Vorteil[^.;:]*|Vorteil f\u00fcr \w+|Vorteil|"
    r"(?:etwas |klar |deutlich |viel )?\bbesser\b(?: f\u00fcr \w+)?|"
    r"[Ee]twa ausgeglichen|ausgeglichen|Ausgleich|Gleichgewicht|"
    r"gleiche Chancen|zweischneidig|unklar|angenehm|leicht vorteilhaft|"
    r"gewinnt[^.;:,]*|verliert[^.;:,]*|\bgewonnen|\bverloren|"
    r"matt\b|Matt\b|Mehrbauern?|\w+ mehr\b|\w+ weniger\b|Kompensation|"
    r"Gegenspiel|inkorrekt|korrekt|gut f\u00fcr \w+|steht gut|"
    r"kaum zu verteidigen|Remis|remis|Dauerschach)")


# The verdict words' bands in pawns (docs/TEXTS.md). A comment ends in its
# verdict: the last band word of a row's words judges the figure, the
# longer one where two end together ("etwas besser" before "besser").
BANDS = [
    (re.compile(r"\bgewonnen\b|\bverloren\b|entscheidend", re.I), 2.5, 99.0),
    (re.compile(r"klar(?:e[nrs]?)? (?:besser|Vorteil)|"
                r"deutlich(?:e[nrs]?)? (?:besser|Vorteil)", re.I), 1.30, 99.0),
    (re.compile(r"etwas besser|leichte[nrs]? Vorteil|kleine[nrs]? Vorteil|"
                r"leicht vorteilhaft|angenehm", re.I), 0.45, 0.80),
    (re.compile(r"ausgeglichen|Ausgleich|Gleichgewicht|gleiche Chancen", re.I),
     0.0, 0.45),
    (re.compile(r"\bbesser\b|\bVorteil\b", re.I), 0.80, 1.30),
]
BAND_SLACK = 0.15
FORCE_MARGIN = 0.80


def band_note(words, figure):
    """"off band (lo-hi)" when the words' band misses the figure."""
    if not words or not re.match(r"^[+-]\d", figure):
        return ""
    found = [(m.end(), m.end() - m.start(), low, high)
             for pattern, low, high in BANDS for m in pattern.finditer(words)]
    if not found:
        return ""
    _, _, low, high = max(found)
    value = abs(float(figure))
    if value < low - BAND_SLACK or value > high + BAND_SLACK:
        return f"off band ({low:.2f}-{high:.2f})"
    return ""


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

    def first_two(self, fen):
        """The engine's two best moves with their figures in pawns for the
        side to move (a mate counts 100)."""
        self.send("setoption name MultiPV value 2")
        self.send("ucinewgame")
        self.send("position fen " + fen)
        self.send(f"go depth {self.depth}")
        best = {}
        for line in self.wait("bestmove"):
            m = re.search(r" multipv (\d) score (cp|mate) (-?\d+).* pv (\S+)",
                          line)
            if m:
                kind, value = m.group(2), int(m.group(3))
                pawns = value / 100 if kind == "cp" else (100 if value > 0
                                                          else -100)
                best[int(m.group(1))] = (m.group(4), pawns)
        self.send("setoption name MultiPV value 1")
        return [best[k] for k in sorted(best)]

    def forced(self, fen, move):
        """"" when `move` is the one reasonable move of the position,
        otherwise why not."""
        choices = self.first_two(fen)
        if not choices:
            return ""
        if choices[0][0] != move:
            return f"the engine prefers {choices[0][0]}"
        if len(choices) > 1 and choices[0][1] - choices[1][1] <= FORCE_MARGIN:
            return (f"{choices[1][0]} costs only "
                    f"{choices[0][1] - choices[1][1]:.2f}")
        return ""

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


def claims_report(args, files, engine):
    """The claims rows; the exit status of text_claims."""
    run = subprocess.run([args.claims] + files, capture_output=True)
    sys.stderr.write(run.stderr.decode("utf-8", "replace"))
    print("# Claims (text_claims): false, unplaced and forced ones")
    for row in run.stdout.decode("utf-8", "replace").splitlines():
        path, line, kind, verdict, words, reason, questions = row.split("\t")
        if verdict == "holds":
            continue
        if verdict == "engine":
            notes = []
            for question in filter(None, questions.split(" ; ")):
                fen, move, written = question.split("|")
                why = engine.forced(fen, move)
                if why:
                    notes.append(f"{written} not forced: {why}")
            verdict = "not forced" if notes else "forced"
            reason = "; ".join(notes) or reason
        print(f"{os.path.basename(path)}:{line}\t{kind}\t{verdict}\t"
              f"{words}\t{reason}", flush=True)
    return run.returncode


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--depth", type=int, default=18)
    parser.add_argument("--threads", type=int, default=os.cpu_count() or 1)
    parser.add_argument("--stockfish", default="/usr/games/stockfish")
    parser.add_argument("--positions",
                        default=os.path.join(ROOT, "build-test", "tools",
                                             "text_positions"))
    parser.add_argument("--claims",
                        default=os.path.join(ROOT, "build-test", "tools",
                                             "text_claims"))
    parser.add_argument("--no-verdicts", action="store_true",
                        help="the claims only")
    parser.add_argument("files", nargs="*")
    args = parser.parse_args()
    files = args.files or [os.path.join(ROOT, "data", name)
                           for name in OPENINGS + ["partien.dat"]]
    engine = Engine(args.stockfish, args.depth, args.threads)
    status = claims_report(args, files, engine)
    if args.no_verdicts:
        engine.close()
        return status
    print("# Verdicts: figure, last moves, words, band")
    run = subprocess.run([args.positions] + files, capture_output=True)
    sys.stderr.write(run.stderr.decode("utf-8", "replace"))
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
              f"...{last_moves}\t{words}\t{band_note(words, figure)}",
              flush=True)
    engine.close()
    return status or run.returncode


if __name__ == "__main__":
    sys.exit(main())
