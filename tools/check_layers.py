#!/usr/bin/python3
"""Checks that the folders of a source tree include each other one way only.

The tree's LAYERS file lists its folders bottom first, one a line (the first
word; the rest of the line says what the layer owns; '#' starts a comment). A
file may include, with #include "...", headers of its own folder and of the
folders listed before it. Every other include is reported with the file and
line: one that goes up the order, one of a folder the list does not name, and
every include of a file that lies in no listed folder.

Include paths are taken from the tree's root, as the build gives them; a path
without a folder names a header beside the including file.

Usage: check_layers.py [TREE]   (default: the src folder of the project)
Exits 0 when every include keeps the order, 1 otherwise.
"""

import os
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
SOURCE_SUFFIXES = (".h", ".hpp", ".cpp", ".cc")


def read_layers(path):
    layers = []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            words = line.split("#", 1)[0].split()
            if words:
                layers.append(words[0].strip("/"))
    return layers


def violations(tree):
    layers = read_layers(os.path.join(tree, "LAYERS"))
    rank = {folder: index for index, folder in enumerate(layers)}
    found = []
    for directory, folders, files in os.walk(tree):
        folders.sort()
        for name in sorted(files):
            if not name.endswith(SOURCE_SUFFIXES):
                continue
            path = os.path.join(directory, name)
            shown = os.path.relpath(path, os.path.dirname(tree))
            own = os.path.relpath(directory, tree).replace(os.sep, "/")
            with open(path, encoding="utf-8", errors="replace") as source:
                for number, line in enumerate(source, start=1):
                    match = INCLUDE.match(line)
                    if not match:
                        continue
                    included = match.group(1)
                    where = "%s:%d: #include \"%s\"" % (shown, number, included)
                    if own not in rank:
                        found.append("%s: %s is not a folder of LAYERS" % (where, own))
                        continue
                    folder = os.path.dirname(included) if "/" in included else own
                    if folder not in rank:
                        found.append("%s: %s is not a folder of LAYERS" % (where, folder))
                    elif rank[folder] > rank[own]:
                        found.append("%s: %s is above %s in LAYERS" % (where, folder, own))
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    tree = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(here), "src")
    tree = os.path.abspath(tree)
    found = violations(tree)
    for message in found:
        print(message)
    if found:
        print("%d include(s) against the order of %s/LAYERS" % (len(found),
                                                              os.path.basename(tree)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
