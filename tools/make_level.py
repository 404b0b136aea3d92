#!/usr/bin/python3
"""Builds level files from level sources and the world kits in tools/levelkit/.

A level source is a level file as the game reads it, less what its world
gives: in place of the background, the music and the block templates it holds
one element <kit>NAME</kit>, NAME being a kit of tools/levelkit/ (meadow,
marsh, ruins). The level written is the source with that element replaced by
the kit's background and music (unless the source names its own) and by those
of the kit's templates that the level uses: the blocks whose keys occur in
the layout, the templates its level objects name, and "badfruit" when a
thrower is among them. A creature or mover of another world's kit (a cart
in the ruins, say) is taken from that kit. Templates the source defines
itself win over the kits'. Everything else (comments, layout, objects, routes) is copied as it
stands, so the same source always gives the same file.

Usage:
  make_level.py                  every source in levels/ -> game/data/levels/
  make_level.py SOURCE... [-o DIR]   the named sources -> DIR (default game/data/levels/)
  make_level.py --keys KIT       the kit's layout keys and what they are

Exit status 1, with a message, when a source names no kit or an unknown one,
or places an object whose template neither the kit, the source nor game.xml
defines.
"""

import os
import re
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
PROJECT = os.path.normpath(os.path.join(HERE, ".."))
KIT_DIR = os.path.join(HERE, "levelkit")
SOURCE_DIR = os.path.join(PROJECT, "levels")
LEVEL_DIR = os.path.join(PROJECT, "game", "data", "levels")
GAME_XML = os.path.join(PROJECT, "game", "game.xml")

# A template with the comments just before it, as it stands in a kit.
TEMPLATE_BLOCK = re.compile(r"((?:<!--(?:(?!-->).)*-->\s*)*)(<template\b.*?</template>)", re.S)
KIT_ELEMENT = re.compile(r"[ \t]*<kit>\s*([^<\s]*)\s*</kit>[ \t]*\n?")


class Kit:
    def __init__(self, name):
        path = os.path.join(KIT_DIR, name + ".xml")
        with open(path, encoding="utf-8") as f:
            text = f.read()
        root = ElementTree.fromstring(text)
        self.name = name
        self.background = root.findtext("background", "").strip()
        self.music = root.findtext("music", "").strip()
        self.templates = []  # (name, class word, block key or None, text with its comments)
        for match in TEMPLATE_BLOCK.finditer(text):
            element = ElementTree.fromstring(match.group(2))
            key = element.findtext("blockkey")
            self.templates.append((element.findtext("name").strip(), element.get("class"),
                                   key.strip()[:1] if key is not None else None,
                                   match.group(1) + match.group(2)))


def kit_names():
    return sorted(f[:-4] for f in os.listdir(KIT_DIR) if f.endswith(".xml"))


def global_templates():
    root = ElementTree.parse(GAME_XML).getroot()
    return {t.findtext("name").strip(): t.get("class") for t in root.findall("template")}


def fail(message):
    sys.stderr.write(message + "\n")
    sys.exit(1)


def build(source_path):
    """The level text for one source."""
    with open(source_path, encoding="utf-8") as f:
        text = f.read()
    kits = KIT_ELEMENT.findall(text)
    if len(kits) != 1:
        fail("%s: needs exactly one <kit>NAME</kit> (one of %s)"
             % (source_path, ", ".join(kit_names())))
    if kits[0] not in kit_names():
        fail("%s: no kit named %r (there are %s)" % (source_path, kits[0], ", ".join(kit_names())))
    kit = Kit(kits[0])
    others = [Kit(name) for name in kit_names() if name != kit.name]
    root = ElementTree.fromstring(text)
    layout = root.findtext("layout") or ""
    own = {t.findtext("name", "").strip(): t.get("class") for t in root.findall("template")}
    kit_classes = {name: cls for name, cls, _, _ in kit.templates}
    globals_ = global_templates()

    wanted = set()
    borrowed = []  # other kits' creatures and movers this level places
    throws = False
    for obj in root.findall("levelobject"):
        kind = obj.get("type", "")
        cls = own.get(kind) or kit_classes.get(kind) or globals_.get(kind)
        if cls is None:
            for other in others:
                found = [t for t in other.templates if t[0] == kind and t[2] is None]
                if found:
                    cls = found[0][1]
                    if found[0] not in borrowed:
                        borrowed.append(found[0])
                    break
        if cls is None:
            fail("%s: level object of unknown type %r" % (source_path, kind))
        if kind not in own and kind in kit_classes:
            wanted.add(kind)
        throws = throws or cls == "ThrowerObject"
    if throws and "badfruit" not in own:
        wanted.add("badfruit")
    used_keys = set(layout)
    chosen = [block for name, cls, key, block in kit.templates
              if name not in own and (name in wanted or (key is not None and key in used_keys))]
    chosen += [block for _, _, _, block in sorted(borrowed, key=lambda t: t[0])]

    lines = ["<!-- Made by tools/make_level.py from %s and the %s kit\n"
             "     (tools/levelkit/%s.xml): edit those and run it again. -->"
             % (os.path.relpath(source_path, PROJECT), kit.name, kit.name)]
    if root.find("background") is None:
        lines.append("<background>%s</background>" % kit.background)
    if root.find("music") is None and kit.music:
        lines.append("<music>%s</music>" % kit.music)
    lines.extend(chosen)
    return KIT_ELEMENT.sub(lambda m: "\n".join(lines) + "\n", text, count=1)


def print_keys(name):
    if name not in kit_names():
        fail("no kit named %r (there are %s)" % (name, ", ".join(kit_names())))
    for template, cls, key, block in Kit(name).templates:
        element = ElementTree.fromstring(TEMPLATE_BLOCK.search(block).group(2))
        words = " ".join(p.text.strip() for p in element.findall("property")) or "scenery"
        layer = element.findtext("layer", "0").strip()
        where = "" if key is None else ("drawn in front" if layer == "1" else "drawn behind")
        print("%-3s %-12s %-16s %s %s" % (key or "", template, cls, words, where))


def main(argv):
    if len(argv) == 2 and argv[0] == "--keys":
        print_keys(argv[1])
        return
    out_dir = LEVEL_DIR
    if "-o" in argv:
        at = argv.index("-o")
        if at + 1 >= len(argv):
            fail("-o needs a directory")
        out_dir = argv[at + 1]
        argv = argv[:at] + argv[at + 2:]
    sources = argv or sorted(os.path.join(SOURCE_DIR, f) for f in os.listdir(SOURCE_DIR)
                             if f.endswith(".xml"))
    os.makedirs(out_dir, exist_ok=True)
    for source in sources:
        text = build(source)
        path = os.path.join(out_dir, os.path.basename(source))
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print(path)


if __name__ == "__main__":
    main(sys.argv[1:])
