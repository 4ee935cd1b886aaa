#!/usr/bin/env python3
"""Checks that the map of the code (ARCHITECTURE.md) still matches the tree.

Under the heading "## The three ways in", every list item is a step written as

    1. `path/to/file.cpp`: `Class::member`, `function` — what happens

and each named file must exist and define each named function. Under "## Where to add", a list
item written the same way (it starts with a backticked file and a colon) is a place to change:

    1. `app/forms/mainwindow.ui`: `sbWidget` — what to change there

and each named file must exist and hold each named name: a qualified name (`Class::member`,
`Class.method`) as a definition, any other name (a member, a widget, a table) as a whole word.
Anywhere in the map, a name said to be in or of a file (`name` in `path/file.cpp`, `name` of
`path/file.cpp`) must be held by that file in the same way, a
backticked path (a token with a "/", such as `output/usb/` or `tests/support/jobcheck.h`) must
name a file or folder of the tree, and a backticked source file name without a folder (such as
`treebuilder.h`) must be the name of a file somewhere in the tree.

    checkmap.py MAP ROOT     exit 0 when everything holds, else 1 with one line per fault
"""

import os
import re
import sys

STEPS_HEADING = "## The three ways in"
PLACES_HEADING = "## Where to add"
STEP_ITEM = re.compile(r"^\s*(?:[-*+]|\d+[.)])\s+(.*)$")
# `file`: names — text. The dash may be an em dash, an en dash or " - ".
STEP = re.compile(r"^`(?P<file>[^`]+)`\s*:\s*(?P<names>.*?)\s+(?:—|–|-)\s+\S")
BACKTICKED = re.compile(r"`([^`]+)`")
NAME = re.compile(r"^[A-Za-z_][A-Za-z0-9_]*(?:(?:::|\.)[A-Za-z_~][A-Za-z0-9_]*)*$")
PATH = re.compile(r"^[A-Za-z0-9_.-]+(?:/[A-Za-z0-9_.-]+)*/?$")
CPP_SUFFIXES = (".cpp", ".h", ".hpp", ".cc", ".c")
PLACE_ITEM = re.compile(r"^`[^`]+`\s*:")
NAMED_IN = re.compile(r"`([^`]+)`\s+(?:in|of)\s+`([^`]+)`")
SOURCE_NAME = re.compile(r"^[A-Za-z0-9_-][A-Za-z0-9_.-]*\.(?:cpp|h|py|sh|cmake|ui)$")


class Fault(Exception):
    pass


def section_items(text, heading):
    """(line number, item text) of every list item in the section under heading; None when the
    map has no such section."""
    inside = False
    found = False
    items = []
    for number, line in enumerate(text.splitlines(), 1):
        if line.startswith("## "):
            inside = line.strip() == heading
            found = found or inside
            continue
        if not inside:
            continue
        item = STEP_ITEM.match(line)
        if item:
            items.append((number, item.group(1)))
    return items if found else None


def step_lines(text):
    """(line number, item text) of every list item in the steps section."""
    items = section_items(text, STEPS_HEADING)
    if items is None:
        raise Fault('no section "%s"' % STEPS_HEADING)
    return items


def place_lines(text):
    """(line number, item text) of every place (an item starting with `file`:) under "Where to add"."""
    return [(number, item) for number, item in section_items(text, PLACES_HEADING) or []
            if PLACE_ITEM.match(item)]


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


def holds(text, suffix, name):
    """Whether the source text holds the name of a place: a qualified name as a definition,
    any other as a whole word."""
    if "::" in name or "." in name:
        return defines(text, suffix, name)
    return re.search(r"(?<![\w])%s(?![\w])" % re.escape(name), text) is not None


def path_tokens(text):
    """(line number, path) of every backticked token that is a path in the tree."""
    for number, line in enumerate(text.splitlines(), 1):
        for token in BACKTICKED.findall(line):
            if "/" in token and PATH.match(token) and not token.startswith("."):
                yield number, token


def names_in_files(text):
    """(line number, name, path) of every name the text places in a file of the tree."""
    for number, line in enumerate(text.splitlines(), 1):
        for name, path in NAMED_IN.findall(line):
            name = name[:-2] if name.endswith("()") else name
            if NAME.match(name) and "/" in path and PATH.match(path) and not path.endswith("/"):
                yield number, name, path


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


def read_source(root, file_name):
    """The text of a file of the tree; None when there is no such file (a missing path is
    reported as such)."""
    path = os.path.join(root, file_name)
    if not os.path.isfile(path):
        return None
    with open(path, encoding="utf-8", errors="replace") as handle:
        return handle.read()


def check(map_path, root):
    """The faults of the map against the tree, one text each."""
    with open(map_path, encoding="utf-8") as handle:
        text = handle.read()
    faults = []
    steps = 0
    step_files = set()
    try:
        lines = [(number, item, defines, "define") for number, item in step_lines(text)]
    except Fault as fault:
        faults.append(str(fault))
        lines = []
    lines += [(number, item, holds, "hold") for number, item in place_lines(text)]
    for number, item, test, verb in lines:
        try:
            file_name, names = parse_step(number, item)
        except Fault as fault:
            faults.append(str(fault))
            continue
        if test is defines:
            steps += 1
        step_files.add((number, file_name))
        source = read_source(root, file_name)
        if source is None:
            faults.append("line %d: file `%s` does not exist" % (number, file_name))
            continue
        suffix = os.path.splitext(file_name)[1]
        for name in names:
            if not test(source, suffix, name):
                faults.append("line %d: `%s` does not %s `%s`" % (number, file_name, verb, name))
    if steps == 0 and not faults:
        faults.append('no steps found under "%s"' % STEPS_HEADING)
    for number, token in path_tokens(text):
        if (number, token) in step_files:
            continue
        path = os.path.join(root, token)
        exists = os.path.isdir(path) if token.endswith("/") else os.path.exists(path)
        if not exists:
            faults.append("line %d: `%s` does not exist" % (number, token))
    for number, name, file_name in names_in_files(text):
        source = read_source(root, file_name)
        if source is not None and not holds(source, os.path.splitext(file_name)[1], name):
            faults.append("line %d: `%s` does not hold `%s`" % (number, file_name, name))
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
