#!/usr/bin/python3
"""Writes tests/replays/game.txt, the whole-game replay, from the level replays.

The whole-game replay starts on the start page, chooses "New Game" and plays
every level of game.xml in order, each with the replay under tests/replays/
whose header names it (--start-level N), until the first level starts again.

A level's replay is moved to the frame its level starts at in the whole game.
That frame is found by playing: the script made so far is run with
`runewald-tool run --trace` and the trace shows where each level begins.
A level's keys still held when the next level starts are released there; the
events after that belong to no level and are dropped. The finished script is
played once more, and it is written only when it visits every level in order,
comes back to the first and never loses a life.

Usage:
  make_game_replay.py --tool TOOL     (run from anywhere; TOOL is runewald-tool)

Exit status 1, with a message, when a level has no replay or the game does not
go as planned.
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GAME = os.path.join(SOURCE, "game")
REPLAYS = os.path.join(SOURCE, "tests", "replays")
OUTPUT = os.path.join(REPLAYS, "game.txt")
EVENT = re.compile(r"^\s*([0-9]+)\s+(.*\S)\s*$")
KEY_EVENT = re.compile(r"^key (down|up) ([0-9]+)$")
SPACE = 32
# Frames played after the first level has started again.
TAIL = 20


class LevelReplay:
    def __init__(self, path, level, frames, events):
        self.path = path
        self.level = level
        self.frames = frames
        self.events = events  # (frame, "key down 100"), in order


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def read_replay(path):
    level = frames = None
    events = []
    with open(path, encoding="utf-8") as replay:
        for number, line in enumerate(replay, start=1):
            if line.startswith("#"):
                found = re.search(r"--start-level ([0-9]+)", line)
                if found and level is None:
                    level = int(found.group(1))
                found = re.search(r"--frames ([0-9]+)", line)
                if found and frames is None:
                    frames = int(found.group(1))
                continue
            if not line.strip():
                continue
            found = EVENT.match(line)
            if not found or not KEY_EVENT.match(found.group(2)):
                fail("%s:%d: only key events can be stitched: %s" % (path, number, line.strip()))
            events.append((int(found.group(1)), found.group(2)))
    return LevelReplay(path, level, frames or 600, events)


def level_count():
    return len(ElementTree.parse(os.path.join(GAME, "game.xml")).getroot().findall("level"))


def level_replays(count):
    by_level = {}
    for entry in sorted(os.listdir(REPLAYS)):
        if not entry.endswith(".txt") or entry == os.path.basename(OUTPUT):
            continue
        replay = read_replay(os.path.join(REPLAYS, entry))
        if replay.level is not None and replay.level not in by_level:
            by_level[replay.level] = replay
    missing = [str(level) for level in range(count) if level not in by_level]
    if missing:
        fail("no replay names level %s" % ", ".join(missing))
    return [by_level[level] for level in range(count)]


def stitch(replays, starts):
    """Script lines: "New Game" on frame 0, then level k's events from starts[k].

    starts may be one longer than replays: the frame the level after the last
    played one starts, where the keys still held are released."""
    lines = ["0 key down %d" % SPACE, "1 key up %d" % SPACE]
    held = set()
    for index, replay in enumerate(replays[:len(starts)]):
        start = starts[index]
        end = starts[index + 1] if index + 1 < len(starts) else None
        for frame, event in replay.events:
            if end is not None and start + frame >= end:
                break
            lines.append("%d %s" % (start + frame, event))
            kind, code = KEY_EVENT.match(event).groups()
            if kind == "down":
                held.add(int(code))
            else:
                held.discard(int(code))
        if end is not None:
            lines.extend("%d key up %d" % (end, code) for code in sorted(held))
            held.clear()
    return lines


def play(tool, lines, frames):
    """(level, lives) of every frame of the script's run: level None on the menus."""
    with tempfile.TemporaryDirectory() as work:
        script = os.path.join(work, "game.txt")
        trace = os.path.join(work, "trace.jsonl")
        with open(script, "w", encoding="utf-8") as out:
            out.write("\n".join(lines) + "\n")
        environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        result = subprocess.run([tool, "run", "--frames", str(frames), "--input", script,
                                 "--trace", trace], cwd=GAME, env=environment,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        if result.returncode != 0:
            sys.stderr.buffer.write(result.stderr[-2000:])
            fail("runewald-tool ended with status %d" % result.returncode)
        frames_seen = []
        with open(trace, encoding="utf-8") as lines_in:
            for line in lines_in:
                state = json.loads(line)
                player = state.get("player")
                frames_seen.append((state.get("level") if state.get("mode") == "Playing" else None,
                                    player["lives"] if player else None))
        return frames_seen


def level_starts(frames_seen):
    """The frames where the level in play changes to another one, with that level."""
    starts = []
    previous = None
    for frame, (level, _) in enumerate(frames_seen):
        if level is not None and level != previous:
            starts.append((frame, level))
        if level is not None:
            previous = level
    return starts


def first_life_lost(frames_seen):
    for frame, (_, lives) in enumerate(frames_seen):
        if lives is not None and lives < 3:
            return frame
    return None


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", required=True, help="the runewald-tool to run")
    tool = os.path.abspath(parser.parse_args().tool)
    count = level_count()
    if count == 0:
        fail("game.xml lists no level")
    replays = level_replays(count)

    # Level 0's first frame of play is frame 1: frame 0 is the start page's.
    starts = [1]
    for index, replay in enumerate(replays):
        lines = stitch(replays, starts)
        frames_seen = play(tool, lines, starts[index] + replay.frames)
        lost = first_life_lost(frames_seen)
        if lost is not None:
            fail("%s: a life is lost in frame %d of the whole game"
                 % (os.path.relpath(replay.path, SOURCE), lost))
        following = (index + 1) % count
        found = [frame for frame, level in level_starts(frames_seen)
                 if frame > starts[index] and level == following]
        if not found:
            fail("%s: level %d does not start within its %d frames in the whole game"
                 % (os.path.relpath(replay.path, SOURCE), following, replay.frames))
        starts.append(found[0])
        print("level %d: frames %d to %d" % (index, starts[index], found[0]))

    lines = stitch(replays, starts)
    frames = starts[-1] + TAIL
    frames_seen = play(tool, lines, frames)
    order = [level for _, level in level_starts(frames_seen)]
    if order != list(range(count)) + [0]:
        fail("the whole game visits the levels in the order %s" % order)
    if first_life_lost(frames_seen) is not None:
        fail("the whole game loses a life in frame %d" % first_life_lost(frames_seen))

    header = [
        "# The whole game, from the start page: space chooses \"New Game\", then every level",
        "# of game.xml is played in order with its own replay, until the first level starts",
        "# again; no life is lost. Made by tools/make_game_replay.py from the level replays:",
        "# run it again after changing a level, a level replay or the level list.",
        "# Levels start at frames %s." % ", ".join(str(frame) for frame in starts[:-1]),
        "# Keys: 32 space (\"New Game\", jump), 100 d (right), 97 a (left), 119 w (up),",
        "# 115 s (down), 46 . (cast). Run in game/ with",
        "# runewald-tool run --frames %d --input THIS_FILE" % frames,
    ]
    with open(OUTPUT, "w", encoding="utf-8") as out:
        out.write("\n".join(header + lines) + "\n")
    print("%s: %d frames, %d levels" % (os.path.relpath(OUTPUT, SOURCE), frames, count))
    return 0


if __name__ == "__main__":
    sys.exit(main())
