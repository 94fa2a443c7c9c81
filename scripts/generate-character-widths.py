#!/usr/bin/env python3
"""Writes src/cli/characterwidths_table.h: the ranges of characters a terminal shows in
two columns (East Asian Wide and Fullwidth) and in none (combining marks, format and
control characters), from Python's Unicode database. Windows' C library has no wcwidth();
run this again when a newer Unicode version is wanted."""
import subprocess
import sys
import unicodedata


def ranges(predicate):
    found, start = [], None
    for c in range(0x110000):
        if predicate(c):
            if start is None:
                start = c
        elif start is not None:
            found.append((start, c - 1))
            start = None
    if start is not None:
        found.append((start, 0x10FFFF))
    return found


def wide(c):
    return unicodedata.east_asian_width(chr(c)) in ("W", "F")


def zero(c):
    return c != 0xAD and unicodedata.category(chr(c)) in ("Mn", "Me", "Cf", "Cc")


def table(name, found):
    rows = ",\n".join(f"    {{0x{a:X}, 0x{b:X}}}" for a, b in found)
    return f"inline constexpr CharacterRange {name}[] = {{\n{rows},\n}};\n"


out = sys.argv[1] if len(sys.argv) > 1 else "src/cli/characterwidths_table.h"
with open(out, "w", encoding="utf-8") as f:
    f.write("// Written by scripts/generate-character-widths.py from Unicode "
            f"{unicodedata.unidata_version}; do not edit.\n")
    f.write("#pragma once\n\nnamespace quenvo {\n\n")
    f.write("struct CharacterRange\n{\n    char32_t first;\n    char32_t last;\n};\n\n")
    f.write(table("TwoColumnCharacters", ranges(wide)))
    f.write("\n")
    f.write(table("ZeroColumnCharacters", ranges(zero)))
    f.write("\n} // namespace quenvo\n")
subprocess.run(["clang-format", "-i", out], check=True)
