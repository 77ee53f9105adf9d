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
# A planted file that is a hard link to another file of the tree.
HARD_LINK = "hard link"

# One way past the check each: the files planted (a tuple is a symbolic link to make, or a hard
# link), and what the check must print.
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
    # A lower file judged by its folder, whatever target compiles it.
    "lower_header_read_only_by_upper_source": (
        {"core/Up.h": f"#pragma once\n#include {UP}\n", "controller/Uses.cpp": '// planted\n#include "core/Up.h"\n'},
        [f"core/Up.h:2: {OFFENCE}", "controller/Uses.cpp:2 > core/Up.h:2 > controller/Plugin.h (target controller)"]),
    # The preprocessor skips the lower header's include of a file the source opened first.
    "lower_header_read_after_the_upper_one": (
        {"core/Up.h": f"#pragma once\n#include {UP}\n",
         "controller/Uses.cpp": f'#include {UP}\n#include "core/Up.h"\n'},
        [f"core/Up.h:2: {OFFENCE}", "core/Up.h:2 > controller/Plugin.h (read alone)"]),
    "lower_source_in_upper_target": (
        {"core/extra/Extra.cpp": f"// planted\n#include {UP}\n",
         "controller/CMakeLists.txt": "brenso_folder_library(controller DEPENDS context parameter_ui transport_ui)\n"
                                      "target_sources(controller PRIVATE ${PROJECT_SOURCE_DIR}/core/extra/Extra.cpp)\n"},
        [f"core/extra/Extra.cpp:2: {OFFENCE}", "core/extra/Extra.cpp:2 > controller/Plugin.h (target controller)"]),
    # What only another build reads or links.
    "include_only_under_ndebug": (
        {"core/Up.cpp": f"#ifdef NDEBUG\n#include {UP}\n#endif\n"},
        [f"core/Up.cpp:2: {OFFENCE} (the release build)"]),
    "source_added_only_with_the_tests": (
        {"core/CMakeLists.txt": "brenso_folder_library(core)\nif(BRENSO_TESTS)\n"
                                "  target_sources(core PRIVATE testing/Hook.cpp)\nendif()\n",
         "core/testing/Hook.cpp": f"// planted\n#include {UP}\n"},
        [f"core/testing/Hook.cpp:2: {OFFENCE}"]),
    "link_only_outside_debug": (
        {"core/CMakeLists.txt": "brenso_folder_library(core)\n"
                                "target_link_libraries(core PUBLIC $<$<NOT:$<CONFIG:Debug>>:controller>)\n"},
        ["target core of core depends on controller of controller, which is not below it (the release build)"]),
    # The module links the controller, as the plug-in's does.
    "link_by_file": (
        {"parameter_ui/CMakeLists.txt": "brenso_folder_library(parameter_ui DEPENDS context)\n"
                                        "target_link_libraries(parameter_ui PUBLIC $<TARGET_FILE:transport_ui>)\n",
         "tools/CMakeLists.txt": "add_library(module MODULE Module.cpp)\ntarget_link_libraries(module PRIVATE controller)\n",
         "tools/Module.cpp": "int module;\n"},
        ["parameter_ui/CMakeLists.txt:2: target parameter_ui of parameter_ui depends on transport_ui of "
         "transport_ui, which is not below it"]),
    # What the libraries use: an upper function and variable declared again, no header read.
    "upper_symbol_declared_again": (
        {"controller/Count.cpp": "// planted\nint plugin_count() { return 2; }\nint plugin_total = 3;\n",
         "core/Up.cpp": "// planted\nint plugin_count();\nextern int plugin_total;\n"
                        "int plan() { return plugin_count() + plugin_total; }\n"},
        ["core/Up.cpp: core uses plugin_count() of controller (target controller), which is not below it",
         "core/Up.cpp: core uses plugin_total of controller (target controller), which is not below it",
         "> _Z12plugin_countv (target core)"]),
    # An upper file's bytes by a side way.
    "hard_link_to_higher_header": (
        {"core/Plugin.h": ("controller/Plugin.h", HARD_LINK), "core/Up.cpp": '// planted\n#include "core/Plugin.h"\n'},
        ["core/Up.cpp:2: core reads core/Plugin.h (the same file as controller/Plugin.h) of controller, "
         "which is not below it"]),
    "configure_time_copy_in_the_build_tree": (
        {"controller/Plugin.h": "#pragma once\nint plugin_count();\n",
         "core/CMakeLists.txt": "brenso_folder_library(core)\nconfigure_file(${PROJECT_SOURCE_DIR}/controller/Plugin.h "
                                "${CMAKE_BINARY_DIR}/copied/Plugin.h COPYONLY)\n"
                                "target_include_directories(core PRIVATE ${CMAKE_BINARY_DIR}/copied)\n",
         "core/Up.cpp": '// planted\n#include "Plugin.h"\n'},
        ["core/Up.cpp:2: core reads build/layers-sanitize/copied/Plugin.h (a copy of controller/Plugin.h) of "
         "controller, which is not below it"]),
    "assembler_incbin": (
        {"core/Up.cpp": '// planted\nasm(".pushsection .rodata\\n.incbin \\"../../controller/Plugin.h\\"\\n.popsection");\n'},
        ["core/Up.cpp: core reads controller/Plugin.h of controller by .incbin, which is not below it"]),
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
                   "if(BRENSO_WERROR)\n  add_compile_options(-Werror)\nendif()\n"
                   # One small header precompiled: each case builds its libraries.
                   "set(BRENSO_PCH_HEADERS <cstdint>)\n"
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
        if isinstance(text, tuple) and text[1:] == (HARD_LINK,):
            os.link(os.path.join(self.root, text[0]), full)
            return
        if isinstance(text, tuple):
            os.symlink(text[0], full)
            return
        with open(full, "w", encoding="utf-8") as f:
            f.write(text)

    def check(self, werror=False, trees=(), drop=False):
        arguments = [argument for tree in trees for argument in ("--tree", os.path.join(self.root, tree))]
        return subprocess.run([sys.executable, CHECK, "--root", self.root] + arguments, capture_output=True, text=True,
                              env=dict(os.environ, WERROR="1" if werror else "0", DROP_TREES="1" if drop else "0"))

    def configure(self, tree, *options):
        """A tree as scripts/build configures one for the suites."""
        result = subprocess.run(["cmake", "-S", self.root, "-B", os.path.join(self.root, tree), "-G", "Ninja"]
                                + list(options), capture_output=True, text=True)
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def expect_offence(self, files, printed, werror=False):
        for path, text in files.items():
            self.write(path, text)
        result = self.check(werror)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        for line in printed:
            self.assertIn(line, result.stdout)

    def test_allowed_includes_and_dependencies_pass(self):
        self.write("transport_ui/Tfrm_truck_library.cpp",
                   '#include "Tfrm_transport_list.h"\n#include "../context/PluginContext.h"\n'
                   '#include <parameters/SortType.h>\n#include <vector>\n#include "zlib.h"\n')
        # Tools and tests read and link anything; the plug-in may wait for what a tool writes.
        self.write("tools/CMakeLists.txt", "add_executable(writer Writer.cpp)\n"
                   "target_include_directories(writer PRIVATE ${PROJECT_SOURCE_DIR})\n"
                   "add_custom_target(written COMMAND writer)\nadd_dependencies(controller written)\n")
        self.write("tools/Writer.cpp", '#include "controller/Plugin.h"\nint main() { return 0; }\n')
        self.write("tests/CMakeLists.txt", "add_library(fixture STATIC Fixture.cpp)\n"
                   "target_link_libraries(fixture PUBLIC controller)\n")
        self.write("tests/Fixture.cpp", '#include "controller/Plugin.h"\n#include "transport_ui/Tfrm_transport_list.h"\n')
        self.write("core/Plan.inc", "#pragma once\n")
        self.write("core/Plan.cpp", "%:include <core/Plan.inc>\n")
        result = self.check()
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)

    def test_header_read_alone_with_warnings_as_errors_fails(self):
        # As CI builds: a header read alone is its own main file ("#pragma once in main file"), a
        # warning that must not stop the check.
        self.expect_offence(*PLANTED["lower_header_read_after_the_upper_one"], werror=True)

    def test_suite_trees_read_where_they_lie(self):
        # As scripts/test reads its two trees: the sanitizer tree built, the optimised one configured.
        files, printed = PLANTED["upper_symbol_declared_again"]
        for path, text in files.items():
            self.write(path, text)
        self.write("core/Release.cpp", PLANTED["include_only_under_ndebug"][0]["core/Up.cpp"])
        self.configure("build/test", "-DCMAKE_BUILD_TYPE=Debug", "-DBRENSO_SANITIZE=ON", "-DBRENSO_TESTS=ON")
        self.configure("build/release", "-DCMAKE_BUILD_TYPE=RelWithDebInfo", "-DBRENSO_TESTS=ON")
        subprocess.run(["cmake", "--build", os.path.join(self.root, "build/test")], check=True, capture_output=True)
        result = self.check(trees=["build/test", "build/release"], drop=True)
        self.assertEqual(result.returncode, 1, result.stdout + result.stderr)
        self.assertIn(f"core/Release.cpp:2: {OFFENCE} (build/release)", result.stdout)
        self.assertIn(printed[0] + " (build/test)", result.stdout)
        # The suites' trees are theirs to drop, and the check made none of its own.
        self.assertEqual(sorted(os.listdir(os.path.join(self.root, "build"))), ["release", "test"])
        # Configured again for the check, the built tree has nothing to build anew.
        rebuilt = subprocess.run(["cmake", "--build", os.path.join(self.root, "build/test")],
                                 capture_output=True, text=True)
        self.assertIn("no work to do", rebuilt.stdout)

    def test_suite_tree_unconfigured_or_without_tests_is_refused(self):
        self.configure("build/test", "-DCMAKE_BUILD_TYPE=Debug", "-DBRENSO_TESTS=OFF")
        for tree, said in [("build/test", "configured without the tests"),
                           ("build/none", "build/none is not a configured build tree")]:
            with self.subTest(tree=tree):
                result = self.check(trees=[tree])
                self.assertEqual(result.returncode, 2, result.stdout + result.stderr)
                self.assertIn(said, result.stderr)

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
