// Small drawings handed over as Inkscape draws them: which shapes are cut and in which colour
// group. Each shape is a band 80 x 6 mm with a top edge of its own. The reference is Inkscape's
// own PNG export of the drawing (1 px per mm), taken once for all rows of a user's language
// environment (Inkscape and the extension run in the same): the colour inside a band, to the
// step, is the fill that goes over, a band not filled inside goes over unfilled, a band of which
// nothing is drawn, inside or along its edge, is left out. Rows that Inkscape's export cannot
// decide name their rule. Where clones place what they show is compared with the box of each
// colour in Inkscape's export at 10 px per mm.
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
    // the other language variables unset. Empty: none set.
    QStringList languages = {};
    // Pixels of Inkscape's export, "x y fill" in mm: drawn in the fill (#rrggbb), or "-" for
    // nothing drawn there (markers, dashes).
    QStringList drawn = {};
};

const QStringList languageVariables{"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The note on a drawing of nothing but `count` unfilled strokes.
QString strokesOnly(int count)
{
    return QString("die Zeichnung besteht nur aus Konturen ohne F\u00fcllung (%1 Objekt(e)): jede wird als eine "
                   "Linie entlang ihrer Mitte geschnitten").arg(count);
}

// The environment of a drawing's rows: its language variables, the others unset.
QStringList languageEnvironment(const Drawing& drawing)
{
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
    // A pattern of 4 x 4 user units of the content.
    const auto tile = [](const QByteArray& id, const QByteArray& content, const QByteArray& attributes = QByteArray()) {
        return "<pattern id=\"" + id + "\" width=\"4\" height=\"4\" patternUnits=\"userSpaceOnUse\" " + attributes + ">"
               + content + "</pattern>";
    };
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
         {"0 none", "10 none"}, Reference::Rendered, {strokesOnly(2)}},
        {"hidden by display and opacity",
         band(0, "fill=\"#ff0000\"") + band(10, "fill=\"#ff0000\" display=\"none\"")
             + band(20, "style=\"fill:#ff0000;opacity:0\"")
             + "<g opacity=\"0\">" + band(30, "fill=\"#00ff00\"") + "</g>",
         {"0 #ff0000", "10 -", "20 -", "30 -"}, Reference::Rendered,
         {"3 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)"}},

        // Colours, to the step Inkscape 1.2 draws them: channels cut off, not rounded.
        {"hsl()",
         band(0, "style=\"fill:hsl(120,100%,25%)\"") + band(10, "fill=\"hsl(210, 50%, 40%)\"")
             + band(20, "fill=\"hsl(-120,100%,50%)\"") + band(30, "fill=\"hsl(480,100%,50%)\"")
             + band(40, "fill=\"hsl(30.5,60%,70%)\"") + band(50, "fill=\"hsl(0,100%,50%) icc-color(p,1,0,0)\""),
         {"0 #007f00", "10 #336699", "20 #0000ff", "30 #00ff00", "40 #e1b385", "50 #ff0000"},
         Reference::Rendered},
        // Inkscape 1.2 reads neither hsla() nor the forms of CSS Color 4: the value beneath stands.
        {"hsl() forms that are no colour",
         band(0, "fill=\"#808080\" style=\"fill:hsla(120,100%,25%,0.5)\"")
             + band(10, "fill=\"#808080\" style=\"fill:hsl(120 100% 25%)\"")
             + band(20, "fill=\"#808080\" style=\"fill:hsl(120deg,100%,25%)\"")
             + band(30, "fill=\"#808080\" style=\"fill:hsl(120,100,25)\"")
             + band(40, "fill=\"#808080\" style=\"fill:HSL(120,100%,25%)\""),
         {"0 #808080", "10 #808080", "20 #808080", "30 #808080", "40 #808080"}, Reference::Rendered},
        {"rgb() clamped",
         band(0, "fill=\"rgb(300,-5,128)\"") + band(10, "style=\"fill:rgb(100%,0%,50%)\"")
             + band(20, "fill=\"rgb(150%,-10%,50%)\"") + band(30, "fill=\"rgb( 10.5 , 20 , 30 )\"")
             + band(40, "fill=\"rgb(1e2,0,0)\""),
         {"0 #ff0080", "10 #ff007f", "20 #ff007f", "30 #0a141e", "40 #640000"}, Reference::Rendered},
        {"channels cut off: percentages, decimals, hsl()",
         band(0, "fill=\"rgb(50%,50%,50%)\"") + band(10, "fill=\"rgb(10%,30%,70%)\"")
             + band(20, "fill=\"hsl(200,50%,50%)\"") + band(30, "fill=\"hsl(30,100%,50%)\"")
             + band(40, "fill=\"rgb(127.5,10.5,0.4)\"") + band(50, "fill=\"rgb(10.6,100.5,200.5)\"")
             + band(60, "fill=\"rgb(100%,100%,100%)\"") + band(70, "fill=\"rgb(99.9%,0.4%,0.39%)\"")
             + band(80, "fill=\"rgb(-0.5,255.9,1e3)\"") + band(90, "style=\"fill:rgb(50%,50%,50%)\"")
             + band(100, "style=\"fill:rgb(127.5,10.5,0.4)\"") + band(110, "style=\"fill:hsl(200,50%,50%)\""),
         {"0 #7f7f7f", "10 #194cb3", "20 #3f95bf", "30 #ff7f00", "40 #7f0a00", "50 #0a64c8", "60 #ffffff",
          "70 #ff0100", "80 #00ffff", "90 #7f7f7f", "100 #7f0a00", "110 #3f95bf"},
         Reference::Rendered},
        // Inkscape turns the hue once at most and clamps only the result.
        {"hsl() beyond its ranges",
         band(0, "fill=\"hsl(1000,100%,50%)\"") + band(10, "fill=\"hsl(-1000,100%,50%)\"")
             + band(20, "fill=\"hsl(0,-50%,50%)\"") + band(30, "fill=\"hsl(0,150%,50%)\"")
             + band(40, "fill=\"hsl(0,100%,150%)\"") + band(50, "fill=\"hsl(0,100%,-50%)\"")
             + band(60, "fill=\"hsl(359.9,100%,50%)\"") + band(70, "fill=\"hsl(0,0%,50%)\""),
         {"0 #000000", "10 #000000", "20 #3fbfbf", "30 #ff0000", "40 #ffffff", "50 #000000", "60 #ff0000",
          "70 #7f7f7f"},
         Reference::Rendered},
        // Colours that Inkscape shows alike are one colour group.
        {"percentages and hsl() beside the hex colour Inkscape shows",
         band(0, "style=\"fill:rgb(100%,0%,50%)\"") + band(10, "fill=\"#ff007f\"")
             + band(20, "fill=\"hsl(120,100%,25%)\"") + band(30, "fill=\"#007f00\""),
         {"0 #ff007f", "10 #ff007f", "20 #007f00", "30 #007f00"}, Reference::Rendered},
        // A presentation attribute takes rgb() of three numbers or three percentages only; the
        // style attribute and style sheets take it as Inkscape's CSS parser hands it on: whole
        // numbers, all percentages when one is, anything after the third value left out.
        {"rgb() in a presentation attribute",
         "<g fill=\"#808080\">" + band(0, "fill=\"rgb(100%,0,0)\"") + band(10, "fill=\"rgb(255,0,0,0.5)\"")
             + band(20, "fill=\"rgb(50.5%,0,0)\"") + band(30, "fill=\"rgb(0,50%,0)\"")
             + band(40, "fill=\"rgba(255,0,0,0.5)\"") + band(50, "fill=\"hsla(0,100%,50%,1)\"")
             + band(60, "fill=\"rgb(5.,0,0)\"") + band(70, "fill=\"rgb(0x40,0,0)\"")
             + band(80, "fill=\"hsl(120, 100 % , 25 %)\"") + band(90, "fill=\"hsl(120,100%,25%,0.5)\"")
             + band(100, "fill=\"red,x\"") + band(110, "stroke=\"#000000\" fill=\"url(#none) rgb(100%,0,0)\"")
             + "</g>",
         {"0 #808080", "10 #808080", "20 #808080", "30 #808080", "40 #808080", "50 #808080", "60 #050000",
          "70 #400000", "80 #007f00", "90 #007f00", "100 #808080", "110 none"},
         Reference::Rendered, {"1 Objekt(e) mit Kontur werden entlang der Mitte ihrer Kontur geschnitten"}},
        {"rgb() in the style attribute",
         band(0, "fill=\"#808080\" style=\"fill:rgb(100%,0,0)\"")
             + band(10, "fill=\"#808080\" style=\"fill:rgb(255,0,0,0.5)\"")
             + band(20, "fill=\"#808080\" style=\"fill:rgb(50.5%,0,0)\"")
             + band(30, "fill=\"#808080\" style=\"fill:rgb(100,50%,0)\"")
             + band(40, "fill=\"#808080\" style=\"fill:rgb(255,0,0 0)\"")
             + band(50, "fill=\"#808080\" style=\"fill:rgb(5.,0,0)\"")
             + band(60, "fill=\"#808080\" style=\"fill:rgb(0x40,0,0)\"")
             + band(70, "fill=\"#808080\" style=\"fill:hsl(120, 100 % , 25 %)\"")
             + band(80, "fill=\"#808080\" style=\"fill:hsl(120,100%,25%,0.5)\"")
             + band(90, "fill=\"#808080\" style=\"fill:rgb(inf,0,0)\"")
             + band(100, "fill=\"#808080\" style=\"fill:rgb(1e2,0,0)\"")
             + band(110, "fill=\"#808080\" style=\"fill:red,x\""),
         {"0 #ff0000", "10 #ff0000", "20 #7f0000", "30 #ff7f00", "40 #ff0000", "50 #808080", "60 #808080",
          "70 #808080", "80 #007f00", "90 #ff0000", "100 #640000", "110 #808080"},
         Reference::Rendered},
        {"color read as fill is",
         "<style>.c2 { color: rgb(0,50%,0) }</style><g color=\"#0000ff\">"
             + band(0, "color=\"rgb(100%,0,0)\" fill=\"currentColor\"")
             + band(10, "style=\"color:rgb(100%,0,0)\" fill=\"currentColor\"")
             + band(20, "class=\"c2\" fill=\"currentColor\"") + band(30, "color=\"rgb(50%,50%,50%)\" fill=\"currentColor\"")
             + "</g>",
         {"0 #0000ff", "10 #ff0000", "20 #007f00", "30 #7f7f7f"}, Reference::Rendered},
        // The style attribute is split and read as Inkscape's CSS parser reads it: comments left
        // out, ";" within a string or taken by an rgb() no end, each value up to a piece it does
        // not read.
        {"the style attribute as the CSS parser reads it",
         band(0, "fill=\"#808080\" style=\"fill:/*x*/red\"") + band(10, "fill=\"#808080\" style=\"/*x*/fill:#00ff00\"")
             + band(20, "fill=\"#808080\" style=\"font-family:'a;fill:#ff0000';x:1\"")
             + band(30, "fill=\"#808080\" style=\"x:rgb(1,2,31;fill:rgb(50%,0,0)\"")
             + band(40, "fill=\"#808080\" style=\"fill:red&quot;\"") + band(50, "fill=\"#808080\" style=\"fill:hsl(120,100%,25%&quot;)\"")
             + band(60, "fill=\"#808080\" style=\"fill:#0000ff /* x */ ;stroke:none\"")
             + band(70, "fill=\"#808080\" style=\"fill:rgb(/*x*/50%,0,0)\"")
             + band(80, "fill=\"#808080\" style=\"fill:rgb(/*x*/50%,50%,50%)\""),
         {"0 #ff0000", "10 #00ff00", "20 #808080", "30 #808080", "40 #ff0000", "50 #808080", "60 #0000ff", "70 #808080",
          "80 #7f7f7f"},
         Reference::Rendered},
        {"rgb() in a style sheet",
         "<style>.c0 { fill: rgb(100%,0,0) } .c1 { fill: rgb(50.5%,0,0) } .c2 { fill: rgb(0,50%,0) } "
         ".c3 { fill: rgb(255,0,0x } .c4 { fill: rgba(255,0,0,0.5) } .c5 { fill: hsla(0,100%,50%,1) } "
         ".c6 { fill: rgb(255 0 0) } .c7 { fill: hsl(120,100%,25%,0.5) } .c8 { fill: rgb(1e2,0,0) } "
         ".c9 { fill: rgb(127.5,10.5,0.4) }</style>" + paletteBands(10),
         bandsShown("#ff0000 #7f0000 #007f00 #ff0000 #ff00ff #00ffff #888888 #007f00 #640000 #7f0a00"),
         Reference::Rendered},
        {"rgb() of four values in a style sheet: the whole style element is ignored",
         "<style>.c0 { fill: rgb(255,0,0,0.5) } .c1 { fill: #000001 }</style>"
         "<style>.c2 { fill: #000002; stroke: rgb(1,2,3 0) }</style><style>.c3 { fill: #000003 }</style>"
             + paletteBands(4),
         bandsShown("#ff0000 #00ff00 #0000ff #000003"), Reference::Rendered},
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
        // A reference to no gradient or pattern stands for the colour after it; without one the
        // shape has no fill and, without a stroke, is not drawn.
        {"references to nothing",
         band(0, "fill=\"url(#missing) #ff0000\"") + band(10, "style=\"fill:url('#missing')#0000ff\"")
             + band(20, "fill=\"#00ff00\" style=\"fill:url(#missing)\"")
             + band(30, "id=\"r\" fill=\"#00ff00\" style=\"fill:url(#r) nonsense\""),
         {"0 #ff0000", "10 #0000ff", "20 -", "30 -"}, Reference::Rendered,
         {"2 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar): rect, r"}},
        // After a reference only a colour stands for it; however many references follow.
        {"references after a reference",
         band(0, stroke + " fill=\"url(#a) url(#b) #ff0000\"")
             + band(10, stroke + " style=\"fill:url(#a) url(#b) #ff0000\"")
             + band(20, stroke + " fill=\"" + QByteArray("url(#a) ").repeated(3000) + "#ff0000\"")
             + band(30, stroke + " style=\"fill:" + QByteArray("url(#a) ").repeated(3000) + "#ff0000\""),
         {"0 none", "10 none", "20 none", "30 none"}, Reference::Rendered, {strokesOnly(4)}},
        {"gradients and patterns",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff00ff\"/></linearGradient>"
         "<pattern id=\"p\" width=\"4\" height=\"4\"><rect width=\"4\" height=\"4\"/></pattern>"
         "<radialGradient id=\"to-g\" xlink:href=\"#g\"/>"
         "<pattern id=\"to-p\" xlink:href=\"#p\"><title>t</title></pattern>"
         "<hatch id=\"h\" pitch=\"2\"><hatchpath stroke=\"#ff00ff\" d=\"L 0,10\"/></hatch>"
         "<hatch id=\"to-h\" xlink:href=\"#h\"/></defs>"
             + band(0, "fill=\"url(#g)\"") + band(10, "fill=\"url(#g) #ff0000\"")
             + band(20, "style=\"fill:url(#p) #ff0000\"") + band(30, "fill=\"url(#to-g)\"")
             + band(40, "fill=\"url(#to-p)\"") + band(50, "fill=\"url(#to-h)\""),
         {"0 none", "10 none", "20 none", "30 none", "40 none", "50 none"}, Reference::Rule,
         {"6 Objekt(e) mit Farbverlauf oder Muster als Umriss ohne F\u00fcllfarbe \u00fcbergeben, zusammen mit den "
          "Linien ohne F\u00fcllung: f\u00fcr eine eigene Farbgruppe ihnen in \"Objekt > F\u00fcllung und "
          "Kontur\u2026\" eine einfache Farbe geben"}},
        // A gradient without stops (its own, else those its href leads to), one whose stops are all
        // of opacity 0 (a stop's "inherit" takes its gradient's), a pattern without content or of
        // no size, a hatch without a hatch path and a mesh without rows: Inkscape draws nothing
        // with them, not even the colour after the reference.
        {"fills that draw nothing",
         "<style>.clear { stop-opacity: 0 }</style><defs><linearGradient id=\"no-stops\"/>"
         "<linearGradient id=\"clear\"><stop offset=\"0\" stop-color=\"#ff0000\" stop-opacity=\"0\"/>"
         "<stop offset=\"1\" stop-color=\"#00ff00\" style=\"stop-opacity:0%\"/></linearGradient>"
         "<linearGradient id=\"sheet\"><stop offset=\"0\" stop-color=\"#ff0000\" class=\"clear\"/></linearGradient>"
         "<radialGradient id=\"chain\" xlink:href=\"#no-stops\"/>"
         "<linearGradient id=\"own\" xlink:href=\"#g\"><stop offset=\"0\" stop-opacity=\"-1\"/></linearGradient>"
         "<linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff00ff\"/></linearGradient>"
         "<pattern id=\"empty\" width=\"4\" height=\"4\"><title>t</title></pattern>"
         "<pattern id=\"flat\" height=\"4\" patternUnits=\"userSpaceOnUse\"><rect width=\"4\" height=\"4\"/></pattern>"
         "<linearGradient id=\"inherited\" stop-opacity=\"0\"><stop stop-color=\"#ff0000\" stop-opacity=\"inherit\"/>"
         "</linearGradient><hatch id=\"hatch\" pitch=\"2\"/><meshgradient id=\"mesh\"/></defs>"
             + band(0, "id=\"b0\" fill=\"url(#no-stops)\"") + band(10, "id=\"b1\" fill=\"url(#clear)\"")
             + band(20, "id=\"b2\" style=\"fill:url(#sheet)\"") + band(30, "id=\"b3\" fill=\"url(#chain)\"")
             + band(40, "id=\"b4\" fill=\"url(#own)\"") + band(50, "id=\"b5\" fill=\"url(#empty)\"")
             + band(60, "id=\"b6\" fill=\"url(#flat)\"") + band(70, "id=\"b7\" fill=\"url(#no-stops) #ff0000\"")
             + band(80, "id=\"b8\" fill=\"none\" stroke=\"url(#clear)\" stroke-width=\"2\"")
             + band(90, "fill=\"url(#no-stops)\" " + stroke) + band(100, "fill=\"url(#inherited)\"")
             + band(110, "fill=\"url(#hatch)\"") + band(120, "fill=\"url(#mesh)\""),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 -", "60 -", "70 -", "80 -", "90 none", "100 -", "110 -", "120 -"},
         Reference::Rendered,
         {"12 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar): b0, b1, b2, b3, b4, ...", strokesOnly(1)}},

        // A pattern whose content draws nothing (by the rules the drawing's own objects go over
        // by, along its href chain, also through other patterns and itself) draws nothing, not even
        // the colour after the reference; a stroke of it is no visible stroke.
        {"patterns whose content draws nothing",
         "<defs>" + tile("unfilled", "<rect width=\"4\" height=\"4\" fill=\"none\"/>")
             + tile("clear", "<rect width=\"4\" height=\"4\" opacity=\"0\"/><rect width=\"4\" height=\"4\" "
                             "fill-opacity=\"0\"/><g display=\"none\"><rect width=\"4\" height=\"4\"/></g>")
             + tile("line", "<line x2=\"4\" y2=\"4\"/>")
             + tile("inherits", "<rect width=\"4\" height=\"4\"/>", "style=\"fill:none\"")
             + "<pattern id=\"chain\" xlink:href=\"#unfilled\"/>"
             + tile("nested", "<rect width=\"4\" height=\"4\" fill=\"url(#unfilled)\"/>")
             + tile("self", "<rect width=\"4\" height=\"4\" fill=\"url(#self)\"/>") + "</defs>"
             + band(0, "id=\"b0\" fill=\"url(#unfilled) #ff0000\"") + band(10, "id=\"b1\" fill=\"url(#clear) #ff0000\"")
             + band(20, "id=\"b2\" fill=\"url(#line) #ff0000\"") + band(30, "id=\"b3\" fill=\"url(#inherits) #ff0000\"")
             + band(40, "id=\"b4\" fill=\"url(#chain)\"") + band(50, "fill=\"url(#nested)\"")
             + band(60, "fill=\"url(#self) #ff0000\"") + band(70, "fill=\"none\" stroke=\"url(#unfilled) #0000ff\" stroke-width=\"2\"")
             + band(80, "fill=\"url(#unfilled)\" " + stroke),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 -", "60 -", "70 -", "80 none"}, Reference::Rendered,
         {"8 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar): b0, b1, b2, b3, b4, ...", strokesOnly(1)}},

        // Nothing visible, nothing cut.
        {"fill-opacity 0 without a stroke",
         band(0, "fill=\"#ff0000\" fill-opacity=\"0\"") + band(10, "style=\"fill:#ff0000;fill-opacity:0.0\"")
             + band(20, "style=\"fill:#ff0000;fill-opacity:0%\"") + band(30, "style=\"fill:#ff0000;fill-opacity:0 %\"")
             + band(40, "style=\"fill:#ff0000;fill-opacity:-1\"") + band(50, "style=\"fill:#ff0000;fill-opacity:0.5\""),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 #ff0000"}, Reference::Rendered,
         {"5 Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)", "1 Objekt(e) halbtransparent gezeichnet"}},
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
         {"0 none", "10 none", "20 none", "30 none"}, Reference::Rendered, {strokesOnly(4)}},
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
        {"brackets that do not pair: the whole style element is ignored",
         "<style>.c0 { fill:#000001; x: (a } .c1 { fill:#000002 }</style>"
         "<style>.c2 { fill:#000003 } [x .c3 { fill:#000004 }</style>"
         "<style>.c4) { fill:#000005 } .c5 { fill:#000006 }</style>"
         "<style>.c6 { fill: hsl(120,100%,25% } .c7 { fill:#000007 }</style>"
         "<style>.c8 { fill: rgb(1,2,3} .c9 { fill:#000008 }</style>"
             + paletteBands(10),
         bandsShown("#ff0000 #00ff00 #0000ff #ffff00 #ff00ff #00ffff #888888 #ff8800 #0088ff #88ff00"),
         Reference::Rendered},
        {"<!-- and --> between statements are passed over",
         "<style><![CDATA[<!-- .c0 { fill:#000001 } .c1 { fill:#000002 } -->]]></style>"
         "<style>\n&lt;!--\n.c2 { fill:#000003 }\n-->\n&lt;!-- .c3 { fill:#000004 } --> .c4 { fill:#000005 }</style>"
         "<style>.c5 { fill:#000006 } --> .c6 { fill:#000007 } &lt;!--</style>" + paletteBands(7),
         bandsShown("#000001 #000002 #000003 #000004 #000005 #000006 #000007"), Reference::Rendered},
        {"<!-- or --> within a statement: the whole style element is ignored",
         "<style>.c0 { &lt;!-- fill:#000001 } .c1 { fill:#000002 }</style>"
         "<style>@media print { &lt;!-- .c2 { fill:#000003 } --> } .c3 { fill:#000004 }</style>"
         "<style>.c4 &lt;!-- { fill:#000005 } .c5 { fill:#000006 }</style>"
         "<style>.c5 { fill:#000007 } .x { y: 12-->0 }</style>" + paletteBands(6),
         bandsShown("#ff0000 #00ff00 #0000ff #ffff00 #ff00ff #00ffff"), Reference::Rendered},
        // A comment that is not closed is no comment: text after the last rule, or part of a rule.
        {"a comment that is not closed",
         "<style>.c0 { fill:#000001 } .c1 { fill:#000002 } /* .c2 { fill:#000003 }</style>"
         "<style>.c3 { fill:#000004 } /*</style><style>.c4 { fill:#000005 } /* x</style>"
         "<style>.c5 { fill:#000006 } .c6 { fill:#000007 /* x }</style>"
         "<style>@media print { .c7 { fill:#000008 } /* x }</style>" + paletteBands(8),
         bandsShown("#000001 #000002 #0000ff #ffff00 #ff00ff #000006 #888888 #000008"), Reference::Rendered},
        {"statements that are no rule: the whole style element is ignored",
         "<style>.c0 { fill:#000001 } x; .c1 { fill:#000002 }</style>"
         "<style>.c2 { fill:#000003 } x</style><style>.c3 { fill:#000004 };</style>"
         "<style>.c4 { fill:#000005 } @x</style><style>@import url(missing.css); .c5 { fill:#000006 }</style>"
             + paletteBands(6),
         bandsShown("#ff0000 #00ff00 #0000ff #ffff00 #ff00ff #000006"), Reference::Rendered},
        // A declaration without a property name makes Inkscape ignore the whole style element; one
        // without a value, its rule.
        {"declarations without a name or a value",
         "<style>.c0 { fill:#000001 } .c1 { fill #000002 }</style><style>.c2 { fill:#000003; *zoom: 1 }</style>"
         "<style>.c3 { fill:#000004; x: }</style><style>.c4 { fill:#000005; fill: !important } "
         ".c5 { ; fill:#000006 ;; }</style><style>@media print { .c6 { x } .c7 { fill:#000007 } } "
         ".c8 { fill:#000008; -x-y : 1; \xc3\xa9: 1 }</style><style>.c9 { fill:#000009; _x: 1 }</style>"
         "<style>.c8 { fill:#00000b } .y { f\\ill: 1 }</style>"
             + paletteBands(10),
         bandsShown("#ff0000 #00ff00 #0000ff #ffff00 #ff00ff #000006 #888888 #ff8800 #000008 #88ff00"),
         Reference::Rendered},
        // A value Inkscape's CSS parser does not read whole: in a style sheet its rule is not read
        // (display:none beside it included); in the style attribute what comes before counts.
        {"values the CSS parser does not read whole",
         "<style>.c0 { fill:#000001; x: a=b }</style><style>.c1 { display:none; fill: rgb(5.,0,0) }</style>"
         "<style>.c2 { fill: hsl(120, 100 % , 25 %) }</style><style>.c3 { fill:#000004; x: f() } "
         ".c4 { fill:#000005; x: 1e2 u+0041 'a' url(x) f(a b) -.5 10qq #x a/b, --x +5 a- }</style>"
         "<style>.c5 { fill: #000006 %; x: 1 }</style>"
         "<style>@media print { .c8 { fill:#000009; x: a*b } .c9 { fill:#00000a } }</style>"
             + paletteBands({"", "", "", "", "", "", "style=\"fill:#000007 =x\"", "style=\"fill:#000008 [a] 5.\"", "",
                             ""}),
         bandsShown("#ff0000 #00ff00 #0000ff #ffff00 #000005 #00ffff #000007 #000008 #0088ff #88ff00"),
         Reference::Rendered},
        // Found by comparing random sheets with Inkscape's rendering.
        {"blocks and at-keywords where Inkscape's CSS parser does not take them",
         "<style>.c0 { fill:#000001 } .c1 { fill:#000002; x: { y } } .c2 { fill:#000003 }</style>"
         "<style>.c3 { fill:#000004; x: f({}) } .c2 { fill:#000011 }</style>"
         "<style>.c4 { fill:#000005 } a=b @font-face { x: 1 }</style>"
         "<style>@media print { .c3 { fill: rgb(5.,0,;0) } } .c4 { fill:#000012 }</style>"
         "<style>.c5 { fill:#000006; x: @media }</style><style>.c6 { fill:#000007; x: f(@a) }</style>"
         "<style>.c7 { fill:#000008; x: @a } @media pri-->nt { .c8 { fill:#000009 } } .c9 { fill:#00000a; x: \\ a }"
         "</style><style>.c6 { fill: rgb@font-face { x: 1 }(5.,0,0) }</style>"
         "<style>.c9 { fill:#00000c } rgb(1,2,3 @font-face { x: 1 }</style>" + paletteBands(10),
         bandsShown("#000001 #00ff00 #000003 #ffff00 #ff00ff #00ffff #888888 #ff8800 #0088ff #00000c"),
         Reference::Rendered},
        {"a string that is not closed: its rule is not read",
         "<style>.c0 { fill:#000001; font-family: \"x } .c1 { fill:#000002 }</style>"
         "<style>.c2 { fill:#000003 } \"abc .c3 { fill:#000004 } .c4 { fill:#000005 }</style>"
         "<style>@media print { .c5 { fill:#000006 } .c6 { font-family: 'x; fill:#000007 } .c7 { fill:#000008 } }"
         "</style>" + paletteBands(8),
         bandsShown("#ff0000 #000002 #000003 #ffff00 #000005 #000006 #888888 #ff8800"), Reference::Rendered},
        {"comments and strings in a style sheet",
         "<style>/* } */ @media /* { */ print { .c0 { fill:#000001 } /* } */ .c1 { font-family: \"}\"; fill:#000002 } } "
         ".c2 { font-family: '{'; fill:#000003 }</style>" + paletteBands(3),
         bandsShown("#000001 #000002 #000003"), Reference::Rendered},
    };
}

// Which objects Inkscape draws at all, their markers and dashes.
QVector<Drawing> objectDrawings()
{
    const QByteArray hidden = "Objekt(e) ausgelassen (ausgeblendet oder unsichtbar)";
    // A blue square of 4 mm centred on each vertex it marks.
    const QByteArray markers =
        "<defs><marker id=\"m\" markerUnits=\"userSpaceOnUse\" markerWidth=\"4\" markerHeight=\"4\" refX=\"2\" "
        "refY=\"2\" style=\"overflow:visible\"><rect width=\"4\" height=\"4\" fill=\"#0000ff\"/></marker>"
        "<marker id=\"empty\"/><rect id=\"not-a-marker\" width=\"4\" height=\"4\" fill=\"#0000ff\"/></defs>";
    const QByteArray dashes = "fill=\"none\" stroke=\"#0000ff\" stroke-width=\"2\"";
    const QByteArray clear = "fill=\"none\" stroke=\"#ff0000\"";
    return {
        // Neither fill nor stroke drawn: nothing to see, nothing cut (the frame of an icon).
        {"no fill and no visible stroke",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#00ff00\"/></linearGradient></defs>"
         "<style>.nofill { fill: none }</style>"
             + band(0, "id=\"frame\" fill=\"none\"") + band(10, "id=\"style\" style=\"fill:none\"")
             + band(20, "id=\"sheet\" class=\"nofill\"") + "<g fill=\"none\">" + band(30, "id=\"inherited\"") + "</g>"
             + band(40, "id=\"stroke-none\" fill=\"none\" stroke=\"none\"")
             + band(50, clear + " stroke-opacity=\"0\"") + band(60, clear + " stroke-width=\"0\"")
             + band(70, clear + " stroke-width=\"0%\"") + band(80, clear + " stroke-width=\"0mm\"")
             + band(90, "fill=\"none\" stroke=\"url(#missing)\"") + band(100, "fill=\"url(#missing)\"")
             + "<g stroke=\"#0000ff\" stroke-width=\"0\">" + band(110, "fill=\"none\"") + "</g>"
             + band(120, "fill=\"url(#g)\" fill-opacity=\"0\"") + band(130, "fill=\"#00ff00\""),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 -", "60 -", "70 -", "80 -", "90 -", "100 -", "110 -", "120 -",
          "130 #00ff00"},
         Reference::Rendered, {"13 " + hidden + ": frame, style, sheet, inherited, stroke-none, ...\n"}},
        // A stroke-only outline goes over unfilled; what Inkscape draws along its top edge is the stroke.
        {"no fill and a visible stroke",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#00ff00\"/></linearGradient></defs>"
             + band(0, clear + " stroke-width=\"2%\"") + band(10, clear + " stroke-width=\"0.5mm\"")
             + band(20, "fill=\"none\" stroke=\"url(#g)\" stroke-width=\"2\"")
             + band(30, "fill=\"none\" stroke=\"url(#missing) #0000ff\" stroke-width=\"2\"")
             + band(40, "fill=\"none\" stroke=\"currentColor\" color=\"#ff0000\" stroke-width=\"2\"")
             + "<g stroke=\"#ff0000\">" + band(50, "fill=\"none\" stroke-width=\"3\"") + "</g>"
             + band(60, clear + " stroke-width=\"2\" stroke-opacity=\"0.5\""),
         {"0 none", "10 none", "20 none", "30 none", "40 none", "50 none", "60 none"}, Reference::Rendered,
         {strokesOnly(7)}, {},
         {"50 0 #ff0000", "50 10 #ff0000", "50 20 #00ff00", "50 30 #0000ff", "50 40 #ff0000", "50 50 #ff0000",
          "50 60 #ff0000"}},
        // Markers: Inkscape draws them on every shape, also one of neither fill nor stroke; only
        // the style takes the shorthand "marker", and only a marker with content is drawn.
        {"markers are counted",
         markers + band(0, "fill=\"#ff0000\" marker-start=\"url(#m)\"")
             + band(10, "id=\"bare\" fill=\"none\" marker-end=\"url(#m)\"")
             + band(20, "fill=\"#ff0000\" style=\"marker:url(#m)\"")
             + band(30, "fill=\"#ff0000\" marker=\"url(#m)\"")
             + band(40, "fill=\"#ff0000\" marker-start=\"url(#missing)\"")
             + band(50, "fill=\"#ff0000\" marker-start=\"url(#not-a-marker)\"")
             + "<g marker-start=\"url('#m')\">" + band(60, "fill=\"#ff0000\"") + "</g>"
             + band(70, "id=\"gone\" fill=\"#ff0000\" display=\"none\" marker-start=\"url(#m)\"")
             + band(80, "fill=\"#ff0000\" marker-start=\"url(#empty)\"")
             + band(90, "fill=\"#ff0000\" marker-mid=\"url(#m)\"")
             // A line closed back to its start has a vertex between its ends; an open one has none.
             + "<path d=\"M 10,100 L 90,100 Z\" fill=\"none\" stroke=\"#ff0000\" marker-mid=\"url(#m)\"/>"
             + "<path d=\"M 10,110 L 90,110\" fill=\"none\" stroke=\"#ff0000\" marker-mid=\"url(#m)\"/>",
         {"0 #ff0000", "10 -", "20 #ff0000", "30 #ff0000", "40 #ff0000", "50 #ff0000", "60 #ff0000", "70 -",
          "80 #ff0000", "90 #ff0000", "100 none", "110 none"},
         Reference::Rendered,
         {"Markierungen (Pfeilspitzen) an 6 Objekt(en) nicht \u00fcbergeben: zum Schneiden die Objekte ausw\u00e4hlen "
          "und \"Pfad > Kontur in Pfad umwandeln\" verwenden\n",
          "2 " + hidden + ": bare, gone\n"},
         {}, {"9 0 #0000ff", "9 10 #0000ff", "9 20 #0000ff", "9 30 -", "9 40 -", "9 50 -", "9 60 #0000ff", "9 70 -",
              "9 80 -", "91 90 #0000ff", "91 100 #0000ff", "91 110 -"}},
        // Dashes (2 mm, from x 10 mm) along the top edge: each dashed stroke is named.
        {"dashed strokes are counted",
         "<style>.dashed { stroke-dasharray: 2 2 }</style>" + band(0, dashes + " stroke-dasharray=\"2 2\"")
             + band(10, dashes + " stroke-dasharray=\"0\"") + band(20, dashes + " stroke-dasharray=\"none\"")
             + band(30, dashes + " stroke-dasharray=\"0,0\"")
             + "<g stroke-dasharray=\"2,2\">" + band(40, dashes) + "</g>" + band(50, dashes + " class=\"dashed\"")
             + band(60, "fill=\"#ff0000\" stroke=\"none\" stroke-dasharray=\"2 2\"")
             + band(70, "fill=\"#ff0000\" stroke=\"#0000ff\" stroke-opacity=\"0\" stroke-dasharray=\"2 2\"")
             + band(80, dashes + " style=\"stroke-dasharray:1mm,1mm\""),
         {"0 none", "10 none", "20 none", "30 none", "40 none", "50 none", "60 #ff0000", "70 #ff0000", "80 none"},
         Reference::Rendered,
         {"4 Objekt(e) mit gestrichelter Kontur als durchgehende Linie \u00fcbergeben: zum Schneiden der Striche "
          "\"Pfad > Objekt in Pfad umwandeln\", dann \"Erweiterungen > Pfad modifizieren > Muster in einzelne "
          "Pfadabschnitte aufteilen\" verwenden\n"},
         {}, {"11 0 #0000ff", "13 0 -", "13 10 #0000ff", "13 20 #0000ff", "13 30 #0000ff", "13 40 -", "13 50 -",
              "15 80 -"}},
        // Dashes of no length (from x 10 mm, 4 mm apart): dots with round or square caps, nothing
        // with butt caps, the default.
        {"dashes of no length",
         band(0, "id=\"dots\" " + dashes + " stroke-dasharray=\"0,4\"")
             + band(10, dashes + " stroke-dasharray=\"0,4\" stroke-linecap=\"round\"")
             + band(20, dashes + " style=\"stroke-dasharray:0 4;stroke-linecap:square\"")
             + band(30, "id=\"six\" " + dashes + " stroke-dasharray=\"0 4 0 4 0 5\"")
             + "<g stroke-linecap=\"round\">" + band(40, dashes + " stroke-dasharray=\"0,4\"") + "</g>"
             + band(50, "fill=\"#ff0000\" stroke=\"#0000ff\" stroke-width=\"2\" stroke-dasharray=\"0,4\"")
             + band(60, dashes + " stroke-dasharray=\"0 4 0\""),
         {"0 -", "10 none", "20 none", "30 -", "40 none", "50 #ff0000", "60 none"}, Reference::Rendered,
         {"4 Objekt(e) mit gestrichelter Kontur", "2 " + hidden + ": dots, six\n"},
         {}, {"10 0 -", "10 10 #0000ff", "10 20 #0000ff", "10 30 -", "10 40 #0000ff", "10 60 -", "16 60 #0000ff"}},
        // An icon drawn by strokes alone (as every icon of some sets is) is cut as open lines
        // along the strokes' centres; the drawing says so plainly. Its invisible frame is left out.
        {"an icon of strokes only",
         "<g fill=\"none\" stroke=\"#0000ff\" stroke-width=\"2\" stroke-linecap=\"round\" stroke-linejoin=\"round\">"
         "<path id=\"frame\" stroke=\"none\" d=\"M0 0h100v40H0z\" fill=\"none\"/>"
             + band(0) + band(10) + "<path d=\"M 10,20 L 90,20 L 90,26\"/></g>",
         {"0 none", "10 none", "20 none"}, Reference::Rendered,
         {"die Zeichnung besteht nur aus Konturen ohne F\u00fcllung (3 Objekt(e)): jede wird als eine Linie entlang "
          "ihrer Mitte geschnitten, nicht als die Form, die Inkscape zeigt. Zum Schneiden der Formen alles "
          "ausw\u00e4hlen und \"Pfad > Kontur in Pfad umwandeln\" verwenden\n",
          "1 " + hidden + ": frame\n"},
         {}, {"50 0 #0000ff", "50 10 #0000ff", "50 20 #0000ff", "90 23 #0000ff", "50 23 -"}},
        // Objects drawn semi-transparent (opacity or fill-opacity between 0 and 1, their own or
        // inherited) go over in their full colour, and are counted.
        {"semi-transparent objects are counted",
         band(0, "fill=\"#ff0000\" opacity=\"0.5\"") + band(10, "style=\"fill:#00ff00;fill-opacity:0.5\"")
             + "<g opacity=\"0.5\">" + band(20, "fill=\"#0000ff\"") + "</g>"
             + "<g style=\"fill-opacity:50%\">" + band(30, "fill=\"#ff00ff\"") + "</g>"
             + band(40, "fill=\"#ff8800\" opacity=\"1\" fill-opacity=\"1\"")
             + "<g fill-opacity=\"0.5\">" + band(50, "fill=\"#888888\" fill-opacity=\"1\"") + "</g>"
             + band(60, "fill=\"none\" stroke=\"#0000ff\" stroke-opacity=\"0.5\" stroke-width=\"2\""),
         {"0 #ff0000", "10 #00ff00", "20 #0000ff", "30 #ff00ff", "40 #ff8800", "50 #888888", "60 none"},
         Reference::Rendered,
         {"4 Objekt(e) halbtransparent gezeichnet: sie werden in ihrer vollen Farbe \u00fcbergeben und mit den "
          "deckenden Objekten dieser Farbe zusammengefasst\n",
          "1 Objekt(e) mit Kontur werden entlang der Mitte ihrer Kontur geschnitten"}},
        // A fill encloses nothing of a sub-path on one straight line (closed or not): an object
        // visible by its fill alone draws nothing there; the rest of it goes over.
        {"fills that enclose nothing",
         "<line id=\"line\" x1=\"10\" y1=\"3\" x2=\"90\" y2=\"3\" fill=\"#ff0000\"/>"
         "<path id=\"closed\" d=\"M 10,13 L 90,13 Z\" fill=\"#ff0000\"/>"
         "<polyline id=\"polyline\" points=\"10,23 50,23 90,23\" fill=\"#ff0000\"/>"
         "<path id=\"two\" d=\"M 10,33 L 90,33 M 10,35 L 90,35 Z\" fill=\"#ff0000\"/>"
         "<path id=\"curve\" d=\"M 10,43 C 30,43 60,43 90,43\" style=\"fill:#ff0000;stroke-width:0\" stroke=\"#0000ff\"/>"
         "<path d=\"M 10,50 H 90 V 56 H 10 Z M 10,58 H 90 M 90,59 L 10,59 Z\" fill=\"#00ff00\"/>",
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 #00ff00"}, Reference::Rendered,
         {"5 " + hidden + ": line, closed, polyline, two, curve\n"}, {}, {"50 58 -", "50 59 -"}},
        // A sub-path of no length is drawn as a dot with a round line cap, not with a square or
        // butt one, nor when it is closed or a bare moveto; the dots do not go over.
        {"dots of sub-paths of no length",
         paletteBands(1)
             + "<path d=\"M 10,10 H 90 V 16 H 10 Z M 96,53 h 0\" fill=\"#00ff00\" stroke=\"#0000ff\" stroke-width=\"2\" "
               "stroke-linecap=\"round\"/>" + band(20, "fill=\"#ff00ff\"") + band(30, "fill=\"#888888\"")
             + band(40, "fill=\"#ff8800\"")
             + "<g fill=\"none\" stroke=\"#0000ff\" stroke-width=\"4\"><g stroke-linecap=\"round\">"
               "<path d=\"M 96,3 L 96,3\"/><path id=\"sq\" d=\"M 4,3 L 4,3\" stroke-linecap=\"square\"/>"
               "<path id=\"butt\" d=\"M 96,13 L 96,13\" stroke-linecap=\"butt\"/>"
               "<path d=\"M 4,13 C 4,13 4,13 4,13\"/><line x1=\"96\" y1=\"23\" x2=\"96\" y2=\"23\"/>"
               "<polyline points=\"4,23 4,23\"/><path id=\"closed\" d=\"M 96,33 L 96,33 Z\"/>"
               "<path id=\"move\" d=\"M 4,33\"/><path id=\"arc\" d=\"M 96,43 A 5,5 0 0 1 96,43\"/></g>"
               "<path d=\"M 4,43 v 0\" style=\"stroke-linecap:round\"/></g>",
         {"0 #ff0000", "10 #00ff00", "20 #ff00ff", "30 #888888", "40 #ff8800"}, Reference::Rendered,
         {"Punkte an 6 Objekt(en) nicht \u00fcbergeben (Teilpfade ohne L\u00e4nge, die Inkscape mit rundem Linienende "
          "als Punkt zeigt): zum Schneiden die Objekte ausw\u00e4hlen und \"Pfad > Kontur in Pfad umwandeln\" verwenden\n",
          "5 " + hidden + ": sq, butt, closed, move, arc\n",
          "1 Objekt(e) mit Kontur werden entlang der Mitte ihrer Kontur geschnitten"},
         {}, {"96 3 #0000ff", "4 3 -", "96 13 -", "4 13 #0000ff", "96 23 #0000ff", "4 23 #0000ff", "96 33 -", "4 33 -",
              "96 43 -", "4 43 #0000ff", "96 53 #0000ff"}},
        // A filter Inkscape applies (the first the property names, when it is a filter of the
        // drawing; on the object or around it) is not applied: such objects are counted. A filter
        // without effects draws nothing.
        {"filters are counted",
         "<defs><filter id=\"blur\"><feGaussianBlur stdDeviation=\"1\"/></filter>"
         "<filter id=\"shift\"><feOffset dy=\"3\"/></filter><filter id=\"nothing\"><title>t</title></filter></defs>"
             + band(0, "fill=\"#ff0000\" filter=\"url(#blur)\"") + band(10, "fill=\"#00ff00\" style=\"filter:url(#shift)\"")
             + "<g filter=\"url('#blur') url(#shift)\">" + band(20, "fill=\"#0000ff\"") + "</g>"
             + band(30, "id=\"o\" fill=\"#ff00ff\"") + "<use xlink:href=\"#o\" y=\"10\" filter=\"url(#blur)\"/>"
             + band(50, "fill=\"#888888\" filter=\"url(#missing)\"") + band(60, "fill=\"#ff8800\" style=\"filter:blur(2px)\"")
             + band(70, "id=\"b7\" fill=\"#ff0000\" filter=\"url(#nothing)\"") + band(80, "fill=\"#0088ff\" filter=\"none\""),
         {"0 #ff0000", "10 #00ff00", "20 #0000ff", "30 #ff00ff", "40 #ff00ff", "50 #888888", "60 #ff8800", "70 -",
          "80 #0088ff"},
         Reference::Rendered,
         {"4 Objekt(e) mit Filter (Unsch\u00e4rfe, Schatten) ohne den Filter \u00fcbergeben: sie werden entlang ihres "
          "scharfen Umrisses geschnitten; \"Filter > Filter entfernen\" zeigt, was geschnitten wird\n",
          "1 " + hidden + ": b7\n"},
         {}, {"9 3 #ff0000", "50 17 #00ff00", "9 23 #0000ff", "9 33 -", "9 43 #ff00ff", "9 53 -", "9 63 -", "9 83 -"}},
        // A blend mode other than normal (on the object or around it) blends the colour with what
        // lies beneath (a green strip at x 10 to 20 mm); the colour goes over unblended, counted.
        {"blend modes are counted",
         "<path d=\"M 10,6 H 90 V 10 H 20 V 76 H 10 Z\" fill=\"#00ff00\"/>"
             + band(10, "fill=\"#ff0000\" style=\"mix-blend-mode:multiply\"")
             + band(20, "fill=\"#0000ff\" mix-blend-mode=\"screen\"")
             + "<g style=\"mix-blend-mode:difference\">" + band(30, "fill=\"#ff00ff\"") + "</g>"
             + band(40, "fill=\"#888888\" style=\"mix-blend-mode:normal\"")
             + band(50, "fill=\"#ff8800\" style=\"mix-blend-mode:MULTIPLY\"")
             + band(60, "fill=\"#0088ff\" style=\"mix-blend-mode:plus-lighter\""),
         {"6 #00ff00", "10 #ff0000", "20 #0000ff", "30 #ff00ff", "40 #888888", "50 #ff8800", "60 #0088ff"},
         Reference::Rendered,
         {"3 Objekt(e) mit Mischmodus in ihrer eigenen Farbe \u00fcbergeben, nicht in der gemischten, die Inkscape "
          "zeigt: f\u00fcr eine andere Farbgruppe ihnen in \"Objekt > F\u00fcllung und Kontur\u2026\" eine andere Farbe "
          "geben\n"},
         {}, {"15 13 #000000", "15 23 #00ffff", "15 33 #ffffff", "15 43 #888888", "15 53 #ff8800", "15 63 #0088ff"}},
        // What a clone hides is named by the clone, each object once.
        {"hidden through clones: each named once, a clone by its own id",
         "<defs><g id=\"pair\">" + band(30, "fill=\"none\"") + band(40, "fill=\"#ff0000\" display=\"none\"")
             + "</g></defs>" + band(0, "id=\"hidorig\" fill=\"#ff0000\" display=\"none\"")
             + "<use id=\"c1\" xlink:href=\"#hidorig\" y=\"10\"/><use id=\"c2\" xlink:href=\"#hidorig\" y=\"20\"/>"
             + "<use id=\"c3\" xlink:href=\"#pair\"/>" + band(50, "fill=\"#00ff00\""),
         {"0 -", "10 -", "20 -", "30 -", "40 -", "50 #00ff00"}, Reference::Rendered,
         {"4 " + hidden + ": hidorig, c1, c2, c3\n"}},
    };
}

QVector<Drawing> allDrawings()
{
    return drawings() + objectDrawings();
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

// Whether Inkscape's pixel shows the fill ("-": nothing): within a few steps of each channel,
// as edges and translucent strokes are stored without premultiplied alpha.
bool shows(QRgb pixel, const QString& fill)
{
    if (fill == QLatin1String("-"))
        return qAlpha(pixel) == 0;
    const QColor expected(fill);
    return qAlpha(pixel) > 0 && std::abs(qRed(pixel) - expected.red()) <= 8
           && std::abs(qGreen(pixel) - expected.green()) <= 8 && std::abs(qBlue(pixel) - expected.blue()) <= 8;
}

// The first of the pixels ("x y fill", see Drawing) that Inkscape's export does not show as given;
// empty when it shows them all.
QString pixelsMismatch(const QImage& image, const QStringList& drawn)
{
    for (const QString& pixel : drawn) {
        const QStringList words = pixel.split(' ');
        const QRgb p = image.pixel(words[0].toInt(), words[1].toInt());
        if (!shows(p, words[2]))
            return QString("at %1: Inkscape draws %2 (alpha %3), expected %4")
                .arg(pixel.section(' ', 0, 1), QColor(p).name())
                .arg(qAlpha(p))
                .arg(words[2]);
    }
    return QString();
}

// One row "row" of a test per entry of a table, named by the entry.
template <typename Row>
void addRows(const QVector<Row>& rows)
{
    QTest::addColumn<int>("row");
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].name) << i;
}

// Drawings of 100 x 40 mm (one user unit per mm) whose sub-paths end where they began or not: a
// shown fill closes each of them, so each is cut closed; a stroke alone is cut as drawn.
struct Pieces
{
    const char* name;
    QByteArray content;
    // Pixels of Inkscape's export at 1 px per mm, "x y fill", as in Drawing.
    QStringList drawn;
    // Per sub-path as the program reads the hand-over, in order: "closed" or "open" (whether the
    // last node ends where the first begins) and the number of nodes, so nothing is cut twice.
    QStringList subPaths;
};

QVector<Pieces> pieces()
{
    return {
        // The first sub-path ends 50 mm from its start, as an icon's outline left open.
        {"a filled path ending without z",
         "<path fill=\"#ff0000\" d=\"M 10,35 L 10,20 C 10,10 30,5 40,15 L 60,35 M 70,10 L 90,10 L 90,30 L 70,30 Z\"/>",
         {"30 30 #ff0000", "20 20 #ff0000", "80 20 #ff0000"}, {"closed 4", "closed 4"}},
        {"holes left open",
         "<path fill=\"#00ff00\" fill-rule=\"evenodd\" "
         "d=\"M 10,5 H 90 V 35 H 10 Z M 20,10 H 40 V 30 H 20 M 60,10 H 80 V 30 H 60\"/>",
         {"15 20 #00ff00", "50 20 #00ff00", "30 20 -", "70 20 -"}, {"closed 4", "closed 4", "closed 4"}},
        {"ends that meet without z: no closing segment",
         "<path fill=\"#0000ff\" d=\"M 10,10 L 90,10 L 90,30 L 10,30 L 10,10 M 10,32 C 20,40 30,40 10,32\"/>",
         {"50 20 #0000ff"}, {"closed 4", "closed 1"}},
        {"a stroke alone is cut as drawn",
         "<defs><linearGradient id=\"no-stops\"/></defs>"
         "<path fill=\"none\" stroke=\"#0000ff\" stroke-width=\"2\" d=\"M 10,30 L 10,10 L 30,10 L 30,30\"/>"
         "<path fill=\"#ff0000\" fill-opacity=\"0\" stroke=\"#0000ff\" stroke-width=\"2\" "
         "d=\"M 40,30 L 40,10 L 60,10 L 60,30\"/>"
         "<path fill=\"url(#no-stops)\" stroke=\"#0000ff\" stroke-width=\"2\" d=\"M 70,30 L 70,10 L 90,10 L 90,30\"/>",
         {"20 20 -", "20 10 #0000ff", "50 20 -", "80 20 -"}, {"open 3", "open 3", "open 3"}},
        // A fill on a straight line covers nothing: the stroke is cut along it, once.
        {"a filled polyline is closed, a straight line is not",
         "<polyline fill=\"#ff0000\" points=\"10,30 30,10 50,30\"/>"
         "<line x1=\"60\" y1=\"20\" x2=\"90\" y2=\"20\" fill=\"#ff0000\" stroke=\"#ff0000\"/>"
         "<path fill=\"#ff0000\" stroke=\"#ff0000\" d=\"M 60,35 L 75,35 90,35\"/>",
         {"30 25 #ff0000", "75 20 #ff0000"}, {"closed 3", "open 1", "open 2"}},
        {"a gradient fill closes too",
         "<defs><linearGradient id=\"g\"><stop offset=\"0\" stop-color=\"#ff00ff\"/></linearGradient></defs>"
         "<path fill=\"url(#g)\" d=\"M 10,35 L 50,5 L 90,35\"/>",
         {"50 30 #ff00ff"}, {"closed 3"}},
    };
}

QByteArray piecesText(const Pieces& drawing)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"100mm\" height=\"40mm\" viewBox=\"0 0 100 40\">\n"
           + drawing.content + "\n</svg>\n";
}

// Drawings where clones place what they show: where each fill lies, in mm.
struct Placement
{
    const char* name;
    QByteArray content;   // in a drawing of 60 x 40 mm, one user unit per mm, with placementDefs()
    // Per fill "fill x0 y0 x1 y1", the box Inkscape draws it in; "fill -" when it draws none of it.
    QStringList boxes;
};

QByteArray placementDefs()
{
    const QByteArray circle = "<circle cx=\"5\" cy=\"5\" r=\"5\"/>";
    return "<defs><symbol id=\"sv\" viewBox=\"0 0 10 10\">" + circle + "</symbol>"
           "<symbol id=\"own\" viewBox=\"0 0 10 10\" width=\"10\" height=\"20\">" + circle + "</symbol>"
           "<symbol id=\"own-percent\" viewBox=\"0 0 10 10\" width=\"50%\" height=\"50%\">" + circle + "</symbol>"
           "<symbol id=\"no-view-box\"><rect width=\"50%\" height=\"50%\"/></symbol>"
           "<symbol id=\"min\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"xMinYMax\">" + circle + "</symbol>"
           "<symbol id=\"stretched\" viewBox=\"0 0 10 10\" preserveAspectRatio=\"none\">" + circle + "</symbol>"
           "<symbol id=\"placed\" viewBox=\"0 0 10 10\" x=\"5\" y=\"5\">" + circle + "</symbol>"
           "<symbol id=\"placed-percent\" viewBox=\"0 0 10 10\" x=\"40%\" y=\"25%\">" + circle + "</symbol>"
           "<svg id=\"nested\" viewBox=\"0 0 10 10\" width=\"10\" height=\"10\">" + circle + "</svg></defs>";
}

QByteArray use(const QByteArray& target, const QByteArray& fill, const QByteArray& attributes = QByteArray())
{
    return "<use xlink:href=\"#" + target + "\" fill=\"" + fill + "\" " + attributes + "/>";
}

QVector<Placement> placements()
{
    // SVG takes a clone's missing width or height as 100 % and fits the view box into it
    // (xMidYMid meet unless the symbol says otherwise); percentages are of the viewport around
    // the clone. The boxes are Inkscape's.
    return {
        {"symbol: no size", use("sv", "#ff0000"), {"#ff0000 10 0 50 40"}},
        {"symbol: width only", use("sv", "#ff0000", "x=\"5\" y=\"5\" width=\"20\""), {"#ff0000 5 15 25 35"}},
        {"symbol: height only", use("sv", "#ff0000", "x=\"5\" y=\"5\" height=\"20\""), {"#ff0000 25 5 45 25"}},
        {"symbol: percentage width", use("sv", "#ff0000", "width=\"50%\""), {"#ff0000 0 5 30 35"}},
        {"symbol: percentage height", use("sv", "#ff0000", "height=\"50%\""), {"#ff0000 20 0 40 20"}},
        {"symbol: percentages and numbers",
         use("sv", "#ff0000", "width=\"50%\" height=\"25%\"") + use("sv", "#00ff00", "x=\"30\" width=\"20\" height=\"10\""),
         {"#ff0000 10 0 20 10", "#00ff00 35 0 45 10"}},
        {"symbol: width in mm", use("sv", "#ff0000", "width=\"5mm\""), {"#ff0000 0 10.551 18.898 29.449"}},
        {"symbol: its own size",
         use("own", "#ff0000") + use("own", "#00ff00", "x=\"20\" width=\"30\""),
         {"#ff0000 0 5 10 15", "#00ff00 25 0 45 20"}},
        {"symbol: its own percentage size",
         use("own-percent", "#ff0000") + use("own-percent", "#00ff00", "x=\"35\" y=\"20\" width=\"20\""),
         {"#ff0000 5 0 25 20", "#00ff00 35 20 55 40"}},
        {"symbol without a view box: the clone's size is the viewport",
         use("no-view-box", "#ff0000", "width=\"20\" height=\"10\"") + use("no-view-box", "#00ff00", "x=\"30\""),
         {"#ff0000 0 0 10 5", "#00ff00 30 0 60 20"}},
        {"symbol: preserveAspectRatio",
         use("min", "#ff0000", "width=\"60\" height=\"20\"") + use("stretched", "#00ff00", "y=\"20\" height=\"20\""),
         {"#ff0000 0 0 20 20", "#00ff00 0 20 60 40"}},
        {"symbol: x and y", use("placed", "#ff0000", "width=\"20\" height=\"20\""), {"#ff0000 5 5 25 25"}},
        {"symbol: x and y in percent of the viewport around the clone",
         use("placed-percent", "#ff0000", "width=\"20\" height=\"20\"") + use("sv", "#00ff00", "width=\"5\" height=\"5\""),
         {"#ff0000 24 10 44 30", "#00ff00 0 0 5 5"}},
        {"symbol: an invalid or automatic width counts as none",
         use("sv", "#ff0000", "width=\"auto\"") , {"#ff0000 10 0 50 40"}},
        {"symbol: a width that is no length counts as none", use("sv", "#ff0000", "width=\"abc\""),
         {"#ff0000 10 0 50 40"}},
        {"symbol: a size of 0 or below draws nothing",
         use("sv", "#ff0000", "width=\"0\"") + use("sv", "#00ff00", "height=\"-5\"")
             + use("sv", "#0000ff", "width=\"10\" height=\"10\""),
         {"#ff0000 -", "#00ff00 -", "#0000ff 0 0 10 10"}},
        {"nested svg: a clone's size is its viewport",
         use("nested", "#ff0000", "width=\"40\" height=\"20\"") + use("nested", "#00ff00", "x=\"40\" y=\"25\""),
         {"#ff0000 10 0 30 20", "#00ff00 40 25 50 35"}},
    };
}

QByteArray placementText(const Placement& placement)
{
    return "<?xml version=\"1.0\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" "
           "xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"60mm\" height=\"40mm\" viewBox=\"0 0 60 40\">\n"
           + placementDefs() + placement.content + "\n</svg>\n";
}

// The box of the pixels of Inkscape's export (10 px per mm) that show the fill, in mm; empty when none does.
QRectF renderedBox(const QImage& image, const QColor& fill)
{
    int x0 = image.width(), y0 = image.height(), x1 = -1, y1 = -1;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) >= 128 && std::abs(qRed(p) - fill.red()) <= 2 && std::abs(qGreen(p) - fill.green()) <= 2
                && std::abs(qBlue(p) - fill.blue()) <= 2) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
        }
    }
    return x1 < 0 ? QRectF() : QRectF(QPointF(x0 / 10.0, y0 / 10.0), QPointF((x1 + 1) / 10.0, (y1 + 1) / 10.0));
}

// The box of each fill of the hand-over, as the program reads it (moved to the origin): of the
// nodes' end and control points, which bound the circles' curves.
QMap<QString, QRectF> handedOverBoxes(const QByteArray& svg)
{
    Document d;
    d.ReadSvg(QString::fromUtf8(svg));
    QMap<QString, QVector<QPointF>> points;
    for (const ZVLayer* layer : qAsConst(d._layers)) {
        for (const ZVObject* object : layer->objects()) {
            QVector<QPointF>& all = points[colourName(object->color())];
            for (const ZVSubPath* subPath : object->subPaths()) {
                for (const ZVNode* n : subPath->nodes()) {
                    all << QPointF(n->p0X(), n->p0Y()) << QPointF(n->p3X(), n->p3Y());
                    if (!n->isLine())
                        all << QPointF(n->p1X(), n->p1Y()) << QPointF(n->p2X(), n->p2Y());
                }
            }
        }
    }
    QMap<QString, QRectF> boxes;
    for (auto it = points.constBegin(); it != points.constEnd(); ++it) {
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const QPointF& p : it.value()) {
            x0 = std::min(x0, p.x());
            y0 = std::min(y0, p.y());
            x1 = std::max(x1, p.x());
            y1 = std::max(y1, p.y());
        }
        boxes.insert(it.key(), QRectF(QPointF(x0, y0), QPointF(x1, y1)));
    }
    return boxes;
}

bool sameBox(const QRectF& a, const QRectF& b)
{
    const double tolerance = 0.15;   // a pixel and a half of the export
    return std::abs(a.left() - b.left()) <= tolerance && std::abs(a.top() - b.top()) <= tolerance
           && std::abs(a.right() - b.right()) <= tolerance && std::abs(a.bottom() - b.bottom()) <= tolerance;
}

QString boxText(const QRectF& box)
{
    return QString("%1 %2 %3 %4").arg(box.left()).arg(box.top()).arg(box.right()).arg(box.bottom());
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
        const QVector<Drawing> all = allDrawings();
        QMap<QStringList, QStringList> files;   // per language environment, one run of Inkscape
        for (int i = 0; i < all.size(); ++i) {
            if (all[i].reference == Reference::Rule)
                continue;
            const QString file = _dir.filePath(QString("drawing%1.svg").arg(i));
            QVERIFY(ExtensionRig::writeFile(file, drawingText(all[i])));
            files[languageEnvironment(all[i])] << file;
        }
        const QVector<Pieces> closing = pieces();
        for (int i = 0; i < closing.size(); ++i) {
            const QString file = _dir.filePath(QString("pieces%1.svg").arg(i));
            QVERIFY(ExtensionRig::writeFile(file, piecesText(closing[i])));
            files[languageEnvironment(Drawing{})] << file;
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
        for (int i = 0; i < closing.size(); ++i) {
            QImage image(_dir.filePath(QString("pieces%1.png").arg(i)));
            QVERIFY2(!image.isNull(), closing[i].name);
            _rendered.insert(closing[i].name, image.convertToFormat(QImage::Format_ARGB32));
        }

        // The placements at 10 px per mm.
        const QVector<Placement> placed = placements();
        QStringList placementFiles;
        for (int i = 0; i < placed.size(); ++i) {
            placementFiles << _dir.filePath(QString("placement%1.svg").arg(i));
            QVERIFY(ExtensionRig::writeFile(placementFiles.last(), placementText(placed[i])));
        }
        QString error;
        QVERIFY2(runInkscape(QStringList{"--export-type=png", "--export-area-page", "--export-dpi=254",
                                         "--export-background-opacity=0"} + placementFiles,
                             _dir.filePath("inkscape"), &error, languageEnvironment(Drawing{})),
                 qPrintable(error));
        for (int i = 0; i < placed.size(); ++i) {
            QImage image(_dir.filePath(QString("placement%1.png").arg(i)));
            QVERIFY2(!image.isNull(), placed[i].name);
            _rendered.insert(placed[i].name, image.convertToFormat(QImage::Format_ARGB32));
        }
    }

    void handedOverAsDrawn_data() { addRows(allDrawings()); }

    // The extension hands over exactly the bands Inkscape draws, each with the fill it draws it
    // in; the program's reader gets #rrggbb or none and nothing else.
    void handedOverAsDrawn()
    {
        QFETCH(int, row);
        const Drawing drawing = allDrawings().at(row);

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
                    // An opaque band to the step; one drawn half transparent within the step its
                    // alpha leaves.
                    const QColor expected(fill);
                    QVERIFY2(qAlpha(inside) == 255 ? QColor(inside).name() == fill
                                                   : qAlpha(inside) > 0 && near(qRed(inside), expected.red())
                                                         && near(qGreen(inside), expected.green())
                                                         && near(qBlue(inside), expected.blue()),
                             qPrintable(seen + ", expected " + fill));
                }
            }
            const QString mismatch = pixelsMismatch(image, drawing.drawn);
            QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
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

    void filledPiecesClosed_data() { addRows(pieces()); }

    // Where Inkscape fills a sub-path, the program reads it closed, with no segment added where
    // its ends meet; a sub-path that is only stroked, or lies on a straight line, stays as drawn.
    void filledPiecesClosed()
    {
        QFETCH(int, row);
        const Pieces drawing = pieces().at(row);
        const QImage image = _rendered.value(drawing.name);
        QVERIFY(!image.isNull());
        const QString mismatch = pixelsMismatch(image, drawing.drawn);
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
        ExtensionRig rig;
        const HandoverResult result = rig.runText(piecesText(drawing));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        Document d;
        d.ReadSvg(QString::fromUtf8(result.transfer));
        QStringList subPaths;
        for (const ZVLayer* layer : qAsConst(d._layers)) {
            for (const ZVObject* object : layer->objects()) {
                for (const ZVSubPath* subPath : object->subPaths()) {
                    const QList<ZVNode*>& nodes = subPath->nodes();
                    const bool closed = !nodes.isEmpty() && nodes.first()->p0X() == nodes.last()->p3X()
                                        && nodes.first()->p0Y() == nodes.last()->p3Y();
                    subPaths << QString("%1 %2").arg(closed ? "closed" : "open").arg(nodes.size());
                }
            }
        }
        QCOMPARE(subPaths, drawing.subPaths);
    }

    void placedAsDrawn_data() { addRows(placements()); }

    // What a clone shows lies where Inkscape draws it: the box of each fill in Inkscape's export
    // and in the hand-over (moved to the origin as the program's reader moves it).
    void placedAsDrawn()
    {
        QFETCH(int, row);
        const Placement placement = placements().at(row);
        const QImage image = _rendered.value(placement.name);
        QVERIFY(!image.isNull());
        ExtensionRig rig;
        const HandoverResult result = rig.runText(placementText(placement));
        QVERIFY2(onlyMessages(result.errors), result.errors.constData());
        QCOMPARE(result.exitCode, 0);
        const QMap<QString, QRectF> handedOver = handedOverBoxes(result.transfer);
        QPointF origin(1e9, 1e9);
        for (const QString& box : placement.boxes) {
            if (box.section(' ', 1) != QLatin1String("-"))
                origin = QPointF(std::min(origin.x(), box.section(' ', 1, 1).toDouble()),
                                 std::min(origin.y(), box.section(' ', 2, 2).toDouble()));
        }
        for (const QString& box : placement.boxes) {
            const QString fill = box.section(' ', 0, 0);
            const QRectF rendered = renderedBox(image, QColor(fill));
            if (box.section(' ', 1) == QLatin1String("-")) {
                QVERIFY2(rendered.isNull(), qPrintable(fill + ": Inkscape draws " + boxText(rendered)));
                QVERIFY2(!handedOver.contains(fill), qPrintable(fill + ": handed over " + boxText(handedOver.value(fill))));
                continue;
            }
            const QStringList words = box.split(' ');
            const QRectF expected(QPointF(words[1].toDouble(), words[2].toDouble()),
                                  QPointF(words[3].toDouble(), words[4].toDouble()));
            QVERIFY2(sameBox(rendered, expected), qPrintable(fill + ": Inkscape draws " + boxText(rendered)));
            QVERIFY2(handedOver.contains(fill), qPrintable(fill + " is not handed over"));
            QVERIFY2(sameBox(handedOver.value(fill), expected.translated(-origin)),
                     qPrintable(fill + ": handed over " + boxText(handedOver.value(fill).translated(origin))));
        }
        QCOMPARE(handedOver.size(), int(std::count_if(placement.boxes.begin(), placement.boxes.end(),
                                                       [](const QString& b) { return !b.endsWith(" -"); })));
    }
};

QTEST_GUILESS_MAIN(TestInkscapeAsDrawn)
#include "tst_inkscapeasdrawn.moc"
