"""Prints the menu commands that the extension's messages name, as Inkscape's own translations
name them in the language given (de, fr; en: Inkscape's own texts), one a line: the labels of the
menu, its submenus and the command joined by " > ", without the marks of their access keys."""

import gettext
import sys

COMMANDS = (("_Path", "_Object to Path"), ("_Path", "_Stroke to Path"), ("_Path", "_Trace Bitmap..."),
            ("_Object", "Cli_p", "_Release Clip"), ("_Object", "Mas_k", "_Release Mask"),
            ("_Path", "_Intersection"), ("Exte_nsions", "Modify Path", "Convert to Dashes"),
            ("_Object", "_Fill and Stroke..."), ("_Edit", "Clo_ne", "Unlin_k Clone"), ("Filter_s", "_Remove Filters"))

language = sys.argv[1]
catalogue = gettext.translation("inkscape", languages=[language], fallback=language == "en")
for command in COMMANDS:
    print(" > ".join(catalogue.gettext(label).replace("_", "") for label in command))
