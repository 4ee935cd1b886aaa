"""For every path and rect of a drawing with an id, as inkex's cascade sees it: whether it is
shown and its fill. Prints one line "top fill" per shown element, fill as #rrggbb or "none"; an
element of neither fill nor stroke is not shown. An independent reference for the extension's
hand-over: inkex's own specified_style()."""

import sys

import inkex


def hides(element):
    style = element.specified_style()
    return style.get("display") == "none" or float(style.get("opacity", "1")) == 0.0


def shown(element):
    if element.specified_style().get("visibility", "visible") in ("hidden", "collapse"):
        return False
    if fill(element) == "none" and element.specified_style()("stroke") is None:
        return False
    node = element
    while isinstance(node, inkex.BaseElement):
        if hides(node):
            return False
        node = node.getparent()
    return True


def fill(element):
    colour = element.specified_style()("fill")
    return "none" if colour is None else str(inkex.Color(colour).to_rgb())


def main(path):
    root = inkex.load_svg(path).getroot()
    for element in root.iter("{http://www.w3.org/2000/svg}path", "{http://www.w3.org/2000/svg}rect"):
        if element.get("id") and shown(element):
            print("%g %s" % (element.bounding_box().top, fill(element)))


main(sys.argv[1])
