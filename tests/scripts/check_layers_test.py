#!/usr/bin/env python3
"""scripts/check_layers on small planted trees that build with the project's own CMake functions:
whatever way a library reaches a higher layer, the compiler reads it or the build links it, and the
check says where."""
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

PROJECT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CHECK = os.path.join(PROJECT, "scripts", "check_layers")

# The libraries of the small tree, each with what it links, a header and a source that includes it.
LIBRARIES = {
    "core": "",
    "parameters": "core",
    "context": "core parameters",
    "parameter_ui": "context",
    "transport_ui": "context",
    "controller": "context parameter_ui transport_ui",
}
HEADERS = {"core": "Transport.h", "parameters": "SortType.h", "context": "PluginContext.h",
           "parameter_ui": "Tfrm_parameters.h", "transport_ui": "Tfrm_transport_list.h", "controller": "Plugin.h"}

UP = '"controller/Plugin.h"'
OFFENCE = "core reads controller/Plugin.h of controller, which is not below it"

# One way past a check of include lines each: the files planted (a tuple is a symbolic link to
# make), and what the check must print.
PLANTED = {
    "project_folder_in_angle_brackets": (
        {"parameter_ui/Animation.cpp": "// planted\n#include <transport_ui/Tfrm_transport_list.h>\n"},
        ["parameter_ui/Animation.cpp:2: parameter_ui reads transport_ui/Tfrm_transport_list.h of transport_ui",
         "parameter_ui/Animation.cpp:2 > transport_ui/Tfrm_transport_list.h (target parameter_ui)"]),
    "path_through_parent_folder": (
        {"transport_ui/AnimationMenu.cpp": '// planted\n#include "../controller/Plugin.h"\n'},
        ["transport_ui/AnimationMenu.cpp:2: transport_ui reads controller/Plugin.h of controller"]),
    "path_that_climbs_out_and_back": (
        {"context/Context.cpp": '// planted\n#  include "context/../controller/Plugin.h"\n'},
        ["context/Context.cpp:2: context reads controller/Plugin.h of controller"]),
    "macro_include": (
        {"core/Up.cpp": f"#define UP {UP}\n#include UP\n"},
        [f"core/Up.cpp:2: {OFFENCE}"]),
    "line_continuation_after_include": (
        {"core/Up.cpp": f"// the plan\n#include \\\n  {UP}\n"},
        [f"core/Up.cpp:3: {OFFENCE}"]),
    "digraph_include": (
        {"core/Up.cpp": f"int plan;\n%:include {UP}\n"},
        [f"core/Up.cpp:2: {OFFENCE}"]),
    "byte_order_mark_before_first_line": (
        {"core/Up.cpp": f"\ufeff#include {UP}\n"},
        [f"core/Up.cpp:1: {OFFENCE}"]),
    "import_directive": (
        {"core/Up.cpp": f"int plan;\n#import {UP}\n"},
        [f"core/Up.cpp:2: {OFFENCE}"]),
    "comment_before_hash": (
        {"core/Up.cpp": f"int plan;\n/* the plan */ #include {UP}\n"},
        [f"core/Up.cpp:2: {OFFENCE}"]),
    "symbolic_link_to_higher_header": (
        {"core/Plugin.h": ("../controller/Plugin.h",), "core/Up.cpp": 'int plan;\n#include "Plugin.h"\n'},
        [f"core/Up.cpp:2: {OFFENCE}", "core/Up.cpp:2 > core/Plugin.h (really controller/Plugin.h) (target core)"]),
    "symbolic_link_to_higher_folder": (
        {"core/upper": ("../controller",), "core/Up.cpp": 'int plan;\n#include "core/upper/Plugin.h"\n'},
        [f"core/Up.cpp:2: {OFFENCE}", "core/Up.cpp:2 > core/upper/Plugin.h (really controller/Plugin.h)"]),
    "symbolic_link_to_higher_source": (
        {"core/Borrowed.cpp": ("../controller/Controller.cpp",)},
        ["core/Borrowed.cpp (really controller/Controller.cpp): core reads controller/Controller.cpp of controller"]),
    "header_at_tree_top": (
        {"Up.h": f"#pragma once\n#include {UP}\n", "core/Up.cpp": 'int plan;\n#include "Up.h"\n'},
        [f"Up.h:2: {OFFENCE}", "core/Up.cpp:2 > Up.h:2 > controller/Plugin.h (target core)"]),
    "header_named_inc": (
        {"core/Up.inc": f"#include {UP}\n", "core/Up.cpp": 'int plan;\n#include "Up.inc"\n'},
        [f"core/Up.inc:1: {OFFENCE}", "core/Up.cpp:2 > core/Up.inc:1 > controller/Plugin.h"]),
    "header_named_hpp": (
        {"core/Up.hpp": f"#pragma once\n\n#include {UP}\n", "core/Up.cpp": '#include "core/Up.hpp"\n'},
        [f"core/Up.hpp:3: {OFFENCE}", "core/Up.cpp:1 > core/Up.hpp:3 > controller/Plugin.h"]),
    "forced_include_in_cmake": (
        {"core/CMakeLists.txt": "brenso_folder_library(core)\n"
                                "target_compile_options(core PRIVATE -include controller/Plugin.h)\n"},
        [f"-include controller/Plugin.h: {OFFENCE}", "core/Core.cpp > -include controller/Plugin.h (target core)"]),
    "upward_depends_in_cmake": (
        {"core/CMakeLists.txt": "\nbrenso_folder_library(core DEPENDS controller)\n"},
        ["core/CMakeLists.txt:2: target core of core depends on controller of controller, which is not below it"]),
    "upward_add_dependencies_in_cmake": (
        {"parameter_ui/CMakeLists.txt": "brenso_folder_library(parameter_ui DEPENDS context)\n"
                                        "add_dependencies(parameter_ui transport_ui)\n"},
        ["parameter_ui/CMakeLists.txt:2: target parameter_ui of parameter_ui depends on transport_ui of "
         "transport_ui, which is not below it"]),
    "library_linking_a_tool_library": (
        {"tools/CMakeLists.txt": "add_library(tool_lib STATIC Tool.cpp)\n",
         "tools/Tool.cpp": "int tool;\n",
         "core/CMakeLists.txt": "brenso_folder_library(core DEPENDS tool_lib)\n"},
        ["core/CMakeLists.txt:1: target core of core depends on tool_lib of tools, which is not below it"]),
}


class CheckLayersTest(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        # The project's own CMake functions, precompiled headers and their holder included.
        shutil.copytree(os.path.join(PROJECT, "cmake"), os.path.join(self.root, "cmake"))
        self.write("CMakeLists.txt",
                   "cmake_minimum_required(VERSION 3.25)\nproject(layers LANGUAGES CXX)\n"
                   "set(CMAKE_CXX_STANDARD 20)\ninclude(cmake/BrensoTargets.cmake)\n"
                   "foreach(folder core parameters context parameter_ui transport_ui controller tools tests)\n"
                   "  if(EXISTS ${PROJECT_SOURCE_DIR}/${folder}/CMakeLists.txt)\n"
                   "    add_subdirectory(${folder})\n"
                   "  endif()\n"
                   "endforeach()\n")
        for library, links in LIBRARIES.items():
            depends = f" DEPENDS {links}" if links else ""
            self.write(f"{library}/CMakeLists.txt", f"brenso_folder_library({library}{depends})\n")
            self.write(f"{library}/{HEADERS[library]}", "#pragma once\n")
            self.write(f"{library}/{library.title().replace('_', '')}.cpp", f'#include "{library}/{HEADERS[library]}"\n')

    def tearDown(self):
        self.folder.cleanup()

    def write(self, path, text):
        full = os.path.join(self.root, path)
        os.makedirs(os.path.dirname(full), exist_ok=True)
        if os.path.lexists(full):
            os.remove(full)
        if isinstance(text, tuple):
            os.symlink(text[0], full)
            return
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self):
        return subprocess.run([sys.executable, CHECK, "--root", self.root], capture_output=True, text=True)

    def expect_offence(self, files, printed):
        for path, text in files.items():
            self.write(path, text)
        result = self.check()
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        for line in printed:
            self.assertIn(line, result.stdout)

    def test_allowed_includes_and_dependencies_pass(self):
        self.write("transport_ui/Tfrm_truck_library.cpp",
                   '#include "Tfrm_transport_list.h"\n#include "../context/PluginContext.h"\n'
                   '#include <parameters/SortType.h>\n#include <vector>\n#include "zlib.h"\n')
        # Tools and tests read and link anything; the plug-in may wait for what a tool writes.
        self.write("tools/CMakeLists.txt", "add_executable(writer Writer.cpp)\n"
                   "add_custom_target(written COMMAND writer)\nadd_dependencies(controller written)\n")
        self.write("tools/Writer.cpp", '#include "controller/Plugin.h"\nint main() { return 0; }\n')
        self.write("tests/CMakeLists.txt", "add_library(fixture STATIC Fixture.cpp)\n"
                   "target_link_libraries(fixture PUBLIC controller)\n")
        self.write("tests/Fixture.cpp", '#include "controller/Plugin.h"\n#include "transport_ui/Tfrm_transport_list.h"\n')
        self.write("core/Plan.inc", "#pragma once\n")
        self.write("core/Plan.cpp", "%:include <core/Plan.inc>\n")
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_tree_that_does_not_configure_is_refused(self):
        self.write("core/CMakeLists.txt", "brenso_folder_library(\n")
        result = self.check()
        self.assertEqual(result.returncode, 2, result.stdout)
        self.assertIn("cmake could not configure", result.stderr)


def planted_case(files, printed):
    return lambda self: self.expect_offence(files, printed)


for case, (files, printed) in PLANTED.items():
    setattr(CheckLayersTest, f"test_{case}_fails", planted_case(files, printed))


if __name__ == "__main__":
    unittest.main()
