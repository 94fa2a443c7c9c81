#!/usr/bin/env python3
"""Checks that both translation files are complete for the sources as they are now.

For each translation file, lupdate reads the sources into a scratch copy (the file in the
repository is not touched): every text must be translated (no "unfinished" text, none
new), carry the same %1 placeholders as its source, and the English file must hold no
Chinese character in a translation.

Usage: check_translations.py LUPDATE PROJECT_GENERATOR LUPDATE_FOLDER TRANSLATIONS_FOLDER
(PROJECT_GENERATOR: Qt's GenerateLUpdateProject.cmake, which writes lupdate's project file)
"""
import os
import re
import shutil
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ElementTree

lupdate, generator, project_folder, translations = sys.argv[1:5]
# translation file, lupdate project of its sources, source language, target language
files = [
    ("quenvo_en.ts", "quenvo_ui_project", "zh_CN", "en"),
    ("quenvo_zh_CN.ts", "quenvo_cli_project", "en", "zh_CN"),
]
cjk = re.compile("[\u2e80-\u9fff\uf900-\ufaff\uff00-\uffef]")
placeholder = re.compile(r"%L?\d")
failures = []

with tempfile.TemporaryDirectory() as scratch:
    for name, project, source_language, target_language in files:
        # The project file lists the sources; CMake writes it from the build's targets.
        project_cmake = os.path.join(project_folder, project + ".cmake")
        project_json = os.path.join(scratch, project + ".json")
        subprocess.run(["cmake", "-DIN_FILE=" + project_cmake, "-DOUT_FILE=" + project_json,
                        "-P", generator], check=True)
        copy = os.path.join(scratch, name)
        shutil.copy(os.path.join(translations, name), copy)
        run = subprocess.run([lupdate, "-project", project_json, "-ts", copy, "-source-language",
                              source_language, "-target-language", target_language, "-no-obsolete",
                              "-locations", "none"], capture_output=True, text=True)
        print(run.stdout.strip())
        if run.returncode != 0:
            failures.append(f"{name}: lupdate failed: {run.stderr}")
            continue
        count = 0
        for context in ElementTree.parse(copy).getroot().iter("context"):
            context_name = context.findtext("name")
            for message in context.iter("message"):
                count += 1
                # itertext: a control character in a text (a CR) is a <byte> element inside it.
                source = "".join(message.find("source").itertext())
                element = message.find("translation")
                translation = "" if element is None else "".join(element.itertext())
                where = f"{name}, {context_name}: \"{source}\""
                if element is None or element.get("type") == "unfinished" or not translation:
                    failures.append(f"{where} is not translated")
                    continue
                if sorted(placeholder.findall(source)) != sorted(placeholder.findall(translation)):
                    failures.append(f"{where}: the translation \"{translation}\" has other placeholders")
                if target_language == "en" and cjk.search(translation):
                    failures.append(f"{where}: the English translation \"{translation}\" holds Chinese")
        print(f"{name}: {count} texts")

for failure in failures:
    print("FAIL:", failure)
if failures:
    print(f"{len(failures)} problem(s)")
    sys.exit(1)
print("Both translation files are complete.")
