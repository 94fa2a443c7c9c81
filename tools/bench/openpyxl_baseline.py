"""The baseline for bench_export: openpyxl writing the same cells, as a user might script it.

Usage: openpyxl_baseline.py write-only|plain CELLS.json OUT.xlsx
CELLS.json holds the block as a list of rows, each a list of nine texts ("" for empty).
write-only is openpyxl's fastest and leanest mode; plain is the mode most scripts use
(Workbook(), then append a row at a time). Prints one line:
"seconds <s> base_kib <k> peak_kib <k>", where base is the memory held once the cells are
loaded and peak the process's highest.
"""
import json
import resource
import sys
import time

from openpyxl import Workbook


def resident_kib():
    with open("/proc/self/status") as status:
        for line in status:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    return 0


def main():
    mode, cells_path, out_path = sys.argv[1], sys.argv[2], sys.argv[3]
    with open(cells_path, encoding="utf-8") as stream:
        rows = json.load(stream)
    base = resident_kib()

    start = time.perf_counter()
    book = Workbook(write_only=(mode == "write-only"))
    sheet = book.create_sheet() if mode == "write-only" else book.active
    for row in rows:
        sheet.append([text if text else None for text in row])
    book.save(out_path)
    seconds = time.perf_counter() - start

    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
    print("seconds %.6f base_kib %d peak_kib %d" % (seconds, base, peak))


if __name__ == "__main__":
    main()
