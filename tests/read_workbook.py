"""Prints the cells of a workbook as JSON, read with an independent reader.

The format is told by the file's first bytes, not its name: a compound document is read
with xlrd, a zip package with openpyxl. Output:
  {"format": "xls" | "xlsx", "sheets": [names],
   "cells": {"A1": text, ...}   (first sheet, non-empty cells only),
   "nontext": ["A2", ...],      (cells whose value is not text)
   "widths": {"A": width, ...}} (columns given a width, in characters)
"""
import json
import sys


def column_letters(index):
    letters = ""
    index += 1
    while index:
        index, rest = divmod(index - 1, 26)
        letters = chr(ord("A") + rest) + letters
    return letters


def read_xls(path):
    import xlrd

    # Column records are read only with the formatting.
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    cells, nontext = {}, []
    for row in range(sheet.nrows):
        for column in range(sheet.ncols):
            cell = sheet.cell(row, column)
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                continue
            name = column_letters(column) + str(row + 1)
            if cell.ctype != xlrd.XL_CELL_TEXT:
                nontext.append(name)
            cells[name] = str(cell.value)
    widths = {column_letters(column): info.width / 256 for column, info in sheet.colinfo_map.items()}
    return {"format": "xls", "sheets": book.sheet_names(), "cells": cells, "nontext": nontext,
            "widths": widths}


def read_xlsx(path):
    import openpyxl

    # A file object, so that openpyxl does not judge the file by its name.
    with open(path, "rb") as stream:
        book = openpyxl.load_workbook(stream)
    sheet = book.worksheets[0]
    cells, nontext = {}, []
    for row in sheet.iter_rows():
        for cell in row:
            if cell.value is None:
                continue
            if cell.data_type != "s":
                nontext.append(cell.coordinate)
            cells[cell.coordinate] = str(cell.value)
    widths = {letter: dimension.width for letter, dimension in sheet.column_dimensions.items()
              if dimension.customWidth}
    return {"format": "xlsx", "sheets": book.sheetnames, "cells": cells, "nontext": nontext,
            "widths": widths}


def main():
    path = sys.argv[1]
    with open(path, "rb") as stream:
        magic = stream.read(8)
    if magic == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
        result = read_xls(path)
    elif magic.startswith(b"PK\x03\x04"):
        result = read_xlsx(path)
    else:
        sys.exit("neither a compound document nor a zip package: %r" % magic)
    json.dump(result, sys.stdout, ensure_ascii=True)


if __name__ == "__main__":
    main()
