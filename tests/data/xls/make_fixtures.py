#!/usr/bin/python3
"""Writes the workbook fixtures of the spreadsheet component's tests (run once; the files are kept).

openpyxl_book.xlsx: written by openpyxl, with parts the component does not model (comments and
their drawing, document properties, theme), two sheets, formulas across them, a merged area, a
print area, a conditional format and a validation.
shared_formulas.xlsx: a minimal workbook whose formulas are shared, with inline and rich texts.
"""
import zipfile

import openpyxl
from openpyxl.comments import Comment
from openpyxl.formatting.rule import CellIsRule
from openpyxl.styles import Font, PatternFill
from openpyxl.worksheet.datavalidation import DataValidation

book = openpyxl.Workbook()
data = book.active
data.title = "Data"
data["A1"] = "Item"
data["B1"] = "Weight"
for row, (name, weight) in enumerate([("Beam", 1200), ("Slab", 3400), ("Column", 800)], start=2):
    data.cell(row=row, column=1, value=name)
    data.cell(row=row, column=2, value=weight)
data["B5"] = "=SUM(B2:B4)"
data["C2"] = "=B2*2"
data["A1"].font = Font(bold=True, color="FF0000")
data["B1"].fill = PatternFill("solid", fgColor="FFEAEA")
data["A1"].comment = Comment("kept", "tester")
data.merge_cells("A7:C7")
data["A7"] = "Note"
data.row_dimensions[3].height = 30
data.conditional_formatting.add("B2:B4", CellIsRule(operator="greaterThan", formula=["3000"], font=Font(color="FF0000")))
check = DataValidation(type="whole", operator="greaterThan", formula1="0")
data.add_data_validation(check)
check.add("B2:B4")
data.print_area = "A1:C7"
summary = book.create_sheet("Sum 'x'")
summary["A1"] = "=Data!B5"
summary["A2"] = "=SUM(Data!B2:B4)+'Data'!$B$3"
summary["A3"] = "=Data!B6"
book.save("openpyxl_book.xlsx")

sheet = """<?xml version="1.0" encoding="UTF-8"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>
<row r="1"><c r="A1"><v>1</v></c><c r="B1"><f t="shared" ref="B1:B3" si="0">A1*10+$A$1</f><v>11</v></c><c r="C1" t="inlineStr"><is><t>inline</t></is></c></row>
<row r="2"><c r="A2"><v>2</v></c><c r="B2"><f t="shared" si="0"/><v>21</v></c><c r="C2" t="s"><v>0</v></c></row>
<row r="3"><c r="A3"><v>3</v></c><c r="B3"><f t="shared" si="0"/><v>31</v></c><c r="C3" t="s"><v>1</v></c></row>
</sheetData></worksheet>"""
strings = """<?xml version="1.0" encoding="UTF-8"?>
<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" count="2" uniqueCount="2">
<si><t>plain</t></si><si><r><rPr><b/></rPr><t>bold </t></r><r><t xml:space="preserve">and not</t></r></si></sst>"""
workbook = """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="Shared" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="1"/></workbook>"""
rels = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
<Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings" Target="sharedStrings.xml"/>
<Relationship Id="rId3" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain" Target="calcChain.xml"/>
</Relationships>"""
chain = """<?xml version="1.0" encoding="UTF-8"?>
<calcChain xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><c r="B1" i="1"/></calcChain>"""
root = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
types = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>
<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>
<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>
<Override PartName="/xl/calcChain.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.calcChain+xml"/>
</Types>"""
with zipfile.ZipFile("shared_formulas.xlsx", "w", zipfile.ZIP_DEFLATED) as z:
    z.writestr("[Content_Types].xml", types)
    z.writestr("_rels/.rels", root)
    z.writestr("xl/workbook.xml", workbook)
    z.writestr("xl/_rels/workbook.xml.rels", rels)
    z.writestr("xl/worksheets/sheet1.xml", sheet)
    z.writestr("xl/sharedStrings.xml", strings)
    z.writestr("xl/calcChain.xml", chain)
