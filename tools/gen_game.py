#!/usr/bin/env python3
"""Writes a valid synthetic FENLO game (NAME.FNS and NAME.TXT) of a given scale.

Scale 1 reaches the limits of the source language: 8191 nodes, 4096 items, a vocabulary of
some six thousand words (item nouns included, as many as the 16-bit Words size allows) and
32767 message lines. Smaller scales shrink every count in proportion. The game is meant to
compile without errors; warnings are few (none at scale 1).

    gen_game.py SCALE DIRECTORY [NAME] [--seed N] [--expect FILE]

--seed picks another game of the same size (the default seed is 1988). --expect writes, as
JSON, what the source says: every node's twelve exits, every vocabulary word with its value
and modifier bits in definition order (item nouns included), every item's name and location
(0 for an item placed in relation to another) and every message's text.
"""

import json
import os
import random
import sys

FULL_NODES = 8191
FULL_ITEMS = 4096
FULL_WORDS = 1800      # besides the item nouns; all of them fit the Words segment's 64 KiB
FULL_MESSAGES = 32767
FULL_MENU = 400

DIRECTIONS = ["N", "S", "E", "W", "U", "D", "NE", "NW", "SE", "SW"]
NODE_FLAGS = ["LIGHT", "WATER", "HILL", "ROAD", "FOREST", "FIELD", "DIM", "MIST", "MAZE"]
PLACES = ["UNDERGROUND", "LAND_SURFACE", "WATER_SURFACE", "DEEP_UNDERGROUND"]
OBJECT_FLAGS = ["OPEN", "LOCK", "LIGHT", "WEAPON", "CLOTHING", "FLOAT", "HARD", "BURN"]
MODIFIERS = ["NOUN", "VERB", "ADJECTIVE", "ADVERB", "PREPOSITION", "COMMAND", "IGNORE"]
MODIFIER_BITS = {"NOUN": 0x0001, "VERB": 0x0002, "ADJECTIVE": 0x0008, "ADVERB": 0x0010,
                 "PREPOSITION": 0x0040, "COMMAND": 0x2000, "IGNORE": 0x0800}
MENU_FLAGS = ["SINGLE_DIRECT", "SINGLE_INDIRECT", "NO_EXIT", "CHECK_LIGHT", "NO_PARSE"]
# The exits a node has when its statement names none: N S E W, U D NE NW SE SW, EN, EX.
DEFAULT_EXITS = {"N": 0, "S": 0, "E": 0, "W": 0, "U": -112, "D": -112, "NE": -112, "NW": -112,
                 "SE": -112, "SW": -112, "EN": -133, "EX": -134}
ADJECTIVES = ["RED", "BLUE", "GREEN", "OLD", "NEW", "SMALL", "LARGE", "HEAVY", "SHINY"]
THINGS = ["BOX", "STONE", "BOOK", "CUP", "RING", "COIN", "ROPE", "LAMP", "KEY", "BONE"]
WORDS_OF_TEXT = ("the a dark cold narrow passage leads north south east west into hall "
                 "stone water dripping ancient door you see here is there an old lamp "
                 "light shadow wind sound far away beyond").split()


def base36(n):
    digits = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"
    text = ""
    while True:
        text = digits[n % 36] + text
        n //= 36
        if n == 0:
            return text


def counts(scale):
    def part(full):
        return max(1, int(full * scale))
    return part(FULL_NODES), part(FULL_ITEMS), part(FULL_WORDS), part(FULL_MESSAGES), part(FULL_MENU)


def write_source(out, nodes, items, words, menu, rng, expect):
    out.write("@ Synthetic game: %d nodes, %d items, %d words, %d menu entries @\n"
              % (nodes, items, words, menu))
    out.write("DEFINE PARAMETERS\n")
    out.write("VERBOSE ;\nSTATUS_LINE ;\nPROMPT = \"Now? \" ;\nTIME = 480 ;\n")
    out.write("SEASON = WINTER ;\nWEATHER = PRECIPITATION ;\nNODE_POINTS = 3 ;\n")
    out.write("ITEMS = %d ;\n" % min(FULL_ITEMS, items + 16))
    for k in range(30):
        out.write("SCORING(%d) = %d ;\n" % (k, k * 5))

    out.write("DEFINE WORDS ;\n")
    for adjective in ADJECTIVES:
        out.write("%s %d ADJECTIVE ;\n" % (adjective, 5000 + ADJECTIVES.index(adjective)))
        expect["words"].append([adjective, 5000 + ADJECTIVES.index(adjective), 0x0008])
    for w in range(words):
        chosen = rng.sample(MODIFIERS, rng.randint(1, 2))
        modifiers = " ".join(chosen)
        out.write("W%s %d %s ;\n" % (base36(w), 6000 + w, modifiers))
        bits = 0
        for modifier in chosen:
            bits |= MODIFIER_BITS[modifier]
        expect["words"].append(["W" + base36(w), 6000 + w, bits])

    out.write("DEFINE MAP\n")
    for n in range(1, nodes + 1):
        exits = {"N": n % nodes + 1}  # the ring reaches every node
        for d in rng.sample(DIRECTIONS[1:], rng.randint(1, 4)):
            exits[d] = rng.randint(1, nodes)
        flags = " ".join(rng.sample(NODE_FLAGS, rng.randint(0, 3)))
        line = "%d %s NODE_PLACE = %s TEMPERATURE = %d MESSAGE(0) = %d" % (
            n, flags, rng.choice(PLACES), rng.randint(30, 90), n)
        line += "".join(" %s = %s%d" % (d, "*" if rng.random() < 0.1 else "", v)
                        for d, v in exits.items())
        out.write(line + " ;\n")
        expect["nodes"][str(n)] = dict(DEFAULT_EXITS, **exits)

    out.write("DEFINE ITEMS ;\n")
    for i in range(1, items + 1):
        noun = "I" + base36(i)
        # No name word may be an integer: the first integer is the item number.
        name = "%s %s%s" % (rng.choice(ADJECTIVES), rng.choice(THINGS), base36(i))
        attributes = " ".join(rng.sample(OBJECT_FLAGS, rng.randint(0, 2)))
        location = rng.randint(1, nodes)
        placement = "LOCATION = %d" % location
        if i > 1 and rng.random() < 0.2:
            placement = "%s = %d" % (rng.choice(["CONTAINED", "ON", "UNDER", "BEHIND"]),
                                     rng.randint(1, i - 1))
            location = 0
        expect["items"][str(i)] = [name, location]
        out.write("%s %s %d ADJECTIVE0 = %s %s %s WEIGHT = %d DESCRIPTION = %d ;\n" % (
            noun, name, i, rng.choice(ADJECTIVES), attributes, placement,
            rng.randint(1, 50), i))

    for i in range(1, items + 1):
        expect["words"].append(["I" + base36(i), i, 0x0001])

    out.write("DEFINE MENU\n")
    for m in range(menu):
        values = " ".join(str(rng.randint(0, 9)) for _ in range(6))
        flags = " ".join(rng.sample(MENU_FLAGS, rng.randint(0, 2)))
        out.write("W%s %s %d I%s %d %s ;\n" % (base36(rng.randrange(words)), values, 100 + m,
                                              base36(rng.randint(1, items)),
                                              rng.randint(0, 4096), flags))


def write_text(out, messages, rng, expect):
    for m in range(1, messages + 1):
        text = " ".join(rng.choice(WORDS_OF_TEXT) for _ in range(rng.randint(4, 12)))
        out.write("%d,%s\r\n" % (m, text.capitalize()[:79]))
        expect["messages"][str(m)] = text.capitalize()[:79].rstrip(" \t")


def take_option(args, option, default):
    if option not in args:
        return default
    at = args.index(option)
    value = args[at + 1]
    del args[at:at + 2]
    return value


def main():
    args = sys.argv[1:]
    seed = int(take_option(args, "--seed", "1988"))
    expect_file = take_option(args, "--expect", None)
    if len(args) < 2:
        sys.exit("usage: gen_game.py SCALE DIRECTORY [NAME] [--seed N] [--expect FILE]")
    scale = float(args[0])
    directory = args[1]
    name = args[2] if len(args) > 2 else "BENCH"
    nodes, items, words, messages, menu = counts(scale)
    rng = random.Random(seed)
    expect = {"nodes": {}, "words": [], "items": {}, "messages": {}}
    os.makedirs(directory, exist_ok=True)
    with open(os.path.join(directory, name + ".FNS"), "w", newline="\r\n") as out:
        write_source(out, nodes, items, words, menu, rng, expect)
    with open(os.path.join(directory, name + ".TXT"), "w", newline="") as out:
        write_text(out, messages, rng, expect)
    if expect_file:
        with open(expect_file, "w") as out:
            json.dump(expect, out)


if __name__ == "__main__":
    main()
