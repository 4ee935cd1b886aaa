#!/usr/bin/env python3
"""Inkscape effect: hands the drawing over to Zolvane and starts it with /cut.

Inkscape passes the drawing, saved as SVG, as the last argument and takes standard output as
the resulting drawing; nothing is written there, which tells Inkscape that the drawing stays as it
was (no undo step, not marked as changed). Zolvane reads absolute path
elements with their fill in "style", in millimetres; the hand-over file "orbek.svg" therefore
holds one such path for every shown shape of the drawing, with every transform, the view box and
the document units applied. Text and images are not outlined; the user is told about them.
"""

import bisect
import copy
import errno
import functools
import math
import mmap
import os
import pwd
import re
import stat
import struct
import sys
import tempfile
import traceback
from xml.sax.saxutils import quoteattr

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

# The largest coordinate the reader keeps (mm), and bounds against drawings that never end: the
# objects that clones add (a drawing's own objects are never limited) and the nesting of clones.
MAX_MM = 1.0e6
MAX_OBJECTS = 200000
MAX_CLONE_DEPTH = 64
# Decimals of the coordinates handed over (mm): 0.0001 mm, far below the plotter's step.
DECIMALS = 4
# The most text that the entities declared in a drawing may stand for.
MAX_ENTITY_TEXT = 10 * 1024 * 1024
# Largest distance of a curve piece from the exact arc (mm); the arcs are split accordingly.
ARC_TOLERANCE_MM = 0.0005

GROUPS = {"svg", "g", "a", "switch"}
SHAPES = {"path", "rect", "circle", "ellipse", "line", "polyline", "polygon"}
NOT_OUTLINED = {"text": "text", "flowRoot": "text", "image": "image"}

# Each written number matches in one way only, so that text that is no number is refused in
# linear time (a pattern of several ways backtracks through all of them).
NUMBER = r"[+-]?(?:\d+(?:\.\d*)?|\.\d+)(?:[eE][+-]?\d+)?"
NUMBER_RE = re.compile(NUMBER)
LENGTH_RE = re.compile(r"\s*(" + NUMBER + r")(?:\s*([a-zA-Z]+|%))?\s*$")
# Blanks, then a command letter if one follows.
COMMAND_START_RE = re.compile(r"\s*([MmZzLlHhVvCcSsQqTtAa])?")
ARGUMENTS = {"m": 2, "z": 0, "l": 2, "h": 1, "v": 1, "c": 6, "s": 4, "q": 4, "t": 2, "a": 7}


def argument_set_re(count, flags=()):
    """One set of `count` arguments, each after blanks and at most one comma, a flag (0 or 1) at
    the indices in `flags`, then an optional comma. Each number is matched whole in a lookahead,
    so that a later argument cannot make an earlier one shorter."""
    pattern = ""
    for i in range(count):
        pattern += r"\s*,?\s*(?=(%s))\%d" % ("[01]" if i in flags else NUMBER, i + 1)
    return re.compile(pattern + r"(?:\s*,)?")


ARGUMENT_SET_RES = {lower: argument_set_re(count, (3, 4) if lower == "a" else ())
                    for lower, count in ARGUMENTS.items() if count}


class DrawingError(Exception):
    """The drawing as a whole cannot be handed over."""


class LeftOut(Exception):
    """One element cannot be handed over; the rest can."""


# Messages in German, the keys of MESSAGES, which gives them in English and French (say() picks
# the user's language). Menu commands as Inkscape 1.2 names them in each language.
MSG_NO_DRAWING = "keine Zeichnung erhalten"
MSG_NO_INKEX = "das Python-Modul %s fehlt; die Erweiterung braucht Inkscapes Modul inkex und lxml"
MSG_UNREADABLE = "die Zeichnung %s kann nicht gelesen werden: %s"
MSG_VIEWBOX = "die Ansichtsbox (viewBox) der Zeichnung ist leer oder ung\u00fcltig: %s"
MSG_SIZE = "die Gr\u00f6\u00dfe der Zeichnung ist ung\u00fcltig: %s"
MSG_TOO_MANY = ("die Zeichnung ergibt durch Klone mehr als %d Objekte (Klone von Klonen?); "
                "Klone mit \"Bearbeiten > Klonen > Klonverbindung auftrennen\" aufl\u00f6sen") % MAX_OBJECTS
# The notes on what is not cut as Inkscape shows it.
MSG_NOTHING = ("die Zeichnung enth\u00e4lt nichts zum Schneiden; Zolvane wird nicht gestartet. "
               "Texte und Bilder werden nicht \u00fcbergeben.")
MSG_TEXT = ("%d Text(e) nicht \u00fcbergeben: zum Schneiden ausw\u00e4hlen und "
            "\"Pfad > Objekt in Pfad umwandeln\" verwenden")
MSG_IMAGE = ("%d Bild(er) nicht \u00fcbergeben: Bilder werden nicht geschnitten, zum Schneiden mit "
             "\"Pfad > Bitmap nachzeichnen\u2026\" nachzeichnen")
MSG_MARKERS = ("Markierungen (Pfeilspitzen) an %d Objekt(en) nicht \u00fcbergeben: zum Schneiden die Objekte "
               "ausw\u00e4hlen und \"Pfad > Kontur in Pfad umwandeln\" verwenden")
MSG_CLIPPED = ("%d Objekt(e) mit Ausschneidepfad oder Maske ganz \u00fcbergeben: sie werden ohne "
               "Ausschneidepfad und Maske geschnitten. Zum Schneiden der sichtbaren Form "
               "\"Objekt > Ausschneidepfad > Ausschneidemaske freigeben\" bzw. "
               "\"Objekt > Maske > Maske freigeben\" verwenden, dann Objekt und freigegebene Form "
               "ausw\u00e4hlen und \"Pfad > \u00dcberschneidung\" verwenden")
MSG_DASHED = ("%d Objekt(e) mit gestrichelter Kontur als durchgehende Linie \u00fcbergeben: zum Schneiden "
              "der Striche \"Pfad > Objekt in Pfad umwandeln\", dann \"Erweiterungen > Pfad modifizieren > "
              "Muster in einzelne Pfadabschnitte aufteilen\" verwenden")
MSG_STROKES = ("%d Objekt(e) mit Kontur werden entlang der Mitte ihrer Kontur geschnitten, nicht entlang "
               "ihres Umrisses: zum Schneiden des Umrisses die Objekte ausw\u00e4hlen und "
               "\"Pfad > Kontur in Pfad umwandeln\" verwenden")
MSG_STROKES_ONLY = ("die Zeichnung besteht nur aus Konturen ohne F\u00fcllung (%d Objekt(e)): jede wird als "
                    "eine Linie entlang ihrer Mitte geschnitten, nicht als die Form, die Inkscape zeigt. "
                    "Zum Schneiden der Formen alles ausw\u00e4hlen und \"Pfad > Kontur in Pfad umwandeln\" "
                    "verwenden")
MSG_TRANSLUCENT = ("%d Objekt(e) halbtransparent gezeichnet: sie werden in ihrer vollen Farbe \u00fcbergeben "
                   "und mit den deckenden Objekten dieser Farbe zusammengefasst")
MSG_PAINT_SERVERS = ("%d Objekt(e) mit Farbverlauf oder Muster als Umriss ohne F\u00fcllfarbe \u00fcbergeben, "
                     "zusammen mit den Linien ohne F\u00fcllung: f\u00fcr eine eigene Farbgruppe ihnen in "
                     "\"Objekt > F\u00fcllung und Kontur\u2026\" eine einfache Farbe geben")
MSG_FILTERED = ("%d Objekt(e) mit Filter (Unsch\u00e4rfe, Schatten) ohne den Filter \u00fcbergeben: sie werden "
                "entlang ihres scharfen Umrisses geschnitten; \"Filter > Filter entfernen\" zeigt, was "
                "geschnitten wird")
MSG_BLENDED = ("%d Objekt(e) mit Mischmodus in ihrer eigenen Farbe \u00fcbergeben, nicht in der gemischten, "
               "die Inkscape zeigt: f\u00fcr eine andere Farbgruppe ihnen in \"Objekt > F\u00fcllung und "
               "Kontur\u2026\" eine andere Farbe geben")
MSG_DOTS = ("Punkte an %d Objekt(en) nicht \u00fcbergeben (Teilpfade ohne L\u00e4nge, die Inkscape mit "
            "rundem Linienende als Punkt zeigt): zum Schneiden die Objekte ausw\u00e4hlen und "
            "\"Pfad > Kontur in Pfad umwandeln\" verwenden")
MSG_LEFT_OUT = "%d Objekt(e) ausgelassen (%s): %s"
MSG_BROKEN_D = "%d Pfad(e) mit fehlerhaften Pfaddaten nur bis zum Fehler \u00fcbergeben: %s"
MSG_TEMP_CREATE = "der tempor\u00e4re Ordner %s kann nicht angelegt werden: %s"
MSG_TEMP_REFUSED = "der tempor\u00e4re Ordner %s wird nicht verwendet: %s"
MSG_TEMP_NO_HOME = ("der tempor\u00e4re Ordner kann nicht bestimmt werden: weder HOME noch die "
                    "Benutzerdatenbank nennt einen Pers\u00f6nlichen Ordner")
MSG_CREATE = "die \u00dcbergabedatei kann im tempor\u00e4ren Ordner %s nicht angelegt werden: %s"
MSG_WRITE = "die \u00dcbergabedatei %s kann nicht geschrieben werden: %s"
MSG_NOT_STARTED = "Zolvane (%s) kann nicht gestartet werden: %s"
MSG_INTERNAL = ("die \u00dcbergabe an Zolvane ist an einem Fehler der Erweiterung gescheitert "
                "(Zeile %d von Zolvane.py)")
MSG_MEMORY = "die Zeichnung %s ist zu gro\u00df f\u00fcr den freien Arbeitsspeicher"
READ_NOT_XML = "sie ist kein wohlgeformtes XML (Zeile %d, Spalte %d)"
READ_NOT_SVG = "sie ist keine SVG-Zeichnung"
READ_TOO_DEEP = "sie ist zu tief verschachtelt"
READ_ENTITY_LOOP = "die Entit\u00e4t \"%s\" verweist auf sich selbst"
READ_ENTITY_BOMB = ("ihre Entit\u00e4ten (DTD) st\u00fcnden f\u00fcr mehr als %d MiB Text "
                    "(Entit\u00e4ten-Bombe?)") % (MAX_ENTITY_TEXT // (1024 * 1024))
READ_ENCODING = "ihre Zeichenkodierung wird nicht unterst\u00fctzt"
TEMP_LINK = "er ist eine symbolische Verkn\u00fcpfung"
TEMP_NOT_FOLDER = "an seiner Stelle liegt eine Datei"
TEMP_OTHER_OWNER = "er geh\u00f6rt einem anderen Benutzer"
TEMP_OPEN = "andere Benutzer haben Zugriff darauf"
TEMP_OTHERS_LINK = "der Ordner dar\u00fcber ist eine symbolische Verkn\u00fcpfung eines anderen Benutzers"
# The reasons of the operating system's errors.
OS_REASONS = {
    errno.EACCES: "keine Berechtigung",
    errno.EPERM: "keine Berechtigung",
    errno.ENOSPC: "der Datentr\u00e4ger ist voll",
    errno.EDQUOT: "das Speicherkontingent auf dem Datentr\u00e4ger ist ersch\u00f6pft",
    errno.EFBIG: "die Datei w\u00e4re gr\u00f6\u00dfer als erlaubt",
    errno.EROFS: "der Datentr\u00e4ger ist schreibgesch\u00fctzt",
    errno.ENOENT: "sie oder ihr Ordner ist nicht vorhanden",
    errno.ENOTDIR: "ein Teil des Pfades ist kein Ordner",
    errno.EISDIR: "an ihrer Stelle liegt ein Ordner",
    errno.ENOTEMPTY: "an ihrer Stelle liegt ein Ordner",
    errno.ELOOP: "der Pfad enth\u00e4lt zu viele symbolische Verkn\u00fcpfungen",
    errno.ENAMETOOLONG: "der Pfad ist zu lang",
    errno.EIO: "Ein-/Ausgabefehler des Datentr\u00e4gers",
    errno.ENOMEM: "nicht genug Arbeitsspeicher",
    errno.EMFILE: "zu viele offene Dateien",
    errno.ENFILE: "zu viele offene Dateien",
    errno.EBUSY: "sie ist belegt",
    errno.ETXTBSY: "sie ist belegt",
    errno.ENOEXEC: "sie ist kein ausf\u00fchrbares Programm",
    errno.EXDEV: "sie liegt auf einem anderen Datentr\u00e4ger",
}
OS_NO_WRITE_PERMISSION = "keine Schreibberechtigung im Ordner"
OS_OTHER = "Systemfehler %s"
# The reason the launch script (of this version and older ones) gives when the program is missing.
REASON_NOT_FOUND = "das Programm wurde nicht gefunden"
REASON_TRANSFORM = "Transformation ung\u00fcltig oder nicht umkehrbar"
REASON_NUMBER = "ung\u00fcltige Zahl"
REASON_RANGE = "Koordinaten au\u00dferhalb von \u00b11 km"
REASON_CLONE_MISSING = "Klon ohne Original"
REASON_CLONE_LOOP = "Klon verweist auf sich selbst"
REASON_HIDDEN = "ausgeblendet oder unsichtbar"
MESSAGES = {
    "en": {
        MSG_NO_DRAWING: "no drawing received",
        MSG_NO_INKEX: "the Python module %s is missing; the extension needs Inkscape's module inkex and lxml",
        MSG_UNREADABLE: "the drawing %s cannot be read: %s",
        MSG_VIEWBOX: "the drawing's view box (viewBox) is empty or invalid: %s",
        MSG_SIZE: "the drawing's size is invalid: %s",
        MSG_TOO_MANY: ("through clones the drawing makes more than %d objects (clones of clones?); "
                       "unlink the clones with \"Edit > Clone > Unlink Clone\"") % MAX_OBJECTS,
        MSG_NOTHING: "the drawing holds nothing to cut; Zolvane is not started. Texts and images are not "
                     "handed over.",
        MSG_TEXT: "%d text(s) not handed over: to cut them, select them and use \"Path > Object to Path\"",
        MSG_IMAGE: "%d image(s) not handed over: images are not cut; to cut one, trace it with "
                   "\"Path > Trace Bitmap...\"",
        MSG_MARKERS: "Markers (arrowheads) on %d object(s) not handed over: to cut them, select the objects "
                     "and use \"Path > Stroke to Path\"",
        MSG_CLIPPED: "%d object(s) with a clip path or mask handed over whole: they are cut without clip path "
                     "and mask. To cut the visible shape, use \"Object > Clip > Release Clip\" or "
                     "\"Object > Mask > Release Mask\", then select the object and the released shape and use "
                     "\"Path > Intersection\"",
        MSG_DASHED: "%d object(s) with a dashed stroke handed over as a solid line: to cut the dashes, use "
                    "\"Path > Object to Path\", then \"Extensions > Modify Path > Convert to Dashes\"",
        MSG_STROKES: "%d object(s) with a stroke are cut along the centre of their stroke, not along its outline: "
                     "to cut the outline, select the objects and use \"Path > Stroke to Path\"",
        MSG_STROKES_ONLY: "the drawing consists only of strokes without fill (%d object(s)): each is cut as one "
                          "line along its centre, not as the shape Inkscape shows. To cut the shapes, select all "
                          "and use \"Path > Stroke to Path\"",
        MSG_TRANSLUCENT: "%d object(s) drawn semi-transparent: they are handed over in their full colour and "
                         "grouped with the opaque objects of that colour",
        MSG_PAINT_SERVERS: "%d object(s) with a gradient or pattern handed over as outlines without fill colour, "
                           "together with the lines without fill: to give them a colour group of their own, give "
                           "them a flat colour in \"Object > Fill and Stroke...\"",
        MSG_FILTERED: "%d object(s) with a filter (blur, shadow) handed over without the filter: they are cut "
                      "along their sharp outline; \"Filters > Remove Filters\" shows what is cut",
        MSG_BLENDED: "%d object(s) with a blend mode handed over in their own colour, not in the blended one "
                     "Inkscape shows: for another colour group, give them another colour in "
                     "\"Object > Fill and Stroke...\"",
        MSG_DOTS: "Dots on %d object(s) not handed over (sub-paths of no length that Inkscape shows as a dot "
                  "with a round cap): to cut them, select the objects and use \"Path > Stroke to Path\"",
        MSG_LEFT_OUT: "%d object(s) left out (%s): %s",
        MSG_BROKEN_D: "%d path(s) with faulty path data handed over only up to the fault: %s",
        MSG_TEMP_CREATE: "the temporary folder %s cannot be created: %s",
        MSG_TEMP_REFUSED: "the temporary folder %s is not used: %s",
        MSG_TEMP_NO_HOME: "the temporary folder cannot be found: neither HOME nor the user database names a "
                          "home folder",
        MSG_CREATE: "the hand-over file cannot be created in the temporary folder %s: %s",
        MSG_WRITE: "the hand-over file %s cannot be written: %s",
        MSG_NOT_STARTED: "Zolvane (%s) cannot be started: %s",
        MSG_INTERNAL: "the hand-over to Zolvane failed through a fault of the extension (line %d of Zolvane.py)",
        MSG_MEMORY: "the drawing %s is too large for the free memory",
        READ_NOT_XML: "it is not well-formed XML (line %d, column %d)",
        READ_NOT_SVG: "it is not an SVG drawing",
        READ_TOO_DEEP: "it is nested too deeply",
        READ_ENTITY_LOOP: "the entity \"%s\" refers to itself",
        READ_ENTITY_BOMB: ("its entities (DTD) would stand for more than %d MB of text "
                           "(entity bomb?)") % (MAX_ENTITY_TEXT // (1024 * 1024)),
        READ_ENCODING: "its character encoding is not supported",
        TEMP_LINK: "it is a symbolic link",
        TEMP_NOT_FOLDER: "a file lies in its place",
        TEMP_OTHER_OWNER: "it belongs to another user",
        TEMP_OPEN: "other users have access to it",
        TEMP_OTHERS_LINK: "the folder above it is another user's symbolic link",
        OS_REASONS[errno.EACCES]: "no permission",
        OS_REASONS[errno.ENOSPC]: "the disk is full",
        OS_REASONS[errno.EDQUOT]: "the disk quota is used up",
        OS_REASONS[errno.EFBIG]: "the file would be larger than allowed",
        OS_REASONS[errno.EROFS]: "the disk is read-only",
        OS_REASONS[errno.ENOENT]: "it or its folder does not exist",
        OS_REASONS[errno.ENOTDIR]: "a part of the path is not a folder",
        OS_REASONS[errno.EISDIR]: "a folder lies in its place",
        OS_REASONS[errno.ELOOP]: "the path holds too many symbolic links",
        OS_REASONS[errno.ENAMETOOLONG]: "the path is too long",
        OS_REASONS[errno.EIO]: "input/output error of the disk",
        OS_REASONS[errno.ENOMEM]: "not enough memory",
        OS_REASONS[errno.EMFILE]: "too many open files",
        OS_REASONS[errno.EBUSY]: "it is in use",
        OS_REASONS[errno.ENOEXEC]: "it is not an executable program",
        OS_REASONS[errno.EXDEV]: "it lies on another disk",
        OS_NO_WRITE_PERMISSION: "no write permission in the folder",
        OS_OTHER: "system error %s",
        REASON_NOT_FOUND: "the program was not found",
        REASON_TRANSFORM: "transform invalid or not invertible",
        REASON_NUMBER: "invalid number",
        REASON_RANGE: "coordinates beyond \u00b11 km",
        REASON_CLONE_MISSING: "clone without original",
        REASON_CLONE_LOOP: "clone refers to itself",
        REASON_HIDDEN: "hidden or invisible",
    },
    "fr": {
        MSG_NO_DRAWING: "aucun dessin re\u00e7u",
        MSG_NO_INKEX: "le module Python %s est absent ; l\u2019extension a besoin du module inkex d\u2019Inkscape "
                      "et de lxml",
        MSG_UNREADABLE: "le dessin %s ne peut pas \u00eatre lu : %s",
        MSG_VIEWBOX: "la zone de visualisation (viewBox) du dessin est vide ou invalide : %s",
        MSG_SIZE: "la taille du dessin est invalide : %s",
        MSG_TOO_MANY: ("par ses clones, le dessin donne plus de %d objets (clones de clones ?) ; d\u00e9lier les "
                       "clones avec \"\u00c9dition > Cloner > D\u00e9lier le clone\"") % MAX_OBJECTS,
        MSG_NOTHING: "le dessin ne contient rien \u00e0 d\u00e9couper ; Zolvane n\u2019est pas lanc\u00e9. "
                     "Les textes et les images ne sont pas transmis.",
        MSG_TEXT: "%d texte(s) non transmis : pour les d\u00e9couper, les s\u00e9lectionner et utiliser "
                  "\"Chemin > Objet en chemin\"",
        MSG_IMAGE: "%d image(s) non transmise(s) : les images ne sont pas d\u00e9coup\u00e9es ; pour en "
                   "d\u00e9couper une, la vectoriser avec \"Chemin > Vectoriser un objet matriciel...\"",
        MSG_MARKERS: "Marqueurs (pointes de fl\u00e8che) sur %d objet(s) non transmis : pour les d\u00e9couper, "
                     "s\u00e9lectionner les objets et utiliser \"Chemin > Contour en chemin\"",
        MSG_CLIPPED: "%d objet(s) avec chemin de d\u00e9coupe ou masque transmis entiers : ils sont "
                     "d\u00e9coup\u00e9s sans chemin de d\u00e9coupe ni masque. Pour d\u00e9couper la forme "
                     "visible, utiliser \"Objet > D\u00e9coupe > Rel\u00e2cher la d\u00e9coupe\" ou "
                     "\"Objet > Masque > Retirer le masque\", puis s\u00e9lectionner l\u2019objet et la forme "
                     "lib\u00e9r\u00e9e et utiliser \"Chemin > Intersection\"",
        MSG_DASHED: "%d objet(s) au contour en tirets transmis en trait continu : pour d\u00e9couper les "
                    "tirets, utiliser \"Chemin > Objet en chemin\", puis "
                    "\"Extensions > Modifier les chemins > Convertir en tirets\"",
        MSG_STROKES: "%d objet(s) avec contour d\u00e9coup\u00e9(s) suivant le milieu de leur contour, et non "
                     "suivant son bord : pour d\u00e9couper le bord, s\u00e9lectionner les objets et utiliser "
                     "\"Chemin > Contour en chemin\"",
        MSG_STROKES_ONLY: "le dessin ne se compose que de contours sans fond (%d objet(s)) : chacun est "
                          "d\u00e9coup\u00e9 en une seule ligne suivant son milieu, et non selon la forme "
                          "qu\u2019Inkscape affiche. Pour d\u00e9couper les formes, tout s\u00e9lectionner et "
                          "utiliser \"Chemin > Contour en chemin\"",
        MSG_TRANSLUCENT: "%d objet(s) dessin\u00e9(s) semi-transparent(s) : ils sont transmis dans leur pleine "
                         "couleur et regroup\u00e9s avec les objets opaques de cette couleur",
        MSG_PAINT_SERVERS: "%d objet(s) avec d\u00e9grad\u00e9 ou motif transmis comme trac\u00e9s sans couleur "
                           "de fond, avec les lignes sans fond : pour leur donner un groupe de couleur propre, "
                           "leur donner une couleur unie dans \"Objet > Fond et contour...\"",
        MSG_FILTERED: "%d objet(s) avec filtre (flou, ombre) transmis sans le filtre : ils sont "
                      "d\u00e9coup\u00e9s suivant leur bord net ; \"Filtres > Supprimer les filtres\" montre ce "
                      "qui est d\u00e9coup\u00e9",
        MSG_BLENDED: "%d objet(s) avec mode de fondu transmis dans leur propre couleur, et non dans la couleur "
                     "fondue qu\u2019Inkscape affiche : pour un autre groupe de couleur, leur donner une autre "
                     "couleur dans \"Objet > Fond et contour...\"",
        MSG_DOTS: "Points sur %d objet(s) non transmis (sous-chemins de longueur nulle qu\u2019Inkscape affiche "
                  "comme un point avec une terminaison arrondie) : pour les d\u00e9couper, s\u00e9lectionner les "
                  "objets et utiliser \"Chemin > Contour en chemin\"",
        MSG_LEFT_OUT: "%d objet(s) omis (%s) : %s",
        MSG_BROKEN_D: "%d chemin(s) aux donn\u00e9es erron\u00e9es transmis seulement jusqu\u2019\u00e0 "
                      "l\u2019erreur : %s",
        MSG_TEMP_CREATE: "le dossier temporaire %s ne peut pas \u00eatre cr\u00e9\u00e9 : %s",
        MSG_TEMP_REFUSED: "le dossier temporaire %s n\u2019est pas utilis\u00e9 : %s",
        MSG_TEMP_NO_HOME: "le dossier temporaire ne peut pas \u00eatre d\u00e9termin\u00e9 : ni HOME ni la base "
                          "des utilisateurs n\u2019indique de dossier personnel",
        MSG_CREATE: "le fichier de transmission ne peut pas \u00eatre cr\u00e9\u00e9 dans le dossier temporaire "
                    "%s : %s",
        MSG_WRITE: "le fichier de transmission %s ne peut pas \u00eatre \u00e9crit : %s",
        MSG_NOT_STARTED: "Zolvane (%s) ne peut pas \u00eatre lanc\u00e9 : %s",
        MSG_INTERNAL: "la transmission \u00e0 Zolvane a \u00e9chou\u00e9 sur une erreur de l\u2019extension "
                      "(ligne %d de Zolvane.py)",
        MSG_MEMORY: "le dessin %s est trop grand pour la m\u00e9moire disponible",
        READ_NOT_XML: "ce n\u2019est pas du XML bien form\u00e9 (ligne %d, colonne %d)",
        READ_NOT_SVG: "ce n\u2019est pas un dessin SVG",
        READ_TOO_DEEP: "il est imbriqu\u00e9 trop profond\u00e9ment",
        READ_ENTITY_LOOP: "l\u2019entit\u00e9 \"%s\" renvoie \u00e0 elle-m\u00eame",
        READ_ENTITY_BOMB: ("ses entit\u00e9s (DTD) repr\u00e9senteraient plus de %d Mo de texte "
                           "(bombe d\u2019entit\u00e9s ?)") % (MAX_ENTITY_TEXT // (1024 * 1024)),
        READ_ENCODING: "son codage de caract\u00e8res n\u2019est pas pris en charge",
        TEMP_LINK: "c\u2019est un lien symbolique",
        TEMP_NOT_FOLDER: "un fichier se trouve \u00e0 sa place",
        TEMP_OTHER_OWNER: "il appartient \u00e0 un autre utilisateur",
        TEMP_OPEN: "d\u2019autres utilisateurs y ont acc\u00e8s",
        TEMP_OTHERS_LINK: "le dossier au-dessus est un lien symbolique d\u2019un autre utilisateur",
        OS_REASONS[errno.EACCES]: "permission refus\u00e9e",
        OS_REASONS[errno.ENOSPC]: "le disque est plein",
        OS_REASONS[errno.EDQUOT]: "le quota du disque est \u00e9puis\u00e9",
        OS_REASONS[errno.EFBIG]: "le fichier d\u00e9passerait la taille permise",
        OS_REASONS[errno.EROFS]: "le disque est prot\u00e9g\u00e9 en \u00e9criture",
        OS_REASONS[errno.ENOENT]: "lui ou son dossier n\u2019existe pas",
        OS_REASONS[errno.ENOTDIR]: "une partie du chemin n\u2019est pas un dossier",
        OS_REASONS[errno.EISDIR]: "un dossier se trouve \u00e0 sa place",
        OS_REASONS[errno.ELOOP]: "le chemin contient trop de liens symboliques",
        OS_REASONS[errno.ENAMETOOLONG]: "le chemin est trop long",
        OS_REASONS[errno.EIO]: "erreur d\u2019entr\u00e9e/sortie du disque",
        OS_REASONS[errno.ENOMEM]: "m\u00e9moire insuffisante",
        OS_REASONS[errno.EMFILE]: "trop de fichiers ouverts",
        OS_REASONS[errno.EBUSY]: "il est occup\u00e9",
        OS_REASONS[errno.ENOEXEC]: "ce n\u2019est pas un programme ex\u00e9cutable",
        OS_REASONS[errno.EXDEV]: "il se trouve sur un autre disque",
        OS_NO_WRITE_PERMISSION: "pas de droit d\u2019\u00e9criture dans le dossier",
        OS_OTHER: "erreur syst\u00e8me %s",
        REASON_NOT_FOUND: "le programme est introuvable",
        REASON_TRANSFORM: "transformation invalide ou non inversible",
        REASON_NUMBER: "nombre invalide",
        REASON_RANGE: "coordonn\u00e9es au-del\u00e0 de \u00b11 km",
        REASON_CLONE_MISSING: "clone sans original",
        REASON_CLONE_LOOP: "le clone renvoie \u00e0 lui-m\u00eame",
        REASON_HIDDEN: "masqu\u00e9 ou invisible",
    },
}


def write_message(text):
    sys.stderr.buffer.write(("Zolvane: %s\n" % text).encode("utf-8", "replace"))
    sys.stderr.buffer.flush()


def note_language(environment):
    """The language of the messages: the first of the user's languages, in the order
    systemLanguage takes them, that the messages are written in; German otherwise."""
    for name in locale_languages(environment):
        code = (language_code(name) or "").split("-", 1)[0]
        if code == "de" or code in MESSAGES:
            return code
    return "de"


def note(text, language):
    """A message (or a reason within one) in the language."""
    return MESSAGES.get(language, {}).get(text, text)


def say(text, *arguments):
    """A message (or a reason within one) in the user's language, with its arguments filled in."""
    text = note(text, note_language(os.environ))
    return text % arguments if arguments else text


def os_reason(error, folder_reason=False):
    """The reason of an operating-system error in the user's language; for a missing write
    permission on a folder, says so."""
    code = getattr(error, "errno", None)
    if folder_reason and code in (errno.EACCES, errno.EPERM):
        return say(OS_NO_WRITE_PERMISSION)
    if code in OS_REASONS:
        return say(OS_REASONS[code])
    return say(OS_OTHER, errno.errorcode.get(code, code))


# --- numbers, lengths, transforms -------------------------------------------------------------


def finite(*values):
    return all(map(math.isfinite, values))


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
    unit = (match.group(2) or "").lower()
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

STYLE_KEYS = ("fill", "fill-opacity", "stroke", "stroke-opacity", "stroke-width", "color", "display",
              "visibility", "opacity", "clip-path", "mask", "stroke-dasharray", "stroke-linecap", "marker",
              "marker-start", "marker-mid", "marker-end", "stop-opacity", "filter", "mix-blend-mode")
# The marker properties in the order the shorthand "marker" sets them; "marker" is no presentation
# attribute (Inkscape draws no marker of it), only a style declaration.
MARKER_KEYS = ("marker-start", "marker-mid", "marker-end")
PRESENTATION_ATTRIBUTES = frozenset(STYLE_KEYS) - {"marker"}
# "! important" at the end of a value, blanks allowed (lower case only, as Inkscape reads it).
IMPORTANT_RE = re.compile(r"!\s*important\s*$")


@functools.lru_cache(maxsize=4096)
def inline_declarations(style):
    """(name, value, important) of the declarations of STYLE_KEYS in a style attribute or a
    style sheet's rule, in order; declarations of invalid values are dropped (CSS ignores them,
    so the value beneath stands). Read as Inkscape's CSS parser reads them: split at ";" outside
    strings and comments, each value up to a piece the parser does not read."""
    declarations = []
    text, marks = scan_sheet(style or "", whole=False)
    start = 0
    for position, mark in marks + [(len(text), ";")]:
        if mark != ";":
            continue
        declaration, start = text[start:position], position + 1
        name, colon, value = declaration.partition(":")
        name = name.strip().lower()
        if not colon or name not in STYLE_KEYS:
            continue
        value = value.strip()
        important = IMPORTANT_RE.search(value)
        if important:
            value = value[:important.start()].strip()
        value = value[:read_value(value)[1]].strip()
        if valid_value(name, value):
            declarations.append((name, value, bool(important)))
    return tuple(declarations)


def own_properties(element, rules=()):
    """STYLE_KEYS as the cascade sets them on the element itself, lowest first: presentation
    attributes, the style sheets' rules by specificity and order, the style attribute, then the
    !important declarations of the rules and of the style attribute. Invalid values are
    ignored at every level."""
    properties = {}
    for key, value in element.items():
        if key in PRESENTATION_ATTRIBUTES and valid_value(key, value.strip(), strict=True):
            properties[key] = strict_paint(value) if key in ("fill", "stroke", "color") else value.strip()
    important = []
    for declarations in list(rules) + [inline_declarations(element.get("style"))]:
        for name, value, is_important in declarations:
            for key in MARKER_KEYS if name == "marker" else (name,):
                if is_important:
                    important.append((key, value))
                else:
                    properties[key] = value
    properties.update(important)
    return properties


# Style sheets are read as Inkscape 1.2 reads them: comments, strings and nested blocks are
# respected; the rules of an @media block whose media are a plain list of names (print, screen,
# any other) apply like rules outside it, in their place in the sheet; an @media block with a
# media query (not, only, and, parentheses) and every other at-rule apply nothing (@import loads
# nothing); "<!--" and "-->" between statements are passed over.
# Inkscape drops a whole <style> element whose brackets ({}, (), []) do not pair, that has a block
# or ";" inside parentheses or square brackets, a skipped block with a nested @media, @page,
# @font-face, @import or @charset, a statement ended by ";" other than an at-rule, text after its
# last statement, "<!--" or "-->" other than between statements, "@" in the selectors of a rule or
# after the at-keyword of an at-rule, or a rule outside a block with a declaration without a
# property name, or with an at-keyword of @media and the like, or one within a function.
# A rule is not read when a declaration has no value or one the CSS parser does not read whole,
# when its block holds a block, or a comment or string that does not close; a rule Inkscape
# cannot read ends the @media block it stands in. An rgb() that Inkscape's CSS parser reads as a
# colour takes one more character with it, whatever it is (see read_colour).
# "rgb(" counts where a name does not go on; so does "-->" (see scan_sheet()).
SHEET_MARK_RE = re.compile(r"/\*|<!--|-->|[\"'(){}\[\];]|(?<![-\w\\])rgb\(")
SHEET_STRING_RES = {quote: re.compile(quote + r"(?:[^" + quote + r"\\]|\\.)*" + quote, re.S)
                    for quote in "\"'"}
SHEET_STRING_RE = re.compile(r"\"(?:[^\"\\]|\\.)*\"|'(?:[^'\\]|\\.)*'", re.S)
SHEET_OPENING = {")": "(", "]": "[", "}": "{"}
# In the read text of a style sheet: the start of a comment or string that does not close, and a
# blank that is none to rgb() as a colour token (neither occurs in XML text).
BROKEN_MARK = "\x00"
NOT_BLANK = "\v"
MEDIA_LIST_RE = re.compile(r"@media\s*(-?[a-zA-Z\u0080-\U0010ffff][-\w\u0080-\U0010ffff]*"
                           r"(?:\s*,\s*-?[a-zA-Z\u0080-\U0010ffff][-\w\u0080-\U0010ffff]*)*)\s*$", re.A)
KNOWN_AT_RULE_RE = re.compile(r"@(?:media|page|font-face|import|charset)")
# The start of a declaration of a rule: a property name, then ":". The name is matched whole in a
# lookahead, so that a failing match does not try it in other ways. Inkscape's CSS parser takes
# the escapes of a code and of a blank only.
CSS_ESCAPE = r"\\(?:[0-9a-fA-F]{1,6}[ \t\n\r\f]?| )"
DECLARATION_NAME_RE = re.compile(r"\s*(?=(-?(?:[a-zA-Z\u0080-\U0010ffff]|" + CSS_ESCAPE + r")"
                                 r"(?:[-\w\u0080-\U0010ffff]|" + CSS_ESCAPE + r")*))\1\s*:")


def scan_sheet(text, whole=True):
    """A style sheet's text as Inkscape reads it, in one pass: (the text with comments, "<!--"
    and "-->" made blanks and the start of a comment or string that does not close made
    BROKEN_MARK, the marks of its structure as (position in that text, "{", "}" or ";")); None
    when Inkscape ignores the whole sheet. Not `whole`: declarations only (a style attribute, a
    rule's block), never None, "<!--" and "-->" kept as they are."""
    pieces, marks, brackets = [], [], []
    parentheses = 0            # "(" and "[" among the brackets
    length = 0                 # of the pieces so far
    between = True             # nothing but blanks since the last top-level statement ended
    last_comment_end = text.rfind("*/")
    unclosed = {}              # quote -> first place where a string from it does not close
    function_rgb = -1          # where the "(" of an rgb() that is no colour token stands
    position = 0
    while True:
        match = SHEET_MARK_RE.search(text, position)
        piece = text[position:match.start() if match else len(text)]
        pieces.append(piece)
        length += len(piece)
        between = between and not piece.strip()
        if not match:
            break
        token, start = match.group(0), match.start()
        if token == "/*":
            # A comment closes when a "*/" follows; none follows one when none follows the last.
            end = text.find("*/", start + 2) if start + 2 <= last_comment_end else -1
            piece, position = (" ", end + 2) if end >= 0 else (BROKEN_MARK, start + 1)
        elif token == "-->" and not cdc_here(text, start):
            piece, position = "-", start + 1
        elif token in ("<!--", "-->"):
            if whole and (brackets or not between):
                return None
            piece, position = " " if whole else token, match.end()
        elif token in SHEET_STRING_RES:
            # A quote within a string from an earlier one that did not close does not close either.
            string = None if start > unclosed.get(token, len(text)) \
                else SHEET_STRING_RES[token].match(text, start)
            if string is None:
                unclosed.setdefault(token, start)
                piece, position = BROKEN_MARK, start + 1
            else:
                piece, position = string.group(0), string.end()
        elif token == "rgb(":
            colour = CSS_RGB_RE.match(text, start)
            if colour and max(float(colour.group(i)) for i in (1, 3, 5)) <= 2.0 ** 63:
                # The character it takes with it counts as its ")", whatever it is.
                piece, position = colour.group(0)[:-1] + ")", colour.end()
            else:
                piece, position, function_rgb = "rgb", start + 3, start + 3
        else:
            # The "(" of an rgb() that is no colour token is followed by NOT_BLANK: read again,
            # it stays a function whatever comments the text loses.
            piece, position = token + NOT_BLANK if start == function_rgb else token, match.end()
            if token in ("{", "}", ";"):
                marks.append((length, token))
            if whole and token in ("{", ";") and parentheses:
                return None   # a block or ";" inside parentheses or square brackets
            if whole and token in "([{":
                brackets.append(token)
                parentheses += token != "{"
            elif whole and token in SHEET_OPENING:
                if not brackets or brackets.pop() != SHEET_OPENING[token]:
                    return None
                parentheses -= token != "}"
        pieces.append(piece)
        length += len(piece)
        if token in ("}", ";") and not brackets:
            between = True
        elif piece.strip():
            between = False
    if whole and brackets:
        return None
    return "".join(pieces), marks


def cdc_here(text, start):
    """Whether the "-->" at `start` is one, not the end of a name going on (as "pri-->nt" does);
    after digits it is."""
    run = start
    while run and (text[run - 1] in "-_\\" or text[run - 1].isalnum() or text[run - 1] >= "\x80"):
        run -= 1
    return not text[run:start].strip("0123456789")


def css_statements(text, marks, begin, end):
    """The statements of the read text of a style sheet (scan_sheet()) from `begin` to `end` as
    (prelude, block, (block start, block end)) in order: block is the text within the braces,
    None for a statement ended by ";"; and whether text follows the last statement."""
    statements = []
    depth = 0
    start = block_start = begin
    for position, mark in marks[bisect.bisect_left(marks, (begin, "")):bisect.bisect_left(marks, (end, ""))]:
        if mark == "{":
            if depth == 0:
                block_start = position + 1
            depth += 1
        elif mark == "}":
            depth -= 1
            if depth == 0:
                statements.append((text[start:block_start - 1].strip(), text[block_start:position],
                                   (block_start, position)))
                start = position + 1
        elif depth == 0:
            statements.append((text[start:position].strip(), None, None))
            start = position + 1
    return statements, bool(text[start:end].strip())


# The pieces of a value Inkscape's CSS parser reads: blanks, "/" and ",", strings, url(), unicode
# ranges, numbers (with a unit or "%"), hashes, names, the starts and ends of functions.
CSS_NAME = r"-?(?:[a-zA-Z\u0080-\U0010ffff]|" + CSS_ESCAPE + r")(?:[-\w\u0080-\U0010ffff]|" + CSS_ESCAPE + r")*"
VALUE_PIECE_RE = re.compile(
    r"[ \t\n\v\r\f]+|[/,]|\"(?:[^\"\\]|\\.)*\"|'(?:[^'\\]|\\.)*'|url\([^()]*\)"
    r"|[uU]\+[0-9a-fA-F?]{1,6}(?:-[0-9a-fA-F]{1,6})?"
    r"|[+-]?(?:\d+(?:\.\d+)?|\.\d+)(?![.\d])(?:%|" + CSS_NAME + r")?"
    r"|#[-\w\u0080-\U0010ffff]+|[+-]?" + CSS_NAME + r"\(?|\)", re.S)


@functools.lru_cache(maxsize=4096)
def read_value(value):
    """How Inkscape's CSS parser reads the value of a declaration (without !important): (what
    keeps it from reading it whole, where the terms it reads whole end). The first: "sheet" for
    an at-keyword within a function or one of those of KNOWN_AT_RULE_RE, which in a style sheet
    make Inkscape ignore the whole sheet; "rule" for another piece it has no term for ("=", "*",
    "5.", a "%" of its own, an empty function, ...), which makes it drop the rule; None when it
    reads the value whole. In the style attribute a declaration keeps the terms before such a
    piece."""
    depth, position, opened, end = 0, 0, False, 0
    while position < len(value):
        piece = CSS_RGB_RE.match(value, position) if value.startswith("rgb(", position) else None
        function = False
        if piece is None:
            piece = VALUE_PIECE_RE.match(value, position)
            if not piece:
                at_rule = value.startswith("@", position) and (depth or KNOWN_AT_RULE_RE.match(value, position))
                return ("sheet" if at_rule else "rule"), end
            if piece.group(0) == ")":
                if not depth or opened:
                    return "rule", end
                depth -= 1
            function = piece.group(0).endswith("(")   # a name and "(": strings and url() end otherwise
            depth += function
        if not piece.group(0).isspace():
            opened = function
        position = piece.end()
        if not depth:
            end = position
    return ("rule" if depth else None), end


def declarations_fault(text, marks, span):
    """What keeps Inkscape from reading the declarations of a rule (the read text of its sheet
    and its marks, the span of its block): "sheet" for one without a property name or with a
    read_value() fault of "sheet", which make Inkscape ignore the whole sheet when the rule stands
    outside a block; "rule" for one without a value or with one Inkscape does not read whole, or
    for a block inside the rule's block; None when they are read."""
    fault = None
    start, end = span
    for position, mark in marks[bisect.bisect_left(marks, (start, "")):bisect.bisect_left(marks, (end, ""))] \
            + [(end, ";")]:
        if mark not in ("{", ";"):
            continue
        declaration, start = text[start:position], position + 1
        if not declaration.strip():
            continue
        name = DECLARATION_NAME_RE.match(declaration)
        if not name:
            return "sheet"
        value = declaration[name.end():]
        important = IMPORTANT_RE.search(value)
        value = value[:important.start()] if important else value
        value_error = read_value(value)[0] if value.strip() else "rule"
        if value_error == "sheet":
            return "sheet"
        if mark == "{":
            return "rule"   # a block inside the rule's block
        fault = fault or value_error
    return fault


def sheet_rule_sets(text):
    """The rule sets of one style sheet that Inkscape applies, in order: (the selectors as inkex
    reads them, the text of the declarations)."""
    scanned = scan_sheet(text)
    if scanned is None:
        return []
    text, marks = scanned
    statements, trailing = css_statements(text, marks, 0, len(text))
    if trailing:
        return []
    rule_sets = []
    for prelude, block, span in statements:
        if not prelude.startswith("@") and block is None or "@" in SHEET_STRING_RE.sub("", prelude[1:]):
            return []   # a statement ended by ";" that is no at-rule, or "@" after the at-keyword
        if block is None:
            continue
        if not prelude.startswith("@"):
            fault = declarations_fault(text, marks, span)
            if fault == "sheet":
                return []
            rule_set = None if fault or BROKEN_MARK in prelude + block else readable_selectors(prelude)
            if rule_set is not None:
                rule_sets.append((rule_set, block))
            continue
        if MEDIA_LIST_RE.match(prelude):
            complete = True
            for selectors, declarations, inner in css_statements(text, marks, *span)[0]:
                rule_set = None if selectors.startswith("@") or declarations is None \
                    or BROKEN_MARK in selectors + declarations or declarations_fault(text, marks, inner) \
                    else readable_selectors(selectors)
                if rule_set is None:
                    complete = False
                    break
                rule_sets.append((rule_set, declarations))
            if complete:
                continue
        if KNOWN_AT_RULE_RE.search(block):
            return []
    return rule_sets


def readable_selectors(selectors):
    """The selectors as inkex reads them; None for a list Inkscape cannot read (a selector inkex
    cannot parse, or a pseudo-element such as ::before)."""
    try:
        rule_set = inkex.styles.ConditionalStyle(rules=selectors)
    except Exception:  # a selector inkex cannot read (its parser's own error classes)
        return None
    if any(getattr(rule.selector, "pseudo_element", None) for rule in rule_set.rules):
        return None
    return rule_set


def style_sheet_rules(root):
    """The declarations of STYLE_KEYS that the document's style sheets give each element, as
    {element: [declarations, ...]} in cascade order. inkex turns each selector into an XPath
    with its specificity; each selector is looked up once. The declarations are read as those
    of the style attribute (inkex drops values it cannot parse itself)."""
    matches = {}
    order = 0
    if not hasattr(inkex.styles.ConditionalStyle, "get_specificities"):
        return matches   # inkex before 1.2 has no cascade to build on: style sheets are ignored
    for style_element in root.iter("{%s}style" % SVG_NS):
        for rule_set, body in sheet_rule_sets("".join(style_element.itertext())):
            declarations = inline_declarations(body)
            if not declarations:
                continue
            for rule, specificity in zip(rule_set.rules, rule_set.get_specificities()):
                order += 1
                try:
                    selected = root.xpath(rule.to_xpath(), namespaces={"svg": SVG_NS})
                except Exception:  # pseudo-classes and the like select nothing here
                    continue
                for element in selected:
                    if isinstance(element, etree._Element):
                        matches.setdefault(element, []).append((specificity, order, declarations))
    return {element: [declarations for _, _, declarations in sorted(found, key=lambda m: m[:2])]
            for element, found in matches.items()}


# Colours as Inkscape 1.2 reads them: the colour at the start of the value counts and whatever
# follows it is ignored (an ICC colour after its sRGB fallback, for one). Keywords are written
# as given (none, currentColor, inherit, url, rgb, hsl); colour names in any letter case.
# A presentation attribute is read as written (`strict`): rgb() of three numbers or of three
# percentages. A value of the style attribute or a style sheet is read as Inkscape's CSS parser
# hands it on: an rgb() at its start becomes whole numbers (cut off toward zero), all of them
# percentages when one is, and what follows its third value and one more character is left out;
# numbers elsewhere are CSS numbers. Channels are cut off, not rounded, as Inkscape does.
HEX_COLOUR_RE = re.compile(r"#([0-9a-fA-F]*)")
COLOUR_NAME_RE = re.compile(r"[^\t\n\v\f\r ;]*")
# A number as the C library reads it (decimal, hexadecimal, infinity, nan), after blanks.
C_NUMBER_RE = re.compile(r"[\t\n\v\f\r ]*([+-]?(?:0[xX](?:[0-9a-fA-F]+\.?[0-9a-fA-F]*|\.[0-9a-fA-F]+)"
                         r"(?:[pP][+-]?\d+)?|(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?"
                         r"|[iI][nN][fF](?:[iI][nN][iI][tT][yY])?|[nN][aA][nN](?:\([0-9A-Za-z_]*\))?))")
# A number as CSS writes it, or a word the C library reads as a number.
CSS_NUMBER_RE = re.compile(r"[\t\n\v\f\r ]*([+-]?(?:(?:\d+(?:\.\d+)?|\.\d+)(?:[eE][+-]?\d+)?(?![.\d])"
                           r"|[iI][nN][fF](?:[iI][nN][iI][tT][yY])?(?![-\w])|[nN][aA][nN](?![-\w])))")
# rgb() as Inkscape's CSS parser takes it: numbers without exponent, each with "%" or not, and
# one more character after the third.
CSS_RGB_NUMBER = r"([+-]?(?:\d+(?:\.\d+)?|\.\d+)(?![.\d]))(%?)[ \t\n\r\f]*"
CSS_RGB_RE = re.compile(r"rgb\([ \t\n\r\f]*" + CSS_RGB_NUMBER + r",[ \t\n\r\f]*" + CSS_RGB_NUMBER
                        + r",[ \t\n\r\f]*" + CSS_RGB_NUMBER + r".", re.S)
ASCII_SPACES = "\t\n\v\f\r "
URL_RE = re.compile(r"url\(([^()]*)\)\s*")
OPACITY_RE = re.compile(r"\s*(" + NUMBER + r")(?:\s*(%))?\s*$")
# A fill or stroke that refers to a gradient or pattern of the drawing.
PAINT_SERVER = "paint server"
PAINT_SERVER_TAGS = tuple("{%s}%s" % (SVG_NS, name)
                          for name in ("linearGradient", "radialGradient", "pattern", "meshgradient", "hatch"))
GRADIENTS = ("linearGradient", "radialGradient")
HANDOVER_FILL_RE = re.compile(r"(#[0-9a-f]{6}|none)$")


def c_number(text):
    """The value of a number matched by C_NUMBER_RE or CSS_NUMBER_RE."""
    lower = text.lower()
    if "x" in lower:
        return float.fromhex(text)
    if "n" in lower:   # inf, infinity, nan with what follows it
        return float(lower.split("(")[0])
    return float(text)


def clamped_channel(value, high, scale):
    """floor(value clamped to 0..high, times scale) as an unsigned char; 0 for nan."""
    if math.isnan(value):
        return 0
    return int(math.floor(min(high, max(0.0, value)) * scale))


def single(value):
    """The value rounded to single precision, as a C float holds it."""
    try:
        return struct.unpack("f", struct.pack("f", value))[0]
    except OverflowError:
        return math.copysign(math.inf, value)


def hsl_channels(hue, saturation, lightness):
    """The channels (0 to 255) of hsl() as Inkscape 1.2 computes them, in single precision: the
    hue is turned once at most, saturation and lightness are not clamped, the result is."""
    h, s, l = single(hue / 360.0), single(saturation / 100.0), single(lightness / 100.0)

    def part(v1, v2, t):
        if t < 0:
            t = single(t + 6.0)
        if t > 6:
            t = single(t - 6.0)
        if t < 1:
            return single(v1 + single(single(v2 - v1) * t))
        if t < 3:
            return v2
        if t < 4:
            return single(v1 + single(single(v2 - v1) * single(4.0 - t)))
        return v1

    if s == 0:
        values = (l, l, l)
    else:
        v2 = single(l * single(1.0 + s)) if l < 0.5 else single(single(l + s) - single(l * s))
        v1 = single(single(2.0 * l) - v2)
        h6 = single(h * 6.0)
        values = (part(v1, v2, single(h6 + 2.0)), part(v1, v2, h6), part(v1, v2, single(h6 - 2.0)))
    return tuple(clamped_channel(v, 1.0, 255.9999) for v in values)


def function_colour(text, number_re):
    """The channels of rgb() or hsl() at the start of the text as Inkscape 1.2 reads a colour,
    numbers by `number_re`; None when it is no colour. hsl() needs no ")"."""
    rgb = text.startswith("rgb(")
    position = 4
    values, percent = [], []

    def skip_blanks(position):
        while position < len(text) and text[position] in ASCII_SPACES:
            position += 1
        return position

    for index in range(3):
        match = number_re.match(text, position)
        if not match:
            return None
        values.append(c_number(match.group(1)))
        position = match.end()
        if rgb:
            percent.append(text.startswith("%", position))
            position = skip_blanks(position + percent[-1])
        elif index:
            if number_re is C_NUMBER_RE:
                position = skip_blanks(position)
            if not text.startswith("%", position):
                return None
            position = skip_blanks(position + 1)
        else:
            position = skip_blanks(position)
        if index < 2 or rgb:
            if not text.startswith(")" if index == 2 else ",", position):
                return None
            position += 1
    if not rgb:
        return hsl_channels(*values)
    if all(percent):
        return tuple(clamped_channel(v, 100.0, 2.559999) for v in values)
    if any(percent):
        return None
    return tuple(clamped_channel(v, 255.0, 1.0) for v in values)


@functools.lru_cache(maxsize=4096)
def read_colour(text, strict=False):
    """The colour at the start of the text as #rrggbb, None when it starts with no colour: #rgb
    and #rrggbb, rgb() of numbers or percentages, hsl() of a hue and percentages, and the SVG
    colour names. `strict` for a presentation attribute, else a value of CSS."""
    match = HEX_COLOUR_RE.match(text)
    if match:
        digits = match.group(1).lower()
        if len(digits) == 3:
            digits = "".join(ch * 2 for ch in digits)
        return "#" + digits if len(digits) == 6 else None
    if text.startswith(("rgb(", "hsl(")):
        channels = None
        match = None if strict else CSS_RGB_RE.match(text)
        if match:
            values = [float(match.group(i)) for i in (1, 3, 5)]
            if max(values) <= 2.0 ** 63:
                whole = [float(int(v)) for v in values]
                if any(match.group(i) for i in (2, 4, 6)):
                    channels = tuple(clamped_channel(v, 100.0, 2.559999) for v in whole)
                else:
                    channels = tuple(clamped_channel(v, 255.0, 1.0) for v in whole)
        if channels is None:
            channels = function_colour(text, C_NUMBER_RE if strict else CSS_NUMBER_RE)
        return "#%02x%02x%02x" % channels if channels else None
    name = COLOUR_NAME_RE.match(text).group(0).translate(ASCII_LOWER)
    if name and name != "none":
        value = inkex.colors.SVG_COLOR.get(name)
        return value.lower() if value else None
    return None


def paint_reference(value):
    """The id a fill or stroke refers to (url(#id), the id quoted or not); None when it refers
    to none."""
    match = URL_RE.match(value.strip())
    if not match:
        return None
    reference = match.group(1).strip()
    if reference[:1] in ("'", '"') and reference[-1:] == reference[:1] and len(reference) > 1:
        reference = reference[1:-1].strip()
    return reference[1:] if reference.startswith("#") else None


@functools.lru_cache(maxsize=4096)
def parse_paint(value, servers=frozenset(), strict=False, blank_servers=frozenset()):
    """A fill or stroke: '#rrggbb', 'none', 'currentColor', 'inherit' or PAINT_SERVER (a
    reference to a gradient or pattern among `servers`, ids); None when the value is invalid.
    A reference to one among `blank_servers`, which draw nothing, is 'none' (the colour after it
    is not used); a reference to anything else stands for the colour after it, or for none.
    `strict` for a presentation attribute (see read_colour)."""
    text = value.strip()
    if text in ("none", "currentColor", "inherit"):
        return text
    match = URL_RE.match(text)
    if match:
        reference = paint_reference(text)
        if reference in blank_servers:
            return "none"
        if reference in servers:
            return PAINT_SERVER
        fallback = text[match.end():]
        if fallback.startswith("url("):
            return "none"   # the colour after a reference, not another reference
        fallback = parse_paint(fallback, strict=strict)
        return fallback if fallback not in (None, "inherit") else "none"
    return read_colour(text, strict)


@functools.lru_cache(maxsize=4096)
def parse_opacity(value):
    """An opacity from 0 to 1 (a number or a percentage, clamped), None when it is invalid."""
    match = OPACITY_RE.match(value)
    if not match:
        return None
    number = float(match.group(1)) / (100.0 if match.group(2) else 1.0)
    return min(1.0, max(0.0, number)) if math.isfinite(number) else None


@functools.lru_cache(maxsize=4096)
def parse_width(value):
    """A stroke width in user units; None when it is invalid."""
    try:
        return parse_length(value, 1.0)
    except LeftOut:
        return None


# Dashes of no length: only round or square line caps draw them (as dots).
DOTS = "dots"
# The blend modes Inkscape 1.2 draws (written in lower case); "normal" blends nothing.
BLEND_MODES = frozenset(("normal", "multiply", "screen", "overlay", "darken", "lighten", "color-dodge",
                         "color-burn", "hard-light", "soft-light", "difference", "exclusion", "hue",
                         "saturation", "color", "luminosity"))


@functools.lru_cache(maxsize=4096)
def parse_dashes(value):
    """Whether a stroke-dasharray draws dashes: a list of lengths, none of them negative, of a sum
    above 0; DOTS when every dash of it is 0 long (a list of odd length counts twice); None when
    the value is invalid."""
    if value == "none":
        return False
    lengths = [parse_width(piece) for piece in re.split(r"[\s,]+", value) if piece]
    if not lengths or None in lengths:
        return None
    if min(lengths) < 0.0 or sum(lengths) <= 0.0:
        return False
    return DOTS if len(lengths) % 2 == 0 and not any(lengths[0::2]) else True


@functools.lru_cache(maxsize=4096)
def marker_reference(value):
    """The id a marker property refers to, "" for none; None when the value is invalid."""
    if value == "none":
        return ""
    match = URL_RE.fullmatch(value)
    if not match:
        return None
    reference = match.group(1).strip()
    if reference[:1] in ("'", '"') and reference[-1:] == reference[:1] and len(reference) > 1:
        reference = reference[1:-1].strip()
    return reference[1:] if reference.startswith("#") else ""


@functools.lru_cache(maxsize=4096)
def valid_value(name, value, strict=False):
    """Whether a declaration of one of STYLE_KEYS has a value the property takes; `strict` for a
    presentation attribute (see read_colour)."""
    if value == "":
        return False
    if name in ("fill", "stroke"):
        return parse_paint(value, strict=strict) is not None
    if name == "color":
        return value in ("inherit", "currentColor") or read_colour(value, strict) is not None
    if name in ("opacity", "fill-opacity", "stroke-opacity", "stop-opacity"):
        return value == "inherit" or parse_opacity(value) is not None
    if name == "stroke-width":
        return value == "inherit" or parse_width(value) is not None
    if name == "stroke-dasharray":
        return value == "inherit" or parse_dashes(value) is not None
    if name == "stroke-linecap":
        return value in ("butt", "round", "square", "inherit")
    if name == "marker" or name in MARKER_KEYS:
        return value == "inherit" or marker_reference(value) is not None
    if name == "visibility":
        return value.lower() in ("visible", "hidden", "collapse", "inherit")
    if name == "mix-blend-mode":
        return value in BLEND_MODES or value == "inherit"
    if name == "filter":
        return value in ("none", "inherit") or URL_RE.match(value) is not None
    return True


def strict_paint(text):
    """A fill, stroke or color of a presentation attribute with its colour written as #rrggbb
    (nothing for no colour), so that the cascade reads it as the attribute reads it."""
    text = text.strip()
    if text in ("none", "currentColor", "inherit"):
        return text
    match = URL_RE.match(text)
    if match:
        fallback = text[match.end():]
        return text[:match.end()] + ("" if fallback.startswith("url(") else strict_paint(fallback))
    return read_colour(text, True) or ""


def transparent(opacity):
    """Whether an opacity value makes the element and all inside it invisible."""
    value = parse_opacity(opacity or "")
    return value is not None and value <= 0.0


def translucent(opacity):
    """Whether an opacity value draws the element and all inside it semi-transparent."""
    value = parse_opacity(opacity or "")
    return value is not None and 0.0 < value < 1.0


def has_reference(value):
    """Whether a clip-path or mask value refers to a clip path or mask."""
    return (value or "").strip().lower().startswith("url(")


class State:
    """What an element inherits: the matrix to millimetres, the viewport, fill, colour,
    whether fill and stroke are drawn, dashes, markers, visibility and selection; the clone
    that shows it; whether a filter or blend mode applies on it or around it; and whether the
    element itself is clipped or masked. `servers` holds the ids of the drawing's gradients and
    patterns, `blank_servers` those of them that draw nothing; `filters` the ids of its filters,
    each with whether it draws anything."""

    __slots__ = ("matrix", "viewport", "fill", "color", "visible", "selected", "clipped", "servers",
                 "blank_servers", "filters", "fill_clear", "fill_translucent", "translucent", "filtered",
                 "blended", "stroke", "stroke_clear", "stroke_thin", "dashed", "linecap", "markers", "clone")

    def __init__(self, matrix, viewport, fill="#000000", color="#000000", visible=True,
                 selected=False, servers=frozenset(), blank_servers=frozenset(), filters=None):
        self.matrix = matrix
        self.viewport = viewport
        self.fill = fill
        self.color = color
        self.visible = visible
        self.selected = selected
        self.clipped = False
        self.servers = servers
        self.blank_servers = blank_servers
        self.filters = {} if filters is None else filters
        self.fill_clear = False     # fill-opacity 0
        self.fill_translucent = False   # fill-opacity between 0 and 1
        self.translucent = False    # an opacity between 0 and 1 on the element or around it
        self.filtered = False       # a filter Inkscape applies, on the element or around it
        self.blended = False        # a mix-blend-mode other than normal, on the element or around it
        self.stroke = False         # a stroke paint other than none
        self.stroke_clear = False   # stroke-opacity 0
        self.stroke_thin = False    # stroke-width 0
        self.dashed = False         # a stroke-dasharray that draws dashes (DOTS: of no length)
        self.linecap = "butt"       # stroke-linecap
        self.markers = ("", "", "")  # the ids marker-start, marker-mid and marker-end refer to
        self.clone = None           # the outermost clone (use) this element is shown by

    def stroke_shown(self):
        return (self.stroke and not self.stroke_clear and not self.stroke_thin
                and (self.dashed != DOTS or self.linecap != "butt"))

    def fill_shown(self):
        """Whether a fill is drawn: a colour, gradient or pattern of an opacity above 0
        (PAINT_SERVER stands for a gradient or pattern, handed over as no fill)."""
        return self.fill != "none" and not self.fill_clear

    def child(self, properties, matrix=None):
        """The state below this one of an element with these own properties; None when
        display:none, an opacity of 0 or a filter without effects hides it and all inside it."""
        if properties.get("display", "").lower() == "none" or transparent(properties.get("opacity")):
            return None
        # Inkscape applies the first filter the property names, when it is one of the drawing's.
        filter_draws = self.filters.get(paint_reference(properties["filter"])) if "filter" in properties else None
        if filter_draws is False:
            return None
        state = State(self.matrix if matrix is None else matrix, self.viewport, self.fill,
                      self.color, self.visible, self.selected, self.servers, self.blank_servers, self.filters)
        state.filtered = self.filtered or filter_draws is not None
        state.blended = self.blended or properties.get("mix-blend-mode", "normal") not in ("normal", "inherit")
        state.fill_clear, state.fill_translucent = self.fill_clear, self.fill_translucent
        state.stroke, state.translucent = self.stroke, self.translucent or translucent(properties.get("opacity"))
        state.stroke_clear, state.stroke_thin = self.stroke_clear, self.stroke_thin
        state.dashed, state.linecap = self.dashed, self.linecap
        state.markers, state.clone = self.markers, self.clone
        state.clipped = has_reference(properties.get("clip-path")) or has_reference(properties.get("mask"))
        if "color" in properties and properties["color"] not in ("inherit", "currentColor"):
            state.color = read_colour(properties["color"])
        if "fill" in properties:
            fill = parse_paint(properties["fill"], self.servers, blank_servers=self.blank_servers)
            if fill == "currentColor":
                state.fill = state.color
            elif fill == PAINT_SERVER:
                state.fill = PAINT_SERVER   # drawn, but handed over as no colour
            elif fill != "inherit":
                state.fill = fill
        if "stroke" in properties:
            stroke = parse_paint(properties["stroke"], self.servers, blank_servers=self.blank_servers)
            if stroke != "inherit":
                state.stroke = stroke != "none"
        if "fill-opacity" in properties and properties["fill-opacity"] != "inherit":
            state.fill_clear = parse_opacity(properties["fill-opacity"]) <= 0.0
            state.fill_translucent = translucent(properties["fill-opacity"])
        if "stroke-opacity" in properties and properties["stroke-opacity"] != "inherit":
            state.stroke_clear = parse_opacity(properties["stroke-opacity"]) <= 0.0
        if "stroke-width" in properties and properties["stroke-width"] != "inherit":
            state.stroke_thin = parse_width(properties["stroke-width"]) <= 0.0
        if "stroke-dasharray" in properties and properties["stroke-dasharray"] != "inherit":
            state.dashed = parse_dashes(properties["stroke-dasharray"])
        if properties.get("stroke-linecap", "inherit") != "inherit":
            state.linecap = properties["stroke-linecap"]
        if not properties.keys().isdisjoint(MARKER_KEYS):
            state.markers = tuple(marker_reference(properties[key]) if properties.get(key, "inherit") != "inherit"
                                  else inherited for key, inherited in zip(MARKER_KEYS, self.markers))
        visibility = properties.get("visibility", "").lower()
        if visibility in ("hidden", "collapse"):
            state.visible = False
        elif visibility == "visible":
            state.visible = True
        return state


# --- conditional processing -------------------------------------------------------------------

# The elements Inkscape makes objects of. A switch shows the first of them among its children
# whose conditions hold; other children (defs, title, style, ...) are passed over.
ITEMS = GROUPS | SHAPES | {"use", "symbol", "marker", "text", "tspan", "tref", "textPath", "image",
                           "flowRoot", "flowPara", "flowRegion", "flowRegionExclude", "flowDiv",
                           "flowSpan"}
SVG11_FEATURE = "http://www.w3.org/TR/SVG11/feature#"
SVG10_FEATURE = "org.w3c."
# The features Inkscape 1.2 supports (compared ignoring case).
SVG11_FEATURES = {
    "svg", "svg-static", "coreattribute", "structure", "basicstructure", "containerattribute",
    "conditionalprocessing", "image", "style", "viewportattribute", "shape", "text", "basictext",
    "paintattribute", "basicpaintattribute", "opacityattribute", "graphicsattribute",
    "basicgraphicsattribute", "marker", "colorprofile", "gradient", "pattern", "clip", "basicclip",
    "mask", "hyperlinking", "xlinkattribute", "externalresourcesrequired", "view", "font",
    "basicfont", "extensibility"}
SVG10_FEATURES = {"svg.static", "dom.svg.static"}
ASCII_BLANKS = " \t\n\v\f\r"
LANGUAGE_CODE_RE = re.compile(r"[A-Za-z0-9_-]+")
LOCALE_ALIASES = "/usr/share/locale/locale.alias"
RDF_NS = "http://www.w3.org/1999/02/22-rdf-syntax-ns#"
CC_NS = "http://creativecommons.org/ns#"
DC_NS = "http://purl.org/dc/elements/1.1/"


def language_code(text):
    """A language code as Inkscape compares them, lower case with "-" for "_"; None unless it
    consists of letters, digits, "-" and "_"."""
    if not LANGUAGE_CODE_RE.fullmatch(text):
        return None
    return text.translate(ASCII_LOWER).replace("_", "-")


def locale_aliases(path=LOCALE_ALIASES):
    """The locale names' aliases ("german" -> "de_DE.ISO-8859-1"), read as GLib reads them."""
    aliases = {}
    try:
        with open(path, "rb") as file:
            for line in file:
                line = line.strip(ASCII_BLANKS.encode())
                if not line or line.startswith(b"#"):
                    continue
                match = re.match(rb"([^\t :]*)[\t :][\t ]*([^\t ]+)", line)
                if match:
                    aliases.setdefault(match.group(1).decode("latin-1"), match.group(2).decode("latin-1"))
    except OSError:
        pass
    return aliases


def locale_languages(environment):
    """The user's languages as GLib names them for Inkscape: LANGUAGE (a list separated by ":"),
    LC_ALL, LC_MESSAGES or LANG, the first one set; each locale with its aliases resolved, as
    language_territory and language; then "C"."""
    value = next((environment.get(name) for name in ("LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG")
                  if environment.get(name)), "C")
    aliases = locale_aliases()
    names = []
    for locale in value.split(":"):
        for _ in range(31):
            alias = aliases.get(locale)
            if alias is None or alias == locale:
                break
            locale = alias
        underscore = locale.find("_")
        dot = locale.find(".", max(underscore, 0))
        at = locale.find("@", dot if dot >= 0 else max(underscore, 0))
        at = len(locale) if at < 0 else at
        dot = at if dot < 0 else dot
        underscore = dot if underscore < 0 else underscore
        names += [locale[:dot], locale[:underscore]]   # the variants with codeset or modifier never match
    return names + ["C"]


def document_languages(root, environment):
    """The language codes a systemLanguage attribute is compared with: the drawing's own language
    (its metadata's dc:language), then the user's."""
    names = []
    rdf = next(root.iter("{%s}RDF" % RDF_NS), None)
    work = next(rdf.iter("{%s}Work" % CC_NS), None) if rdf is not None else None
    language = work.find("{%s}language" % DC_NS) if work is not None else None
    if language is not None and language.text and language.text.strip(ASCII_BLANKS):
        names.append(language.text.strip(ASCII_BLANKS))
    codes = (language_code(name) for name in names + locale_languages(environment))
    return {code for code in codes if code}


def language_matches(value, languages):
    """Whether a systemLanguage value names one of the languages (a code with a subtag, en-US,
    also stands for its primary code, en)."""
    codes = set()
    for part in value.split(","):
        code = language_code(part.strip(ASCII_BLANKS))
        if code:
            codes.add(code)
            codes.add(code.split("-", 1)[0])
    codes.discard("")
    return not codes.isdisjoint(languages)


def features_supported(value):
    """Whether Inkscape supports every feature of a requiredFeatures value (a list separated by
    commas, as Inkscape reads it); an empty list holds none."""
    features = [part.strip(ASCII_BLANKS) for part in value.split(",")]
    features = [feature for feature in features if feature]
    for feature in features:
        if feature.startswith(SVG11_FEATURE):
            known = SVG11_FEATURES
            name = feature[len(SVG11_FEATURE):]
        elif feature.startswith(SVG10_FEATURE):
            known = SVG10_FEATURES
            name = feature[len(SVG10_FEATURE):]
        else:
            return False
        if name.translate(ASCII_LOWER) not in known:
            return False
    return bool(features)


# --- geometry ---------------------------------------------------------------------------------


class Outline:
    """Sub-paths in user units: each a start point and segments ('L', p) or ('C', p1, p2, p),
    and whether it is closed. The matrix to mm sets how finely arcs are split."""

    def __init__(self, matrix):
        self.matrix = matrix
        self.subpaths = []
        self.current = None
        self.start = None
        self.zero_length = set()   # the indices of the sub-paths with a line of no length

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
        else:
            self.zero_length.add(len(self.subpaths) - 1)
        self.current = p

    def curve(self, p1, p2, p):
        self._open()
        self.subpaths[-1][1].append(("C", p1, p2, p))
        self.current = p

    def dots(self):
        """The number of open sub-paths of no length but with a segment (a line or curve back to
        where it starts): Inkscape draws each as a dot with a round line cap, with no other."""
        return sum(1 for index, (start, segments, closed) in enumerate(self.subpaths)
                   if not closed and (segments or index in self.zero_length)
                   and all(p == start for segment in segments for p in segment[1:]))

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
        radius_mm = max(rx, ry) * largest_scale(self.matrix)
        step = math.pi / 2.0
        if radius_mm > 0.0:
            step = min(step, math.pi / 2.0 * (ARC_TOLERANCE_MM / (3e-4 * radius_mm)) ** (1.0 / 6.0))
        if not (step > 0.0 and math.isfinite(delta)):
            raise LeftOut(REASON_RANGE)   # radii so large that the arc leaves every drawing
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
        start = COMMAND_START_RE.match(d, position)
        position = start.end()
        letter = start.group(1)
        if letter:
            command = letter
            count = 0
            if command in "Zz":
                outline.close()
                previous_kind = None
            continue
        if position >= length:
            return True
        if command is None or command in "Zz":
            return False
        lower = command.lower()
        arguments = ARGUMENT_SET_RES[lower].match(d, position)
        if not arguments:
            return False
        position = arguments.end()
        values = [float(v) for v in arguments.groups()]
        if not finite(*values):
            raise LeftOut(REASON_NUMBER)
        count += 1
        if outline.current is None and lower != "m":
            return False
        cx, cy = outline.current if outline.current is not None else (0.0, 0.0)
        ox, oy = (cx, cy) if command.islower() else (0.0, 0.0)   # what relative values add to

        kind = None
        if lower == "m":
            # Further pairs after a moveto draw lines.
            (outline.move if count == 1 else outline.line)((ox + values[0], oy + values[1]))
        elif lower == "l":
            outline.line((ox + values[0], oy + values[1]))
        elif lower == "h":
            outline.line((ox + values[0], cy))
        elif lower == "v":
            outline.line((cx, oy + values[0]))
        elif lower == "c" or lower == "s":
            if lower == "c":
                p1 = (ox + values[0], oy + values[1])
                rest = values[2:]
            elif previous_kind == "c":
                p1 = (2.0 * cx - previous_control[0], 2.0 * cy - previous_control[1])
                rest = values
            else:
                p1 = (cx, cy)
                rest = values
            p2 = (ox + rest[0], oy + rest[1])
            outline.curve(p1, p2, (ox + rest[2], oy + rest[3]))
            previous_control = p2
            kind = "c"
        elif lower == "q" or lower == "t":
            if lower == "q":
                q = (ox + values[0], oy + values[1])
                p = (ox + values[2], oy + values[3])
            else:
                if previous_kind == "q":
                    q = (2.0 * cx - previous_control[0], 2.0 * cy - previous_control[1])
                else:
                    q = (cx, cy)
                p = (ox + values[0], oy + values[1])
            outline.curve((cx + 2.0 / 3.0 * (q[0] - cx), cy + 2.0 / 3.0 * (q[1] - cy)),
                          (p[0] + 2.0 / 3.0 * (q[0] - p[0]), p[1] + 2.0 / 3.0 * (q[1] - p[1])), p)
            previous_control = q
            kind = "q"
        else:   # a
            outline.arc(values[0], values[1], values[2], values[3] != 0.0, values[4] != 0.0,
                        (ox + values[5], oy + values[6]))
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
    """The number to DECIMALS places, without trailing zeros."""
    value = round(value, DECIMALS)
    if value == 0.0:
        return "0"
    text = repr(value)
    if "e" in text:   # beyond 1e16: never a coordinate, which stays within MAX_MM
        text = ("%.*f" % (DECIMALS, value)).rstrip("0").rstrip(".")
    elif text.endswith(".0"):
        text = text[:-2]
    return text


def encloses_nothing(start, segments):
    """Whether a sub-path lies on one straight line, so that its fill covers nothing and closing
    it would only go back over it."""
    far = max((p for segment in segments for p in segment[1:]),
              key=lambda p: abs(p[0] - start[0]) + abs(p[1] - start[1]))
    dx, dy = far[0] - start[0], far[1] - start[1]
    return all((p[0] - start[0]) * dy == (p[1] - start[1]) * dx
               for segment in segments for p in segment[1:])


def path_data(outline, filled=False, stroked=True):
    """The outline mapped to mm as "M x,y L x,y C x,y x,y x,y Z" to DECIMALS places, without
    trailing zeros; empty when it draws nothing. Of a `filled` outline every sub-path goes over
    closed, as the fill closes it (the reader adds the closing segment where its ends differ),
    but one on a straight line, which the fill does not cover: that one goes over as drawn when
    the outline is `stroked`, else not at all."""
    a, b, c, d, e, f = outline.matrix
    words = []
    number_format = "%%.%df" % DECIMALS

    def pair(p):
        x = a * p[0] + c * p[1] + e
        y = b * p[0] + d * p[1] + f
        if not (-MAX_MM <= x <= MAX_MM and -MAX_MM <= y <= MAX_MM):   # also NaN
            raise LeftOut(REASON_RANGE)
        x_text = (number_format % x).rstrip("0").rstrip(".")
        y_text = (number_format % y).rstrip("0").rstrip(".")
        return ("0" if x_text == "-0" else x_text) + "," + ("0" if y_text == "-0" else y_text)

    for start, segments, closed in outline.subpaths:
        if all(p == start for segment in segments for p in segment[1:]):
            continue   # nothing to cut
        encloses = not filled or not encloses_nothing(start, segments)
        if not stroked and not encloses:
            continue   # a fill alone draws nothing of it
        words.append("M")
        words.append(pair(start))
        last = None
        for segment in segments:
            if segment[0] != last:
                words.append(segment[0])
                last = segment[0]
            for p in segment[1:]:
                words.append(pair(p))
        if closed or (filled and encloses):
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
        self.server_elements = {}  # id -> the first gradient or pattern of that id
        for element in root.iter(*PAINT_SERVER_TAGS):
            self.server_elements.setdefault(element.get("id"), element)
        self.server_elements.pop(None, None)
        self.servers = frozenset(self.server_elements)
        # id -> whether the first filter of that id draws anything: one without effects does not.
        self.filters = {}
        for element in root.iter("{%s}filter" % SVG_NS):
            self.filters.setdefault(element.get("id"), any((local_name(child) or "").startswith("fe")
                                                           for child in element))
        self.filters.pop(None, None)
        self.paths = []            # (fill, d, selected)
        self.clipped_count = 0     # objects handed over without their clip path or mask
        self.text_count = 0
        self.image_count = 0
        self.marker_count = 0      # objects whose markers Inkscape draws
        self.dashed_count = 0      # objects handed over whose stroke Inkscape draws dashed
        self.stroked_count = 0     # objects handed over whose stroke Inkscape draws
        self.stroke_only_count = 0  # of them those of no fill
        self.translucent_count = 0  # objects handed over in a colour Inkscape draws semi-transparent
        self.paint_server_count = 0  # objects handed over unfilled whose gradient or pattern Inkscape draws
        self.filtered_count = 0    # objects handed over without the filter Inkscape applies
        self.blended_count = 0     # objects handed over in a colour Inkscape blends
        self.dotted_count = 0      # objects with dots Inkscape draws that do not go over
        self.left_out = {}         # reason -> {element: name}, each element the user can find once
        self.broken = {}           # the same of paths drawn up to an error in their data
        self.cloned_objects = 0    # objects shown by clones
        self.ids = None            # id -> element, made when first needed (clones, href chains)
        self.languages = None      # the languages of systemLanguage, found when first needed
        self.blank_servers = self.find_blank_servers()

    def properties(self, element):
        return own_properties(element, self.rules.get(element, ()))

    def conditions_hold(self, element):
        """Whether the element's conditional attributes (systemLanguage, requiredFeatures,
        requiredExtensions) hold, as Inkscape evaluates them for every object."""
        language = element.get("systemLanguage")
        if language is not None:
            if self.languages is None:
                self.languages = document_languages(self.root, os.environ)
            if not language_matches(language, self.languages):
                return False
        features = element.get("requiredFeatures")
        if features is not None and not features_supported(features):
            return False
        return element.get("requiredExtensions") is None   # Inkscape supports no extension

    @staticmethod
    def note_element(found, element, clone):
        """Notes the element under its name in `found` ({element: name}), once; an element
        shown by a clone under the clone's, the object the user finds in the drawing."""
        shown = element if clone is None else clone
        if shown not in found:
            found[shown] = shown.get("id") or local_name(shown) or "?"

    def leave_out(self, element, reason, clone=None):
        self.note_element(self.left_out.setdefault(reason, {}), element, clone)

    def leave_out_hidden(self, element, clone=None):
        """Counts the shapes and clones that display:none or an opacity of 0 hides: the element
        and all inside it; inside a clone, the clone."""
        stack = [element]
        while stack:
            node = stack.pop()
            name = local_name(node)
            if node is not element and not self.conditions_hold(node):
                continue
            if name in SHAPES or name == "use":
                self.leave_out(node, REASON_HIDDEN, clone)
            elif name == "switch":
                stack.extend(child for child in [self.switch_child(node)] if child is not None)
            elif name in GROUPS or node is element:
                stack.extend(reversed(node))

    def switch_child(self, element):
        """The child of a switch that Inkscape shows: the first object whose conditions hold."""
        for child in element:
            if local_name(child) in ITEMS and self.conditions_hold(child):
                return child
        return None

    def walk_children(self, element, state, clones):
        for child in element:
            self.walk(child, state, clones)

    def element_by_id(self, identifier):
        """The first element of the drawing with the id; None when there is none."""
        if self.ids is None:
            self.ids = {}
            for found in self.root.iter():
                key = found.get("id") if isinstance(found.tag, str) else None
                if key is not None and key not in self.ids:
                    self.ids[key] = found
        return self.ids.get(identifier)

    def resolve_paint_server(self, identifier):
        """The gradient, pattern, hatch or mesh that a fill or stroke of url(#identifier) refers
        to, and whether Inkscape draws anything with it; (None, False) when the id names none. A
        gradient draws nothing without stops (its own, else those of the gradient its href names,
        and so on) or when every stop has a stop-opacity of 0; a pattern draws nothing of a width
        or height of 0 or below (missing or invalid counting as 0; each taken from the first of
        its href chain that has it) or without content (the children of the first of its href
        chain that has objects among them), and else what its content draws: for a pattern the
        element that holds its content stands for True; a hatch draws nothing without a hatch path
        (its own or along its href chain), a mesh nothing without rows of its own."""
        server = self.server_elements.get(identifier)
        if server is None:
            return None, False
        kind = local_name(server)
        if kind == "meshgradient":
            return server, any(local_name(child) == "meshrow" for child in server)
        chain = []   # the server and the servers of its href chain, up to a loop or one of another kind
        element = server
        while element is not None and element not in chain \
                and (local_name(element) in GRADIENTS if kind in GRADIENTS else local_name(element) == kind):
            chain.append(element)
            reference = (element.get("{%s}href" % XLINK_NS) or element.get("href") or "").strip()
            element = self.element_by_id(reference[1:]) if reference.startswith("#") else None
        if kind == "hatch":
            return server, any(local_name(child) == "hatchpath" for element in chain for child in element)
        if kind in GRADIENTS:
            for element in chain:
                stops = [child for child in element if local_name(child) == "stop"]
                if stops:
                    return server, any(not self.stop_clear(stop) for stop in stops)
            return server, False
        for attribute in ("width", "height"):
            value = next((element.get(attribute) for element in chain if element.get(attribute) is not None), None)
            try:
                if parse_length(value, 1.0, 0.0) <= 0.0:
                    return server, False
            except LeftOut:
                return server, False
        return server, next((element for element in chain if any(local_name(child) in ITEMS for child in element)),
                            False)

    def find_blank_servers(self):
        """The ids of the gradients, patterns, hatches and meshes that draw nothing. A pattern
        draws what the objects of its content draw, by the rules the drawing's own objects go
        over by, with the other patterns as found so far: a pattern drawn only with itself (or
        with patterns drawn with it) draws nothing."""
        blank, contents = set(), {}
        for identifier in self.servers:
            drawn = self.resolve_paint_server(identifier)[1]
            if drawn is not True:
                blank.add(identifier)
                if drawn is not False:
                    contents[identifier] = drawn
        found = True
        while found:
            found = False
            for identifier, holder in contents.items():
                if identifier in blank and self.content_draws(holder, frozenset(blank)):
                    blank.discard(identifier)
                    found = True
        return frozenset(blank)

    def content_draws(self, holder, blank_servers):
        """Whether a pattern's content (the children of `holder`) draws anything: an object of it
        would go over, or a text, image or marker of it is drawn. The content inherits from the
        holder and the elements around it; nothing of it is recorded."""
        state = State(IDENTITY, (1.0, 1.0), servers=self.servers, blank_servers=blank_servers, filters=self.filters)
        for element in reversed([holder] + list(holder.iterancestors())):
            state = state.child({key: value for key, value in self.properties(element).items()
                                 if key not in ("display", "opacity", "filter")})
        self.element_by_id("")   # the ids known before the copy, which shares them
        probe = copy.copy(self)
        probe.paths, probe.left_out, probe.broken = [], {}, {}
        probe.walk_children(holder, state, frozenset())
        return bool(probe.paths) or any(getattr(probe, count) > getattr(self, count)
                                        for count in ("text_count", "image_count", "marker_count"))

    def stop_clear(self, stop):
        """Whether a gradient's stop has a stop-opacity of 0; "inherit" takes its parent's."""
        element = stop
        while element is not None:
            opacity = self.properties(element).get("stop-opacity")
            if opacity != "inherit":
                return transparent(opacity)
            element = element.getparent()
        return False

    def draws_markers(self, state, outline):
        """Whether Inkscape draws markers on the shape: a marker property refers to a marker
        element with something in it, at a start or end point or (marker-mid) at a vertex
        between them."""
        if not any(state.markers):
            return False
        # A closed sub-path ends in a vertex of its own, back at its start.
        vertices = sum(1 + len(segments) + closed for _, segments, closed in outline.subpaths)
        for position, identifier in enumerate(state.markers):
            if not identifier or (position == 1 and vertices < 3) or not vertices:
                continue
            marker = self.element_by_id(identifier)
            if marker is not None and local_name(marker) == "marker" \
                    and any(local_name(child) in ITEMS for child in marker):
                return True
        return False

    def paints_text(self, element, state):
        """Whether a text is drawn with a fill or stroke, its own or that of a part of it: a
        text of neither shows nothing."""
        if state.fill_shown() or state.stroke_shown():
            return True
        for child in element:
            if local_name(child) is not None:
                child_state = state.child(self.properties(child))
                if child_state is not None and self.paints_text(child, child_state):
                    return True
        return False

    def count_differences(self, state, fill):
        """Counts what of a shape handed over in `fill` Inkscape draws otherwise: a stroke (cut
        along its centre line, dashes as one line), a gradient or pattern (no colour), a colour
        drawn semi-transparent (handed over in full), a filter (not applied), a blend mode (the
        colour unblended)."""
        if state.stroke_shown():
            self.stroked_count += 1
            self.stroke_only_count += not state.fill_shown()
            self.dashed_count += bool(state.dashed)
        if state.fill_shown() and state.fill == PAINT_SERVER:
            self.paint_server_count += 1
        elif fill != "none" and (state.translucent or state.fill_translucent):
            self.translucent_count += 1
        self.filtered_count += state.filtered
        self.blended_count += state.blended

    def walk(self, element, parent_state, clones, use=None):
        name = local_name(element)
        if name is None:
            return
        if name not in GROUPS and name not in SHAPES and name != "use" and name not in NOT_OUTLINED:
            return   # defs, clipPath, mask, pattern, marker, symbol, metadata and the like
        if not self.conditions_hold(element):
            return
        if clones:
            self.cloned_objects += 1
            if self.cloned_objects > MAX_OBJECTS:
                raise DrawingError(say(MSG_TOO_MANY))
        try:
            transform = element.get("transform")
            matrix = parent_state.matrix if transform is None else check_matrix(
                multiply(parent_state.matrix, check_matrix(parse_transform(transform))))
            state = parent_state.child(self.properties(element), matrix)
            if state is None:
                self.leave_out_hidden(element, parent_state.clone)
                return
            # An object selected in Inkscape selects all inside it, and a clone what it shows;
            # inside a clone only the clone itself counts.
            if not clones and element.get("id") in self.selection:
                state.selected = True
            paths_before = len(self.paths)
            if name == "svg":
                self.enter_viewport(element, state, clones, use)
            elif name == "switch":
                child = self.switch_child(element)
                if child is not None:
                    self.walk(child, state, clones)
            elif name in GROUPS:
                self.walk_children(element, state, clones)
            elif name == "use":
                self.clone(element, state, clones)
            elif name in NOT_OUTLINED:
                if not state.visible:
                    pass
                elif NOT_OUTLINED[name] == "image":
                    self.image_count += 1
                elif self.paints_text(element, state):
                    self.text_count += 1
            elif not state.visible:
                self.leave_out(element, REASON_HIDDEN, state.clone)
            else:
                # Neither fill nor stroke drawn: Inkscape shows nothing of the shape but its markers.
                shown = state.fill_shown() or state.stroke_shown()
                if not shown and not any(state.markers):
                    self.leave_out(element, REASON_HIDDEN, state.clone)
                    return
                outline, broken = shape_outline(element, name, state)
                if self.draws_markers(state, outline):
                    self.marker_count += 1
                if not shown:
                    self.leave_out(element, REASON_HIDDEN, state.clone)
                    return
                d = path_data(outline, state.fill_shown(), state.stroke_shown())
                if broken:
                    self.note_element(self.broken, element, state.clone)
                # Sub-paths of no length: a visible stroke with a round line cap draws them as dots.
                dotted = state.stroke_shown() and state.linecap == "round" and outline.dots()
                self.dotted_count += bool(dotted)
                if not d and outline.subpaths and not dotted:
                    # Nothing drawn: a fill that encloses nothing, a stroke of no length.
                    self.leave_out(element, REASON_HIDDEN, state.clone)
                if d:
                    # A fill drawn with an opacity of 0 is no fill, a gradient or pattern no colour.
                    fill = state.fill if state.fill_shown() and state.fill != PAINT_SERVER else "none"
                    self.paths.append((fill, d, state.selected))
                    self.count_differences(state, fill)
            if state.clipped and len(self.paths) > paths_before:
                self.clipped_count += 1
        except LeftOut as reason:
            self.leave_out(element, str(reason), parent_state.clone)

    @staticmethod
    def clone_length(element, attribute, reference):
        """A width or height given on a clone or symbol, in user units (percentages of
        `reference`); None when it is missing or invalid, as Inkscape then takes the one beneath."""
        try:
            return parse_length(element.get(attribute), reference)
        except LeftOut:
            return None

    def enter_viewport(self, element, state, clones, use=None):
        """A nested svg element: its own viewport at x, y with its view box; a clone (`use`) that
        shows it gives the viewport its own width and height, where it has them."""
        vw, vh = state.viewport
        x = parse_length(element.get("x"), vw, 0.0)
        y = parse_length(element.get("y"), vh, 0.0)
        width = self.clone_length(use, "width", vw) if use is not None else None
        height = self.clone_length(use, "height", vh) if use is not None else None
        width = parse_length(element.get("width"), vw, vw) if width is None else width
        height = parse_length(element.get("height"), vh, vh) if height is None else height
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
        target = self.element_by_id(reference[1:]) if reference.startswith("#") else None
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
        if state.clone is None:
            state.clone = element
        clones = clones | {target}
        if local_name(target) == "symbol":
            if not self.conditions_hold(target):
                return
            symbol_state = state.child(self.properties(target))
            if symbol_state is None:
                self.leave_out_hidden(target, state.clone)
                return
            paths_before = len(self.paths)
            # The symbol's viewport: the clone's width and height, else the symbol's own, else
            # 100 % of the viewport around the clone; at the symbol's x and y.
            width = next(length for length in (self.clone_length(element, "width", vw),
                                               self.clone_length(target, "width", vw), vw) if length is not None)
            height = next(length for length in (self.clone_length(element, "height", vh),
                                                self.clone_length(target, "height", vh), vh) if length is not None)
            if width <= 0.0 or height <= 0.0:
                return
            # The symbol's x and y, percentages of the viewport around the clone, as its size.
            matrix = multiply(symbol_state.matrix, translate(self.clone_length(target, "x", vw) or 0.0,
                                                             self.clone_length(target, "y", vh) or 0.0))
            viewbox = parse_viewbox(target.get("viewBox")) if target.get("viewBox") else None
            if viewbox and viewbox != "bad":
                matrix = multiply(matrix, viewbox_matrix(viewbox, width, height, target.get("preserveAspectRatio")))
                symbol_state.viewport = (viewbox[2], viewbox[3])
            else:
                symbol_state.viewport = (width, height)
            symbol_state.matrix = check_matrix(matrix)
            self.walk_children(target, symbol_state, clones)
            if symbol_state.clipped and not state.clipped and len(self.paths) > paths_before:
                self.clipped_count += 1
        else:
            self.walk(target, state, clones, element)


def document_matrix(root):
    """The matrix from the root's user units to mm, and the page size in mm and user units."""
    viewbox = parse_viewbox(root.get("viewBox")) if root.get("viewBox") is not None else None
    if viewbox == "bad":
        raise DrawingError(say(MSG_VIEWBOX, root.get("viewBox")))

    def size(attribute, index):
        text = root.get(attribute)
        if text is None or text.strip() in ("", "auto", "100%"):
            return viewbox[index] if viewbox else None
        try:
            value = parse_length(text, viewbox[index] if viewbox else 0.0)
        except LeftOut:
            raise DrawingError(say(MSG_SIZE, text))
        if value <= 0.0 or value * MM_PER_PX > MAX_MM:
            raise DrawingError(say(MSG_SIZE, text))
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
        raise DrawingError(say(MSG_VIEWBOX, root.get("viewBox")))
    return matrix, ((width or 0.0) * MM_PER_PX, (height or 0.0) * MM_PER_PX), viewport


def version_for(root):
    """The running Inkscape's version as the drawing names it, else inkex's; 0.92 or later."""
    version = (root.get("{%s}version" % INKSCAPE_NS) or "").strip()
    match = re.match(r"(\d+)\.(\d+)", version)
    if match and (int(match.group(1)), int(match.group(2))) >= (0, 92):
        return version
    fallback = getattr(inkex, "__version__", "1.0")
    return fallback if re.match(r"\d+\.\d+", fallback) else "1.0"


# --- reading the drawing ----------------------------------------------------------------------

# The document's start up to a document type declaration: a byte order mark, blanks, the XML
# declaration, comments and processing instructions.
PROLOG_RE = re.compile(rb"(?:\xef\xbb\xbf)?(?:[ \t\r\n]+|<\?.*?\?>|<!--.*?-->)*", re.S)
DOCTYPE_HEAD_RE = re.compile(rb"<!DOCTYPE(?:\"[^\"]*\"|'[^']*'|[^\"'\[>])*([\[>])")
# What the internal subset holds up to its closing "]".
SUBSET_TOKEN_RE = re.compile(rb"\"[^\"]*\"|'[^']*'|<!--.*?-->|<\?.*?\?>|[^\"'<\]]+|<(?!!--|\?)|(\])", re.S)
ENTITY_DECL_RE = re.compile(rb"<!ENTITY\s+(%\s*)?([^\s\"'%;&<>]+)\s*(?:\"([^\"]*)\"|'([^']*)')?", re.S)
REFERENCE_RE = re.compile(rb"&([^\s&;<>\"'#%]+);")
CHAR_REF_RE = re.compile(rb"&#(x[0-9a-fA-F]+|[0-9]+);")
# Byte order marks and first bytes of encodings in which "<" is not the byte "<".
WIDE_ENCODINGS = ((b"\x00\x00\xfe\xff", "utf-32"), (b"\xff\xfe\x00\x00", "utf-32"),
                  (b"\x00\x00\x00<", "utf-32-be"), (b"<\x00\x00\x00", "utf-32-le"),
                  (b"\xfe\xff", "utf-16"), (b"\xff\xfe", "utf-16"),
                  (b"\x00<", "utf-16-be"), (b"<\x00", "utf-16-le"))
XML_DECLARATION_RE = re.compile(r"^\ufeff?<\?xml[^>]*?\?>")
SVG_IMAGE = "{%s}image" % SVG_NS


def internal_subset(data):
    """The internal DTD subset of the document (bytes) and where it starts; (b"", -1) when the
    document has none."""
    position = PROLOG_RE.match(data).end()
    head = DOCTYPE_HEAD_RE.match(data, position)
    if head is None or head.group(1) != b"[":
        return b"", -1
    start = position = head.end()
    while True:
        token = SUBSET_TOKEN_RE.match(data, position)
        if token is None:
            return bytes(data[start:]), start   # an unfinished string or comment: all of the rest
        if token.group(1) is not None:
            return bytes(data[start:position]), start
        position = token.end()


def char_references(value):
    """The entity value with its character references replaced, as the parser declares it."""
    def character(match):
        text = match.group(1).decode("ascii")
        code = int(text[1:], 16) if text.startswith("x") else int(text)
        return chr(code).encode("utf-8", "surrogatepass") if code < 0x110000 else b""
    return CHAR_REF_RE.sub(character, value)


def declared_entities(subset, entities, depth=0):
    """Adds the general entities the subset declares, name -> replacement text; declarations
    inside parameter entities count too (they are expanded between declarations)."""
    for match in ENTITY_DECL_RE.finditer(subset):
        value = match.group(3) if match.group(3) is not None else match.group(4)
        value = char_references(value) if value is not None else b""
        if match.group(1):
            if depth < 32:
                declared_entities(value, entities, depth + 1)
        else:
            entities.setdefault(match.group(2), value)   # the first declaration counts


def check_entities(data, name):
    """Refuses a drawing whose entities refer to themselves or would stand for more text than
    MAX_ENTITY_TEXT. The parser is told not to resolve entities, yet it still expands those in
    attribute values; this bounds that work before the parser starts."""
    subset, start = internal_subset(data)
    if start < 0 or b"<!ENTITY" not in subset:
        return
    entities = {}
    declared_entities(subset, entities)
    sizes = {}

    def size(entity, within):
        if entity in sizes:
            return sizes[entity]
        if entity in within:
            raise DrawingError(say(MSG_UNREADABLE, name, say(READ_ENTITY_LOOP, entity.decode("utf-8", "replace"))))
        within.add(entity)
        value = entities[entity]
        total = len(value)
        for reference in REFERENCE_RE.findall(value):
            if reference in entities:
                total += size(reference, within)
                if total > MAX_ENTITY_TEXT:
                    break
        within.discard(entity)
        sizes[entity] = total
        return total

    total = 0
    for reference in REFERENCE_RE.finditer(data, start):
        entity = reference.group(1)
        if entity in entities:
            total += size(entity, set())
            if total > MAX_ENTITY_TEXT:
                raise DrawingError(say(MSG_UNREADABLE, name, say(READ_ENTITY_BOMB)))


def utf8_text(data, encoding):
    """A drawing in UTF-16 or UTF-32 as UTF-8, with the encoding left out of its declaration."""
    try:
        text = bytes(data).decode(encoding)
    except UnicodeDecodeError:
        return None
    text = XML_DECLARATION_RE.sub(lambda m: re.sub(r"\s+encoding\s*=\s*(\"[^\"]*\"|'[^']*')", "",
                                                   m.group(0).lstrip("\ufeff")), text, count=1)
    return text.lstrip("\ufeff").encode("utf-8", "surrogatepass")


def read_drawing(path):
    """The drawing's root element. Parsed without libxml2's size limits (Inkscape opens drawings
    of any size), without resolving entities, loading a DTD or using the network; the data of
    images is dropped as soon as the drawing is read."""
    parser = etree.XMLParser(resolve_entities=False, no_network=True, load_dtd=False, huge_tree=True,
                             remove_comments=True, remove_pis=True, remove_blank_text=True)
    try:
        with open(path, "rb") as drawing:
            size = os.fstat(drawing.fileno()).st_size
            data = mmap.mmap(drawing.fileno(), 0, access=mmap.ACCESS_READ) if size else b""
            try:
                source = drawing
                for mark, encoding in WIDE_ENCODINGS:
                    if data[:len(mark)] == mark:
                        converted = utf8_text(data, encoding)
                        if converted is None:
                            raise DrawingError(say(MSG_UNREADABLE, path, say(READ_ENCODING)))
                        data = source = converted
                        break
                check_entities(data, path)
                if source is drawing:
                    drawing.seek(0)
                    tree = etree.parse(drawing, parser)
                else:
                    tree = etree.ElementTree(etree.fromstring(source, parser))
            finally:
                if isinstance(data, mmap.mmap):
                    data.close()
    except OSError as error:
        raise DrawingError(say(MSG_UNREADABLE, path, os_reason(error)))
    except etree.XMLSyntaxError as error:
        if error.code == etree.ErrorTypes.ERR_ENTITY_LOOP:
            raise DrawingError(say(MSG_UNREADABLE, path, say(READ_ENTITY_LOOP, "?")))
        line, column = error.position if error.position else (0, 0)
        raise DrawingError(say(MSG_UNREADABLE, path, say(READ_NOT_XML, line, column)))
    except MemoryError:
        raise DrawingError(say(MSG_MEMORY, path))
    root = tree.getroot()
    if root is None or local_name(root) != "svg":
        raise DrawingError(say(MSG_UNREADABLE, path, say(READ_NOT_SVG)))
    for image in root.iter(SVG_IMAGE, "image"):
        for key in [key for key in image.keys() if key.endswith("href")]:
            del image.attrib[key]
    return root


def convert(path, selection=frozenset()):
    """The hand-over SVG text for the drawing, and the messages for the user. `selection` holds
    the ids of the objects selected in Inkscape; the paths of those objects are marked."""
    root = read_drawing(path)
    matrix, page, viewport = document_matrix(root)
    handover = Handover(root, selection)
    state = State(matrix, viewport, selected=root.get("id") in selection, servers=handover.servers,
                  blank_servers=handover.blank_servers, filters=handover.filters)
    if handover.conditions_hold(root):
        state = state.child(handover.properties(root))
        if state is not None:
            handover.walk_children(root, state, frozenset())
        else:
            handover.leave_out_hidden(root)

    language = note_language(os.environ)

    def names(found):
        names = list(found.values())
        return ", ".join(names[:5]) + (", ..." if len(names) > 5 else "")

    # A drawing of nothing but unfilled strokes is said to be one.
    strokes_only = handover.stroke_only_count == len(handover.paths)
    messages = []
    for text, count in ((MSG_TEXT, handover.text_count), (MSG_IMAGE, handover.image_count),
                        (MSG_MARKERS, handover.marker_count), (MSG_CLIPPED, handover.clipped_count),
                        (MSG_DASHED, handover.dashed_count),
                        (MSG_STROKES_ONLY if strokes_only else MSG_STROKES, handover.stroked_count),
                        (MSG_TRANSLUCENT, handover.translucent_count),
                        (MSG_PAINT_SERVERS, handover.paint_server_count),
                        (MSG_FILTERED, handover.filtered_count), (MSG_BLENDED, handover.blended_count),
                        (MSG_DOTS, handover.dotted_count)):
        if count:
            messages.append(note(text, language) % count)
    for reason, found in handover.left_out.items():
        messages.append(note(MSG_LEFT_OUT, language) % (len(found), note(reason, language), names(found)))
    if handover.broken:
        messages.append(note(MSG_BROKEN_D, language) % (len(handover.broken), names(handover.broken)))
    if not handover.paths:
        return None, messages

    for fill in {fill for fill, _, _ in handover.paths}:
        if not HANDOVER_FILL_RE.match(fill):
            raise ValueError("fill %r in the hand-over" % fill)   # the program reads #rrggbb and none only
    width, height = format_number(page[0]), format_number(page[1])
    text = ['<?xml version=\'1.0\' encoding=\'UTF-8\'?>\n<svg xmlns="%s" xmlns:inkscape="%s" '
            'xmlns:zolvane="%s" inkscape:version=%s width="%smm" height="%smm" viewBox="0 0 %s %s">\n'
            % (SVG_NS, INKSCAPE_NS, ZOLVANE_NS, quoteattr(version_for(root)), width, height, width, height)]
    text.extend('<path style="fill:%s" d="%s" zolvane:selected="1"/>\n' % (fill, d) if selected
                else '<path style="fill:%s" d="%s"/>\n' % (fill, d)
                for fill, d, selected in handover.paths)
    text.append("</svg>\n")
    return "".join(text).encode("utf-8"), messages


# --- hand-over --------------------------------------------------------------------------------

ASCII_LOWER = str.maketrans("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz")


def lookup_ignoring_case(environment, name):
    """The value of the variable named `name` in any letter case: the exact spelling wins, then
    the upper-case one, then the first other spelling in sorted order; empty counts as unset."""
    wanted, upper = name.translate(ASCII_LOWER), name.upper()
    found = {}
    for key, value in environment.items():
        if value and key.translate(ASCII_LOWER) == wanted:
            found[key] = value
    for key in (name, upper):
        if key in found:
            return found[key]
    return found[min(found)] if found else ""


def clean_path(path):
    """Separators collapsed, "." and ".." resolved by name, no trailing separator."""
    absolute = path.startswith("/")
    parts = []
    for part in path.split("/"):
        if part == "..":
            if parts and parts[-1] != "..":
                parts.pop()
            elif not absolute:
                parts.append(part)
        elif part not in ("", "."):
            parts.append(part)
    cleaned = ("/" if absolute else "") + "/".join(parts)
    return cleaned or "."


def folder_name(value):
    """Whether an environment value (or a home folder) is a folder name as the rule takes it: an
    absolute path in valid UTF-8 without a line feed. The program decodes file names as UTF-8, so
    other bytes would name another folder there; run.sh reads the folder back through $(...),
    which drops trailing line feeds."""
    if not value.startswith("/") or "\n" in value:
        return False
    try:
        os.fsencode(value).decode("utf-8")
    except UnicodeError:
        return False
    return True


def open_unfollowed(path):
    """Opens what stands at path without following a link: a folder for reading, anything else (a
    link, a file, a folder this user may not read) as a path only, so that it is judged and changed
    through the one descriptor."""
    try:
        return os.open(path, os.O_RDONLY | os.O_DIRECTORY | os.O_NOFOLLOW | os.O_CLOEXEC)
    except OSError as error:
        if error.errno == errno.ENOENT:
            raise
    return os.open(path, os.O_PATH | os.O_NOFOLLOW | os.O_CLOEXEC)


def change_mode(fd, mode):
    """Gives the folder open at fd mode; one opened as a path only takes it through its name in
    /proc, which leads to the very folder it holds."""
    try:
        os.fchmod(fd, mode)
    except OSError as error:
        if error.errno != errno.EBADF:
            raise
        os.chmod("/proc/self/fd/%d" % fd, mode)


def close_mode(folder):
    """Gives the folder just made at folder mode 0700 (the mode given to mkdir passes through the
    umask), through a descriptor: not what another look at the name might meet."""
    fd = open_unfollowed(folder)
    try:
        change_mode(fd, 0o700)
    finally:
        os.close(fd)


def make_private_folder(folder):
    """Creates folder with mode 0700 unless something is there already, then accepts it only as
    a real folder of this user that no one else may enter. What stands at the name is opened
    once, without following a link, and judged and given its mode through that descriptor."""
    made = False
    try:
        os.mkdir(folder, 0o700)
        made = True
    except FileExistsError:
        pass
    except OSError as error:
        raise DrawingError(say(MSG_TEMP_CREATE, folder, os_reason(error)))
    try:
        fd = open_unfollowed(folder)
    except OSError as error:
        raise DrawingError(say(MSG_TEMP_CREATE, folder, os_reason(error)))
    try:
        info = os.fstat(fd)
        if stat.S_ISLNK(info.st_mode):
            raise DrawingError(say(MSG_TEMP_REFUSED, folder, say(TEMP_LINK)))
        if not stat.S_ISDIR(info.st_mode):
            raise DrawingError(say(MSG_TEMP_REFUSED, folder, say(TEMP_NOT_FOLDER)))
        if info.st_uid != os.geteuid():
            raise DrawingError(say(MSG_TEMP_REFUSED, folder, say(TEMP_OTHER_OWNER)))
        if made and stat.S_IMODE(info.st_mode) != 0o700:
            change_mode(fd, 0o700)   # the mode given to mkdir passes through the umask
            info = os.fstat(fd)
        if info.st_mode & 0o077:
            raise DrawingError(say(MSG_TEMP_REFUSED, folder, say(TEMP_OPEN)))
    except OSError as error:
        raise DrawingError(say(MSG_TEMP_CREATE, folder, os_reason(error)))
    finally:
        os.close(fd)
    return folder


def temp_folder(environment=None):
    """The folder of the hand-over file, by the same rule as the program's: TMPDIR, TMP or TEMP
    (the last two in any letter case) when it is a folder name naming an existing folder; else
    the user's private folder: $XDG_RUNTIME_DIR/zolvane (naming an existing folder), else
    $XDG_CACHE_HOME/zolvane, else <home>/.cache/zolvane with <home> from HOME or else from the
    password database. A missing cache folder is created with mode 0700 (not its parents); a
    symbolic link in its place is followed only when it is the user's or root's. The private
    folder is created with mode 0700 and used only when it is a real folder of this user that no
    one else may enter. A relative value is not used: each process would resolve it against a
    working folder of its own."""
    environment = os.environ if environment is None else environment

    def usable(value):
        return folder_name(value) and os.path.isdir(value)

    for value in (environment.get("TMPDIR", ""), lookup_ignoring_case(environment, "TMP"),
                  lookup_ignoring_case(environment, "TEMP")):
        if usable(value):
            return clean_path(value)
    runtime = environment.get("XDG_RUNTIME_DIR", "")
    if usable(runtime):
        return make_private_folder(clean_path(runtime + "/zolvane"))
    cache = environment.get("XDG_CACHE_HOME", "")
    if not folder_name(cache):
        home = environment.get("HOME", "")
        if not folder_name(home):
            try:
                home = pwd.getpwuid(os.geteuid()).pw_dir
            except KeyError:
                home = ""
        if not folder_name(home):
            raise DrawingError(say(MSG_TEMP_NO_HOME))
        cache = home + "/.cache"
    cache = clean_path(cache)
    folder = clean_path(cache + "/zolvane")
    try:
        os.mkdir(cache, 0o700)
        close_mode(cache)
    except FileExistsError:
        try:
            info = os.lstat(cache)
        except OSError as error:
            raise DrawingError(say(MSG_TEMP_CREATE, folder, os_reason(error)))
        if stat.S_ISLNK(info.st_mode) and info.st_uid not in (os.geteuid(), 0):
            raise DrawingError(say(MSG_TEMP_REFUSED, folder, say(TEMP_OTHERS_LINK)))
    except OSError as error:
        raise DrawingError(say(MSG_TEMP_CREATE, folder, os_reason(error)))
    return make_private_folder(folder)


def write_transfer(data):
    """Writes the hand-over file completely under a new name of our own in the same folder, then
    renames it over "orbek.svg": the program never sees half a drawing, and a planted link is
    replaced, not followed. A failure leaves the previous hand-over file as it was."""
    folder = temp_folder()
    target = os.path.join(folder, TRANSFER_NAME)
    try:
        fd, temporary = tempfile.mkstemp(prefix=".orbek-", suffix=".part", dir=folder)
    except OSError as error:
        raise DrawingError(say(MSG_CREATE, folder, os_reason(error, folder_reason=True)))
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
        os.replace(temporary, target)
    except OSError as error:
        try:
            os.unlink(temporary)
        except OSError:
            pass
        raise DrawingError(say(MSG_WRITE, target, os_reason(error)))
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


def start_program():
    try:
        zolvane_imp.start()
    except zolvane_imp.StartError as error:
        if len(error.args) != 2:   # a launch script of an older installation: its own sentence
            raise DrawingError(str(error))
        program, reason = error.args
        if isinstance(reason, OSError):
            reason = os_reason(reason)
        raise DrawingError(say(MSG_NOT_STARTED, program, say(reason)))


def main(argv):
    """Hands the drawing over and starts the program; 0 on success, 1 when the user was told
    why not. Standard output stays empty: Inkscape keeps its drawing as it is."""
    if len(argv) < 2:
        write_message(say(MSG_NO_DRAWING))
        return 1
    try:
        try:
            transfer, messages = convert(argv[-1], selected_ids(argv[1:-1]))
        except RecursionError:
            raise DrawingError(say(MSG_UNREADABLE, argv[-1], say(READ_TOO_DEEP)))
        except MemoryError:
            raise DrawingError(say(MSG_MEMORY, argv[-1]))
        for message in messages:
            write_message(message)
        if transfer is None:
            write_message(say(MSG_NOTHING))
            return 1
        write_transfer(transfer)
        del transfer
        start_program()
    except DrawingError as error:
        write_message(str(error))
        return 1
    except Exception as error:   # a fault of the extension itself: said in a sentence, not a traceback
        own = [frame for frame in traceback.extract_tb(error.__traceback__)
               if os.path.basename(frame.filename) == "Zolvane.py"]
        write_message(say(MSG_INTERNAL, own[-1].lineno if own else 0))
        return 1
    return 0


try:
    import inkex
    from lxml import etree
except ImportError as missing:
    inkex = None
    _MISSING = missing

if __name__ == "__main__":
    if inkex is None:
        write_message(say(MSG_NO_INKEX, getattr(_MISSING, "name", None) or "inkex"))
        sys.exit(1)
    sys.exit(main(sys.argv))
