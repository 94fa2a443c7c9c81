"""Writes .xlsx plans that try to make the plan reader use unbounded memory or time, each
small on disk: cell references past the sheet's last column, deep XML, shared texts and
parts that unpack to more than the reader takes, cells far right of the header.

Usage: write_hostile_plans.py OUTPUT_DIR
"""
import os
import sys
import zipfile

out = sys.argv[1]

CONTENT_TYPES = """<?xml version="1.0" encoding="UTF-8"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">
<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>
<Default Extension="xml" ContentType="application/xml"/>
</Types>"""
ROOT_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>
</Relationships>"""
WORKBOOK = """<?xml version="1.0" encoding="UTF-8"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"
 xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">
<sheets><sheet name="plan" sheetId="1" r:id="rId1"/></sheets></workbook>"""
WORKBOOK_RELS = """<?xml version="1.0" encoding="UTF-8"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">
<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/>
</Relationships>"""
SHEET_START = ('<?xml version="1.0" encoding="UTF-8"?>\n'
               '<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>')
SHEET_END = "</sheetData></worksheet>"


def text(ref, value):
    return f'<c r="{ref}" t="inlineStr"><is><t>{value}</t></is></c>'


def header_row(*cells):
    return '<row r="1">' + "".join(text(ref, value) for ref, value in cells) + "</row>"


def write(name, sheet_rows, shared_strings=None):
    with zipfile.ZipFile(os.path.join(out, name), "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", CONTENT_TYPES)
        z.writestr("_rels/.rels", ROOT_RELS)
        z.writestr("xl/workbook.xml", WORKBOOK)
        z.writestr("xl/_rels/workbook.xml.rels", WORKBOOK_RELS)
        if shared_strings is not None:
            z.writestr("xl/sharedStrings.xml", shared_strings)
        z.writestr("xl/worksheets/sheet1.xml", SHEET_START + sheet_rows + SHEET_END)


def mac(number):
    return "00-1A-%02X-%02X-%02X-%02X" % tuple((number >> shift) & 0xFF for shift in (24, 16, 8, 0))


HEADER = header_row(("A1", "mac"))
DISPLAY = '<row r="2">' + text("A2", mac(1)) + "</row>"

# Letters past Z once made one row of millions of cells.
write("reference-zzz.xlsx", HEADER + '<row r="2">' + text("A2", mac(1)) + text("ZZZ2", "x") + "</row>")
write("reference-fullwidth.xlsx", HEADER + '<row r="2">' + text("A2", mac(1)) + text("ｚｚｚ2", "x") + "</row>")
write("reference-xfe.xlsx", HEADER + '<row r="2">' + text("XFE2", "x") + "</row>")
write("row-beyond-sheet.xlsx", HEADER + '<row r="1048577">' + text("A1048577", mac(1)) + "</row>")
# Deep XML once took gigabytes.
write("deep.xml.xlsx", HEADER + '<row r="2"><c r="A2">' + "<x>" * 5000 + "</x>" * 5000 + "</c></row>")
write("long-cell.xlsx", HEADER + '<row r="2">' + text("A2", "x" * 40000) + "</row>")
# 513 texts of 32,767 characters: 16.8 million characters, small when packed.
many = "".join("<si><t>" + "y" * 32767 + "</t></si>" for _ in range(513))
write("shared-strings.xlsx", HEADER + DISPLAY,
      '<sst xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">' + many + "</sst>")
# A sheet part that unpacks to one byte more than a plan file may hold.
padding = 64 * 1024 * 1024 + 1 - len(SHEET_START + HEADER + DISPLAY + SHEET_END)
write("part-too-large.xlsx", HEADER + DISPLAY + " " * padding)
# A cell at XFD in each of 50,000 rows, right of the header's only column: dropped unread.
write("cells-right.xlsx", HEADER + "".join(
    f'<row r="{r}">' + text(f"A{r}", mac(r)) + f'<c r="XFD{r}"><v>1</v></c></row>' for r in range(2, 50002)))
# A header that reaches XFD makes every row that does as wide: the cell bound holds.
write("cells-wide.xlsx", header_row(("A1", "mac"), ("XFD1", "far")) + "".join(
    f'<row r="{r}">' + text(f"A{r}", mac(r)) + f'<c r="XFD{r}"><v>1</v></c></row>' for r in range(2, 1002)))
