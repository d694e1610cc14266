#!/usr/bin/python3
"""make_workloads.py - writes the benchmark's RPN strings, one per line.

Usage: make_workloads.py OUTDIR
Writes w1.txt (8 strings of 30 tokens over A0..Af, one per data bit),
w2.txt (64 strings of 255 characters), w3.txt (255 strings of 255
characters) and s<bits>_<count>.txt for the
scaling series (1, 4, 16, 64 strings of 255 characters over address bits
0..bits-1). Every string is valid: its stack never holds more than 16
entries and ends empty. The first operand of every string tests the highest
address bit, so each file fixes its image size. Fixed seeds: the files are the
same on every run.
"""
import os
import random
import sys

DIGITS = "0123456789abcdef"


def rpn(rng, bits, budget, data_bit, cost):
    """One string whose tokens cost `budget` in total (cost per token kind)."""
    out = []
    depth = 0
    left = budget - cost["D"]
    first = True

    def push():
        nonlocal depth, left, first
        bit = bits - 1 if first else rng.randrange(bits)
        first = False
        out.append("A" + DIGITS[bit])
        depth += 1
        left -= cost["A"]

    push()
    while True:
        # Each open entry beyond the first needs one binary operator to close.
        options = []
        if depth < 16 and left - cost["A"] >= depth * cost["op"]:
            options += ["A"] * 10
        if depth >= 2 and left - cost["op"] >= (depth - 2) * cost["op"]:
            options += ["&"] * 5 + ["|"] * 4
        if left - cost["op"] >= (depth - 1) * cost["op"]:
            options += ["!"]
        if not options:
            break
        choice = rng.choice(options)
        if choice == "A":
            push()
        else:
            out.append(choice)
            left -= cost["op"]
            if choice != "!":
                depth -= 1
    assert depth == 1, (depth, left)
    out.append("D" + str(data_bit))
    return "".join(out)


def write(path, strings):
    with open(path, "w") as f:
        for s in strings:
            f.write(s + "\n")


def main():
    outdir = sys.argv[1]
    os.makedirs(outdir, exist_ok=True)
    tokens = {"A": 1, "D": 1, "op": 1}
    chars = {"A": 2, "D": 2, "op": 1}
    rng = random.Random(1)
    write(os.path.join(outdir, "w1.txt"),
          [rpn(rng, 16, 30, k, tokens) for k in range(8)])
    rng = random.Random(2)
    write(os.path.join(outdir, "w2.txt"),
          [rpn(rng, 16, 255, k % 8, chars) for k in range(64)])
    rng = random.Random(3)
    write(os.path.join(outdir, "w3.txt"),
          [rpn(rng, 16, 255, k % 8, chars) for k in range(255)])
    for bits in range(8, 17):
        rng = random.Random(100 + bits)
        strings = [rpn(rng, bits, 255, k % 8, chars) for k in range(64)]
        for count in (1, 4, 16, 64):
            write(os.path.join(outdir, "s%d_%d.txt" % (bits, count)),
                  strings[:count])


main()
