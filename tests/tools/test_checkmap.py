#!/usr/bin/env python3
"""The map checker against small trees: what it accepts as a definition, what it reports, and
that each report names the line and the missing name."""

import os
import sys
import tempfile
import unittest

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import checkmap  # noqa: E402

SOURCES = {
    "lib/thing.cpp": (
        "// Thing::commented(int) only in a comment\n"
        "#include \"lib/thing.h\"\n"
        "\n"
        "namespace {\n"
        "\n"
        "int helper(int v)\n"
        "{\n"
        "    return Other::called(v);\n"
        "}\n"
        "\n"
        "} // namespace\n"
        "\n"
        "Thing::Thing(QObject* parent) : QObject(parent) {}\n"
        "\n"
        "QString* Thing::name(const QString& a,\n"
        "                     int b) const\n"
        "{\n"
        "    declared(1);\n"
        "    return nullptr;\n"
        "}\n"
        "int declaredOnly(int v);\n"
    ),
    "tool/run.py": (
        "def main(argv):\n"
        "    convert(argv)\n"
        "\n"
        "class Reader:\n"
        "    def read(self):\n"
        "        pass\n"
        "# def commented():\n"
    ),
    "tool/run.sh": "temp_folder() {\n  echo\n}\n",
    "lib/thing.h": "class Thing\n{\n    int _angle = 130;\n    void declared(int v);\n};\n",
    "ui/form.ui": "<widget class=\"QSpinBox\" name=\"sbAngle\"/>\n<tabstop>sbAngle</tabstop>\n",
    "docs/keep.txt": "",
}

GOOD = """# Map

## The three ways in

### One

1. `lib/thing.cpp`: `Thing::Thing`, `Thing::name` — builds it.
2. `lib/thing.cpp`: `helper()` — helps.
- `tool/run.py`: `main` and `Reader.read` — runs; see `docs/keep.txt` and `tool/`.
* `tool/run.sh`: `temp_folder` - finds the folder.

Prose between the lists, naming `nothing/here` only as prose is fine? No: paths are checked.

## Where to add

- **A setting**: two places, `_angle` in `lib/thing.h` first.
  1. `ui/form.ui`: `sbAngle` — the widget.
  2. `lib/thing.cpp`: `Thing::name`, `helper` — reads it.
- Prose that names `Thing::name` of `lib/thing.cpp`.

## Elsewhere

1. Not a step: numbered prose outside the section is left alone.
"""


class CheckMap(unittest.TestCase):
    def setUp(self):
        self.folder = tempfile.TemporaryDirectory()
        self.root = self.folder.name
        for name, text in SOURCES.items():
            path = os.path.join(self.root, name)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as handle:
                handle.write(text)

    def tearDown(self):
        self.folder.cleanup()

    def faults(self, text):
        path = os.path.join(self.root, "MAP.md")
        with open(path, "w", encoding="utf-8") as handle:
            handle.write(text)
        return checkmap.check(path, self.root)

    def test_good_map(self):
        text = GOOD.replace("naming `nothing/here` only as prose is fine? No: paths are checked.", "")
        self.assertEqual(self.faults(text), [])

    def test_missing_prose_path(self):
        self.assertEqual(self.faults(GOOD), ["line 12: `nothing/here` does not exist"])

    def test_each_missing_name_reported(self):
        cases = [
            ("1. `lib/thing.cpp`: `Thing::gone` — x.", "line 3: `lib/thing.cpp` does not define `Thing::gone`"),
            ("1. `lib/nothing.cpp`: `f` — x.", "line 3: file `lib/nothing.cpp` does not exist"),
            # A call, a declaration and a comment are no definitions.
            ("1. `lib/thing.cpp`: `Other::called` — x.", "line 3: `lib/thing.cpp` does not define `Other::called`"),
            ("1. `lib/thing.cpp`: `declared` — x.", "line 3: `lib/thing.cpp` does not define `declared`"),
            ("1. `lib/thing.cpp`: `declaredOnly` — x.", "line 3: `lib/thing.cpp` does not define `declaredOnly`"),
            ("1. `lib/thing.cpp`: `Thing::commented` — x.",
             "line 3: `lib/thing.cpp` does not define `Thing::commented`"),
            # A member is not a free function of the same name.
            ("1. `lib/thing.cpp`: `name` — x.", "line 3: `lib/thing.cpp` does not define `name`"),
            ("1. `tool/run.py`: `convert` — x.", "line 3: `tool/run.py` does not define `convert`"),
            ("1. `tool/run.py`: `commented` — x.", "line 3: `tool/run.py` does not define `commented`"),
            ("1. `tool/run.py`: `Writer.read` — x.", "line 3: `tool/run.py` does not define `Writer.read`"),
            ("1. `tool/run.sh`: `lookup` — x.", "line 3: `tool/run.sh` does not define `lookup`"),
        ]
        for step, fault in cases:
            with self.subTest(step=step):
                self.assertEqual(self.faults("# M\n## The three ways in\n" + step + "\n"), [fault])

    def test_places(self):
        # A place's qualified names are definitions, its other names whole words of the file.
        cases = [
            ("1. `ui/form.ui`: `sbAngle`, `sbAng` — x.", ["line 3: `ui/form.ui` does not hold `sbAng`"]),
            ("1. `lib/thing.h`: `_angle` — x.", []),
            ("1. `lib/thing.h`: `_ang` — x.", ["line 3: `lib/thing.h` does not hold `_ang`"]),
            ("1. `lib/thing.cpp`: `Other::called` — x.", ["line 3: `lib/thing.cpp` does not hold `Other::called`"]),
            ("1. `lib/thing.cpp`: `called` — x.", []),
            ("1. `lib/gone.cpp`: `helper` — x.", ["line 3: file `lib/gone.cpp` does not exist"]),
            ("- `tool/run.py`: `Reader.read` — x.", []),
            # An item that does not start with a backticked file is prose.
            ("- **A thing**: `ui/form.ui`: `nothing` — x.", []),
        ]
        steps = "# M\n## The three ways in\n1. `lib/thing.cpp`: `helper` — x.\n"
        for place, faults in cases:
            with self.subTest(place=place):
                self.assertEqual(self.faults("# M\n## Where to add\n" + place + "\n" + steps[4:]), faults)
        self.assertEqual(len(self.faults("# M\n## Where to add\n1. `ui/form.ui`: sbAngle — x.\n" + steps[4:])), 1)

    def test_names_in_files(self):
        cases = [
            ("`_angle` in `lib/thing.h`", []),
            ("`_angle()` of `lib/thing.h`", []),
            ("`_ang` in `lib/thing.h`", ["line 4: `lib/thing.h` does not hold `_ang`"]),
            ("`Thing::declared` in `lib/thing.h`", ["line 4: `lib/thing.h` does not hold `Thing::declared`"]),
            ("`Thing::name` of `lib/thing.cpp`", []),
            # Only names placed in a file: a folder, a file type or a text are no such claim.
            ("`.zvf` in `tool/`", []),
            ("`a b` in `lib/thing.h`", []),
            ("`_angle` in `lib/gone.h`", ["line 4: `lib/gone.h` does not exist"]),
        ]
        steps = "# M\n## The three ways in\n1. `lib/thing.cpp`: `helper` — x.\n"
        for prose, faults in cases:
            with self.subTest(prose=prose):
                self.assertEqual(self.faults(steps + "Prose: " + prose + ".\n"), faults)

    def test_malformed_steps(self):
        cases = [
            "1. lib/thing.cpp: `helper` — no backticks around the file.",
            "1. `lib/thing.cpp`: helper — no backticks around the name.",
            "1. `lib/thing.cpp`: `helper` no dash before the text.",
            "1. `lib/thing.cpp`: `helper` or `Thing::Thing` — a word between the names.",
            "1. `lib/thing.cpp`: `a b` — no function name.",
        ]
        for step in cases:
            with self.subTest(step=step):
                faults = self.faults("# M\n## The three ways in\n" + step + "\n")
                self.assertEqual(len(faults), 1, faults)
                self.assertTrue(faults[0].startswith("line 3: "), faults[0])

    def test_file_names_without_folder(self):
        # Found anywhere in the tree, but not only in a build folder.
        os.makedirs(os.path.join(self.root, "build", "gen"))
        with open(os.path.join(self.root, "build", "gen", "generated.h"), "w", encoding="utf-8"):
            pass
        text = GOOD.replace("naming `nothing/here` only as prose is fine? No: paths are checked.",
                            "naming `thing.cpp`, `run.py`, `generated.h`, `gone.h` and `orbek.zvj`.")
        self.assertEqual(self.faults(text), ["line 12: no file named `generated.h` in the tree",
                                             "line 12: no file named `gone.h` in the tree"])

    def test_good_map_with_faulty_places(self):
        text = GOOD.replace("naming `nothing/here` only as prose is fine? No: paths are checked.", "")
        text = text.replace("`sbAngle` — the widget", "`sbGone` — the widget")
        text = text.replace("`_angle` in `lib/thing.h`", "`_gone` in `lib/thing.h`")
        self.assertEqual(self.faults(text), ["line 17: `ui/form.ui` does not hold `sbGone`",
                                             "line 16: `lib/thing.h` does not hold `_gone`"])

    def test_no_steps(self):
        self.assertEqual(self.faults("# M\n## Other\n1. `lib/thing.cpp`: `helper` — x.\n"),
                         ['no section "## The three ways in"'])
        self.assertEqual(self.faults("# M\n## The three ways in\nOnly prose.\n"),
                         ['no steps found under "## The three ways in"'])

    def test_exit_code_and_message(self):
        path = os.path.join(self.root, "MAP.md")
        with open(path, "w", encoding="utf-8") as handle:
            handle.write("# M\n## The three ways in\n1. `lib/thing.cpp`: `Thing::gone` — x.\n")
        self.assertEqual(checkmap.main(["checkmap.py", path, self.root]), 1)
        with open(path, "w", encoding="utf-8") as handle:
            handle.write("# M\n## The three ways in\n1. `lib/thing.cpp`: `Thing::name` — x.\n")
        self.assertEqual(checkmap.main(["checkmap.py", path, self.root]), 0)


if __name__ == "__main__":
    unittest.main()
