#!/usr/bin/python3
"""tools/check_layers.py fails on a tree that breaks its order, naming file and line.

The fixture tree tests/fixtures/layers has two layers, bottom and top: one
header of the bottom layer includes one of the top, and a file of the top
includes from a folder its LAYERS does not name. Everything else in it keeps
the order (the top including the bottom, a header included beside its file).
"""

import os
import subprocess
import sys
import unittest

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.dirname(os.path.dirname(HERE))
CHECK = os.path.join(SOURCE, "tools", "check_layers.py")
FIXTURE = os.path.join(SOURCE, "tests", "fixtures", "layers")


class LayerCheck(unittest.TestCase):
    def test_upward_and_unknown_includes_fail_with_file_and_line(self):
        result = subprocess.run([sys.executable, CHECK, FIXTURE], capture_output=True,
                                text=True)
        self.assertEqual(result.returncode, 1)
        self.assertEqual(result.stdout.splitlines(), [
            'layers/bottom/Low.h:3: #include "top/High.h": top is above bottom in LAYERS',
            'layers/top/High.cpp:3: #include "elsewhere/Other.h": elsewhere is not a folder '
            'of LAYERS',
            "2 include(s) against the order of layers/LAYERS",
        ])


if __name__ == "__main__":
    unittest.main()
