#!/usr/bin/env python3
"""Checks an XLSX workbook the way spreadsheet programs look at it, and dumps what it holds.

    xlsx_check.py [--dump] FILE...

Checks, straight on the archive: every part has a content type and every relationship target
exists; rows and cells are in order with valid references; style, string and format indices are
in range; the counts the parts state are true; merged areas are disjoint. Each problem is printed
as "problem: ..." and makes the exit status 1 (2 when a file cannot be read at all).

With --dump the workbook is read through openpyxl and printed one fact a line, tab-separated:
    cell  Sheet!A1  v=<value>  [f=<formula>]  c=<cached value>  fmt=<number format>  font=...
          (font=<colour>:<b i s o>:<name>:<size>, fill, border styles and colours left, top, right,
          bottom, locked, align, valign, wrap)
    merge Sheet!A1:B2 / width Sheet!A <pixels> / height Sheet!1 <pixels> / name <name> <value>
Values are JSON texts: strings quoted, numbers bare, dates as ISO texts, empty as null.
"""
import datetime
import json
import math
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

MAIN = "{http://schemas.openxmlformats.org/spreadsheetml/2006/main}"
REL = "{http://schemas.openxmlformats.org/package/2006/relationships}"
TYPES = "{http://schemas.openxmlformats.org/package/2006/content-types}"
OFFICE_REL = "{http://schemas.openxmlformats.org/officeDocument/2006/relationships}"
REF = re.compile(r"^([A-Z]{1,3})([0-9]+)$")


def column_number(letters):
    n = 0
    for ch in letters:
        n = n * 26 + ord(ch) - 64
    return n


def parse_ref(text):
    m = REF.match(text or "")
    if not m:
        return None
    col, row = column_number(m.group(1)), int(m.group(2))
    if col > 16384 or row < 1 or row > 1048576:
        return None
    return col, row


def parse_range(text):
    parts = (text or "").split(":")
    if len(parts) not in (1, 2):
        return None
    corners = [parse_ref(p) for p in parts]
    if any(c is None for c in corners):
        return None
    (c1, r1), (c2, r2) = corners[0], corners[-1]
    return min(c1, c2), min(r1, r2), max(c1, c2), max(r1, r2)


def resolve(folder, target):
    path = target[1:] if target.startswith("/") else folder + target
    pieces = []
    for piece in path.split("/"):
        if piece == "..":
            if pieces:
                pieces.pop()
        elif piece not in ("", "."):
            pieces.append(piece)
    return "/".join(pieces)


def check_package(z, problems):
    names = [n for n in z.namelist() if not n.endswith("/")]
    if "[Content_Types].xml" not in names:
        problems.append("no [Content_Types].xml")
        return
    types = ET.fromstring(z.read("[Content_Types].xml"))
    defaults = {d.get("Extension", "").lower() for d in types.findall(TYPES + "Default")}
    overrides = {o.get("PartName") for o in types.findall(TYPES + "Override")}
    for name in names:
        if name == "[Content_Types].xml":
            continue
        if "/" + name not in overrides and name.rsplit(".", 1)[-1].lower() not in defaults:
            problems.append(f"part {name} has no content type")
    for part in overrides:
        if part[1:] not in names:
            problems.append(f"content type for the missing part {part}")
    for name in names:
        if not name.endswith(".rels"):
            continue
        folder = name[: name.rfind("_rels/")]
        for rel in ET.fromstring(z.read(name)).findall(REL + "Relationship"):
            if rel.get("TargetMode") == "External":
                continue
            target = resolve(folder, rel.get("Target", ""))
            if target not in names:
                problems.append(f"{name}: relationship {rel.get('Id')} targets the missing part {target}")


def workbook_parts(z):
    rels = ET.fromstring(z.read("_rels/.rels"))
    book = next(resolve("", r.get("Target")) for r in rels.findall(REL + "Relationship")
                if r.get("Type", "").endswith("/officeDocument"))
    folder = book[: book.rfind("/") + 1]
    book_rels = folder + "_rels/" + book[len(folder):] + ".rels"
    targets = {}
    by_type = {}
    for r in ET.fromstring(z.read(book_rels)).findall(REL + "Relationship"):
        target = resolve(folder, r.get("Target", ""))
        targets[r.get("Id")] = target
        by_type.setdefault(r.get("Type", "").rsplit("/", 1)[-1], target)
    sheets = []
    for s in ET.fromstring(z.read(book)).find(MAIN + "sheets"):
        target = targets.get(s.get(OFFICE_REL + "id"))
        if target and target.startswith(folder + "worksheets/"):
            sheets.append((s.get("name"), target))
    return book, by_type, sheets


def count_check(problems, node, child, what):
    if node is None:
        return 0
    actual = len(node.findall(MAIN + child))
    stated = node.get("count")
    if stated is not None and int(stated) != actual:
        problems.append(f"{what}: count {stated} but {actual} entries")
    return actual


def check_workbook(z, problems):
    book, by_type, sheets = workbook_parts(z)
    names = set(z.namelist())
    if "calcChain" in by_type:
        problems.append("the workbook keeps a calculation chain")
    xf_count = 0
    if "styles" in by_type and by_type["styles"] in names:
        styles = ET.fromstring(z.read(by_type["styles"]))
        fonts = count_check(problems, styles.find(MAIN + "fonts"), "font", "fonts")
        fills = count_check(problems, styles.find(MAIN + "fills"), "fill", "fills")
        borders = count_check(problems, styles.find(MAIN + "borders"), "border", "borders")
        count_check(problems, styles.find(MAIN + "numFmts"), "numFmt", "number formats")
        own = {int(f.get("numFmtId")) for f in styles.iter(MAIN + "numFmt")}
        xfs = styles.find(MAIN + "cellXfs")
        xf_count = count_check(problems, xfs, "xf", "cell formats")
        for i, xf in enumerate(xfs.findall(MAIN + "xf") if xfs is not None else []):
            for attr, limit in (("fontId", fonts), ("fillId", fills), ("borderId", borders)):
                if int(xf.get(attr, "0")) >= limit:
                    problems.append(f"cell format {i}: {attr} out of range")
            fmt = int(xf.get("numFmtId", "0"))
            if fmt >= 164 and fmt not in own:
                problems.append(f"cell format {i}: number format {fmt} is not defined")
    strings = 0
    uses = 0
    if "sharedStrings" in by_type and by_type["sharedStrings"] in names:
        sst = ET.fromstring(z.read(by_type["sharedStrings"]))
        strings = len(sst.findall(MAIN + "si"))
        if sst.get("uniqueCount") is not None and int(sst.get("uniqueCount")) != strings:
            problems.append(f"shared strings: uniqueCount {sst.get('uniqueCount')} but {strings} entries")
    for name, part in sheets:
        sheet = ET.fromstring(z.read(part))
        last_row = 0
        for row in sheet.iter(MAIN + "row"):
            r = int(row.get("r", "0"))
            if r <= last_row or r > 1048576:
                problems.append(f"{name}: row {r} out of order")
            last_row = r
            last_col = 0
            for c in row.findall(MAIN + "c"):
                ref = parse_ref(c.get("r"))
                if ref is None or ref[1] != r or ref[0] <= last_col:
                    problems.append(f"{name}: cell {c.get('r')} out of order in row {r}")
                    continue
                last_col = ref[0]
                if int(c.get("s", "0")) >= max(xf_count, 1):
                    problems.append(f"{name}!{c.get('r')}: format {c.get('s')} out of range")
                if c.get("t") == "s":
                    uses += 1
                    v = c.find(MAIN + "v")
                    if v is None or not v.text or int(v.text) >= strings:
                        problems.append(f"{name}!{c.get('r')}: shared string out of range")
        areas = [parse_range(m.get("ref")) for m in sheet.iter(MAIN + "mergeCell")]
        count_check(problems, sheet.find(MAIN + "mergeCells"), "mergeCell", f"{name}: merged areas")
        for i, a in enumerate(areas):
            if a is None:
                problems.append(f"{name}: a merged area is no range")
                continue
            for b in areas[:i]:
                if b and a[0] <= b[2] and b[0] <= a[2] and a[1] <= b[3] and b[1] <= a[3]:
                    problems.append(f"{name}: merged areas overlap")
    if "sharedStrings" in by_type and by_type["sharedStrings"] in names:
        sst = ET.fromstring(z.read(by_type["sharedStrings"]))
        if sst.get("count") is not None and int(sst.get("count")) != uses:
            problems.append(f"shared strings: count {sst.get('count')} but {uses} uses")


def text(value):
    if isinstance(value, (datetime.datetime, datetime.date, datetime.time)):
        return json.dumps(value.isoformat(), ensure_ascii=False)
    if isinstance(value, float) and value.is_integer():
        return json.dumps(int(value))
    return json.dumps(value, ensure_ascii=False)


def rgb(colour):
    if colour is None or colour.type != "rgb" or not isinstance(colour.rgb, str):
        return "-" if colour is None or colour.type is None else f"{colour.type}:{colour.value}"
    return colour.rgb[-6:]


def dump(path):
    import openpyxl
    from openpyxl.utils import get_column_letter

    formulas = openpyxl.load_workbook(path)
    values = openpyxl.load_workbook(path, data_only=True)
    for name, value in formulas.defined_names.items() if hasattr(formulas.defined_names, "items") else []:
        print(f"name\t{name}\t{value.attr_text}")
    if not hasattr(formulas.defined_names, "items"):
        for dn in formulas.defined_names.definedName:
            print(f"name\t{dn.name}\t{dn.attr_text}")
    for sheet in formulas.worksheets:
        cached = values[sheet.title]
        for dn in getattr(sheet, "defined_names", {}).values() if isinstance(getattr(sheet, "defined_names", None), dict) else []:
            print(f"name\t{sheet.title}!{dn.name}\t{dn.attr_text}")
        if sheet.print_area:
            print(f"name\t{sheet.title}!Print_Area\t{sheet.print_area}")
        for row in sheet.iter_rows():
            for cell in row:
                if cell.value is None and not cell.has_style:
                    continue
                fields = [f"cell\t{sheet.title}!{cell.coordinate}"]
                value = cell.value
                if isinstance(value, str) and value.startswith("="):
                    fields.append("f=" + value[1:])
                    fields.append("c=" + text(cached[cell.coordinate].value))
                else:
                    fields.append("v=" + text(value))
                font = cell.font
                flags = "".join(k for k, on in (("b", font.b), ("i", font.i), ("s", font.strike), ("o", font.outline)) if on)
                fields.append("fmt=" + cell.number_format)
                size = "-" if font.sz is None else f"{font.sz:g}"
                fields.append(f"font={rgb(font.color)}:{flags or '-'}:{font.name}:{size}")
                fill = cell.fill
                fields.append("fill=" + (rgb(fill.fgColor) if fill.fill_type == "solid" else "-"))
                b = cell.border
                fields.append("border=" + ",".join(s.style or "-" for s in (b.left, b.top, b.right, b.bottom)))
                fields.append("locked=" + ("1" if cell.protection.locked else "0"))
                fields.append("align=" + (cell.alignment.horizontal or "-"))
                fields.append("valign=" + (cell.alignment.vertical or "-"))
                fields.append("wrap=" + ("1" if cell.alignment.wrap_text else "0"))
                fields.append("bcolor=" + ",".join(rgb(s.color) for s in (b.left, b.top, b.right, b.bottom)))
                print("\t".join(fields))
        for area in sheet.merged_cells.ranges:
            print(f"merge\t{sheet.title}!{area.coord}")
        for letter, dim in sorted(sheet.column_dimensions.items()):
            if dim.customWidth and dim.width:
                pixels = math.trunc(((256 * dim.width + math.trunc(128 / 7)) / 256) * 7)
                first, last = dim.min or column_number(letter), dim.max or column_number(letter)
                for col in range(first, last + 1):
                    print(f"width\t{sheet.title}!{get_column_letter(col)}\t{pixels}")
        for number, dim in sorted(sheet.row_dimensions.items()):
            if dim.ht is not None:
                print(f"height\t{sheet.title}!{number}\t{round(dim.ht / 0.75)}")


def main(argv):
    dump_too = "--dump" in argv
    files = [a for a in argv if a != "--dump"]
    if not files:
        print(__doc__, file=sys.stderr)
        return 2
    status = 0
    for path in files:
        problems = []
        try:
            with zipfile.ZipFile(path) as z:
                check_package(z, problems)
                check_workbook(z, problems)
        except (OSError, zipfile.BadZipFile, ET.ParseError, KeyError, StopIteration) as error:
            print(f"problem: {path}: cannot be read: {error}")
            return 2
        for p in problems:
            print(f"problem: {path}: {p}")
        if problems:
            status = 1
        if dump_too:
            dump(path)
    return status


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
