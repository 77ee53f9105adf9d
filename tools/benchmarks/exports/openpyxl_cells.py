"""Writes with openpyxl the cells the one-workbook export writes for ITEMS items and TRANSPORTS
transports into TEMPLATE, saved as OUT, and prints the milliseconds from loading to saving.

usage: openpyxl_cells.py TEMPLATE ITEMS TRANSPORTS OUT
"""
import sys
import time

import openpyxl
from openpyxl.styles import Alignment, Border, Font, PatternFill, Side


def main():
    template, n, m, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    start = time.perf_counter()
    book = openpyxl.load_workbook(template)
    sheet = book.worksheets[0]
    thin = Side(style="thin", color="FF000000")
    border = Border(left=thin, right=thin, top=thin, bottom=thin)
    sheet.insert_rows(11, n + m + 3)
    for j in range(m):
        cell = sheet.cell(row=9, column=11 + j, value="#%d" % (j + 1))
        cell.border = border
        cell.font = Font(name="Arial Narrow", bold=True)
    for row in range(10, n + m + 14):
        for column in range(11, 11 + m):
            cell = sheet.cell(row=row, column=column, value="")
            cell.border = border
    for j in range(m):
        row = 12 + j
        sheet.cell(row=row, column=2, value="Truck %d" % j)
        sheet.cell(row=row, column=4, value=46000 + j).number_format = "dd.mm.yyyy"
        sheet.cell(row=row, column=6, value=12000.0)
        sheet.cell(row=row, column=7, value=900.0)
        sheet.cell(row=row, column=8, value="-->")
        cell = sheet.cell(row=row, column=11 + j, value=j + 1)
        cell.fill = PatternFill("solid", fgColor="FF%06X" % (0x102030 * (j % 5)))
        cell.alignment = Alignment(horizontal="center")
    for k in range(n):
        row = m + 15 + k
        sheet.cell(row=row, column=1, value="P-%d" % k)
        sheet.cell(row=row, column=2, value="Beam")
        sheet.cell(row=row, column=3, value=1)
        sheet.cell(row=row, column=4, value="HEA200")
        sheet.cell(row=row, column=5, value="6000x300x200")
        sheet.cell(row=row, column=6, value=900)
        sheet.cell(row=row, column=7, value="=C%d*F%d" % (row, row))
        sheet.cell(row=row, column=8, value=1.2)
        j = k % m
        cell = sheet.cell(row=row, column=11 + j, value=j + 1)
        cell.fill = PatternFill("solid", fgColor="FF%06X" % (0x102030 * (j % 5)))
        cell.alignment = Alignment(horizontal="center")
    book.save(out)
    print("%.1f" % ((time.perf_counter() - start) * 1000.0))


main()
