#!/usr/bin/env python3
"""Checks that the map of the code (ARCHITECTURE.md) still matches the tree.

Under the heading "## The three ways in", every list item is a step written as

    1. `path/to/file.cpp`: `Class::member`, `function` — what happens

and each named file must exist and define each named function. Anywhere in the map, a
backticked path (a token with a "/", such as `output/usb/` or `tests/support/jobcheck.h`) must
name a file or folder of the tree, and a backticked source file name without a folder (such as
`treebuilder.h`) must be the name of a file somewhere in the tree.

    checkmap.py MAP ROOT     exit 0 when everything holds, else 1 with one line per fault
"""

import os
import re
import sys

STEPS_HEADING = "## The three ways in"
STEP_ITEM = re.compile(r"^\s*(?:[-*+]|\d+[.)])\s+(.*)$")
# `file`: names — text. The dash may be an em dash, an en dash or " - ".
STEP = re.compile(r"^`(?P<file>[^`]+)`\s*:\s*(?P<names>.*?)\s+(?:—|–|-)\s+\S")
BACKTICKED = re.compile(r"`([^`]+)`")
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(?:(?:::|\.)[A-Za-z_~][A-Za-z0-9_]*)*$")
PATH = re.compile(r"^[A-Za-z0-9_.-]+(?:/[A-Za-z0-9_.-]+)*/?$")
CPP_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".c")
SOURCE_NAME = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9_.-]*\.(?:cpp|h|py|sh|cmake|ui)$")


class Fault(Exception):
    pass


def step_lines(text):
    """(line number, item text) of every list item in the steps section."""
    inside = False
    found = False
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("## "):
            inside = line.strip() == STEPS_HEADING
            found = found or inside
            continue
        if not inside:
            continue
        item = STEP_ITEM.match(line)
        if item:
            yield number, item.group(1)
    if not found:
        raise Fault('no section "%s"' % STEPS_HEADING)


def parse_step(number, item):
    """(file, [names]) of one step; Fault when the item is not written as a step."""
    match = STEP.match(item)
    if not match:
        raise Fault("line %d: not a step (`file`: `function` — what happens): %s" % (number, item))
    names = BACKTICKED.findall(match.group("names"))
    leftover = BACKTICKED.sub("", match.group("names"))
    if not names or not re.fullmatch(r"[\s,]*(?:and[\s,]+)*", leftover + " "):
        raise Fault("line %d: the step names no function in backticks before the dash: %s" % (number, item))
    cleaned = []
    for name in names:
        name = name.strip()
        if name.endswith("()"):
            name = name[:-2]
        if not NAME.match(name):
            raise Fault("line %d: `%s` is no function name" % (number, name))
        cleaned.append(name)
    return match.group("file").strip(), cleaned


def defines(text, suffix, name):
    """Whether the source text defines the function name."""
    lines = text.splitlines()
    if suffix == ".py":
        *owners, member = name.split(".")
        if owners and not any(re.match(r"class\s+%s\b" % re.escape(owners[-1]), line) for line in lines):
            return False
        return any(re.match(r"\s*def\s+%s\s*\(" % re.escape(member), line) for line in lines)
    if suffix in (".sh", ""):
        return any(re.match(r"\s*(?:function\s+)?%s\s*\(\s*\)" % re.escape(name), line) for line in lines)
    if suffix in CPP_SUFFIXES:
        # Definitions start at column 0 (calls are indented, comments start with "/" or "*") and
        # do not end as a declaration; the name is not the member of another qualified name.
        pattern = re.compile(r"(?<![\w.>:~])%s\s*\(" % re.escape(name))
        for line in lines:
            if not line or line[0] in " \t#/*" or line.rstrip().endswith(";"):
                continue
            if pattern.search(line):
                return True
        return False
    return any(re.search(r"\b%s\b" % re.escape(name), line) for line in lines)


def path_tokens(text):
    """(line number, path) of every backticked token that is a path in the tree."""
    for number, line in enumerate(text.splitlines(), 1):
        for token in BACKTICKED.findall(line):
            if "/" in token and PATH.match(token) and not token.startswith("."):
                yield number, token


def source_names(text):
    """(line number, name) of every backticked source file name without a folder."""
    for number, line in enumerate(text.splitlines(), 1):
        for token in BACKTICKED.findall(line):
            if SOURCE_NAME.match(token):
                yield number, token


def tree_file_names(root):
    """The names of the files in the tree, build folders and hidden folders left out."""
    names = set()
    for folder, subfolders, files in os.walk(root):
        subfolders[:] = [name for name in subfolders
                         if not name.startswith(".")
                         and not (folder == root and name.startswith("build"))]
        names.update(files)
    return names


def check(map_path, root):
    """The faults of the map against the tree, one text each."""
    with open(map_path, encoding="utf-8") as handle:
        text = handle.read()
    faults = []
    steps = 0
    step_files = set()
    try:
        for number, item in step_lines(text):
            try:
                file_name, names = parse_step(number, item)
            except Fault as fault:
                faults.append(str(fault))
                continue
            steps += 1
            step_files.add((number, file_name))
            path = os.path.join(root, file_name)
            if not os.path.isfile(path):
                faults.append("line %d: file `%s` does not exist" % (number, file_name))
                continue
            with open(path, encoding="utf-8", errors="replace") as handle:
                source = handle.read()
            suffix = os.path.splitext(file_name)[1]
            for name in names:
                if not defines(source, suffix, name):
                    faults.append("line %d: `%s` does not define `%s`" % (number, file_name, name))
    except Fault as fault:
        faults.append(str(fault))
    if steps == 0 and not faults:
        faults.append('no steps found under "%s"' % STEPS_HEADING)
    for number, token in path_tokens(text):
        if (number, token) in step_files:
            continue
        path = os.path.join(root, token)
        exists = os.path.isdir(path) if token.endswith("/") else os.path.exists(path)
        if not exists:
            faults.append("line %d: `%s` does not exist" % (number, token))
    names = None
    for number, token in source_names(text):
        if names is None:
            names = tree_file_names(root)
        if token not in names:
            faults.append("line %d: no file named `%s` in the tree" % (number, token))
    return faults


def main(argv):
    if len(argv) != 3:
        sys.stderr.write("usage: checkmap.py MAP ROOT\n")
        return 2
    faults = check(argv[1], argv[2])
    name = os.path.basename(argv[1])
    for fault in faults:
        print("%s: %s" % (name, fault))
    if faults:
        print("%s: %d name(s) no longer match the tree; correct the map where the code moved"
              % (name, len(faults)))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
