// Test-only tool, run by hand: writes the import fixtures (transfer texts and SVG files of a few
// thousand nodes, with the odd lines and numbers the readers meet) into a folder, or prints the
// dump of one as the import reads it.
//
//   makeimportfixtures write <folder>
//   makeimportfixtures dump <file.zvj|file.svg>

#include "model/document.h"
#include "model/transfertext.h"
#include "support/documentdump.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdint>

namespace {

// A fixed linear congruential sequence, so that the files are the same on every machine.
class Sequence
{
public:
    // Same seed, same files. Each fixture uses its own fixed seed.
    explicit Sequence(uint32_t seed) : _state(seed) {}
    uint32_t next()
    {
        // Unsigned arithmetic wraps modulo 2^32. The shift drops the low 8 bits, whose cycles in
        // such a sequence are short, so next() returns 0 .. 2^24 - 1.
        _state = _state * 1664525u + 1013904223u;
        return _state >> 8;
    }
    // 0 .. n-1, for n greater than 0.
    int below(int n) { return int(next() % uint32_t(n)); }
    // A coordinate with up to three decimals, -20 .. 400 mm.
    double coordinate() { return double(int(next() % 420000u) - 20000) / 1000.0; }

private:
    uint32_t _state;
};

// Number texts the writers of other programs produce, and some they should not.
QByteArray numberText(Sequence& s, double v)
{
    // Each odd form comes up once in 40. The other 24 of 40 values are plain three-decimal
    // numbers.
    switch (s.below(40)) {
    // 12.345 becomes "12,345".
    case 0: return QByteArray::number(v, 'f', 3).replace('.', ',');   // decimal comma
    case 1: return QByteArray::number(v, 'e', 6);
    case 2: return QByteArray::number(v, 'g', 17);
    // The plus sign goes only on values of zero or more.
    case 3: return v >= 0 ? "+" + QByteArray::number(v, 'f', 2) : QByteArray::number(v, 'f', 2);
    // A trailing dot: 12.3 becomes "12.".
    case 4: return QByteArray::number(v, 'f', 0) + ".";
    // A literal with far more digits than a double holds.
    case 5: return "0.1000000000000000055511151231257827021181583404541015625";
    case 6: return "-0.000";
    case 7: return ".5";
    case 8: return "1E2";
    case 9: return "2500000";   // clamped
    case 10: return "1e999";    // not finite: 0
    case 11: return "abc";      // no number: 0
    case 12: return "1.2.3";
    case 13: return "4e-330";   // underflow
    case 14: return "0x1A";
    case 15: return "-.25e+1";
    default: return QByteArray::number(v, 'f', 3);
    }
}

QByteArray numbers(Sequence& s, int count)
{
    QByteArray line;
    for (int k = 0; k < count; ++k) {
        // About one separator in 25 is a run of spaces with a tab.
        if (k)
            line += s.below(25) == 0 ? QByteArray("  \t ") : QByteArray(" ");
        line += numberText(s, s.coordinate());
    }
    return line;
}

// Transfer text of the default dialect: three layers and a mark layer, RGB, CMYK and no fills,
// closed and open sub-paths, odd numbers, blanks and line ends, lines out of place.
QByteArray transferText()
{
    Sequence s(16001);
    QByteArray t = "\xEF\xBB\xBFZolvane Daten von AI.\r\nZVSeite\r\n210 297\r\n";
    // A node line, an object and a start line come before any layer exists.
    t += "C 1 2 3 4 5 6\r\nZVObjekt\r\nZVStart\r\n";   // before any layer
    t += "ZVEbene\r\nZV-PassermarkenEbene\r\n";
    // Four 5 mm square marks near the corners, well outside the 210 × 297 page.
    const double marks[][2] = {{-30, -30}, {380, -30}, {-30, 380}, {380, 380}};
    for (int m = 0; m < 4; ++m) {
        const QByteArray x0 = QByteArray::number(marks[m][0], 'f', 3);
        const QByteArray y0 = QByteArray::number(marks[m][1], 'f', 3);
        const QByteArray x1 = QByteArray::number(marks[m][0] + 5, 'f', 3);
        const QByteArray y1 = QByteArray::number(marks[m][1] + 5, 'f', 3);
        // Coordinates run x0 y1 x1 y0. Each mark's fill is RGB (m+1, 0, 0), so the marks carry ids
        // 1 to 4 in the red value.
        t += "ZVObjekt\r\nZVAuswahl\r\nnein\r\nZVKoordinaten\r\n" + x0 + ' ' + y1 + ' ' + x1 + ' ' + y0
             + "\r\nZVFuellfarbe\r\nunbenannt\r\nRGB\r\n" + QByteArray::number(m + 1) + " 0 0\r\n"
             + "ZVStart\r\nZVGeschlossen\r\nja\r\n";
        // Every corner node repeats its anchor three times, so both handles sit on it.
        for (const QByteArray& corner : {x0 + ' ' + y0, x1 + ' ' + y0, x1 + ' ' + y1, x0 + ' ' + y1})
            t += "C " + corner + ' ' + corner + ' ' + corner + "\r\n";
        t += "ZVEnde\r\n";
    }
    int nodes = 0;
    for (int layer = 0; layer < 3; ++layer) {
        // The second layer name carries "Größe" and a 0xFF byte, which never occurs in valid
        // UTF-8.
        t += "ZVEbene\r\nEbene " + QByteArray::number(layer + 1) + (layer == 1 ? " Größe\xFF" : "") + "\r\n";
        if (layer == 2)
            t += "Layer:   Umbenannt  \t\r\n";
        for (int o = 0; o < 20; ++o) {
            // A bare "\n" line end among the "\r\n" ones.
            t += "ZVObjekt\n";
            const int selection = s.below(4);
            // One object in four is "ja", one in four "JA bitte", the rest "nein".
            t += selection == 0 ? "ZVAuswahl\r\nja\r\n" : selection == 1 ? "ZVAuswahl\r\nJA bitte\r\n" : "ZVAuswahl\r\nnein\r\n";
            // One coordinate line in ten has three numbers instead of four.
            t += "ZVKoordinaten\r\n" + numbers(s, s.below(10) == 0 ? 3 : 4) + "\r\n";
            t += "ZVFuellfarbe\r\nunbenannt\r\n";
            // Out of six: CMYK, "keine", out-of-range RGB and incomplete RGB once each, and
            // regular RGB twice.
            switch (s.below(6)) {
            case 0: t += "CMYK\r\n" + QByteArray::number(s.below(101)) + ' ' + QByteArray::number(s.below(101)) + " 0 "
                         + QByteArray::number(s.below(3) * 50) + "\r\n"; break;
            case 1: t += "keine\r\n"; break;
            case 2: t += "RGB\r\n300 -5 7\r\n"; break;                      // clamped components
            case 3: t += "RGB\r\n" + QByteArray::number(s.below(4) * 85) + " 10\r\n"; break;   // incomplete
            default: t += "RGB\r\n" + QByteArray::number(s.below(3) * 120) + ' ' + QByteArray::number(s.below(2) * 255)
                          + ' ' + QByteArray::number(s.below(2) * 200) + "\r\n"; break;
            }
            const int subPaths = 1 + s.below(3);
            for (int p = 0; p < subPaths; ++p) {
                t += "ZVStart\r\nZVGeschlossen\r\n";
                t += s.below(3) == 0 ? "nein\r\n" : "ja\r\n";
                // One sub-path in twelve has zero or one node. The others have 3 to 62.
                const int count = s.below(12) == 0 ? s.below(2) : 3 + s.below(60);
                for (int k = 0; k < count; ++k, ++nodes) {
                    // Out of 30: 1 short C line, 7 corners, 2 S lines, 1 long C line, 1
                    // blank-padded C line, and 18 plain six-number C lines.
                    const int kind = s.below(30);
                    if (kind == 0) {
                        t += "C " + numbers(s, 5) + "\r\n";   // too few numbers
                    } else if (kind < 8) {   // a corner: both handles on the anchor
                        const QByteArray anchor = numbers(s, 2);
                        t += "C " + anchor + ' ' + anchor + ' ' + anchor + "\r\n";
                    } else if (kind < 10) {
                        t += "S " + numbers(s, 6) + "\n";
                    } else if (kind == 10) {
                        t += "C " + numbers(s, 7) + "\r\n";   // one number too many
                    } else if (kind == 11) {
                        t += "  C\t" + numbers(s, 6) + "  \r\n";
                    } else {
                        t += "C " + numbers(s, 6) + "\r\n";
                    }
                }
                // One sub-path in ten is followed by an empty line.
                if (s.below(10) == 0)
                    t += "\r\n";
            }
            t += "ZVEnde\r\n";
        }
    }
    // A closed flag outside any sub-path, then an end line with no line end.
    t += "ZVGeschlossen\r\nnein\r\nZVEnde";   // last line without a line end
    return t;
}

// Transfer text of the Corel dialect: L and K node lines, fills as three values after the name.
QByteArray corelText()
{
    Sequence s(16002);
    // Landscape page, 297 × 210.
    QByteArray t = "Daten aus CorelDraw X7\r\nZVSeite\r\n297 210\r\n";
    for (int layer = 0; layer < 2; ++layer) {
        t += "ZVEbene\r\nEbene " + QByteArray::number(layer + 1) + "\r\n";
        for (int o = 0; o < 40; ++o) {
            t += "ZVObjekt\r\nZVAuswahl\r\n" + QByteArray(s.below(5) == 0 ? "ja" : "nein") + "\r\n";
            t += "ZVKoordinaten\r\n" + numbers(s, 4) + "\r\n";
            // Names cycle "Farbe 0" to "Farbe 6". For o = 9 the values are "60 195 17". One fill
            // in twelve has only two values.
            t += "ZVFuellfarbe\r\nFarbe " + QByteArray::number(o % 7) + "\r\n";
            t += s.below(12) == 0 ? QByteArray("12 34\r\n")
                                  : QByteArray::number(o % 7 * 30) + ' ' + QByteArray::number(255 - o % 7 * 30) + " 17\r\n";
            const int subPaths = 1 + s.below(2);
            for (int p = 0; p < subPaths; ++p) {
                t += "ZVStart\r\nZVGeschlossen\r\n" + QByteArray(s.below(4) == 0 ? "nein" : "ja") + "\r\n";
                const int count = 2 + s.below(40);
                for (int k = 0; k < count; ++k) {
                    // Out of 10: 4 L lines of four numbers, 5 K lines of ten, and 1 K line of
                    // eight.
                    const int kind = s.below(10);
                    if (kind < 4)
                        t += "L " + numbers(s, 4) + "\r\n";
                    else if (kind < 9)
                        t += "K " + numbers(s, 10) + "\r\n";
                    else
                        t += "K " + numbers(s, 8) + "\r\n";   // too few numbers
                }
            }
            t += "ZVEnde\r\n";
        }
    }
    return t;
}

QString svgNumber(Sequence& s, double v)
{
    // One value in 30 for each odd form. The other 24 are three-decimal numbers.
    switch (s.below(30)) {
    case 0: return QString::number(v, 'e', 5);
    case 1: return QStringLiteral("-0");
    case 2: return QStringLiteral("1e400");
    case 3: return QStringLiteral("+%1").arg(v, 0, 'f', 2);
    case 4: return QStringLiteral(".75");
    case 5: return QString::number(v, 'g', 17);
    default: return QString::number(v, 'f', 3);
    }
}

QString svgPair(Sequence& s, bool relative)
{
    // Relative pairs are scaled to -2 .. 40 so relative moves stay small.
    const double scale = relative ? 0.1 : 1.0;
    const QString x = svgNumber(s, s.coordinate() * scale);
    const QString y = svgNumber(s, s.coordinate() * scale);
    switch (s.below(40)) {
    case 0: return x;                                     // half a pair
    // For example ",1.000,,2.000,".
    case 1: return QStringLiteral(",%1,,%2,").arg(x, y);  // empty pieces
    case 2: return QStringLiteral("%1,%2,7").arg(x, y);   // an extra piece
    default: return x + QLatin1Char(',') + y;
    }
}

// Path data of every command the reader knows and some it skips; blanks of every kind between
// the tokens.
QString pathData(Sequence& s)
{
    QString d;
    // One gap in 60 is each odd form. "&#10;" is an XML character reference, a newline once the
    // attribute is parsed.
    const auto gap = [&]() {
        switch (s.below(60)) {
        case 0: return QStringLiteral("  ");
        case 1: return QStringLiteral("\n");
        case 2: return QStringLiteral("\t");
        case 3: return QStringLiteral("&#10;");
        case 4: return QStringLiteral("\r\n");
        default: return QStringLiteral(" ");
        }
    };
    const int steps = 6 + s.below(30);
    for (int k = 0; k < steps; ++k) {
        // The first command is always a moveto. Later ones draw kind 0..19.
        const int kind = k == 0 ? 0 : s.below(20);
        const bool relative = s.below(2) == 0;
        switch (kind) {
        case 0: d += (relative ? QStringLiteral("m") : QStringLiteral("M")) + gap() + svgPair(s, relative); break;
        // One line command in three gets a second pair, an implicit repeat.
        case 1: case 2: case 3:
            d += (relative ? QStringLiteral("l") : QStringLiteral("L")) + gap() + svgPair(s, relative);
            if (s.below(3) == 0)
                d += gap() + svgPair(s, relative);
            break;
        case 4: d += (relative ? QStringLiteral("h") : QStringLiteral("H")) + gap() + svgNumber(s, s.coordinate()); break;
        case 5: d += (relative ? QStringLiteral("v") : QStringLiteral("V")) + gap() + svgNumber(s, s.coordinate()); break;
        case 6: d += relative ? QStringLiteral("z") : QStringLiteral("Z"); break;
        case 7: d += QStringLiteral("Q ") + svgPair(s, false) + QLatin1Char(' ') + svgPair(s, false); break;
        case 8: d += QStringLiteral("A 5,5 0 0,1 ") + svgPair(s, false); break;
        // A cubic with two pairs instead of three.
        case 9: d += QStringLiteral("C ") + svgPair(s, false) + QLatin1Char(' ') + svgPair(s, false); break;   // short
        case 10: d += QStringLiteral("l10,20"); break;   // letter glued to its pair
        // Kinds 11 to 19: one to three cubic curves, three pairs each.
        default: {
            d += relative ? QStringLiteral("c") : QStringLiteral("C");
            const int curves = 1 + s.below(3);
            for (int c = 0; c < curves * 3; ++c)
                d += gap() + svgPair(s, relative);
            break;
        }
        }
        d += gap();
    }
    return d;
}

QString styleText(Sequence& s)
{
    // Hex colours in both cases and in short form, a name, none, a reference to the gradient in
    // defs, rgb(), and nonsense.
    static const char* const fills[] = {"#ff0000", "#00FF00", "#0000ff", "blue", "none", "url(#verlauf)",
                                        "#123", "rgb(10,20,30)", "#000000", "nonsense"};
    // Out of 12: no style at all, stroke only, a spaced upper-case key, a fill given twice, and
    // eight plain fills.
    switch (s.below(12)) {
    case 0: return QString();
    case 1: return QStringLiteral("stroke:#000000;stroke-width:0.5");
    case 2: return QStringLiteral(" FILL : %1 ;stroke:none").arg(QLatin1String(fills[s.below(10)]));
    case 3: return QStringLiteral("fill:%1;fill:%2").arg(QLatin1String(fills[s.below(10)]), QLatin1String(fills[s.below(10)]));
    default: return QStringLiteral("fill:%1;stroke:none").arg(QLatin1String(fills[s.below(10)]));
    }
}

QString pathElement(Sequence& s)
{
    const QString style = styleText(s);
    // One tag in 25 is upper-case.
    const QString tag = s.below(25) == 0 ? QStringLiteral("PATH") : QStringLiteral("path");
    QString element = QLatin1Char('<') + tag + QStringLiteral(" id=\"p%1\"").arg(s.below(100000));
    // Only the null string from case 0 leaves the style attribute out.
    if (!style.isNull())
        element += QStringLiteral(" style=\"%1\"").arg(style);
    // One path in 30 has no d attribute.
    if (s.below(30) != 0)
        element += QStringLiteral("\n   d=\"%1\"").arg(pathData(s));
    return element + QStringLiteral(" />");
}

// An SVG file of nested groups, elements the reader passes by, a text, a comment, a CDATA
// section and (unless `plain`) processing instructions between the paths.
QString svgText(bool old, bool plain = false)
{
    // Each variant has its own seed, so all three files differ throughout. The old one also writes
    // an older version attribute.
    Sequence s(plain ? 16005 : old ? 16004 : 16003);
    QString t = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n"
                               "<!-- Erstellt für Tests -->\n"
                               "<svg xmlns:svg=\"http://www.w3.org/2000/svg\" xmlns=\"http://www.w3.org/2000/svg\"\n"
                               "   xmlns:inkscape=\"http://www.inkscape.org/namespaces/inkscape\"\n"
                               "   width=\"210mm\" height=\"297mm\" inkscape:version=\"%1\">\n")
                    .arg(old ? QStringLiteral("0.91 r13725") : QStringLiteral("1.2.2 (b0a8486541, 2022-12-01)"));
    // A gradient that the url(#verlauf) fills point to, and a path inside defs.
    t += QStringLiteral("<defs><linearGradient id=\"verlauf\"><stop offset=\"0\"/></linearGradient>"
                        "<path id=\"inDefs\" d=\"M 0,0 L 1,1\"/></defs>\n");
    for (int g = 0; g < 12; ++g) {
        // Twelve top-level groups, each with escaped entities in its label and a translation.
        t += QStringLiteral("<g inkscape:label=\"Ebene %1 &amp; &lt;mehr&gt;\" transform=\"translate(5,5)\">\n").arg(g);
        // Counts the open groups, the layer group included. Case 1 only closes groups above the
        // layer group, and the loop at the end closes the rest.
        int depth = 1;
        for (int p = 0; p < 10; ++p) {
            switch (s.below(10)) {
            case 0: t += QStringLiteral("<g>\n"); ++depth; break;
            case 1: if (depth > 1) { t += QStringLiteral("</g>\n"); --depth; } break;
            case 2: t += QStringLiteral("<text x=\"1\" y=\"2\">Größe &amp; <tspan>mehr</tspan></text>\n"); break;
            // Path markup inside a comment and inside a CDATA section.
            case 3: t += QStringLiteral("<!-- <path d=\"M 0,0 L 9,9\"/> -->\n<![CDATA[ <path d=\"M 1,1\"/> ]]>\n"); break;
            case 4:
                // The plain variant drops only the processing instructions here.
                if (!plain)
                    t += QStringLiteral("<?verarbeitung daten?>\n");
                t += QStringLiteral("<rect x=\"1\" y=\"1\" width=\"5\" height=\"5\"/>\n");
                break;
            // A path written with the svg: namespace prefix.
            case 5: t += QStringLiteral("<svg:path style=\"fill:#ff0000\" d=\"M 0,0 L 3,3\"/>\n"); break;
            default: break;
            }
            // Ten generated paths per group, 120 per file, besides the fixed extra elements.
            t += pathElement(s) + QLatin1Char('\n');
        }
        while (depth-- > 0)
            t += QStringLiteral("</g>\n");
    }
    t += QStringLiteral("</svg>\n");
    return t;
}

bool writeFile(const QDir& dir, const QString& name, const QByteArray& bytes)
{
    QFile file(dir.filePath(name));
    // A short write counts as a failure and names the file on stderr.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        QTextStream(stderr) << "cannot write " << file.fileName() << "\n";
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    // Anything but exactly two arguments leaves the mode empty, which ends at the usage message
    // with exit code 1.
    const QString mode = argc == 3 ? QString::fromLocal8Bit(argv[1]) : QString();
    const QString path = argc == 3 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (mode == QLatin1String("dump")) {
        QFile file(path);
        // A file that cannot be opened ends with 1 and no message.
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        Document d;
        // The ".svg" suffix decides, case-sensitively. Every other file is read as transfer text.
        if (path.endsWith(QLatin1String(".svg"))) {
            d.ReadSvg(QString::fromUtf8(file.readAll()));
        } else {
            QStringList lines = prepareTransferLines(file.readAll());
            d.ReadTransferText(lines);
        }
        // The dump goes to stdout after numberUids.
        QTextStream(stdout) << numberUids(dumpDocument(d));
        return 0;
    }
    if (mode != QLatin1String("write")) {
        QTextStream(stderr) << "usage: makeimportfixtures write <folder> | dump <file.zvj|file.svg>\n";
        return 1;
    }
    const QDir dir(path);
    // The && chain stops at the first file that fails, so later files are not written and the exit
    // code is 1.
    return writeFile(dir, QStringLiteral("transfer-default.zvj"), transferText())
                   && writeFile(dir, QStringLiteral("transfer-corel.zvj"), corelText())
                   && writeFile(dir, QStringLiteral("svg-current.svg"), svgText(false).toUtf8())
                   && writeFile(dir, QStringLiteral("svg-old-units.svg"), svgText(true).toUtf8())
                   && writeFile(dir, QStringLiteral("svg-plain.svg"), svgText(false, true).toUtf8())
               ? 0
               : 1;
}
