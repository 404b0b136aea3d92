#!/usr/bin/python3
"""The browser build plays the desktop's game.

Serves build-web/ on 127.0.0.1, opens its test page in headless Chromium (driven
through the DevTools protocol over a pipe) for every bundled replay, and checks
that the per-frame trace the page writes to the console equals the desktop
runewald-tool's byte for byte. Screenshots of the start page and of the replays
must have the desktop's size and, pixel for pixel, the desktop's colours within
the rounding of its 16-bit screen.

    tests/web/browser_test.py --tool build/runewald-tool [--web build-web]
"""

import argparse
import base64
import functools
import http.server
import io
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading

from PIL import Image

SOURCE = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(SOURCE, "tools"))
import golden  # noqa: E402  (the replays' runs, as the golden traces make them)

# A page gives up after this many seconds without its end line.
PAGE_TIMEOUT = 300


class Browser:
    """Headless Chromium spoken to in DevTools messages over its debugging pipe."""

    def __init__(self, profile):
        to_browser_read, self.to_browser = os.pipe()
        self.from_browser, from_browser_write = os.pipe()

        def pipes_as_3_and_4():
            os.dup2(to_browser_read, 3)
            os.dup2(from_browser_write, 4)

        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu",
             "--remote-debugging-pipe", "--user-data-dir=" + profile, "--no-first-run",
             "--window-size=800,600", "about:blank"],
            # The pipes become descriptors 3 and 4 after the copy; closing
            # descriptors would close them again.
            close_fds=False, preexec_fn=pipes_as_3_and_4,
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(to_browser_read)
        os.close(from_browser_write)
        self.buffer = b""
        self.next_id = 0
        self.events = []

    def close(self):
        os.close(self.to_browser)
        self.process.terminate()
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
        os.close(self.from_browser)

    def message(self):
        while b"\0" not in self.buffer:
            chunk = os.read(self.from_browser, 1 << 16)
            if not chunk:
                raise RuntimeError("Chromium closed its debugging pipe")
            self.buffer += chunk
        text, self.buffer = self.buffer.split(b"\0", 1)
        return json.loads(text)

    def call(self, method, session=None, **params):
        self.next_id += 1
        request = {"id": self.next_id, "method": method, "params": params}
        if session:
            request["sessionId"] = session
        os.write(self.to_browser, json.dumps(request).encode() + b"\0")
        while True:
            answer = self.message()
            if answer.get("id") == self.next_id:
                if "error" in answer:
                    raise RuntimeError("%s: %s" % (method, answer["error"]))
                return answer["result"]
            self.events.append(answer)

    def event(self):
        return self.events.pop(0) if self.events else self.message()


def console_text(event):
    return " ".join(str(argument.get("value", "")) for argument in event["params"]["args"])


def play_page(browser, url, shots):
    """Opens url; returns (the console's lines, {shot file: PNG bytes})."""
    target = browser.call("Target.createTarget", url="about:blank")["targetId"]
    session = browser.call("Target.attachToTarget", targetId=target, flatten=True)["sessionId"]
    browser.call("Runtime.enable", session)
    browser.call("Page.navigate", session, url=url)
    lines = []
    end = None
    timer = threading.Timer(PAGE_TIMEOUT, browser.process.kill)
    timer.start()
    try:
        while end is None:
            event = browser.event()
            if event.get("sessionId") != session:
                continue
            if event.get("method") == "Runtime.consoleAPICalled":
                text = console_text(event)
                if text.startswith("runewald-test "):
                    end = text
                elif event["params"]["type"] == "log":
                    lines.append(text)
                else:
                    print("  console: " + text)
            elif event.get("method") == "Runtime.exceptionThrown":
                raise RuntimeError("the page threw: %s" % json.dumps(event["params"])[:2000])
    finally:
        timer.cancel()
    if not end.startswith("runewald-test done"):
        raise RuntimeError("the page ended with '%s'" % end)
    pictures = {}
    for name in shots:
        result = browser.call(
            "Runtime.evaluate", session, returnByValue=True,
            expression="(function(){var b=Module.FS.readFile(%s),s='';"
                       "for(var i=0;i<b.length;i++)s+=String.fromCharCode(b[i]);"
                       "return btoa(s);})()" % json.dumps(name))
        pictures[name] = base64.b64decode(result["result"]["value"])
    browser.call("Target.closeTarget", targetId=target)
    return lines, pictures


def compare_pictures(name, desktop_png, browser_png):
    """A list of problems: size, and pixels off by more than the 5-6-5 rounding."""
    desktop = Image.open(io.BytesIO(desktop_png)).convert("RGB")
    browser = Image.open(io.BytesIO(browser_png)).convert("RGB")
    if desktop.size != browser.size:
        return ["%s: %s in the browser, %s on the desktop" % (name, browser.size, desktop.size)]
    # The desktop keeps 5 bits of red and blue and 6 of green (steps of 8 and 4
    # in 8-bit terms) and blends images over a background already rounded to
    # them, so a blended pixel is rounded twice, and SDL's blend cuts off its
    # fractions; the browser keeps 8 bits. Two steps and one for the cut is what
    # the two may differ by; anything drawn differently differs by far more.
    steps = (17, 9, 17)
    off = 0
    differing = 0
    worst = [0, 0, 0]
    for ours, theirs in zip(browser.getdata(), desktop.getdata()):
        if ours != theirs:
            differing += 1
        gaps = [abs(a - b) for a, b in zip(ours, theirs)]
        worst = [max(w, g) for w, g in zip(worst, gaps)]
        if any(gap > step for gap, step in zip(gaps, steps)):
            off += 1
    print("  %s: %d of %d pixels differ, at most by %s (red, green, blue); %d beyond the "
          "16-bit rounding" % (name, differing, desktop.size[0] * desktop.size[1],
                               worst, off))
    if off:
        return ["%s: %d pixels differ by more than the 16-bit rounding" % (name, off)]
    return []


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *arguments):
        pass


def desktop_run(tool, run, out):
    made = golden.execute(tool, run, out)
    if made is None:
        raise RuntimeError("%s: the desktop run failed" % run.name)
    shots = {}
    for frame in run.shots:
        with open(os.path.join(out, "%s.%d.png" % (run.name, frame)), "rb") as shot:
            shots[frame] = shot.read()
    return made[0], shots


def browser_arguments(run):
    """The page's query for a run: the tool's arguments, replays from the packed data."""
    pairs = ["test"]
    arguments = list(run.arguments)
    while arguments:
        option = arguments.pop(0)[2:]
        value = arguments.pop(0)
        if option == "input":
            value = "/replays/" + os.path.basename(value)
        pairs.append("%s=%s" % (option, value))
    for frame in run.shots:
        pairs.append("shot=%d:/%s.%d.png" % (frame, run.name, frame))
    return "&".join(pairs)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--tool", required=True, help="the desktop runewald-tool")
    parser.add_argument("--web", default=os.path.join(SOURCE, "build-web"),
                        help="the folder with runewald.html")
    options = parser.parse_args()
    tool = os.path.abspath(options.tool)

    runs, problems = golden.replay_runs()
    if not runs:
        problems.append("no replays found")
    # The start page after its first frames, before any key.
    runs.append(golden.Run("start-page", ["--frames", "50"], [49]))

    server = http.server.ThreadingHTTPServer(
        ("127.0.0.1", 0), functools.partial(QuietHandler, directory=os.path.abspath(options.web)))
    threading.Thread(target=server.serve_forever, daemon=True).start()
    base = "http://127.0.0.1:%d/runewald.html" % server.server_address[1]

    work = tempfile.mkdtemp(prefix="runewald-web-")
    browser = Browser(os.path.join(work, "profile"))
    try:
        for run in runs:
            trace, desktop_shots = desktop_run(tool, run, work)
            names = ["/%s.%d.png" % (run.name, frame) for frame in run.shots]
            lines, pictures = play_page(browser, base + "?" + browser_arguments(run), names)
            browser_trace = "".join(line + "\n" for line in lines).encode()
            if browser_trace == trace:
                print("%s: %d frames, the same trace" % (run.name, trace.count(b"\n")))
            else:
                ours = browser_trace.split(b"\n")
                theirs = trace.split(b"\n")
                first = next((i for i, (a, b) in enumerate(zip(ours, theirs)) if a != b),
                             min(len(ours), len(theirs)))
                problems.append("%s: the traces part at line %d (browser %d lines, desktop %d)"
                                % (run.name, first + 1, len(ours) - 1, len(theirs) - 1))
                if first < min(len(ours), len(theirs)):
                    print("  browser: %s\n  desktop: %s" % (ours[first][:600], theirs[first][:600]))
            for frame, name in zip(run.shots, names):
                problems += compare_pictures(name[1:], desktop_shots[frame], pictures[name])
    finally:
        browser.close()
        server.shutdown()
        shutil.rmtree(work, ignore_errors=True)
    for problem in problems:
        print("FAIL " + problem, file=sys.stderr)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
