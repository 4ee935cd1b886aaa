// Small drawings handed over as Inkscape draws them: which shapes are cut and in which colour
// group. Each shape is a band 80 x 6 mm with a top edge of its own. The reference is Inkscape's
// own PNG export of the drawing (1 px per mm), taken once for all rows of a user's language
// environment (Inkscape and the extension run in the same): the colour inside a band
// is the fill that goes over, a band not filled inside goes over unfilled, a band of which
// nothing is drawn, inside or along its edge, is left out. Rows that Inkscape's export cannot
// decide name their rule.
#include "extensionrig.h"

#include <QImage>
#include <QRegularExpression>
#include <QtTest>

namespace {

// A shape of the drawings: a band from x 10 to 90 mm whose top edge is at `top` mm.
QByteArray band(int top, const QByteArray& attributes = QByteArray())
{
    return "<rect x=\"10\" y=\"" + QByteArray::number(top) + "\" width=\"80\" height=\"6\" " + attributes + "/>";
}

enum class Reference
{
    Rendered, // Inkscape's PNG export of the drawing
    CssRule,  // CSS's conversion; Inkscape's PNG export agrees within 1 per channel
    Rule      // a rule of the README that Inkscape's PNG export does not show (not rendered):
              // SVG's visibility rule (Inkscape 1.2 draws hidden objects), gradients and
              // patterns count as no fill
};

struct Drawing
{
    const char* name;
    QByteArray content;
    // Per band "top fill": the fill handed over (#rrggbb or none), "-" when it is left out.
    QStringList bands;
    Reference reference;
    // Parts of the messages the extension gives for the drawing.
    QStringList message = {};
    // The user's language: the variables set ("NAME=value") for Inkscape and the extension alike,
    // the other language variables unset. Empty: the test's own environment.
    QStringList languages = {};
};

const QStringList languageVariables{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The environment of a drawing's rows: its language variables, the others unset.
QStringList languageEnvironment(const Drawing& drawing)
{
    if (drawing.languages.isEmpty())
        return {};
    QStringList variables;
    for (const QString& name : languageVariables)
        variables << name + '=';
    return variables + drawing.languages;
}

const QStringList palette{"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff",
                          "#00ffff", "#888888", "#ff8800", "#0088ff", "#88ff00"};

// Bands 0, 10, 20, ... of the palette's colours, band k of class "cK", each with its attributes.
QByteArray paletteBands(const QList<QByteArray>& attributes)
{
    QByteArray bands;
    for (int k = 0; k < attributes.size(); ++k)
        bands += band(10 * k, "class=\"c" + QByteArray::number(k) + "\" fill=\"" + palette[k].toLatin1() + "\" "
                                  + attributes[k]);
    return bands;
}

QByteArray paletteBands(int count)
{
    QList<QByteArray> attributes;
    for (int k = 0; k < count; ++k)
        attributes << QByteArray();
    return paletteBands(attributes);
}

// The bands of `shown`, one fill a band as in paletteBands(), "." for a band left out.
QStringList bandsShown(const QString& shown)
{
    QStringList bands;
    const QStringList fills = shown.split(' ');
    for (int k = 0; k < fills.size(); ++k)
        bands << QString::number(10 * k) + ' ' + (fills[k] == QLatin1String(".") ? QStringLiteral("-") : fills[k]);
    return bands;
}

// systemLanguage values, a band each; the rows below evaluate them for different users.
QByteArray languageBands()
{
    QList<QByteArray> attributes;
    for (const char* language : {"de", "en", "de-AT", "DE-de", "de_DE", "fr, en", "", "c", "en-US", "fr-CA"})
        attributes << QByteArray("systemLanguage=\"") + language + "\"";
    return paletteBands(attributes);
}

QVector<Drawing> drawings()
{
    const QByteArray stroke = "stroke=\"#0000ff\" stroke-width=\"2\"";
    const QByteArray hidden = "6 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)";
    QByteArray sixHidden;
    for (int top = 0; top < 60; top += 10)
        sixHidden += band(top, "style=\"fill:#ff0000;visibility:hidden\"");
    return {
        {"hex, short hex and names",
         band(0, "fill=\"#ff0000\"") + band(10, "style=\"fill:#0F0\"") + band(20, "fill=\"darkolivegreen\"")
             + band(30, "fill=\"#ff0000\" style=\"fill:ReD\"") + band(40, "fill=\"rebeccapurple\""),
         {"0 #ff0000", "10 #00ff00", "20 #556b2f", "30 #ff0000", "40 #663399"}, Reference::Rendered},
        {"unfilled with a stroke",
         band(0, "fill=\"none\" " + stroke) + band(10, "style=\"fill:none;stroke:#000000\""),
         {"0 none", "10 none"}, Reference::Rendered},
        {"hidden by display and opacity",
         band(0, "fill=\"#ff0000\"") + band(10, "fill=\"#ff0000\" display=\"none\"")
             + band(20, "style=\"fill:#ff0000;opacity:0\"")
             + "<g opacity=\"0\">" + band(30, "fill=\"#00ff00\"") + "</g>",
         {"0 #ff0000", "10 -", "20 -", "30 -"}, Reference::Rendered,
         {"3 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},

        // Colours. hsl(): CSS's conversion, rounded half up; Inkscape 1.2 draws hsl(120,100%,25%)
        // as #007f00 and hsl(30.5,60%,70%) as #e1b385.
        {"hsl()",
         band(0, "style=\"fill:hsl(120,100%,25%)\"") + band(10, "fill=\"hsl(210, 50%, 40%)\"")
             + band(20, "fill=\"hsl(-120,100%,50%)\"") + band(30, "fill=\"hsl(480,100%,50%)\"")
             + band(40, "fill=\"hsl(30.5,60%,70%)\"") + band(50, "fill=\"hsl(0,100%,50%) icc-color(p,1,0,0)\""),
         {"0 #008000", "10 #336699", "20 #0000ff", "30 #00ff00", "40 #e0b385", "50 #ff0000"},
         Reference::CssRule},
        // Inkscape 1.2 reads neither hsla() nor the forms of CSS Color 4: the value beneath stands.
        {"hsl() forms that are no colour",
         band(0, "fill=\"#808080\" style=\"fill:hsla(120,100%,25%,0.5)\"")
             + band(10, "fill=\"#808080\" style=\"fill:hsl(120 100% 25%)\"")
             + band(20, "fill=\"#808080\" style=\"fill:hsl(120deg,100%,25%)\"")
             + band(30, "fill=\"#808080\" style=\"fill:hsl(120,100,25)\"")
             + band(40, "fill=\"#808080\" style=\"fill:HSL(120,100%,25%)\""),
         {"0 #808080", "10 #808080", "20 #808080", "30 #808080", "40 #808080"}, Reference::Rendered},
        // rgb(): clamped to 0-255, percentages of 255 rounded half up (Inkscape 1.2 rounds
        // down: #ff007f for 50 %).
        {"rgb() clamped",
         band(0, "fill=\"rgb(300,-5,128)\"") + band(10, "style=\"fill:rgb(100%,0%,50%)\"")
             + band(20, "fill=\"rgb(150%,-10%,50%)\"") + band(30, "fill=\"rgb( 10.5 , 20 , 30 )\"")
             + band(40, "fill=\"rgb(1e2,0,0)\""),
         {"0 #ff0080", "10 #ff0080", "20 #ff0080", "30 #0b141e", "40 #640000"}, Reference::CssRule},
        {"rgb() forms that are no colour",
         band(0, "fill=\"#808080\" style=\"fill:rgba(255,0,0,0.5)\"")
             + band(10, "fill=\"#808080\" style=\"fill:rgb(255 0 0)\"")
             + band(20, "fill=\"#808080\" style=\"fill:RGB(255,0,0)\"")
             + band(30, "fill=\"#808080\" style=\"fill:rgb(255,0)\""),
         {"0 #808080", "10 #808080", "20 #808080", "30 #808080"}, Reference::Rendered},
        {"invalid declaration: the value beneath stands",
         "<style>.blue { fill: #0000ff } .bad { fill: nonsense }</style>"
             + band(0, "fill=\"#00ff00\" style=\"fill:nonsense\"")
             + band(10, "class=\"blue\" style=\"fill:#12345\"")
             + band(20, "fill=\"#00ff00\" style=\"fill:transparent\"")
             + band(30, "fill=\"#00ff00\" style=\"fill:#ff0000aa\"")
             + band(40, "fill=\"#00ff00\" class=\"bad\"")
             + "<g fill=\"#0000ff\">" + band(50, "fill=\"nonsense\"") + band(60, "fill=\"none x\"") + "</g>"
             + band(70, "fill=\"#00ff00\" style=\"fill:redx\""),
         {"0 #00ff00", "10 #0000ff", "20 #00ff00", "30 #00ff00", "40 #00ff00", "50 #0000ff", "60 #0000ff", "70 #00ff00"},
         Reference::Rendered},
        {"! important with blanks",
         "<style>.a { fill: #ff0000 ! important } .b { fill: #ff0000 !important } "
         ".c { fill-opacity: 0 ! important }</style>"
             + band(0, "class=\"a\" style=\"fill:#00ff00\"")
             + band(10, "style=\"fill:#ff0000 ! important;fill:#0000ff\"")
             + band(20, "class=\"b\" style=\"fill:#00ff00 !  important \"")
             + band(30, "class=\"c\" style=\"fill:#00ff00;fill-opacity:1\""),
         {"0 #ff0000", "10 #ff0000", "20 #00ff00", "30 -"}, Reference::Rendered,
         {"1 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},
        // A colour followed by more counts; a keyword followed by more is no value.
        {"colour at the start of the value",
         band(0, "fill=\"#808080\" style=\"fill:#ff0000 nonsense\"")
             + band(10, "fill=\"#808080\" style=\"fill:red nonsense\"")
             + band(20, "fill=\"#808080\" style=\"fill:rgb(0,0,255) x\"")
             + band(30, "fill=\"#808080\" style=\"fill:#f00a\"")
             + band(40, "fill=\"#808080\" style=\"fill:currentColor x\"")
             + band(50, "fill=\"#808080\" style=\"fill:None\""),
         {"0 #ff0000", "10 #ff0000", "20 #0000ff", "30 #808080", "40 #808080", "50 #808080"}, Reference::Rendered},
        {"currentColor and inherit",
         "<g color=\"#0000ff\" fill=\"#00ff00\">" + band(0, "fill=\"currentColor\"")
             + band(10, "style=\"fill:currentColor\" color=\"#ff0000\"")
             + band(20, "fill=\"#808080\" style=\"fill:inherit\"") + "</g>",
         {"0 #0000ff", "10 #ff0000", "20 #00ff00"}, Reference::Rendered},
        // A reference to no gradient or pattern stands for the colour after it.
        {"references to nothing",
         band(0, "fill=\"url(#missing) #ff0000\"") + band(10, "style=\"fill:url('#missing')#0000ff\"")
             + band(20, "fill=\"#00ff00\" style=\"fill:url(#missing)\"")
             + band(30, "id=\"r\" fill=\"#00ff00\" style=\"fill:url(#r) nonsense\""),
         {"0 #ff0000", "10 #0000ff", "20 none", "30 none"}, Reference::Rendered},
        {"gradients and patterns",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff00ff\"/></linearGradient>"
         "<pattern id=\"p\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></pattern></defs>"
             + band(0, "fill=\"url(#g)\"") + band(10, "fill=\"url(#g) #ff0000\"")
             + band(20, "style=\"fill:url(#p) #ff0000\""),
         {"0 none", "10 none", "20 none"}, Reference::Rule},

        // Nothing visible, nothing cut.
        {"fill-opacity 0 without a stroke",
         band(0, "fill=\"#ff0000\" fill-opacity=\"0\"") + band(10, "style=\"fill:#ff0000;fill-opacity:0.0\"")
             + band(20, "style=\"fill:#ff0000;fill-opacity:0%\"") + band(30, "style=\"fill:#ff0000;fill-opacity:0 %\"")
             + band(40, "style=\"fill:#ff0000;fill-opacity:-1\"") + band(50, "style=\"fill:#ff0000;fill-opacity:0.5\""),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 #ff0000"}, Reference::Rendered,
         {"5 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},
        {"fill-opacity 0 and a stroke that is not drawn",
         band(0, "style=\"fill:#ff0000;fill-opacity:0;stroke:none\"")
             + band(10, "style=\"fill:#ff0000;fill-opacity:0;stroke:#0000ff;stroke-opacity:0\"")
             + band(20, "style=\"fill:#ff0000;fill-opacity:0;stroke:#0000ff;stroke-width:0\"")
             + band(30, "style=\"fill:#ff0000;fill-opacity:0;stroke:#0000ff;stroke-width:-1\"")
             + band(40, "style=\"fill:#ff0000;fill-opacity:0;stroke:url(#missing)\"")
             + band(50, "style=\"fill:#ff0000;fill-opacity:0;stroke:#0000ff;stroke-opacity:0 %\""),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 -"}, Reference::Rendered, {hidden, "nichts zum Schneiden"}},
        {"fill-opacity 0 and a visible stroke",
         band(0, "style=\"fill:#ff0000;fill-opacity:0\" " + stroke)
             + band(10, "style=\"fill:#ff0000;fill-opacity:0;stroke:url(#missing) #0000ff\"")
             + band(20, "style=\"fill:#ff0000;fill-opacity:0;stroke:currentColor;stroke-width:2px\"")
             + band(30, "style=\"fill:#ff0000;fill-opacity:0;stroke:#0000ff;stroke-opacity:nonsense\""),
         {"0 none", "10 none", "20 none", "30 none"}, Reference::Rendered},
        {"fill-opacity and stroke inherited",
         "<g style=\"fill-opacity:0\">" + band(0, "fill=\"#ff0000\"") + band(10, "fill=\"#ff0000\" fill-opacity=\"1\"")
             + "<g " + stroke + ">" + band(20, "fill=\"#ff0000\"") + band(30, "fill=\"#ff0000\" stroke-width=\"0\"")
             + "</g></g>" + band(40, "fill=\"#ff0000\" fill-opacity=\"0\" style=\"fill-opacity:nonsense\""),
         {"0 -", "10 #ff0000", "20 none", "30 -", "40 -"}, Reference::Rendered,
         {"3 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},

        // Hidden objects are counted, also when nothing is left to cut.
        {"six hidden shapes", sixHidden, {"0 -", "10 -", "20 -", "30 -", "40 -", "50 -"}, Reference::Rule,
         {hidden, "nichts zum Schneiden"}},
        {"hidden in every way",
         "<g style=\"display:none\">" + band(0, "fill=\"#ff0000\"") + "<g>" + band(10, "fill=\"#ff0000\"") + "</g></g>"
             + "<g opacity=\"0\">" + band(20, "fill=\"#ff0000\"") + "</g>"
             + band(30, "fill=\"#ff0000\" style=\"opacity:0 %\"") + band(40, "fill=\"#ff0000\" fill-opacity=\"0\"")
             + band(50, "fill=\"#ff0000\" visibility=\"hidden\" fill-opacity=\"0\""),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 -"}, Reference::Rendered, {hidden, "nichts zum Schneiden"}},
        // Visibility follows SVG: a shape made visible inside a hidden group is cut.
        {"hidden beside shown",
         "<g visibility=\"hidden\">" + band(0, "fill=\"#ff0000\"") + band(10, "fill=\"#00ff00\" visibility=\"visible\"")
             + "</g><text x=\"0\" y=\"25\" display=\"none\">Schild</text>" + band(20, "fill=\"#0000ff\""),
         {"0 -", "10 #00ff00", "20 #0000ff"}, Reference::Rule, {"1 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},

        // <switch> and the conditional attributes, as Inkscape 1.2 evaluates them.
        {"switch: the first child that holds",
         "<switch>" + band(0, "fill=\"#ff0000\" systemLanguage=\"zz\"") + band(10, "fill=\"#00ff00\"")
             + band(20, "fill=\"#0000ff\"") + "</switch>",
         {"0 -", "10 #00ff00", "20 -"}, Reference::Rendered},
        {"switch: title, desc and defs passed over, a clone shows what it shows",
         "<switch id=\"sw\"><title>t</title><desc>d</desc><defs>" + band(30, "id=\"kept\" fill=\"#0000ff\"")
             + "</defs>" + band(0, "fill=\"#ff0000\"") + band(10, "fill=\"#00ff00\"") + "</switch>"
             + "<use xlink:href=\"#kept\"/><use xlink:href=\"#sw\" y=\"40\"/>",
         {"0 #ff0000", "10 -", "30 #0000ff", "40 #ff0000", "50 -"}, Reference::Rendered},
        {"switch: a symbol, a hidden child, a group or switch showing nothing is the first",
         "<switch><symbol id=\"s\">" + band(80, "fill=\"#123456\"") + "</symbol>" + band(0, "fill=\"#ff0000\"")
             + "</switch><switch>" + band(10, "fill=\"#ff0000\" style=\"display:none\"") + band(20, "fill=\"#00ff00\"")
             + "</switch><switch><g systemLanguage=\"c\">" + band(30, "fill=\"#ff0000\" systemLanguage=\"zz\"") + "</g>"
             + band(40, "fill=\"#00ff00\"") + "</switch><switch><switch>"
             + band(50, "fill=\"#ff0000\" systemLanguage=\"zz\"") + "</switch>" + band(60, "fill=\"#00ff00\"")
             + "</switch><switch><foo xmlns=\"urn:example:other\"/><unknown/>" + band(70, "fill=\"#ff8800\"")
             + "</switch><use xlink:href=\"#s\"/>",
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 -", "60 -", "70 #ff8800", "80 #123456"}, Reference::Rendered,
         {"1 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},
        {"conditions outside a switch",
         band(0, "fill=\"#ff0000\" systemLanguage=\"zz\"")
             + band(10, "id=\"b1\" fill=\"#00ff00\" requiredFeatures=\"http://www.w3.org/TR/SVG11/feature#Shape\"")
             + "<g systemLanguage=\"zz\">" + band(20, "fill=\"#0000ff\"") + "</g>"
             + band(30, "fill=\"#ffff00\" requiredExtensions=\"\"")
             + "<defs>" + band(40, "id=\"failing\" systemLanguage=\"zz\"")
             + "<symbol id=\"failing-symbol\" systemLanguage=\"zz\">" + band(50) + "</symbol></defs>"
             + "<use xlink:href=\"#failing\"/><use xlink:href=\"#failing-symbol\"/>"
             + "<use xlink:href=\"#b1\" y=\"50\" systemLanguage=\"zz\"/>" + band(70, "fill=\"#ff00ff\""),
         {"0 -", "10 #00ff00", "20 -", "30 -", "40 -", "50 -", "60 -", "70 #ff00ff"}, Reference::Rendered},
        // Inkscape reads requiredFeatures as a list separated by commas.
        {"requiredFeatures and requiredExtensions",
         paletteBands({"requiredFeatures=\"http://www.w3.org/TR/SVG11/feature#Shape\"",
                       "requiredFeatures=\"http://www.w3.org/TR/SVG11/feature#Filter\"",
                       "requiredFeatures=\"http://www.w3.org/TR/SVG11/feature#shape\"",
                       "requiredFeatures=\"http://www.w3.org/TR/SVG11/feature#Shape "
                       "http://www.w3.org/TR/SVG11/feature#Text\"",
                       "requiredFeatures=\" http://www.w3.org/TR/SVG11/feature#Shape, "
                       "http://www.w3.org/TR/SVG11/feature#Text\"",
                       "requiredFeatures=\"\"", "requiredFeatures=\"org.w3c.svg.static\"",
                       "requiredFeatures=\"org.w3c.dom.svg.static\"",
                       "requiredFeatures=\"http://www.w3.org/TR/SVG12/feature#Shape\"",
                       "requiredExtensions=\"http://example.org/x\""}),
         bandsShown("#ff0000 . #0000ff . #ff00ff . #888888 #ff8800 . ."), Reference::Rendered},
        {"systemLanguage: LANG", languageBands(), bandsShown("#ff0000 . #0000ff #ffff00 #ff00ff . . #ff8800 . ."),
         Reference::Rendered, {}, {"LANG=de_DE.UTF-8"}},
        {"systemLanguage: LANGUAGE before LANG", languageBands(),
         bandsShown(". #00ff00 . . . #00ffff . #ff8800 #0088ff #88ff00"), Reference::Rendered, {},
         {"LANGUAGE=fr_CA:en", "LANG=de_DE.UTF-8"}},
        {"systemLanguage: LC_ALL before LANG", languageBands(),
         bandsShown(". #00ff00 . . . #00ffff . #ff8800 #0088ff ."), Reference::Rendered, {},
         {"LC_ALL=en_US.UTF-8", "LANG=de_DE.UTF-8"}},
        {"systemLanguage: LC_MESSAGES before LANG", languageBands(),
         bandsShown(". . . . . #00ffff . #ff8800 . #88ff00"), Reference::Rendered, {},
         {"LC_MESSAGES=fr_FR.UTF-8", "LANG=de_DE.UTF-8"}},
        {"systemLanguage: the C locale", languageBands(), bandsShown(". . . . . . . #ff8800 . ."),
         Reference::Rendered, {}, {"LANG=C"}},
        {"systemLanguage: a locale alias", languageBands(),
         bandsShown("#ff0000 . #0000ff #ffff00 #ff00ff . . #ff8800 . ."), Reference::Rendered, {}, {"LANG=german"}},
        {"systemLanguage: a user language with a subtag only", languageBands(),
         bandsShown(". . . . . . . #ff8800 #0088ff ."), Reference::Rendered, {}, {"LANGUAGE=en-US"}},
        {"systemLanguage: the drawing's language",
         "<metadata><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\" "
         "xmlns:cc=\"http://creativecommons.org/ns#\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\">"
         "<cc:Work rdf:about=\"\"><dc:language> fr </dc:language></cc:Work></rdf:RDF></metadata>"
             + languageBands(),
         bandsShown(". . . . . #00ffff . #ff8800 . #88ff00"), Reference::Rendered, {}, {"LANG=C"}},

        // Style sheets with @media and other at-rules, as Inkscape 1.2 reads them.
        {"@media print hides, the first rule of a block applies",
         "<style>@media print { .c0 { display:none } .c1 { fill:#123456 } }</style>" + paletteBands(2),
         {"0 -", "10 #123456"}, Reference::Rendered, {"1 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},
        {"@media of any media names",
         "<style>@media screen { .c0 { fill:#000001 } } @media speech { .c1 { fill:#000002 } } "
         "@media tv, foo { .c2 { fill:#000003 } } @media all { .c3 { fill:#000004 } } "
         "@media PRINT { .c4 { fill:#000005 } } @media -x, a_b { .c5 { fill:#000006 } }</style>"
             + paletteBands(6),
         bandsShown("#000001 #000002 #000003 #000004 #000005 #000006"), Reference::Rendered},
        {"@media queries apply nothing",
         "<style>@media not print { .c0 { fill:#000001 } } @media only screen { .c1 { fill:#000001 } } "
         "@media screen and (min-width: 1px) { .c2 { fill:#000001 } } "
         "@media (prefers-color-scheme: dark) { .c3 { fill:#000001 } } @media { .c4 { fill:#000001 } } "
         "@media print, not screen { .c5 { fill:#000001 } } @media _x { .c6 { fill:#000001 } } "
         ".c7 { fill:#000002 }</style>" + paletteBands(8),
         bandsShown("#ff0000 #00ff00 #0000ff #ffff00 #ff00ff #00ffff #888888 #000002"), Reference::Rendered},
        {"@media rules in the cascade",
         "<style>@media print { .c0 { fill:#000001 } } .c0 { fill:#000002 } .c1 { fill:#000003 } "
         "@media print { .c1 { fill:#000004 } .c2 { fill:#000005 !important } #b3 { fill:#000006 } "
         "rect.c4, .c5 { fill:#000007 } } .c2 { fill:#000008 } .c3 { fill:#000009 }</style>"
             + paletteBands({"", "", "", "id=\"b3\"", "", ""}),
         bandsShown("#000002 #000004 #000005 #000006 #000007 #000007"), Reference::Rendered},
        {"nested @media: the whole style element is ignored",
         "<style>.c0 { fill:#000001 } @media print { @media screen { .c1 { fill:#000002 } } .c2 { fill:#000003 } } "
         ".c3 { fill:#000004 }</style>"
         "<style>@media print { .c4 { fill:#000005 } @font-face { font-family: x } } .c5 { fill:#000006 }</style>"
         "<style>.c6 { fill:#000007 }</style>" + paletteBands(7),
         bandsShown("#ff0000 #00ff00 #0000ff #ffff00 #ff00ff #00ffff #000007"), Reference::Rendered},
        {"a rule Inkscape cannot read ends its @media block",
         "<style>@media print { .c0 { fill:#000001 } .c1::before { fill:#000002 } .c2 { fill:#000003 } } "
         "@media print { .c3 { fill:#000004 } path!x { fill:#000005 } .c4 { fill:#000006 } } "
         "@media print { .c5 { fill:#000007 } @supports (display: grid) { .c6 { fill:#000008 } } "
         ".c7 { fill:#000009 } } .c8 { fill:#000010 } .c9::before, .c9 { fill:#000011 }</style>"
             + paletteBands(10),
         bandsShown("#000001 #00ff00 #0000ff #000004 #ff00ff #000007 #888888 #ff8800 #000010 #88ff00"),
         Reference::Rendered},
        {"@import loads nothing, other at-rules are passed over",
         "<style>@import url(missing.css); .c0 { fill:#000001 } @font-face { font-family: x } "
         "@page { margin: 1cm } @keyframes k { from { opacity: 0 } to { opacity: 1 } } "
         "@supports (display: grid) { .c1 { fill:#000002 } } @charset \"utf-8\"; .c2 { fill:#000003 }</style>"
             + paletteBands(3),
         bandsShown("#000001 #00ff00 #000003"), Reference::Rendered},
        {"braces that do not pair: the whole style element is ignored",
         "<style>.c0 { fill:#000001 } } .c1 { fill:#000002 }</style><style>@media print { .c2 { fill:#000003 }</style>"
         "<style>.c3 { fill:#000004 }</style>" + paletteBands(4),
         bandsShown("#ff0000 #00ff00 #0000ff #000004"), Reference::Rendered},
        {"comments and strings in a style sheet",
         "<style>/* } */ @media /* { */ print { .c0 { fill:#000001 } /* } */ .c1 { font-family: \"}\"; fill:#000002 } } "
         ".c2 { font-family: '{'; fill:#000003 }</style>" + paletteBands(3),
         bandsShown("#000001 #000002 #000003"), Reference::Rendered},
    };
}

// The drawing of a row: 100 mm wide, high enough for its bands, one user unit per mm.
QByteArray drawingText(const Drawing& drawing)
{
    const QByteArray height = QByteArray::number(10 * drawing.bands.size() + 10);
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100mm\" height=\"" + height
           + "mm\" viewBox=\"0 0 100 " + height + "\">\n" + drawing.content + "\n</svg>\n";
}

// The bands that go over, as the program reads them: moved to the origin as the reader does.
QStringList expectedHandover(const QStringList& bands)
{
    QList<QPair<double, QString>> shapes;
    for (const QString& b : bands) {
        const QStringList words = b.split(' ');
        if (words.value(1) != QLatin1String("-"))
            shapes.append({words.value(0).toDouble(), words.value(1)});
    }
    double top = shapes.isEmpty() ? 0.0 : shapes.first().first;
    for (const auto& shape : shapes)
        top = std::min(top, shape.first);
    QStringList lines;
    for (const auto& shape : shapes)
        lines << QString::number(shape.first - top, 'g', 6) + ' ' + shape.second;
    lines.sort();
    return lines;
}

bool near(int a, int b)
{
    return std::abs(a - b) <= 1;
}

} // namespace

class TestInkscapeAsDrawn : public QObject
{
    Q_OBJECT

    QTemporaryDir _dir;
    QHash<QString, QImage> _rendered;   // Inkscape's PNG export of each row's drawing

private slots:
    void initTestCase()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
        const QStringList options{"--export-type=png", "--export-area-page", "--export-dpi=25.4",
                                  "--export-background-opacity=0"};
        const QVector<Drawing> all = drawings();
        QMap<QStringList, QStringList> files;   // per language environment, one run of Inkscape
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].reference == Reference::Rule)
                continue;
            const QString file = _dir.filePath(QString("drawing%1.svg").arg(i));
            QVERIFY(ExtensionRig::writeFile(file, drawingText(all[i])));
            files[languageEnvironment(all[i])] << file;
        }
        for (auto run = files.constBegin(); run != files.constEnd(); ++run) {
            QString error;
            QVERIFY2(runInkscape(options + run.value(), _dir.filePath("inkscape"), &error, run.key()),
                     qPrintable(error));
        }
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].reference == Reference::Rule)
                continue;
            QImage image(_dir.filePath(QString("drawing%1.png").arg(i)));
            QVERIFY2(!image.isNull(), all[i].name);
            _rendered.insert(all[i].name, image.convertToFormat(QImage::Format_ARGB32));
        }
    }

    void handedOverAsDrawn_data()
    {
        QTest::addColumn<int>("row");
        const QVector<Drawing> all = drawings();
        for (int i = 0; i < all.size(); ++i)
            QTest::newRow(all[i].name) << i;
    }

    // The extension hands over exactly the bands Inkscape draws, each with the fill it draws it
    // in; the program's reader gets #rrggbb or none and nothing else.
    void handedOverAsDrawn()
    {
        QFETCH(int, row);
        const Drawing drawing = drawings().at(row);

        if (drawing.reference != Reference::Rule) {
            const QImage image = _rendered.value(drawing.name);
            QVERIFY(!image.isNull());
            for (const QString& b : drawing.bands) {
                const int top = b.section(' ', 0, 0).toInt();
                const QString fill = b.section(' ', 1);
                const QRgb inside = image.pixel(50, top + 3), edge = image.pixel(10, top + 3);
                const QString seen = QString("band %1: Inkscape draws %2 inside (alpha %3), alpha %4 at the edge")
                                         .arg(top).arg(QColor(inside).name()).arg(qAlpha(inside)).arg(qAlpha(edge));
                if (fill == QLatin1String("-")) {
                    QVERIFY2(qAlpha(inside) == 0 && qAlpha(edge) == 0, qPrintable(seen));
                } else if (fill == QLatin1String("none")) {
                    QVERIFY2(qAlpha(inside) == 0, qPrintable(seen));
                } else {
                    const QColor expected(fill);
                    QVERIFY2(qAlpha(inside) > 0 && near(qRed(inside), expected.red())
                                 && near(qGreen(inside), expected.green()) && near(qBlue(inside), expected.blue()),
                             qPrintable(seen + ", expected " + fill));
                }
            }
        }

        ExtensionRig rig;
        for (const QString& variable : languageEnvironment(drawing))
            rig.setEnvironment(variable.section('=', 0, 0), variable.section('=', 1));
        const HandoverResult result = rig.runText(drawingText(drawing));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QVERIFY(result.out.isEmpty());
        const QString errors = QString::fromUtf8(result.errors);
        for (const QString& part : drawing.message)
            QVERIFY2(errors.contains(part), qPrintable(errors + " lacks: " + part));
        const QStringList expected = expectedHandover(drawing.bands);
        if (expected.isEmpty()) {
            QCOMPARE(result.exitCode, 1);
            QVERIFY2(errors.contains("nichts zum Schneiden"), qPrintable(errors));
            return;
        }
        QCOMPARE(result.exitCode, 0);
        QVERIFY2(drawing.message.isEmpty() == errors.isEmpty(), qPrintable(errors));
        const QRegularExpression style("style=\"([^\"]*)\"");
        for (auto it = style.globalMatch(QString::fromUtf8(result.transfer)); it.hasNext();) {
            const QString value = it.next().captured(1);
            QVERIFY2(QRegularExpression("^fill:(#[0-9a-f]{6}|none)$").match(value).hasMatch(), qPrintable(value));
        }
        QCOMPARE(topsAndFills(result.transfer), expected);
    }
};

QTEST_GUILESS_MAIN(TestInkscapeAsDrawn)
#include "tst_inkscapeasdrawn.moc"
