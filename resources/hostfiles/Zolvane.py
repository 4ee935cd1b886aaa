#!/usr/bin/env python3
"""Inkscape effect: hands the drawing over to Zolvane and starts it with /cut.

Inkscape passes the drawing, saved as SVG, as the last argument and takes standard output as
the resulting drawing, so the drawing is copied there unchanged. Zolvane reads absolute path
elements with their fill in "style", in millimetres; the hand-over file "orbek.svg" therefore
holds one such path for every shown shape of the drawing, with every transform, the view box and
the document units applied. Text and images are not outlined; the user is told about them.
"""

import math
import os
import re
import sys
import tempfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import zolvane_imp  # noqa: E402

TRANSFER_NAME = "orbek.svg"

SVG_NS = "http://www.w3.org/2000/svg"
XLINK_NS = "http://www.w3.org/1999/xlink"
INKSCAPE_NS = "http://www.inkscape.org/namespaces/inkscape"
# Our own attributes in the hand-over file: zolvane:selected="1" marks a selected object's path.
ZOLVANE_NS = "urn:zolvane:handover:1"

MM_PER_PX = 25.4 / 96.0
UNIT_PX = {"": 1.0, "px": 1.0, "mm": 96.0 / 25.4, "cm": 96.0 / 2.54, "in": 96.0, "pt": 96.0 / 72.0,
           "pc": 16.0, "q": 96.0 / 25.4 / 4.0, "em": 16.0, "ex": 8.0}

# The largest coordinate the reader keeps (mm), and bounds against drawings that never end.
MAX_MM = 1.0e6
MAX_OBJECTS = 200000
MAX_CLONE_DEPTH = 64
# Largest distance of a curve piece from the exact arc (mm); the arcs are split accordingly.
ARC_TOLERANCE_MM = 0.0005

GROUPS = {"svg", "g", "a", "switch"}
SHAPES = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"}
NOT_OUTLINED = {"text": "text", "flowRoot": "text", "image": "image"}

NUMBER = r"[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?"
NUMBER_RE = re.compile(NUMBER)
LENGTH_RE = re.compile(r"\s*(" + NUMBER + r")\s*([a-zA-Z]*|%)\s*$")
BLANK_RE = re.compile(r"\s*")
LETTER_RE = re.compile(r"[MmZzLlHhVvCcSsQqTtAa]")
ARGUMENT_RE = re.compile(r"\s*,?\s*(" + NUMBER + r")")
FLAG_RE = re.compile(r"\s*,?\s*([01])")
COMMA_RE = re.compile(r"\s*,")
ARGUMENTS = {"m": 2, "z": 0, "l": 2, "h": 1, "v": 1, "c": 6, "s": 4, "q": 4, "t": 2, "a": 7}


class DrawingError(Exception):
    """The drawing as a whole cannot be handed over."""


class LeftOut(Exception):
    """One element cannot be handed over; the rest can."""


# Messages (German, as the extension's other messages).
MSG_NO_DRAWING = "keine Zeichnung erhalten"
MSG_NO_INKEX = "das Inkscape-Modul inkex fehlt: %s"
MSG_UNREADABLE = "die Zeichnung kann nicht gelesen werden: %s"
MSG_VIEWBOX = "die Ansichtsbox (viewBox) der Zeichnung ist leer oder ung\u00fcltig: %s"
MSG_SIZE = "die Gr\u00f6\u00dfe der Zeichnung ist ung\u00fcltig: %s"
MSG_TOO_MANY = "die Zeichnung hat mehr als %d Objekte (Klone von Klonen?)" % MAX_OBJECTS
MSG_NOTHING = ("die Zeichnung enth\u00e4lt nichts zum Schneiden; Zolvane wird nicht gestartet. "
               "Texte und Bilder werden nicht \u00fcbergeben.")
MSG_TEXT = ("%d Text(e) nicht \u00fcbergeben: zum Schneiden ausw\u00e4hlen und "
            "\"Pfad > Objekt in Pfad umwandeln\" verwenden")
MSG_IMAGE = ("%d Bild(er) nicht \u00fcbergeben: Bilder werden nicht geschnitten, zum Schneiden mit "
             "\"Pfad > Bitmap vektorisieren\" nachzeichnen")
MSG_CLIPPED = ("%d Objekt(e) mit Ausschneidepfad oder Maske ganz \u00fcbergeben: sie werden ohne "
               "Ausschneidepfad und Maske geschnitten. Zum Schneiden der sichtbaren Form "
               "\"Objekt > Ausschneidepfad > Ausschneidemaske freigeben\" bzw. "
               "\"Objekt > Maske > Maske freigeben\" verwenden, dann Objekt und freigegebene Form "
               "ausw\u00e4hlen und \"Pfad > \u00dcberschneidung\" verwenden")
MSG_LEFT_OUT = "%d Objekt(e) ausgelassen (%s): %s"
MSG_BROKEN_D = "%d Pfad(e) mit fehlerhaften Pfaddaten nur bis zum Fehler \u00fcbergeben: %s"
REASON_TRANSFORM = "Transformation ung\u00fcltig oder nicht umkehrbar"
REASON_NUMBER = "ung\u00fcltige Zahl"
REASON_RANGE = "Koordinaten au\u00dferhalb von \u00b11 km"
REASON_CLONE_MISSING = "Klon ohne Original"
REASON_CLONE_LOOP = "Klon verweist auf sich selbst"


def write_message(text):
    sys.stderr.buffer.write(("Zolvane: %s\n" % text).encode("utf-8", "replace"))
    sys.stderr.buffer.flush()


# --- numbers, lengths, transforms -------------------------------------------------------------


def finite(*values):
    return all(math.isfinite(v) for v in values)


def parse_number(text):
    value = float(text)
    if not math.isfinite(value):
        raise LeftOut(REASON_NUMBER)
    return value


def parse_length(text, reference, default=None):
    """A length in user units (px); percentages of `reference`."""
    if text is None or text.strip() == "":
        if default is None:
            raise LeftOut(REASON_NUMBER)
        return default
    match = LENGTH_RE.match(text)
    if not match:
        raise LeftOut(REASON_NUMBER)
    value = parse_number(match.group(1))
    unit = match.group(2).lower()
    if unit == "%":
        return value * reference / 100.0
    if unit not in UNIT_PX:
        raise LeftOut(REASON_NUMBER)
    return value * UNIT_PX[unit]


def parse_numbers(text):
    """All numbers of a list separated by blanks and commas; None when it holds anything else."""
    if text is None:
        return []
    pieces = [p for p in re.split(r"[\s,]+", text.strip()) if p]
    values = []
    for piece in pieces:
        if not NUMBER_RE.fullmatch(piece):
            return None
        values.append(float(piece))
    return values


# A matrix (a, b, c, d, e, f) maps (x, y) to (a x + c y + e, b x + d y + f).
IDENTITY = (1.0, 0.0, 0.0, 1.0, 0.0, 0.0)


def multiply(m, n):
    """m after n: the matrix of applying n first, then m."""
    return (m[0] * n[0] + m[2] * n[1], m[1] * n[0] + m[3] * n[1],
            m[0] * n[2] + m[2] * n[3], m[1] * n[2] + m[3] * n[3],
            m[0] * n[4] + m[2] * n[5] + m[4], m[1] * n[4] + m[3] * n[5] + m[5])


def translate(x, y):
    return (1.0, 0.0, 0.0, 1.0, x, y)


TRANSFORM_RE = re.compile(r"\s*,?\s*(matrix|translate|scale|rotate|skewX|skewY)\s*\(([^()]*)\)\s*,?")


def parse_transform(text):
    """The matrix of a transform attribute, with inkex's Transform for every function."""
    if text is None or text.strip() == "":
        return IDENTITY
    position = 0
    parts = []
    while position < len(text):
        match = TRANSFORM_RE.match(text, position)
        if not match:
            if text[position:].strip() == "":
                break
            raise LeftOut(REASON_TRANSFORM)
        arguments = parse_numbers(match.group(2))
        counts = {"matrix": (6,), "translate": (1, 2), "scale": (1, 2), "rotate": (1, 3),
                  "skewX": (1,), "skewY": (1,)}[match.group(1)]
        if arguments is None or len(arguments) not in counts or not finite(*arguments):
            raise LeftOut(REASON_TRANSFORM)
        parts.append(match.group(0))
        position = match.end()
    try:
        transform = inkex.Transform(" ".join(parts))
    except (ValueError, TypeError, ArithmeticError):
        raise LeftOut(REASON_TRANSFORM)
    m = tuple(float(v) for v in (transform.a, transform.b, transform.c, transform.d,
                                 transform.e, transform.f))
    return m


def check_matrix(m):
    if not finite(*m) or m[0] * m[3] - m[1] * m[2] == 0.0:
        raise LeftOut(REASON_TRANSFORM)
    return m


def largest_scale(m):
    """The largest factor by which the matrix stretches a length."""
    a, b, c, d = m[0], m[1], m[2], m[3]
    s = (a * a + b * b + c * c + d * d) / 2.0
    t = math.sqrt(max(0.0, ((a * a + b * b - c * c - d * d) / 2.0) ** 2 + (a * c + b * d) ** 2))
    return math.sqrt(s + t)


def viewbox_matrix(viewbox, width, height, aspect):
    """Maps the view box (x, y, w, h) into a viewport of width x height at the origin."""
    vx, vy, vw, vh = viewbox
    sx, sy = width / vw, height / vh
    words = (aspect or "").split()
    if words and words[0] == "defer":
        words = words[1:]
    align = words[0] if words else "xMidYMid"
    slice_ = len(words) > 1 and words[1] == "slice"
    if align != "none":
        sx = sy = max(sx, sy) if slice_ else min(sx, sy)
    tx, ty = -vx * sx, -vy * sy
    if align != "none":
        if "xMid" in align:
            tx += (width - vw * sx) / 2.0
        elif "xMax" in align:
            tx += width - vw * sx
        if "YMid" in align:
            ty += (height - vh * sy) / 2.0
        elif "YMax" in align:
            ty += height - vh * sy
    return (sx, 0.0, 0.0, sy, tx, ty)


def parse_viewbox(text):
    values = parse_numbers(text)
    if values is None or len(values) != 4 or not finite(*values):
        return "bad"
    if values[2] <= 0.0 or values[3] <= 0.0:
        return "bad"
    return tuple(values)


# --- styles -----------------------------------------------------------------------------------

STYLE_KEYS = ("fill", "color", "display", "visibility", "opacity", "clip-path", "mask")


def inline_declarations(style):
    """(name, value, important) of the style attribute's declarations of STYLE_KEYS, in order."""
    declarations = []
    for declaration in (style or "").split(";"):
        name, colon, value = declaration.partition(":")
        name = name.strip().lower()
        if not colon or name not in STYLE_KEYS:
            continue
        value = value.strip()
        important = value.lower().endswith("!important")
        if important:
            value = value[: -len("!important")].strip()
        declarations.append((name, value, important))
    return declarations


def own_properties(element, rules=()):
    """STYLE_KEYS as the cascade sets them on the element itself, lowest first: presentation
    attributes, the style sheets' rules by specificity and order, the style attribute, then the
    !important declarations of the rules and of the style attribute."""
    properties = {}
    for key in STYLE_KEYS:
        value = element.get(key)
        if value is not None:
            properties[key] = value.strip()
    important = []
    for declarations in list(rules) + [inline_declarations(element.get("style"))]:
        for name, value, is_important in declarations:
            if is_important:
                important.append((name, value))
            else:
                properties[name] = value
    properties.update(important)
    return properties


def style_sheet_rules(root):
    """The declarations of STYLE_KEYS that the document's style sheets give each element, as
    {element: [declarations, ...]} in cascade order. inkex parses the sheets and turns each
    selector into an XPath with its specificity; each selector is looked up once."""
    matches = {}
    order = 0
    if not hasattr(inkex.styles.ConditionalStyle, "get_specificities"):
        return matches   # inkex before 1.2 has no cascade to build on: style sheets are ignored
    for style_element in root.iter("{%s}style" % SVG_NS):
        kind = (style_element.get("type") or "text/css").strip().lower()
        if kind != "text/css":
            continue
        sheet = inkex.styles.StyleSheet()
        text = inkex.styles.StyleSheet.comment_strip.sub("", "".join(style_element.itertext()))
        for block in text.split("}"):
            if not block.strip():
                continue
            try:
                sheet.append(block)
            except Exception:  # a selector inkex cannot read (its parser's own error classes)
                continue
        for rule_set in sheet:
            declarations = [(key, rule_set[key], rule_set.get_importance(key))
                            for key in STYLE_KEYS if key in rule_set]
            if not declarations:
                continue
            for rule, specificity in zip(rule_set.rules, rule_set.get_specificities()):
                order += 1
                if getattr(rule.selector, "pseudo_element", None):
                    continue   # styles generated content (::before), not the element
                try:
                    selected = root.xpath(rule.to_xpath(), namespaces={"svg": SVG_NS})
                except Exception:  # pseudo-classes and the like select nothing here
                    continue
                for element in selected:
                    if isinstance(element, etree._Element):
                        matches.setdefault(element, []).append((specificity, order, declarations))
    return {element: [declarations for _, _, declarations in sorted(found, key=lambda m: m[:2])]
            for element, found in matches.items()}


HEX_RE = re.compile(r"#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$")
ICC_RE = re.compile(r"\s+icc-(?:named-)?color\(.*$", re.IGNORECASE | re.DOTALL)


def parse_colour(value, current):
    """'#rrggbb', 'none', or None when the value is no colour (the property is then ignored)."""
    text = ICC_RE.sub("", value.strip())   # an ICC colour stands after its sRGB fallback
    lower = text.lower()
    if lower in ("inherit", ""):
        return None
    if lower in ("none", "transparent") or lower.startswith("url("):
        return "none"   # gradients and patterns count as no colour
    if lower == "currentcolor":
        return current
    match = HEX_RE.match(text)
    if match:
        digits = match.group(1).lower()
        if len(digits) == 3:
            digits = "".join(ch * 2 for ch in digits)
        return "#" + digits
    if text.startswith("#"):
        return None
    try:
        red, green, blue = inkex.Color(lower).to_rgb()[:3]
    except Exception:  # inkex reports unknown colours with its own error classes
        return None
    return "#%02x%02x%02x" % (int(red), int(green), int(blue))


def transparent(opacity):
    """Whether an opacity value makes the element and all inside it invisible."""
    text = (opacity or "").strip()
    try:
        value = float(text[:-1]) / 100.0 if text.endswith("%") else float(text)
    except ValueError:
        return False
    return math.isfinite(value) and value <= 0.0


def has_reference(value):
    """Whether a clip-path or mask value refers to a clip path or mask."""
    return (value or "").strip().lower().startswith("url(")


class State:
    """What an element inherits: the matrix to millimetres, the viewport, fill, colour,
    visibility and selection; and whether the element itself is clipped or masked."""

    __slots__ = ("matrix", "viewport", "fill", "color", "visible", "selected", "clipped")

    def __init__(self, matrix, viewport, fill="#000000", color="#000000", visible=True,
                 selected=False):
        self.matrix = matrix
        self.viewport = viewport
        self.fill = fill
        self.color = color
        self.visible = visible
        self.selected = selected
        self.clipped = False

    def child(self, properties, matrix=None):
        """The state below this one of an element with these own properties; None when
        display:none or an opacity of 0 hides it and all inside it."""
        if properties.get("display", "").lower() == "none" or transparent(properties.get("opacity")):
            return None
        state = State(self.matrix if matrix is None else matrix, self.viewport, self.fill,
                      self.color, self.visible, self.selected)
        state.clipped = has_reference(properties.get("clip-path")) or has_reference(properties.get("mask"))
        if "color" in properties:
            color = parse_colour(properties["color"], self.color)
            if color is not None:
                state.color = color
        if "fill" in properties:
            fill = parse_colour(properties["fill"], state.color)
            if fill is not None:
                state.fill = fill
        visibility = properties.get("visibility", "").lower()
        if visibility in ("hidden", "collapse"):
            state.visible = False
        elif visibility == "visible":
            state.visible = True
        return state


# --- geometry ---------------------------------------------------------------------------------


class Outline:
    """Sub-paths in user units: each a start point and segments ('L', p) or ('C', p1, p2, p),
    and whether it is closed. The matrix to mm sets how finely arcs are split."""

    def __init__(self, matrix):
        self.matrix = matrix
        self.arc_scale = largest_scale(matrix)
        self.subpaths = []
        self.current = None
        self.start = None

    def move(self, p):
        self.subpaths.append([p, [], False])
        self.current = self.start = p

    def _open(self):
        if self.subpaths and self.subpaths[-1][2]:
            self.move(self.start)   # drawing on after a close starts again at the start point

    def line(self, p):
        self._open()
        if p != self.current:
            self.subpaths[-1][1].append(("L", p))
        self.current = p

    def curve(self, p1, p2, p):
        self._open()
        self.subpaths[-1][1].append(("C", p1, p2, p))
        self.current = p

    def close(self):
        if self.subpaths and not self.subpaths[-1][2]:
            self.subpaths[-1][2] = True
        self.current = self.start

    def arc(self, rx, ry, angle, large, sweep, p):
        p0 = self.current
        if p0 == p:
            return
        rx, ry = abs(rx), abs(ry)
        if rx == 0.0 or ry == 0.0:
            self.line(p)
            return
        phi = math.radians(angle % 360.0)
        cos_phi, sin_phi = math.cos(phi), math.sin(phi)
        dx, dy = (p0[0] - p[0]) / 2.0, (p0[1] - p[1]) / 2.0
        x1 = cos_phi * dx + sin_phi * dy
        y1 = -sin_phi * dx + cos_phi * dy
        radii = (x1 * x1) / (rx * rx) + (y1 * y1) / (ry * ry)
        if radii > 1.0:
            rx, ry = rx * math.sqrt(radii), ry * math.sqrt(radii)
        numerator = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1
        denominator = rx * rx * y1 * y1 + ry * ry * x1 * x1
        factor = math.sqrt(max(0.0, numerator / denominator)) if denominator > 0.0 else 0.0
        if large == sweep:
            factor = -factor
        cx1, cy1 = factor * rx * y1 / ry, -factor * ry * x1 / rx
        cx = cos_phi * cx1 - sin_phi * cy1 + (p0[0] + p[0]) / 2.0
        cy = sin_phi * cx1 + cos_phi * cy1 + (p0[1] + p[1]) / 2.0
        theta = math.atan2((y1 - cy1) / ry, (x1 - cx1) / rx)
        end = math.atan2((-y1 - cy1) / ry, (-x1 - cx1) / rx)
        delta = end - theta
        if sweep and delta < 0.0:
            delta += 2.0 * math.pi
        elif not sweep and delta > 0.0:
            delta -= 2.0 * math.pi
        # A piece of angle t deviates from the circle by about 2.7e-4 (t / 90 degrees)^6 of its
        # radius; the radius in mm is at most the largest stretch of the whole mapping.
        radius_mm = max(rx, ry) * self.arc_scale
        step = math.pi / 2.0
        if radius_mm > 0.0:
            step = min(step, math.pi / 2.0 * (ARC_TOLERANCE_MM / (3e-4 * radius_mm)) ** (1.0 / 6.0))
        pieces = min(100000, max(1, int(math.ceil(abs(delta) / step - 1e-9))))
        t = delta / pieces
        k = 4.0 / 3.0 * math.tan(t / 4.0)

        def point(u, v):
            return (cx + rx * cos_phi * u - ry * sin_phi * v, cy + rx * sin_phi * u + ry * cos_phi * v)

        a = theta
        for i in range(pieces):
            b = theta + t * (i + 1)
            ca, sa, cb, sb = math.cos(a), math.sin(a), math.cos(b), math.sin(b)
            q1 = point(ca - k * sa, sa + k * ca)
            q2 = point(cb + k * sb, sb - k * cb)
            q = p if i == pieces - 1 else point(cb, sb)
            self.curve(q1, q2, q)
            a = b


def read_path_data(outline, d):
    """Adds the path data to the outline; False when it stops at an error (SVG draws the data
    up to the error)."""
    position = 0
    length = len(d)
    command = None
    count = 0                 # argument sets read since the command letter
    previous_control = None   # the second control point of a c/s, or the control of a q/t
    previous_kind = None
    while True:
        blank = BLANK_RE.match(d, position)
        position = blank.end()
        if position >= length:
            return True
        letter = LETTER_RE.match(d, position)
        if letter:
            command = letter.group(0)
            position = letter.end()
            count = 0
            if command in "Zz":
                outline.close()
                previous_kind = None
            continue
        if command is None or command in "Zz":
            return False
        lower = command.lower()
        values = []
        for i in range(ARGUMENTS[lower]):
            pattern = FLAG_RE if lower == "a" and i in (3, 4) else ARGUMENT_RE
            match = pattern.match(d, position)
            if not match:
                return False
            values.append(float(match.group(1)))
            position = match.end()
        comma = COMMA_RE.match(d, position)
        if comma:
            position = comma.end()
        if not finite(*values):
            raise LeftOut(REASON_NUMBER)
        count += 1
        if outline.current is None and lower != "m":
            return False
        relative = command.islower()
        cx, cy = outline.current if outline.current is not None else (0.0, 0.0)

        def absolute(x, y):
            return (cx + x, cy + y) if relative else (x, y)

        kind = None
        if lower == "m":
            # Further pairs after a moveto draw lines.
            (outline.move if count == 1 else outline.line)(absolute(values[0], values[1]))
        elif lower == "l":
            outline.line(absolute(values[0], values[1]))
        elif lower == "h":
            outline.line((cx + values[0] if relative else values[0], cy))
        elif lower == "v":
            outline.line((cx, cy + values[0] if relative else values[0]))
        elif lower in "cs":
            if lower == "c":
                p1 = absolute(values[0], values[1])
                rest = values[2:]
            elif previous_kind == "c":
                p1 = (2.0 * cx - previous_control[0], 2.0 * cy - previous_control[1])
                rest = values
            else:
                p1 = (cx, cy)
                rest = values
            p2 = absolute(rest[0], rest[1])
            outline.curve(p1, p2, absolute(rest[2], rest[3]))
            previous_control = p2
            kind = "c"
        elif lower in "qt":
            if lower == "q":
                q = absolute(values[0], values[1])
                p = absolute(values[2], values[3])
            else:
                if previous_kind == "q":
                    q = (2.0 * cx - previous_control[0], 2.0 * cy - previous_control[1])
                else:
                    q = (cx, cy)
                p = absolute(values[0], values[1])
            outline.curve((cx + 2.0 / 3.0 * (q[0] - cx), cy + 2.0 / 3.0 * (q[1] - cy)),
                          (p[0] + 2.0 / 3.0 * (q[0] - p[0]), p[1] + 2.0 / 3.0 * (q[1] - p[1])), p)
            previous_control = q
            kind = "q"
        else:   # a
            outline.arc(values[0], values[1], values[2], values[3] != 0.0, values[4] != 0.0,
                        absolute(values[5], values[6]))
        previous_kind = kind


def shape_outline(element, name, state):
    """The outline of a shape element in its own user units."""
    outline = Outline(state.matrix)
    vw, vh = state.viewport
    diagonal = math.sqrt((vw * vw + vh * vh) / 2.0)

    def length(attribute, reference, default=0.0):
        return parse_length(element.get(attribute), reference, default)

    broken = False
    if name == "path":
        broken = not read_path_data(outline, element.get("d") or "")
    elif name == "rect":
        x, y = length("x", vw), length("y", vh)
        w, h = length("width", vw), length("height", vh)
        if w > 0.0 and h > 0.0:
            rx_text, ry_text = element.get("rx"), element.get("ry")
            rx = length("rx", vw, -1.0) if rx_text not in (None, "auto") else -1.0
            ry = length("ry", vh, -1.0) if ry_text not in (None, "auto") else -1.0
            if rx < 0.0:
                rx = ry
            if ry < 0.0:
                ry = rx
            rx, ry = max(0.0, min(rx, w / 2.0)), max(0.0, min(ry, h / 2.0))
            if rx > 0.0 and ry > 0.0:
                outline.move((x + rx, y))
                outline.line((x + w - rx, y))
                outline.arc(rx, ry, 0.0, False, True, (x + w, y + ry))
                outline.line((x + w, y + h - ry))
                outline.arc(rx, ry, 0.0, False, True, (x + w - rx, y + h))
                outline.line((x + rx, y + h))
                outline.arc(rx, ry, 0.0, False, True, (x, y + h - ry))
                outline.line((x, y + ry))
                outline.arc(rx, ry, 0.0, False, True, (x + rx, y))
            else:
                outline.move((x, y))
                outline.line((x + w, y))
                outline.line((x + w, y + h))
                outline.line((x, y + h))
            outline.close()
    elif name in ("circle", "ellipse"):
        cx, cy = length("cx", vw), length("cy", vh)
        if name == "circle":
            rx = ry = length("r", diagonal)
        else:
            rx_text, ry_text = element.get("rx"), element.get("ry")
            rx = length("rx", vw) if rx_text not in (None, "auto") else None
            ry = length("ry", vh) if ry_text not in (None, "auto") else None
            rx = ry if rx is None else rx
            ry = rx if ry is None else ry
            rx, ry = rx or 0.0, ry or 0.0
        if rx > 0.0 and ry > 0.0:
            outline.move((cx + rx, cy))
            outline.arc(rx, ry, 0.0, False, True, (cx, cy + ry))
            outline.arc(rx, ry, 0.0, False, True, (cx - rx, cy))
            outline.arc(rx, ry, 0.0, False, True, (cx, cy - ry))
            outline.arc(rx, ry, 0.0, False, True, (cx + rx, cy))
            outline.close()
    elif name == "line":
        outline.move((length("x1", vw), length("y1", vh)))
        outline.line((length("x2", vw), length("y2", vh)))
    else:   # polyline, polygon
        values = parse_numbers(element.get("points") or "")
        if values is None:
            broken = True
            values = []
        if len(values) % 2:
            broken = True
            values = values[:-1]
        if not finite(*values):
            raise LeftOut(REASON_NUMBER)
        for i in range(0, len(values), 2):
            (outline.line if i else outline.move)((values[i], values[i + 1]))
        if name == "polygon" and values:
            outline.close()
    return outline, broken


def format_number(value):
    if value == 0.0:
        return "0"
    text = repr(value)
    if "e" in text or "E" in text:
        text = ("%.12f" % value).rstrip("0").rstrip(".")
        return "0" if text in ("", "-0") else text
    if text.endswith(".0"):
        text = text[:-2]
    return text


def path_data(outline):
    """The outline mapped to mm as "M x,y L x,y C x,y x,y x,y Z"; empty when it draws nothing."""
    a, b, c, d, e, f = outline.matrix
    words = []

    def pair(p):
        x = a * p[0] + c * p[1] + e
        y = b * p[0] + d * p[1] + f
        if not finite(x, y) or abs(x) > MAX_MM or abs(y) > MAX_MM:
            raise LeftOut(REASON_RANGE)
        return format_number(x) + "," + format_number(y)

    for start, segments, closed in outline.subpaths:
        points = {start}
        for segment in segments:
            points.update(segment[1:])
        if len(points) < 2:
            continue   # nothing to cut
        words.append("M")
        words.append(pair(start))
        last = None
        for segment in segments:
            if segment[0] != last:
                words.append(segment[0])
                last = segment[0]
            for p in segment[1:]:
                words.append(pair(p))
        if closed:
            words.append("Z")
    return " ".join(words)


# --- the walk ---------------------------------------------------------------------------------


def local_name(element):
    """The element's name in the SVG namespace (or without one); None for anything else."""
    tag = element.tag
    if not isinstance(tag, str):
        return None   # comments, processing instructions
    if tag.startswith("{"):
        namespace, _, name = tag[1:].partition("}")
        return name if namespace == SVG_NS else None
    return tag


class Handover:
    def __init__(self, root, selection=frozenset()):
        self.root = root
        self.selection = selection  # ids of the objects selected in Inkscape
        self.rules = style_sheet_rules(root)
        self.paths = []            # (fill, d, selected)
        self.clipped_count = 0     # objects handed over without their clip path or mask
        self.text_count = 0
        self.image_count = 0
        self.left_out = {}         # reason -> element ids
        self.broken = []           # ids of paths drawn up to an error in their data
        self.objects = 0
        self.ids = {}
        for element in root.iter():
            if isinstance(element.tag, str):
                identifier = element.get("id")
                if identifier is not None and identifier not in self.ids:
                    self.ids[identifier] = element

    def properties(self, element):
        return own_properties(element, self.rules.get(element, ()))

    def leave_out(self, element, reason):
        self.left_out.setdefault(reason, []).append(element.get("id") or local_name(element) or "?")

    def walk_children(self, element, state, clones):
        for child in element:
            self.walk(child, state, clones)

    def walk(self, element, parent_state, clones):
        name = local_name(element)
        if name is None:
            return
        if name not in GROUPS and name not in SHAPES and name != "use" and name not in NOT_OUTLINED:
            return   # defs, clipPath, mask, pattern, marker, symbol, metadata and the like
        self.objects += 1
        if self.objects > MAX_OBJECTS:
            raise DrawingError(MSG_TOO_MANY)
        try:
            own = check_matrix(parse_transform(element.get("transform")))
            state = parent_state.child(self.properties(element),
                                       check_matrix(multiply(parent_state.matrix, own)))
            if state is None:
                return
            # An object selected in Inkscape selects all inside it, and a clone what it shows;
            # inside a clone only the clone itself counts.
            if not clones and element.get("id") in self.selection:
                state.selected = True
            paths_before = len(self.paths)
            if name == "svg":
                self.enter_viewport(element, state, clones)
            elif name in GROUPS:
                self.walk_children(element, state, clones)
            elif name == "use":
                self.clone(element, state, clones)
            elif name in NOT_OUTLINED:
                if state.visible:
                    if NOT_OUTLINED[name] == "text":
                        self.text_count += 1
                    else:
                        self.image_count += 1
            elif state.visible:
                outline, broken = shape_outline(element, name, state)
                d = path_data(outline)
                if broken:
                    self.broken.append(element.get("id") or name)
                if d:
                    self.paths.append((state.fill, d, state.selected))
            if state.clipped and len(self.paths) > paths_before:
                self.clipped_count += 1
        except LeftOut as reason:
            self.leave_out(element, str(reason))

    def enter_viewport(self, element, state, clones):
        """A nested svg element: its own viewport at x, y with its view box."""
        vw, vh = state.viewport
        x = parse_length(element.get("x"), vw, 0.0)
        y = parse_length(element.get("y"), vh, 0.0)
        width = parse_length(element.get("width"), vw, vw)
        height = parse_length(element.get("height"), vh, vh)
        if width <= 0.0 or height <= 0.0:
            return
        matrix = multiply(state.matrix, translate(x, y))
        viewbox = parse_viewbox(element.get("viewBox")) if element.get("viewBox") else None
        if viewbox == "bad":
            raise LeftOut(REASON_NUMBER)
        if viewbox:
            matrix = multiply(matrix, viewbox_matrix(viewbox, width, height,
                                                     element.get("preserveAspectRatio")))
            state.viewport = (viewbox[2], viewbox[3])
        else:
            state.viewport = (width, height)
        state.matrix = check_matrix(matrix)
        self.walk_children(element, state, clones)

    def clone(self, element, state, clones):
        reference = element.get("{%s}href" % XLINK_NS) or element.get("href") or ""
        reference = reference.strip()
        target = self.ids.get(reference[1:]) if reference.startswith("#") else None
        if target is None:
            raise LeftOut(REASON_CLONE_MISSING)
        if target is element or target in clones or any(a is element for a in target.iterancestors()) \
                or any(a is target for a in element.iterancestors()):
            raise LeftOut(REASON_CLONE_LOOP)
        if len(clones) >= MAX_CLONE_DEPTH:
            raise LeftOut(REASON_CLONE_LOOP)
        vw, vh = state.viewport
        x = parse_length(element.get("x"), vw, 0.0)
        y = parse_length(element.get("y"), vh, 0.0)
        state.matrix = multiply(state.matrix, translate(x, y))
        clones = clones | {target}
        if local_name(target) == "symbol":
            symbol_state = state.child(self.properties(target))
            if symbol_state is None:
                return
            paths_before = len(self.paths)
            viewbox = parse_viewbox(target.get("viewBox")) if target.get("viewBox") else None
            width = element.get("width") or target.get("width")
            height = element.get("height") or target.get("height")
            if viewbox and viewbox != "bad" and width and height:
                w, h = parse_length(width, vw), parse_length(height, vh)
                if w <= 0.0 or h <= 0.0:
                    return
                symbol_state.matrix = check_matrix(multiply(
                    symbol_state.matrix,
                    viewbox_matrix(viewbox, w, h, target.get("preserveAspectRatio"))))
                symbol_state.viewport = (viewbox[2], viewbox[3])
            self.walk_children(target, symbol_state, clones)
            if symbol_state.clipped and not state.clipped and len(self.paths) > paths_before:
                self.clipped_count += 1
        else:
            self.walk(target, state, clones)


def document_matrix(root):
    """The matrix from the root's user units to mm, and the page size in mm and user units."""
    viewbox = parse_viewbox(root.get("viewBox")) if root.get("viewBox") is not None else None
    if viewbox == "bad":
        raise DrawingError(MSG_VIEWBOX % root.get("viewBox"))

    def size(attribute, index):
        text = root.get(attribute)
        if text is None or text.strip() in ("", "auto", "100%"):
            return viewbox[index] if viewbox else None
        try:
            value = parse_length(text, viewbox[index] if viewbox else 0.0)
        except LeftOut:
            raise DrawingError(MSG_SIZE % text)
        if value <= 0.0 or value * MM_PER_PX > MAX_MM:
            raise DrawingError(MSG_SIZE % text)
        return value

    width, height = size("width", 2), size("height", 3)
    if viewbox is None:
        viewbox = (0.0, 0.0, width or 0.0, height or 0.0)
        matrix = IDENTITY
        viewport = (viewbox[2], viewbox[3])
    else:
        width = viewbox[2] if width is None else width
        height = viewbox[3] if height is None else height
        matrix = viewbox_matrix(viewbox, width, height, root.get("preserveAspectRatio"))
        viewport = (viewbox[2], viewbox[3])
    matrix = multiply((MM_PER_PX, 0.0, 0.0, MM_PER_PX, 0.0, 0.0), matrix)
    if not finite(*matrix) or matrix[0] * matrix[3] == 0.0:
        raise DrawingError(MSG_VIEWBOX % root.get("viewBox"))
    return matrix, ((width or 0.0) * MM_PER_PX, (height or 0.0) * MM_PER_PX), viewport


def version_for(root):
    """The running Inkscape's version as the drawing names it, else inkex's; 0.92 or later."""
    version = (root.get("{%s}version" % INKSCAPE_NS) or "").strip()
    match = re.match(r"(\d+)\.(\d+)", version)
    if match and (int(match.group(1)), int(match.group(2))) >= (0, 92):
        return version
    fallback = getattr(inkex, "__version__", "1.0")
    return fallback if re.match(r"\d+\.\d+", fallback) else "1.0"


def convert(data, selection=frozenset()):
    """The hand-over SVG text for the drawing, and the messages for the user. `selection` holds
    the ids of the objects selected in Inkscape; the paths of those objects are marked."""
    parser = etree.XMLParser(resolve_entities=False, no_network=True, huge_tree=False,
                             remove_comments=True, remove_pis=True)
    try:
        root = etree.fromstring(data, parser)
    except (etree.XMLSyntaxError, ValueError) as error:
        raise DrawingError(MSG_UNREADABLE % error)
    if root is None or local_name(root) != "svg":
        raise DrawingError(MSG_UNREADABLE % "kein SVG")
    matrix, page, viewport = document_matrix(root)
    handover = Handover(root, selection)
    state = State(matrix, viewport, selected=root.get("id") in selection)
    state = state.child(handover.properties(root))
    if state is not None:
        handover.walk_children(root, state, frozenset())

    messages = []
    if handover.text_count:
        messages.append(MSG_TEXT % handover.text_count)
    if handover.image_count:
        messages.append(MSG_IMAGE % handover.image_count)
    if handover.clipped_count:
        messages.append(MSG_CLIPPED % handover.clipped_count)
    for reason, ids in handover.left_out.items():
        messages.append(MSG_LEFT_OUT % (len(ids), reason, ", ".join(ids[:5]) + (", ..." if len(ids) > 5 else "")))
    if handover.broken:
        ids = handover.broken
        messages.append(MSG_BROKEN_D % (len(ids), ", ".join(ids[:5]) + (", ..." if len(ids) > 5 else "")))
    if not handover.paths:
        return None, messages

    out = etree.Element("{%s}svg" % SVG_NS,
                        nsmap={None: SVG_NS, "inkscape": INKSCAPE_NS, "zolvane": ZOLVANE_NS})
    width, height = format_number(round(page[0], 9)), format_number(round(page[1], 9))
    out.set("{%s}version" % INKSCAPE_NS, version_for(root))
    out.set("width", width + "mm")
    out.set("height", height + "mm")
    out.set("viewBox", "0 0 %s %s" % (width, height))
    for fill, d, selected in handover.paths:
        path = etree.SubElement(out, "{%s}path" % SVG_NS)
        path.set("style", "fill:" + fill)
        path.set("d", d)
        if selected:
            path.set("{%s}selected" % ZOLVANE_NS, "1")
        path.tail = "\n"
    out.text = "\n"
    return etree.tostring(out, xml_declaration=True, encoding="UTF-8") + b"\n", messages


# --- hand-over --------------------------------------------------------------------------------


def temp_folder():
    folder = os.environ.get("TMPDIR", "")
    if folder and os.path.isdir(folder):
        return folder
    return "/tmp"


def write_transfer(data):
    """Writes the hand-over file completely under a new name of our own in the same folder, then
    renames it over "orbek.svg": the program never sees half a drawing, and a planted link is
    replaced, not followed."""
    folder = temp_folder()
    fd, temporary = tempfile.mkstemp(prefix=".orbek-", suffix=".part", dir=folder)
    try:
        try:
            os.fchmod(fd, 0o600)
            view = memoryview(data)
            while view:
                written = os.write(fd, view)
                view = view[written:]
            os.fsync(fd)
        finally:
            os.close(fd)
        os.replace(temporary, os.path.join(folder, TRANSFER_NAME))
    except BaseException:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise


def selected_ids(arguments):
    """The ids Inkscape passes for the selected objects: --id=ID, or --id ID."""
    ids = set()
    for i, argument in enumerate(arguments):
        if argument.startswith("--id="):
            ids.add(argument[len("--id="):])
        elif argument == "--id" and i + 1 < len(arguments):
            ids.add(arguments[i + 1])
    ids.discard("")
    return frozenset(ids)


def main(argv):
    if len(argv) < 2:
        write_message(MSG_NO_DRAWING)
        return 1
    try:
        with open(argv[-1], "rb") as drawing:
            data = drawing.read()
        try:
            transfer, messages = convert(data, selected_ids(argv[1:-1]))
        except RecursionError:
            raise DrawingError(MSG_UNREADABLE % "zu tief verschachtelt")
        for message in messages:
            write_message(message)
        if transfer is None:
            write_message(MSG_NOTHING)
            return 1
        write_transfer(transfer)
        zolvane_imp.start()
    except DrawingError as error:
        write_message(str(error))
        return 1
    except (OSError, zolvane_imp.StartError) as error:
        write_message(str(error))
        return 1
    sys.stdout.buffer.write(data)
    sys.stdout.buffer.flush()
    return 0


try:
    import inkex
    from lxml import etree
except ImportError as missing:
    inkex = None
    _MISSING = missing

if __name__ == "__main__":
    if inkex is None:
        write_message(MSG_NO_INKEX % _MISSING)
        sys.exit(1)
    sys.exit(main(sys.argv))
