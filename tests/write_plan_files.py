"""Writes the same commissioning plan in every format the plan reader takes, each with a
program other than Quenvo: Python's csv module (UTF-8 with a byte order mark, and GBK with
the device list's Chinese header texts), openpyxl (.xlsx with shared strings and a number
cell), Python's zipfile (.xlsx with inline strings), xlwt (.xls).

Usage: write_plan_files.py OUTPUT_DIR
"""
import csv
import os
import sys
import zipfile

import openpyxl
import xlwt

out = sys.argv[1]

# Row 2 carries a name with a comma and a line break; row 3 only an address; a blank row
# follows; the last row only a name, which the spreadsheets hold as a number.
HEADER = ["Name", "IP", "mac", "Gateway", "MASK", "notes"]
ROWS = [
    ["1号梯, 大堂\n北", "10.20.1.11", "00-1A-2B-3C-4D-5E", "10.20.1.1", "255.255.255.0", "x"],
    ["", "10.20.1.12", "00:1a:2b:3c:4d:5f", "", "", ""],
    None,
    [101, "", "001A2B3C4D60", "", "", ""],
]
CHINESE_HEADER = ["设备名称", "设备IP地址", "MAC地址", "网关", "子网掩码", "备注"]


def rows_with(header):
    return [header] + [r if r is None else [str(c) for c in r] for r in ROWS]


def write_csv(name, encoding, header):
    with open(os.path.join(out, name), "w", encoding=encoding, newline="") as f:
        writer = csv.writer(f, lineterminator="\r\n")
        for row in rows_with(header):
            writer.writerow(row if row is not None else [])


write_csv("plan-utf8-bom.csv", "utf-8-sig", HEADER)
write_csv("plan-gbk.csv", "gbk", CHINESE_HEADER)

book = openpyxl.Workbook()
sheet = book.active
for r, row in enumerate([HEADER] + ROWS, start=1):
    for c, value in enumerate(row or [], start=1):
        if value != "":
            sheet.cell(row=r, column=c, value=value)
book.save(os.path.join(out, "plan-openpyxl.xlsx"))


def inline_cell(ref, value):
    if isinstance(value, int):
        return '<c r="%s"><v>%d</v></c>' % (ref, value)
    text = value.replace("&", "&amp;").replace("<", "&lt;")
    return '<c r="%s" t="inlineStr"><is><t xml:space="preserve">%s</t></is></c>' % (ref, text)


sheet_rows = []
for r, row in enumerate([HEADER] + ROWS, start=1):
    if row is None:
        continue
    cells = "".join(inline_cell("%s%d" % ("ABCDEF"[c], r), v) for c, v in enumerate(row) if v != "")
    sheet_rows.append('<row r="%d">%s</row>' % (r, cells))
with zipfile.ZipFile(os.path.join(out, "plan-inline.xlsx"), "w", zipfile.ZIP_DEFLATED) as package:
    package.writestr("[Content_Types].xml",
                     '<?xml version="1.0" encoding="UTF-8"?><Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">'
                     '<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>'
                     '<Default Extension="xml" ContentType="application/xml"/>'
                     '<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>'
                     '<Override PartName="/xl/worksheets/data.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>'
                     '</Types>')
    package.writestr("_rels/.rels",
                     '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                     '<Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/>'
                     '</Relationships>')
    # The sheet lives under a name other than sheet1.xml: it must be found through the
    # workbook's relationships.
    package.writestr("xl/workbook.xml",
                     '<?xml version="1.0" encoding="UTF-8"?><workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" '
                     'xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships">'
                     '<sheets><sheet name="Plan" sheetId="1" r:id="rId7"/></sheets></workbook>')
    package.writestr("xl/_rels/workbook.xml.rels",
                     '<?xml version="1.0" encoding="UTF-8"?><Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">'
                     '<Relationship Id="rId7" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/data.xml"/>'
                     '</Relationships>')
    package.writestr("xl/worksheets/data.xml",
                     '<?xml version="1.0" encoding="UTF-8"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
                     '<sheetData>%s</sheetData></worksheet>' % "".join(sheet_rows))

book = xlwt.Workbook(encoding="utf-8")
sheet = book.add_sheet("Plan")
for r, row in enumerate([HEADER] + ROWS):
    for c, value in enumerate(row or []):
        if value != "":
            sheet.write(r, c, value)
book.save(os.path.join(out, "plan-xlwt.xls"))
