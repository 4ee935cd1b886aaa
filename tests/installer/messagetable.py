"""Checks the extension's message table: every message and every reason within one (the German
text, which is its key) has an English and a French text with the same placeholders, and the
table holds nothing else. Prints the texts of the language given (de, en, fr), one a line; the
faults found go to standard error and make the exit code 1."""

import re
import runpy
import sys

PREFIXES = ("MSG_", "READ_", "TEMP_", "REASON_", "OS_")
PLACEHOLDER_RE = re.compile(r"%[-#0 +]*\d*(?:\.\d+)?[a-z%]")

path, language = sys.argv[1], sys.argv[2]
sys.dont_write_bytecode = True
extension = runpy.run_path(path, run_name="extension")

german = set()
for name, value in extension.items():
    if name.startswith(PREFIXES):
        german.update(value.values() if isinstance(value, dict) else [value])
faults = []
for other in ("en", "fr"):
    table = extension.get("MESSAGES", extension.get("NOTES", {})).get(other, {})
    for text in sorted(german - set(table)):
        faults.append("%s lacks: %s" % (other, text))
    for text in sorted(set(table) - german):
        faults.append("%s holds no message of the extension: %s" % (other, text))
    for text in sorted(german & set(table)):
        if PLACEHOLDER_RE.findall(text) != PLACEHOLDER_RE.findall(table[text]):
            faults.append("%s has other placeholders: %s" % (other, table[text]))
with open(path.rsplit("/", 1)[0] + "/zolvane_imp.py", encoding="utf-8") as launcher:
    if '"%s"' % extension.get("REASON_NOT_FOUND") not in launcher.read():
        faults.append("the launch script words the missing program otherwise")
for text in sorted(extension["note"](text, language) for text in german):
    print(text)
for fault in faults:
    print(fault, file=sys.stderr)
sys.exit(1 if faults else 0)
