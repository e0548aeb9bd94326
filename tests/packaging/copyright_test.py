#!/usr/bin/python3
"""Checks packaging/copyright, the package's machine-readable copyright file,
against the source tree it describes:

- every pattern of a Files: paragraph names at least one file of the tree
  (the files git tracks, or those on the disk outside build/ when the tree
  is no git checkout);
- every licence a Files: paragraph names has a License: paragraph of its
  own, and every such paragraph is named;
- the Expat text there is the one of LICENSE, and LICENSE's notice is the
  project's;
- a source that compiles a library in falls under a paragraph that names
  the library's licence and notice: CLI11's headers, nlohmann-json's, the
  Hershey fonts' .jhf files.

    copyright_test.py SOURCE_DIR
"""
import os
import re
import subprocess
import sys

NOTICE = "Copyright (c) the Parvella developers"
# What a source holds when it compiles a library in, and what the paragraph
# over it must then say (in its License: or its Copyright: field).
COMPILED_IN = [
    (re.compile(r"#include <CLI/"), "License", "BSD-3-clause"),
    (re.compile(r"#include <CLI/"), "Copyright", "University of Cincinnati"),
    (re.compile(r"#include <nlohmann/"), "Copyright", "Niels Lohmann"),
    (re.compile(r"\.jhf\b"), "License", "hershey-license"),
    (re.compile(r"\.jhf\b"), "Copyright", "A. V. Hershey"),
]


def tree_files(top):
    try:
        out = subprocess.run(["git", "-C", top, "ls-files", "-z"], check=True, capture_output=True).stdout
        return [f for f in out.decode().split("\0") if f]
    except (OSError, subprocess.CalledProcessError):
        files = []
        for folder, subfolders, names in os.walk(top):
            subfolders[:] = [s for s in subfolders if os.path.relpath(os.path.join(folder, s), top) != "build"
                             and s != ".git"]
            files += [os.path.relpath(os.path.join(folder, n), top) for n in names]
        return files


def paragraphs(text):
    """Each paragraph as a dict of its fields (continuation lines joined with \\n)."""
    out = []
    for block in re.split(r"\n\s*\n", text.strip("\n")):
        fields, name = {}, None
        for line in block.split("\n"):
            if line[:1] in (" ", "\t"):
                fields[name] += "\n" + line[1:]
            else:
                name, _, value = line.partition(":")
                fields[name] = value.strip()
        out.append(fields)
    return out


def pattern_regex(pattern):
    """A Files: pattern: * any characters, / included; ? one character."""
    out = ""
    for c in pattern:
        out += ".*" if c == "*" else "." if c == "?" else re.escape(c)
    return re.compile(out + r"\Z")


def license_names(field):
    first = field.split("\n")[0]
    return [n.strip() for n in re.split(r"\s+(?:and|or)\s+", first.replace(",", " ")) if n.strip()]


def main(top):
    problems = []
    files = tree_files(top)
    with open(os.path.join(top, "packaging", "copyright"), encoding="utf-8") as f:
        paras = paragraphs(f.read())
    header, rest = paras[0], paras[1:]
    if not header.get("Format", "").startswith("https://www.debian.org/doc/packaging-manuals/copyright-format/1.0"):
        problems.append("the first paragraph is no machine-readable header (Format:)")
    stanzas = [p for p in rest if "Files" in p]
    texts = {p["License"].split("\n")[0]: p["License"] for p in rest if "Files" not in p}
    used = set()
    for stanza in stanzas:
        for pattern in stanza["Files"].split():
            if not any(pattern_regex(pattern).match(f) for f in files):
                problems.append("Files: %s names no file of the tree" % pattern)
        for name in license_names(stanza.get("License", "")):
            used.add(name)
            if name not in texts:
                problems.append("the licence %s (Files: %s) has no License: paragraph" % (name, stanza["Files"]))
    for name in texts:
        if name not in used:
            problems.append("the License: paragraph %s is named by no Files: paragraph" % name)

    with open(os.path.join(top, "LICENSE"), encoding="utf-8") as f:
        licence = f.read()
    if NOTICE not in licence.split("\n"):
        problems.append("LICENSE does not hold the line %r" % NOTICE)
    words = lambda text: " ".join(text.replace("\n.\n", "\n").split())
    permission = licence[licence.find("Permission is hereby granted"):]
    expat = texts.get("Expat", "").partition("\n")[2]
    if words(permission) != words(expat):
        problems.append("the Expat text of packaging/copyright is not the text of LICENSE")

    def stanza_of(path):
        found = None
        for stanza in stanzas:  # the last paragraph that matches holds
            if any(pattern_regex(p).match(path) for p in stanza["Files"].split()):
                found = stanza
        return found

    for path in files:
        if path.startswith("tests/") or not os.path.isfile(os.path.join(top, path)):
            continue
        try:
            with open(os.path.join(top, path), encoding="utf-8") as f:
                source = f.read()
        except UnicodeDecodeError:
            continue
        for mark, field, needed in COMPILED_IN:
            if path != "packaging/copyright" and mark.search(source):
                stanza = stanza_of(path) or {}
                if needed not in stanza.get(field, ""):
                    problems.append("%s compiles in what needs %r in the %s: field of its paragraph"
                                    % (path, needed, field))
    for p in problems:
        print(p)
    print("copyright: %d paragraphs, %d files, %s" % (len(paras), len(files), "problems" if problems else "clean"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
