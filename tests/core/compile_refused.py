#!/usr/bin/env python3
"""Compiles a file with the flags the build gives another file of the same test program.

compile_refused.py COMPILE_COMMANDS LIKE SOURCE                  the source must compile
compile_refused.py COMPILE_COMMANDS LIKE SOURCE CASE PATTERN     with REFUSED_<CASE> defined it
                                                                 must not, with PATTERN in the errors
"""

import json
import re
import shlex
import subprocess
import sys


def flags_of(compile_commands, like):
    with open(compile_commands) as f:
        for entry in json.load(f):
            if entry["file"] == like:
                words = entry.get("arguments") or shlex.split(entry["command"])
                return entry["directory"], words
    sys.exit(f"no compile command for {like} in {compile_commands}")


def command_for(words, source):
    # The compiler and its flags, without the output, the source and the precompiled header,
    # which was made for the other file.
    kept = [words[0]]
    skip = False
    for i, word in enumerate(words[1:], start=1):
        if skip:
            skip = False
            continue
        if word in ("-o", "-c", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if word == "-include" and i + 1 < len(words) and "cmake_pch" in words[i + 1]:
            skip = True
            continue
        if word in ("-Winvalid-pch", "-MD", "-MMD"):
            continue
        kept.append(word)
    return kept + ["-fsyntax-only", source]


def main():
    if len(sys.argv) not in (4, 6):
        sys.exit(__doc__)
    compile_commands, like, source = sys.argv[1:4]
    directory, words = flags_of(compile_commands, like)
    command = command_for(words, source)
    if len(sys.argv) == 4:
        done = subprocess.run(command, cwd=directory, capture_output=True, text=True)
        sys.stderr.write(done.stderr)
        return done.returncode
    case, pattern = sys.argv[4:6]
    done = subprocess.run(command[:1] + [f"-DREFUSED_{case}"] + command[1:], cwd=directory, capture_output=True,
                          text=True)
    if done.returncode == 0:
        print(f"{case}: compiles, but the plan's types must refuse it")
        return 1
    if not re.search(pattern, done.stderr):
        sys.stderr.write(done.stderr)
        print(f"{case}: refused, but not for /{pattern}/")
        return 1
    print(f"{case}: refused")
    return 0


if __name__ == "__main__":
    sys.exit(main())
