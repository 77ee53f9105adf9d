#!/usr/bin/env python3
"""Has the spreadsheet program compute workbooks anew and compares its values with the cached ones.

    calc_recalc.py FILE...

Each workbook is opened by `soffice --headless` with recalculation on load forced (a private user
profile that sets it, so runs side by side share nothing), saved again as XLSX, and the value of
every formula cell that the program computed is compared with the value the workbook cached.
Prints "formula Sheet!A1 =...: cached X, computed Y" for each difference (and "cell Sheet!A1:
written X, read Y" for a plain value the program reads otherwise) and exits 1; prints "compared N
formulas in FILE" for each file that agrees. Exit status 2: the program could not
be run, or a file could not be read; 77: soffice is not installed.
"""
import math
import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

# Without this the program keeps an XLSX file's cached values (or asks, which headless means never).
PROFILE = """<?xml version="1.0" encoding="UTF-8"?>
<oor:items xmlns:oor="http://openoffice.org/2001/registry" xmlns:xs="http://www.w3.org/2001/XMLSchema" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance">
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>
<item oor:path="/org.openoffice.Office.Calc/Formula/Load"><prop oor:name="ODFRecalcMode" oor:op="fuse"><value>0</value></prop></item>
</oor:items>
"""


def formulas(path):
    """{(sheet, cell): formula text} of the workbook."""
    book = openpyxl.load_workbook(path, data_only=False)
    found = {}
    for sheet in book.worksheets:
        for row in sheet.iter_rows():
            for cell in row:
                if cell.data_type == "f" or (isinstance(cell.value, str) and cell.value.startswith("=")):
                    found[(sheet.title, cell.coordinate)] = str(cell.value)
    return found


def values(path):
    book = openpyxl.load_workbook(path, data_only=True)
    return {(s.title, c.coordinate): c.value for s in book.worksheets for row in s.iter_rows() for c in row}


def same(cached, computed):
    if cached in (None, "") and computed in (None, ""):
        return True
    if isinstance(cached, bool) or isinstance(computed, bool):
        return cached == computed
    if isinstance(cached, (int, float)) and isinstance(computed, (int, float)):
        return math.isclose(cached, computed, rel_tol=1e-9, abs_tol=1e-9)
    return cached == computed


def main(files):
    soffice = shutil.which("soffice")
    if soffice is None:
        print("soffice is not installed")
        return 77
    status = 0
    with tempfile.TemporaryDirectory(prefix="calc_recalc_") as work:
        profile = os.path.join(work, "profile")
        os.makedirs(os.path.join(profile, "user"))
        with open(os.path.join(profile, "user", "registrymodifications.xcu"), "w", encoding="utf-8") as f:
            f.write(PROFILE)
        out = os.path.join(work, "out")
        os.makedirs(out)
        # One folder a file, so workbooks of the same name cannot overwrite each other.
        copies = []
        for number, path in enumerate(files):
            folder = os.path.join(work, "in", str(number))
            os.makedirs(folder)
            copy = os.path.join(folder, "book%d.xlsx" % number)
            shutil.copyfile(path, copy)
            copies.append(copy)
        # The program itself, not its launcher, which can hang when the program restarts.
        program = os.path.join(os.path.dirname(os.path.realpath(soffice)), "soffice.bin")
        if not os.path.exists(program):
            program = soffice
        command = [program, "-env:UserInstallation=file://" + profile, "--headless", "--norestore",
                   "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", out] + copies
        for _ in range(2):
            run = subprocess.run(command, stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.STDOUT,
                                 timeout=600, env=dict(os.environ, HOME=work), check=False)
            # 81: the first start made the profile and asks to be started again.
            if run.returncode != 81:
                break
        for path, copy in zip(files, copies):
            computed_path = os.path.join(out, os.path.basename(copy))
            if not os.path.exists(computed_path):
                print("soffice wrote nothing for %s:\n%s" % (path, run.stdout.decode(errors="replace")))
                status = 2
                continue
            try:
                cached = values(path)
                computed = values(computed_path)
                cells = formulas(path)
            except Exception as error:  # a workbook openpyxl cannot read
                print("cannot read %s: %s" % (path, error))
                status = 2
                continue
            differing = 0
            for key, formula in sorted(cells.items()):
                if not same(cached.get(key), computed.get(key)):
                    print("formula %s!%s %s: cached %r, computed %r" % (key[0], key[1], formula, cached.get(key),
                                                                       computed.get(key)))
                    differing += 1
            # The plain values too: what the program reads must be what was written.
            for key, value in sorted(cached.items()):
                if key not in cells and value not in (None, "") and not same(value, computed.get(key)):
                    print("cell %s!%s: written %r, read %r" % (key[0], key[1], value, computed.get(key)))
                    differing += 1
            if differing:
                status = max(status, 1)
            else:
                print("compared %d formulas in %s" % (len(cells), path))
    return status


if __name__ == "__main__":
    if len(sys.argv) < 2:
        print(__doc__)
        sys.exit(2)
    sys.exit(main(sys.argv[1:]))
