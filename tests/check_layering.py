#!/usr/bin/env python3
"""Checks that the build keeps the libraries in their order.

For every library folder under src/ with sources, one probe file is compiled with the exact command
the build uses for that folder's own sources (from compile_commands.json): it includes a
header of each other folder. A folder the library links, directly or through its links,
must compile; any other must fail because the compiler cannot find that header, not for
another reason. A quoted include that climbs out of its folder ("../") would get round
the include roots, so none may exist.

Usage: check_layering.py SOURCE_DIR BUILD_DIR
"""
import concurrent.futures
import json
import os
import pathlib
import re
import shlex
import subprocess
import sys
import tempfile


def read_layers(build_dir):
    """What each folder may include, as the libraries link: the order src/CMakeLists.txt
    declares (quenvo_layers), written into the build as 'folder: links' lines."""
    layers = {}
    for line in (build_dir / "layers.txt").read_text().splitlines():
        folder, _, links = line.partition(":")
        layers[folder.strip()] = links.split()
    return layers


def reachable(layers, folder):
    found = {folder}
    for link in layers[folder]:
        found |= reachable(layers, link)
    return found


def probe_command(entry, probe):
    """The folder's compile command, turned to check one probe file's syntax."""
    words = entry["arguments"] if "arguments" in entry else shlex.split(entry["command"])
    if os.path.basename(words[0]) == "ccache":
        words = words[1:]
    command = [words[0]]
    skip_next = False
    for word in words[1:]:
        if skip_next:
            skip_next = False
        elif word in ("-o", "-MT", "-MF", "-MQ"):
            skip_next = True
        elif word in ("-c", "-MD", "-MMD") or word == entry["file"]:
            pass
        else:
            command.append(word)
    return command + ["-fsyntax-only", "-x", "c++", str(probe)]


def main():
    source_dir = pathlib.Path(sys.argv[1]).resolve()
    build_dir = pathlib.Path(sys.argv[2]).resolve()
    src = source_dir / "src"
    entries = json.loads((build_dir / "compile_commands.json").read_text())
    layers = read_layers(build_dir)
    failures = []

    climbing = re.compile(r'^\s*#\s*include\s*"[^"]*\.\./', re.MULTILINE)
    for path in sorted(src.rglob("*")):
        if path.suffix in (".h", ".cpp") and climbing.search(path.read_text(encoding="utf-8")):
            failures.append(f"{path.relative_to(source_dir)} includes a file outside its folder by '../'")

    header = {folder: sorted((src / folder).glob("*.h"))[0].name for folder in layers}
    command_of = {}
    for folder in layers:
        own = [e for e in entries if pathlib.Path(e["file"]).resolve().parent == src / folder]
        if own:
            command_of[folder] = own[0]
        elif any((src / folder).glob("*.cpp")):
            failures.append(f"no compile command for a source in src/{folder}")

    scratch = pathlib.Path(tempfile.mkdtemp(prefix="quenvo-layering-"))

    def probe(folder, target):
        include = f"{target}/{header[target]}"
        probe_file = scratch / f"{folder}_includes_{target}.cpp"
        probe_file.write_text(f'#include "{include}"\n')
        entry = command_of[folder]
        result = subprocess.run(probe_command(entry, probe_file), cwd=entry["directory"],
                                capture_output=True, text=True)
        allowed = target in reachable(layers, folder)
        not_found = re.search(re.escape(include) + r"('| file not found|: No such file or directory)",
                              result.stderr)
        if allowed and result.returncode != 0:
            return f"src/{folder} may include {include} but it does not compile:\n{result.stderr}"
        if not allowed and result.returncode == 0:
            return f"src/{folder} must not include {include}, yet it compiles"
        if not allowed and not not_found:
            return f"src/{folder} including {include} failed for another reason than a missing header:\n{result.stderr}"
        print(f"{'allowed' if allowed else 'refused'}: src/{folder} includes {include}")
        return None

    pairs = [(f, t) for f in command_of for t in layers if t != f]
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=2) as pool:
            failures += [r for r in pool.map(lambda pair: probe(*pair), pairs) if r]
    finally:
        for leftover in scratch.iterdir():
            leftover.unlink()
        scratch.rmdir()

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
