#!/usr/bin/env python3
"""Fills the prose paragraphs of the opening texts toward 76 columns.

A paragraph is a run of prose lines with one indentation (a list item "- "
takes its continuation lines two columns deeper). Headings, rules, move
lines (lines of moves only, such as "12.Sf3 Sc6 13.Lb5" and the lines
that carry such a sequence on) and blank lines stay as they are. A word broken with a hyphen
at a line end is joined again when the next line goes on in lower case.

Usage: tools/rewrap_texts.py [--check] FILE...   (files are code page 437
with CR LF line ends; --check only names the lines that are not filled).
The texts check in tests/unit/texts_template_test.cpp holds the same rule.
"""
import re
import sys

WIDTH = 76
MOVE_NUMBER = re.compile(r"^\d+\.")
GERMAN_MOVE = re.compile(
    r"^(?:[KDTLS]?[a-h]?[1-8]?:?[a-h][1-8]:?[DTLS]?|0-0(?:-0)?)[+#]{0,2}[!?]*$")
HEADER_END = re.compile(r"^(?:1-0|0-1|remis)$")
RESULT = re.compile(r"^(?:1-0|0-1|1/2-1/2|\u00bd-\u00bd)$")


def indent_of(line):
    return len(line) - len(line.lstrip(" "))


def is_rule(line):
    s = line.strip()
    return len(s) >= 3 and set(s) <= {"=", "-"}


def first_word(line):
    words = line.split()
    return words[0] if words else ""


def is_move_token(word):
    """A move number, a move in German notation, an annotation or a result."""
    if MOVE_NUMBER.match(word):
        rest = re.sub(r"^\d+\.(?:\.\.)?", "", word)
        return rest == "" or bool(GERMAN_MOVE.match(rest))
    return bool(GERMAN_MOVE.match(word) or RESULT.match(word) or
                re.match(r"^[!?]{1,2}$", word))


def kinds(lines):
    """One kind per line: blank, rule, title (also a game's heading line),
    moves (a line of moves only, one of them numbered unless the line goes
    on from another move line), item or prose."""
    out = []
    for i, line in enumerate(lines):
        words = line.split()
        if not line.strip():
            out.append("blank")
        elif is_rule(line):
            out.append("rule")
        elif i + 1 < len(lines) and is_rule(lines[i + 1]):
            out.append("title")
        elif all(is_move_token(w) for w in words) and (
                any(MOVE_NUMBER.match(w) for w in words) or
                (out and out[-1] == "moves")):
            out.append("moves")
        elif line.lstrip().startswith("- "):
            out.append("item")
        elif HEADER_END.match(words[-1]):
            out.append("title")  # a game's heading: "A - B, Ort 1900, 1-0"
        else:
            out.append("prose")
    # The lines of the heading box (between the first two rules) are titles.
    rules = [i for i, k in enumerate(out) if k == "rule"]
    if len(rules) >= 2 and rules[0] == 0:
        for i in range(rules[0] + 1, rules[1]):
            out[i] = "title"
    return out


def paragraphs(lines):
    """(first, last) line index of every prose paragraph."""
    k = kinds(lines)
    result = []
    i = 0
    while i < len(lines):
        if k[i] not in ("prose", "item"):
            i += 1
            continue
        start = i
        body = indent_of(lines[i]) + (2 if k[i] == "item" else 0)
        i += 1
        while i < len(lines) and k[i] == "prose" and indent_of(lines[i]) == body:
            i += 1
        result.append((start, i - 1))
    return result


def fill(lines, first, last):
    words = []
    for line in lines[first:last + 1]:
        for w in line.split():
            if words and words[-1].endswith("-") and len(words[-1]) > 2 \
                    and words[-1][-2].isalpha() and w[0].islower() \
                    and w not in ("und", "oder", "bis"):
                words[-1] = words[-1][:-1] + w
            else:
                words.append(w)
    head = lines[first][:indent_of(lines[first])]
    item = lines[first].lstrip().startswith("- ")
    rest = " " * (len(head) + 2) if item else head
    out, current = [], head
    for w in words:
        if current.strip() and len(current) + 1 + len(w) > WIDTH:
            out.append(current)
            current = rest + w
        else:
            current = current + (" " if current.strip() else "") + w
    out.append(current)
    return out


def unfilled(lines):
    for first, last in paragraphs(lines):
        for i in range(first, last):
            if len(lines[i]) + 1 + len(first_word(lines[i + 1])) <= WIDTH:
                yield i


def main():
    check = "--check" in sys.argv
    status = 0
    for path in [a for a in sys.argv[1:] if a != "--check"]:
        with open(path, encoding="cp437", newline="") as f:
            text = f.read()
        lines = text.split("\r\n")[:-1]
        if check:
            for i in unfilled(lines):
                print(f"{path}:{i + 1}: line not filled")
                status = 1
            continue
        for first, last in reversed(paragraphs(lines)):
            lines[first:last + 1] = fill(lines, first, last)
        with open(path, "w", encoding="cp437", newline="") as f:
            f.write("".join(line + "\r\n" for line in lines))
    return status


if __name__ == "__main__":
    sys.exit(main())
