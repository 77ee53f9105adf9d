#!/usr/bin/env python3
"""scripts/check_layers on small planted trees: every form an include can take is judged by the
file it reaches."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECK = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                     "scripts", "check_layers")


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for header in ("transport_ui/Tfrm_transport_list.h", "controller/Plugin.h", "context/PluginContext.h",
                       "parameters/SortType.h"):
            self.write(header, "#pragma once\n")

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self):
        return subprocess.run([sys.executable, CHECK, "--root", self.root], capture_output=True, text=True)

    def expect_offence(self, path, include, offence):
        self.write(path, f"#pragma once\n{include}\n")
        result = self.check()
        self.assertEqual(result.returncode, 1, result.stdout)
        self.assertIn(f"{path}:2: {offence}", result.stdout)

    def test_allowed_includes_of_every_form_pass(self):
        self.write("transport_ui/Tfrm_truck_library.cpp",
                   '#include "Tfrm_transport_list.h"\n#include "../context/PluginContext.h"\n'
                   '#include <parameters/SortType.h>\n#include <vector>\n#include "zlib.h"\n')
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout)

    def test_project_folder_in_angle_brackets_fails(self):
        self.expect_offence("parameter_ui/Animation.cpp", "#include <transport_ui/Tfrm_transport_list.h>",
                            "parameter_ui includes <transport_ui/Tfrm_transport_list.h> of transport_ui")

    def test_path_through_parent_folder_fails(self):
        self.expect_offence("transport_ui/AnimationMenu.cpp", '#include "../controller/Plugin.h"',
                            'transport_ui includes "../controller/Plugin.h" of controller')

    def test_path_that_climbs_out_and_back_fails(self):
        self.expect_offence("context/PluginContext.cpp", '#  include "context/../controller/Plugin.h"',
                            'context includes "context/../controller/Plugin.h" of controller')


if __name__ == "__main__":
    unittest.main()
