#!/usr/bin/python3
"""Golden traces: what the game did, kept so that a change that alters play shows.

Runs `runewald-tool run` in game/ for every replay under tests/replays/, for a
seeded random run from the start page through the menus and play, and for a
seeded random session in the level editor. Each run leaves in tests/golden/:

  NAME.jsonl.gz     its trace, one JSON line per frame (gzip, no name or time
                    in the header, so the same trace gives the same file)
  NAME.stderr.txt   its messages on the error stream
  NAME.FRAME.png    screenshots after the frames listed below

Usage:
  golden.py update --tool TOOL            rewrite tests/golden/ from TOOL's runs
  golden.py check --tool TOOL --out DIR   run again into DIR and compare

`check` compares byte for byte and names, for a trace, the first line and the
first JSON key that differ; for messages, the first line. It also fails on a
replay without golden files and on golden files no run makes. `update` leaves a
compressed trace whose content is unchanged as it is, so that another zlib
does not rewrite it. A replay names its level in a comment (`--start-level N`,
optionally `--frames N`; 600 frames otherwise), as scripts/handheld.sh reads it.
The whole-game replay, game.txt, names no level: it starts on the start page.
"""

import argparse
import concurrent.futures
import gzip
import io
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

SOURCE = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
GOLDEN = os.path.join(SOURCE, "tests", "golden")
REPLAYS = os.path.join(SOURCE, "tests", "replays")
GAME = os.path.join(SOURCE, "game")
REPLAY_FRAMES = 600
# Played from the start page through every level, so it names no --start-level.
WHOLE_GAME_REPLAY = "game.txt"


class Run:
    def __init__(self, name, arguments, shots):
        self.name = name
        self.arguments = arguments
        self.shots = shots

    def files(self):
        return [self.name + ".jsonl.gz", self.name + ".stderr.txt"] + [
            "%s.%d.png" % (self.name, frame) for frame in self.shots]


# Seed 8 over 8000 frames visits the start page, the options and controls pages
# (with rebinding), play, the pause page, two deaths and a new game from the
# pause page; the editor's seed erases and paints cells, places objects and
# scrolls.
RANDOM_RUNS = [
    Run("random-play", ["--random-input", "8", "--frames", "8000", "--ignore-quit"],
        [2000, 7999]),
    Run("random-edit", ["--lvledit", "level1.xml", "--random-input", "1", "--frames", "5000",
                        "--ignore-quit"], [4999]),
]


def replay_runs():
    runs = []
    problems = []
    for entry in sorted(os.listdir(REPLAYS)):
        if not entry.endswith(".txt"):
            continue
        path = os.path.join(REPLAYS, entry)
        with open(path, encoding="utf-8") as replay:
            comments = [line for line in replay if line.startswith("#")]
        level = frames = None
        for line in comments:
            found = re.search(r"--start-level ([0-9]+)", line)
            if found and level is None:
                level = found.group(1)
            found = re.search(r"--frames ([0-9]+)", line)
            if found and frames is None:
                frames = int(found.group(1))
        if level is None and entry != WHOLE_GAME_REPLAY:
            problems.append("%s names no --start-level in a comment" % path)
            continue
        frames = frames or REPLAY_FRAMES
        start = [] if level is None else ["--start-level", level]
        runs.append(Run("replay-" + entry[:-len(".txt")],
                        start + ["--frames", str(frames), "--input", os.path.relpath(path, GAME)],
                        [frames // 2, frames - 1]))
    return runs, problems


def execute(tool, run, out):
    """Runs one run with its outputs in out; returns (trace bytes, stderr bytes) or None."""
    trace = os.path.join(out, run.name + ".jsonl")
    command = [tool, "run"] + run.arguments + ["--trace", trace]
    for frame in run.shots:
        command += ["--shot", "%d:%s" % (frame, os.path.join(out, "%s.%d.png" % (run.name, frame)))]
    environment = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    result = subprocess.run(command, cwd=GAME, env=environment, stderr=subprocess.PIPE)
    if result.returncode != 0:
        sys.stderr.buffer.write(result.stderr[-4000:])
        print("%s: runewald-tool ended with status %d: %s" % (run.name, result.returncode,
                                                              " ".join(command)), file=sys.stderr)
        return None
    with open(trace, "rb") as made:
        return made.read(), result.stderr


def compressed(data):
    buffer = io.BytesIO()
    with gzip.GzipFile(filename="", mode="wb", fileobj=buffer, compresslevel=9, mtime=0) as out:
        out.write(data)
    return buffer.getvalue()


def read_golden(name):
    path = os.path.join(GOLDEN, name)
    if not os.path.exists(path):
        return None
    with open(path, "rb") as golden:
        data = golden.read()
    return gzip.decompress(data) if name.endswith(".gz") else data


def first_difference(expected, actual, path=""):
    """(key path, golden value, value now) of the first place two JSON values differ, or None."""
    if isinstance(expected, dict) and isinstance(actual, dict):
        for key in list(expected) + [k for k in actual if k not in expected]:
            inner = path + "." + key if path else key
            if key not in expected or key not in actual:
                return inner, expected.get(key, "(no such key)"), actual.get(key, "(no such key)")
            found = first_difference(expected[key], actual[key], inner)
            if found is not None:
                return found
        if list(expected) != list(actual):
            return (path or "(line)") + " key order", list(expected), list(actual)
        return None
    if isinstance(expected, list) and isinstance(actual, list):
        for index, (left, right) in enumerate(zip(expected, actual)):
            found = first_difference(left, right, "%s[%d]" % (path, index))
            if found is not None:
                return found
        if len(expected) != len(actual):
            return path + " length", len(expected), len(actual)
        return None
    if type(expected) is not type(actual) or expected != actual:
        return path or "(line)", expected, actual
    return None


def shorten(text):
    return text if len(text) <= 200 else text[:200] + "..."


def describe_text(label, expected, actual, is_json):
    """One message naming the first differing line (and JSON key) of two texts."""
    old = expected.split(b"\n")
    new = actual.split(b"\n")
    for number, (left, right) in enumerate(zip(old, new), start=1):
        if left == right:
            continue
        message = "%s: line %d differs" % (label, number)
        if is_json:
            try:
                key, was, now = first_difference(json.loads(left), json.loads(right))
                return message + ", first at key %s\n  golden: %s\n  now:    %s" % (
                    key, shorten(json.dumps(was)), shorten(json.dumps(now)))
            except ValueError:
                message += " (not JSON)"
        return message + "\n  golden: %s\n  now:    %s" % (
            shorten(left.decode("utf-8", "replace")), shorten(right.decode("utf-8", "replace")))
    return "%s: the lines agree as far as both go; golden has %d lines, now %d" % (
        label, len(expected.splitlines()), len(actual.splitlines()))


def known_files(runs):
    return set(name for run in runs for name in run.files())


def check(tool, out, runs, jobs):
    failures = []
    os.makedirs(out, exist_ok=True)
    stale = sorted(set(os.listdir(GOLDEN)) - known_files(runs))
    for name in stale:
        failures.append("tests/golden/%s: made by no run (remove it or run scripts/golden.sh)" % name)
    # The runs are separate processes: two at a time halve the wait, and the
    # results are still read in the runs' order.
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        results = list(pool.map(lambda run: execute(tool, run, out), runs))
    for run, made in zip(runs, results):
        if made is None:
            failures.append("%s: the run failed" % run.name)
            continue
        trace, messages = made
        with open(os.path.join(out, run.name + ".stderr.txt"), "wb") as saved:
            saved.write(messages)
        checks = [(run.name + ".jsonl.gz", trace, True), (run.name + ".stderr.txt", messages, False)]
        for frame in run.shots:
            with open(os.path.join(out, "%s.%d.png" % (run.name, frame)), "rb") as shot:
                checks.append(("%s.%d.png" % (run.name, frame), shot.read(), None))
        for name, actual, is_json in checks:
            expected = read_golden(name)
            if expected is None:
                failures.append("tests/golden/%s: missing (run scripts/golden.sh)" % name)
            elif expected != actual:
                if is_json is None:
                    failures.append("%s: the picture differs (now in %s)" % (name, out))
                else:
                    failures.append(describe_text(name, expected, actual, is_json))
        print("%s: %d frames checked" % (run.name, trace.count(b"\n")))
    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        print("The files of this run are in %s. If the change is meant, run scripts/golden.sh "
              "and say in the commit message what changed and why." % out, file=sys.stderr)
    return not failures


def update(tool, runs):
    with tempfile.TemporaryDirectory() as work:
        made_all = {}
        for run in runs:
            made = execute(tool, run, work)
            if made is None:
                return False
            made_all[run.name] = made
        for name in set(os.listdir(GOLDEN)) - known_files(runs):
            os.remove(os.path.join(GOLDEN, name))
        for run in runs:
            trace, messages = made_all[run.name]
            if read_golden(run.name + ".jsonl.gz") != trace:
                with open(os.path.join(GOLDEN, run.name + ".jsonl.gz"), "wb") as golden:
                    golden.write(compressed(trace))
            with open(os.path.join(GOLDEN, run.name + ".stderr.txt"), "wb") as golden:
                golden.write(messages)
            for frame in run.shots:
                shot = "%s.%d.png" % (run.name, frame)
                shutil.copyfile(os.path.join(work, shot), os.path.join(GOLDEN, shot))
            print("%s: %d frames" % (run.name, trace.count(b"\n")))
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("action", choices=["update", "check"])
    parser.add_argument("--tool", required=True, help="the runewald-tool to run")
    parser.add_argument("--out", help="where check leaves the files of its runs")
    parser.add_argument("--jobs", type=int, default=1,
                        help="how many runs check plays at a time (default 1)")
    options = parser.parse_args()
    tool = os.path.abspath(options.tool)
    runs, problems = replay_runs()
    for problem in problems:
        print(problem, file=sys.stderr)
    if problems:
        return 1
    runs += RANDOM_RUNS
    if options.action == "update":
        return 0 if update(tool, runs) else 1
    if not options.out:
        parser.error("check needs --out DIR")
    return 0 if check(tool, os.path.abspath(options.out), runs, max(1, options.jobs)) else 1


if __name__ == "__main__":
    sys.exit(main())
