#!/usr/bin/python3
"""The layer checker on a small tree: it names each include that points the wrong way, and only those."""

import os
import subprocess
import sys
import tempfile
import textwrap
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "check_layers",
                       "check_layers.py")

# file -> its text; a line ending in "// bad" is one the checker must name.
FIXTURE = {
    "engine/core/object.h": """
        #pragma once
        #include <vector>
        #include "engine/core/ref.h"
        #include "game/core/score.h"  // bad
    """,
    "engine/core/ref.h": """
        #pragma once
        #include <nlohmann/json.hpp>
        #include "platform/ads/banner.h"  // bad
    """,
    "engine/core/object.cpp": """
        #include "object.h"
        #include "../../game/core/score.h"  // bad
        #include "engine/core/no_such_header.h"
    """,
    "platform/ads/banner.h": """
        #pragma once
        #include "engine/core/object.h"
        #include "app/common/options.h"  // bad
    """,
    "game/core/score.h": """
        #pragma once
        #include "engine/core/ref.h"
        #include "platform/ads/banner.h"
        #  include "tools/level_gen/plan.h"  // bad
    """,
    "app/common/options.h": """
        #pragma once
        #include "game/core/score.h"
        #include "app/bot/bot.h"  // bad
    """,
    "app/bot/bot.h": """
        #pragma once
        #include "app/common/options.h"
        #include "game/core/score.h"
        #include "app/render/scene.h"  // bad
    """,
    "app/render/scene.h": """
        #pragma once
        #include "app/common/options.h"
        #include "game/core/score.h"
        #include "app/bot/bot.h"  // bad
    """,
    "app/desktop/window.cpp": """
        #include "app/desktop/window.h"
        #include "app/bot/bot.h"
        #include "app/common/options.h"
        #include "app/render/scene.h"
        #include "app/headless/player.h"  // bad
    """,
    "app/desktop/window.h": """
        #pragma once
        #include <app/web/canvas.h>  // bad
    """,
    "app/headless/player.h": """
        #pragma once
        #include "app/desktop/window.h"  // bad
        #include "tests/support/probe.h"  // bad
    """,
    "app/web/canvas.h": """
        #pragma once
        #include "app/bot/bot.h"
        #include "app/headless/player.h"  // bad
    """,
    "tools/level_gen/plan.h": """
        #pragma once
        #include "engine/core/ref.h"
    """,
    "tools/level_qa/main.cpp": """
        #include "app/bot/bot.h"
        #include "tools/level_gen/plan.h"
        #include "app/headless/player.h"  // bad
        #include "bench/bench_score.h"  // bad
    """,
    "tools/level_qa/report_test.cpp": """
        #include "tests/support/probe.h"
        #include "app/headless/player.h"
    """,
    "bench/bench_score.h": """
        #pragma once
        #include "game/core/score.h"
        #include "app/bot/bot.h"
        #include "app/desktop/window.h"
        #include "tools/level_gen/plan.h"
        #include "tests/support/probe.h"  // bad
    """,
    "tests/support/probe.h": """
        #pragma once
        #include "app/desktop/window.h"
    """,
}


def expected_reports():
    reports = set()
    for path, text in FIXTURE.items():
        for number, line in enumerate(textwrap.dedent(text).lstrip("\n").splitlines(), start=1):
            if line.endswith("// bad"):
                reports.add(f"{path}:{number}")
    return reports


def run_checker(root):
    return subprocess.run([sys.executable, CHECKER, root], capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.temp = tempfile.TemporaryDirectory()
        self.root = self.temp.name

    def tearDown(self):
        self.temp.cleanup()

    def write_fixture(self, files):
        for path, text in files.items():
            full = os.path.join(self.root, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w", encoding="utf-8") as out:
                out.write(textwrap.dedent(text).lstrip("\n"))

    def test_names_every_include_against_the_layers_and_no_other(self):
        self.write_fixture(FIXTURE)
        result = run_checker(self.root)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        reported = {":".join(line.split(":")[:2]) for line in result.stdout.splitlines()}
        self.assertEqual(reported, expected_reports())

    def test_report_says_which_piece_reached_for_what(self):
        self.write_fixture(FIXTURE)
        lines = run_checker(self.root).stdout.splitlines()
        self.assertIn("engine/core/object.h:4: engine may not include game/core/score.h (it may use engine)", lines)
        self.assertIn("engine/core/object.cpp:2: engine may not include game/core/score.h (it may use engine)", lines)

    def test_a_tree_that_keeps_the_layers_passes(self):
        good = {path: "\n".join(line for line in textwrap.dedent(text).splitlines() if not line.endswith("// bad"))
                for path, text in FIXTURE.items()}
        self.write_fixture(good)
        result = run_checker(self.root)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_a_tree_without_sources_is_an_error_not_a_pass(self):
        result = run_checker(self.root)
        self.assertEqual(result.returncode, 2)
        self.assertIn("no source files", result.stderr)


if __name__ == "__main__":
    unittest.main()
