"""Serves tests/read_workbook.py to a long-running checker: reads one workbook path per
line on stdin and answers each with one line of JSON on stdout, the reader's result or
{"error": reason}. Usage: read_workbook_server.py TESTS_DIR
"""
import json
import sys


def main():
    sys.path.insert(0, sys.argv[1])
    import read_workbook

    for line in sys.stdin:
        path = line.rstrip("\n")
        try:
            with open(path, "rb") as stream:
                magic = stream.read(8)
            if magic == b"\xd0\xcf\x11\xe0\xa1\xb1\x1a\xe1":
                result = read_workbook.read_xls(path)
            elif magic.startswith(b"PK\x03\x04"):
                result = read_workbook.read_xlsx(path)
            else:
                result = {"error": "neither a compound document nor a zip package: %r" % magic}
        except Exception as error:  # whatever the reader fails with is the finding
            result = {"error": "%s: %s" % (type(error).__name__, error)}
        sys.stdout.write(json.dumps(result, ensure_ascii=True) + "\n")
        sys.stdout.flush()


if __name__ == "__main__":
    main()
