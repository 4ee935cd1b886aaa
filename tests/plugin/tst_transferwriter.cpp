// The transfer file written from the host document.

#include <QFileInfo>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <unistd.h>

#include "plugin/transferwriter.h"
#include "pluginworld.h"

namespace {

const std::string kSquare =
    "Zolvane Daten von AI.\r\nZVSeite\r\n210 297\r\nZVEbene\r\nEbene 1\r\nZVObjekt\r\nZVAuswahl\r\nnein\r\n"
    "ZVKoordinaten\r\n0.000 10.000 10.000 0.000\r\nZVFuellfarbe\r\nunbenannt\r\nRGB\r\n255 0 0\r\n"
    "ZVStart\r\nZVGeschlossen\r\nja\r\nC 0.000 0.000 0.000 0.000 0.000 0.000\r\n"
    "C 10.000 0.000 10.000 0.000 10.000 0.000\r\nC 10.000 10.000 10.000 10.000 10.000 10.000\r\nZVEnde\r\n";

// Test fixture on top of PluginWorld that starts the plugin once and adds helpers to build a
// document in the fake host and read back the transfer file that WriteTransferFile produces.
struct WriterWorld : PluginWorld
{
    WriterWorld()
    {
        // A failed start-up makes every later check meaningless, so qFatal stops the whole test
        // run instead of letting each test fail on its own.
        if (startup() != kNoErr)
            qFatal("start-up failed");
    }

    // Returns the art group of the given layer; at() throws if the layer was never added, so tests
    // must call addLayer before adding art.
    FakeArt* group(int layer = 0) { return host.layers.at(static_cast<std::size_t>(layer))->group.get(); }

    // Builds the document behind kSquare: one layer and a closed red path whose three corners lie
    // 28.34645 points (10 mm) apart, giving the 0/10 mm bounds and the three C lines in the golden
    // bytes.
    void squareDocument()
    {
        host.addLayer("Ebene 1");
        FakeHost::addPath(group(), FakeHost::corners({{0, 0}, {28.34645f, 0}, {28.34645f, 28.34645f}}), true,
                          FakeHost::rgbFill(1, 0, 0));
    }

    // Runs the writer and returns the raw bytes of the file, or the marker "<false>" when the
    // writer reports failure, so that a byte comparison fails with a readable value.
    std::string write()
    {
        if (!WriteTransferFile())
            return "<false>";
        return readAll(transferPath());
    }

    QStringList lines()
    {
        // The file is read as UTF-8 so that multi-byte layer names count as single characters in
        // QString.
        const QString text = QString::fromUtf8(QByteArray::fromStdString(write()));
        // Lines end in CRLF, so splitting on the pair leaves no stray carriage returns.
        QStringList result = text.split("\r\n");
        // The final CRLF leaves one empty element after the split; dropping it keeps indexes and
        // counts equal to the written lines.
        if (!result.isEmpty() && result.last().isEmpty())
            result.removeLast();
        return result;
    }
};

// A square path of side s at (x, y) in points.
std::vector<AIPathSegment> square(AIReal x, AIReal y, AIReal s)
{
    // The four corners run counter-clockwise from (x, y); callers pass true to addPath to close
    // the path.
    return FakeHost::corners({{x, y}, {x + s, y}, {x + s, y + s}, {x, y + s}});
}

// Builds a spot-colour fill from a custom-colour handle, starting from an unfilled style so only
// the fill fields differ.
AIPathStyle spotFill(AICustomColorHandle color, AIReal tint)
{
    AIPathStyle s = FakeHost::noFill();
    // A nonzero fillPaint turns the fill on; without it the colour would be ignored.
    s.fillPaint = 1;
    s.fillColor.kind = kAICustomColor;
    s.fillColor.c.c = AICustomColorStyle{color, tint};
    return s;
}

} // namespace

class TestTransferWriter : public QObject
{
    Q_OBJECT

private slots:
    void millimetres_data();
    void millimetres();
    void colourBlock_data();
    void colourBlock();
    void squareGoldenBytes();
    void layers();
    void skipTest_data();
    void skipTest();
    void compoundPathOutsideText();
    void textFrame();
    void documentLeftAsItWas();
    void namesAreCut();
    void symlinkIsNotFollowed();
    void directoryInTheWayFails();
    void noLayerTouchesNothing();
    void failedWritesRemoveTheFile_data();
    void failedWritesRemoveTheFile();
    void problemTexts_data();
    void problemTexts();
    void hostFailuresReadAsPresets();
    void exceptionLeavesNoTraces();
    void bytesIgnoreTheLocale();
};

// Point-to-millimetre cases; the expected digits match division by 2.834645 points per millimetre,
// e.g. 15000 / 2.834645 ≈ 5291.6679, written as 5291.668.
void TestTransferWriter::millimetres_data()
{
    QTest::addColumn<float>("points");
    QTest::addColumn<QString>("expected");
    QTest::newRow("negative") << -36.0f << "-12.700";
    QTest::newRow("10 mm") << 28.34645f << "10.000";
    QTest::newRow("100.556") << 285.03935f << "100.556";
    QTest::newRow("float widened") << 30.797f << "10.865";
    QTest::newRow("5000 mm") << 14173.225f << "5000.000";
    QTest::newRow("15000 pt") << 15000.0f << "5291.668";
    // A tiny negative value rounds to zero but keeps its minus sign.
    QTest::newRow("negative zero") << -0.0001f << "-0.000";
    QTest::newRow("zero") << 0.0f << "0.000";
    // The largest float must come out in fixed notation with all integer digits and three
    // decimals, never in exponent form.
    QTest::newRow("largest float") << 3.4028235e38f
                                   << "120044078407888422028204390939048804352.000";
}

void TestTransferWriter::millimetres()
{
    QFETCH(float, points);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(FormatMillimetres(points)), expected);
}

// Each row gives the lines expected between ZVFuellfarbe and ZVStart: a name, a colour model and
// the channel values, or fewer lines for some spot cases.
void TestTransferWriter::colourBlock_data()
{
    QTest::addColumn<QString>("fill");
    QTest::addColumn<QStringList>("expected");
    // A channel of 0.5 gives 127, not 128.
    QTest::newRow("rgb") << "rgb" << QStringList{"unbenannt", "RGB", "255 127 0"};
    // 0.53f and 0.59f are stored just below 0.53 and 0.59, so these rows check that they still
    // come out as 53 and 59.
    QTest::newRow("cmyk 53") << "cmyk53" << QStringList{"unbenannt", "CMYK", "53 0 0 0"};
    QTest::newRow("cmyk 59") << "cmyk59" << QStringList{"unbenannt", "CMYK", "59 0 0 0"};
    // A grey of 0.37 is written as CMYK with only black set to 37.
    QTest::newRow("gray") << "gray" << QStringList{"unbenannt", "CMYK", "0 0 0 37"};
    QTest::newRow("none") << "none" << QStringList{"keine", "", ""};
    // The spot definition holds 0.1 to 0.4 and the fill carries a tint of 0.3; the expected values
    // are the untinted definition.
    QTest::newRow("spot cmyk, tint ignored") << "spotcmyk" << QStringList{"Sonder", "CMYK", "10 20 30 40"};
    QTest::newRow("spot rgb") << "spotrgb" << QStringList{"Sonder", "RGB", "255 127 0"};
    QTest::newRow("spot other model") << "spotother" << QStringList{"Sonder"};
    // Without a matching swatch the spot colour gets no name and no values, only "unbenannt".
    QTest::newRow("spot without swatch") << "spotnoswatch" << QStringList{"unbenannt"};
    QTest::newRow("pattern") << "pattern" << QStringList{"unbenannt", "RGB", "0 0 0"};
    // A swatch that differs in blue by only 0.001 comes first in the list; the exact match "Rot"
    // must still be the one named.
    QTest::newRow("named swatch") << "swatch" << QStringList{"Rot", "RGB", "255 0 0"};
}

void TestTransferWriter::colourBlock()
{
    QFETCH(QString, fill);
    QFETCH(QStringList, expected);
    WriterWorld w;
    w.host.addLayer("L");
    AIPathStyle style = FakeHost::noFill();
    // Registers a custom colour named "Sonder" with the given model and values, sets it as the
    // fill with tint 0.3, and adds a swatch for it unless the row tests the missing-swatch case.
    auto spot = [&](ASInt16 kind, AIReal a, AIReal b, AIReal c, AIReal d) {
        AICustomColorDefinition def;
        // The definition is zeroed first so that the union member not set below holds no leftover
        // bytes.
        std::memset(&def, 0, sizeof def);
        def.kind = kind;
        if (kind == kCustomFourColor)
            def.c.f = AIFourColorStyle{a, b, c, d};
        else
            def.c.rgb = AIThreeColorStyle{a, b, c};
        AICustomColorHandle handle = w.host.addCustomColor("Sonder", def);
        style = spotFill(handle, 0.3f);
        if (fill != "spotnoswatch")
            w.host.swatches.push_back({style.fillColor, "Sonder"});
    };
    if (fill == "rgb")
        style = FakeHost::rgbFill(1, 0.5f, 0);
    else if (fill == "cmyk53")
        style = FakeHost::cmykFill(0.53f, 0, 0, 0);
    else if (fill == "cmyk59")
        style = FakeHost::cmykFill(0.59f, 0, 0, 0);
    else if (fill == "gray")
        style = FakeHost::grayFill(0.37f);
    else if (fill == "spotcmyk" || fill == "spotnoswatch")
        spot(kCustomFourColor, 0.1f, 0.2f, 0.3f, 0.4f);
    else if (fill == "spotrgb")
        spot(kCustomThreeColor, 1, 0.5f, 0, 0);
    else if (fill == "spotother")
        spot(kCustomOther, 0, 0, 0, 0);
    else if (fill == "pattern") {
        // A pattern fill is turned on with no colour values set; the expected output is an unnamed
        // black RGB.
        style.fillPaint = 1;
        style.fillColor.kind = kAIPatternColor;
    } else if (fill == "swatch") {
        style = FakeHost::rgbFill(1, 0, 0);
        w.host.swatches.push_back({FakeHost::rgbFill(1, 0, 0.001f).fillColor, "Fast Rot"});
        w.host.swatches.push_back({style.fillColor, "Rot"});
    }
    FakeHost::addPath(w.group(), square(0, 0, 10), true, style);
    const QStringList lines = w.lines();
    // The colour block lies between ZVFuellfarbe and ZVStart; from is one past the heading, and
    // indexOf returning -1 makes from zero, which the check below rejects.
    const int from = lines.indexOf("ZVFuellfarbe") + 1;
    const int to = lines.indexOf("ZVStart");
    QVERIFY(from > 0 && to >= from);
    QCOMPARE(lines.mid(from, to - from), expected);
}

void TestTransferWriter::squareGoldenBytes()
{
    WriterWorld w;
    w.squareDocument();
    const std::string bytes = w.write();
    // The size is checked on its own so a mismatch shows the byte count before the long string
    // comparison.
    QCOMPARE(bytes.size(), std::size_t(329));
    QCOMPARE(bytes, kSquare);
}

void TestTransferWriter::layers()
{
    {
        WriterWorld w;
        // A hidden layer (second argument false) with a path yields only the three header lines,
        // 41 bytes in all, with no ZVEbene block.
        w.host.addLayer("hidden", false);
        FakeHost::addPath(w.group(), square(0, 0, 10), true, FakeHost::rgbFill(0, 0, 0));
        QCOMPARE(w.write(), std::string("Zolvane Daten von AI.\r\nZVSeite\r\n210 297\r\n"));
        // The second call rewrites the file and must give the same size.
        QCOMPARE(w.write().size(), std::size_t(41));
    }
    WriterWorld w;
    // A layer without first art is left out entirely, while an empty layer and a layer holding
    // only a single point still get their ZVEbene heading; the one-point path writes no object.
    w.host.addLayer("ohne Gruppe").noFirstArt = true;
    w.host.addLayer("leer");
    w.host.addLayer("nur Punkte");
    FakeHost::addPath(w.group(2), FakeHost::corners({{5, 5}}), false, FakeHost::rgbFill(0, 0, 0));
    QCOMPARE(w.lines(), (QStringList{"Zolvane Daten von AI.", "ZVSeite", "210 297", "ZVEbene", "leer", "ZVEbene",
                                     "nur Punkte"}));
}

// Each row names a shape and whether it must produce exactly one ZVObjekt or none.
void TestTransferWriter::skipTest_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<bool>("written");
    // A line of zero width and 100 points height is still written.
    QTest::newRow("vertical line") << "vertical" << true;
    QTest::newRow("single point") << "point" << false;
    // A zero-height line is written at 15000 points wide but skipped at 15001.
    QTest::newRow("wide horizontal line") << "wide" << false;
    QTest::newRow("horizontal line 15000 wide") << "15000" << true;
    QTest::newRow("visible box degenerate") << "visibledegenerate" << false;
    QTest::newRow("stroked box uses 0x26") << "strokedegenerate" << false;
    // The degenerate visible-with-stroke bounds skip the path only when it is stroked; without a
    // stroke the same override has no effect.
    QTest::newRow("unstroked box ignores 0x26") << "unstrokedfine" << true;
}

void TestTransferWriter::skipTest()
{
    QFETCH(QString, shape);
    QFETCH(bool, written);
    WriterWorld w;
    w.host.addLayer("L");
    AIPathStyle style = FakeHost::rgbFill(0, 0, 0);
    FakeArt* path = nullptr;
    if (shape == "vertical") {
        path = FakeHost::addPath(w.group(), FakeHost::corners({{0, 0}, {0, 100}}), false, style);
    } else if (shape == "point") {
        path = FakeHost::addPath(w.group(), FakeHost::corners({{5, 5}, {5, 5}}), false, style);
        // The bounds are forced to a single point while the out-handle moved below gives the
        // segment a length, so the skip follows the box and not the segment.
        path->boundsOverride[0] = AIRealRect{5, 5, 5, 5};
        path->segments[1].out.h = 6; // has length, box is one point
        path->boundsOverride[kBoundsVisible] = AIRealRect{5, 5, 5, 5};
    } else if (shape == "wide") {
        path = FakeHost::addPath(w.group(), FakeHost::corners({{0, 0}, {15001, 0}}), false, style);
    } else if (shape == "15000") {
        path = FakeHost::addPath(w.group(), FakeHost::corners({{0, 0}, {15000, 0}}), false, style);
    } else if (shape == "visibledegenerate") {
        path = FakeHost::addPath(w.group(), square(0, 0, 10), true, style);
        path->boundsOverride[kBoundsVisible] = AIRealRect{0, 0, 0, 0};
    } else if (shape == "strokedegenerate") {
        style.strokePaint = 1;
        path = FakeHost::addPath(w.group(), square(0, 0, 10), true, style);
        path->boundsOverride[kBoundsVisibleWithStroke] = AIRealRect{0, 0, 0, 0};
    } else if (shape == "unstrokedfine") {
        path = FakeHost::addPath(w.group(), square(0, 0, 10), true, style);
        path->boundsOverride[kBoundsVisibleWithStroke] = AIRealRect{0, 0, 0, 0};
    }
    // count returns how many lines equal ZVObjekt, so a skipped shape gives 0 and a written one 1.
    QCOMPARE(w.lines().count("ZVObjekt"), written ? 1 : 0);
}

void TestTransferWriter::compoundPathOutsideText()
{
    WriterWorld w;
    w.host.addLayer("L");
    // The three squares of a compound path are each written as an object of their own, each with
    // its own ZVStart.
    FakeArt* compound = FakeHost::addGroup(w.group(), kCompoundPathArt);
    for (int i = 0; i < 3; ++i)
        FakeHost::addPath(compound, square(AIReal(20 * i), 0, 10), true, FakeHost::rgbFill(0, 0, 1));
    const QStringList lines = w.lines();
    QCOMPARE(lines.count("ZVObjekt"), 3);
    QCOMPARE(lines.count("ZVStart"), 3);
}

void TestTransferWriter::textFrame()
{
    WriterWorld w;
    w.host.addLayer("Text");
    auto contour = [](AIReal x) { return square(x, 0, 8); };
    auto inner = [](AIReal x) { return square(x + 2, 2, 4); };
    // Five glyphs with seven contours in all: one each for H, l and l, two for a and o.
    const std::vector<std::vector<std::vector<AIPathSegment>>> hallo = {
        {contour(0)},               // H
        {contour(10), inner(10)},   // a
        {contour(20)},              // l
        {contour(30)},              // l
        {contour(40), inner(40)},   // o
    };
    // The frame spans 0 to 141.73225 points across and 28.34645 to -28.34645 points down, which is
    // 0 to 50 mm and 10 to -10 mm in the bounds line.
    const AIRealRect frame{0, 28.34645f, 141.73225f, -28.34645f};
    FakeArt* text = FakeHost::addTextFrame(w.group(), frame, hallo, FakeHost::rgbFill(0, 0, 0));
    text->selected = true;
    const QStringList lines = w.lines();
    QCOMPARE(lines.count("ZVObjekt"), 2);
    QCOMPARE(lines.count("ZVStart"), 7);
    QCOMPARE(lines.count("0.000 10.000 50.000 -10.000"), 2);
    // Two selection lines read ja because the frame is selected, and each of the seven closed
    // contours adds one more.
    QCOMPARE(lines.count("ja"), 2 + 7); // selection of both objects, every contour closed
    // Outlines made for the text must all be released once writing ends.
    QCOMPARE(w.host.liveTemporaries(), 0);
}

void TestTransferWriter::documentLeftAsItWas()
{
    WriterWorld w;
    // The first layer is visible but not editable; writing must not leave it editable afterwards.
    w.host.addLayer("eins", true, false);
    FakeHost::addPath(w.group(0), square(0, 0, 10), true, FakeHost::rgbFill(0, 0, 0));
    w.host.addLayer("zwei");
    FakeHost::addTextFrame(w.group(1), AIRealRect{0, 10, 10, 0}, {{square(0, 0, 5)}}, FakeHost::rgbFill(0, 0, 0));
    w.host.addLayer("drei", false);
    // The hidden third layer is current before writing.
    w.host.currentLayer = w.host.layers[2].get();
    auto before = w.host.snapshot();
    QVERIFY(WriteTransferFile());
    // Only the current layer may change: it ends on layer 1, the last layer written, because the
    // hidden layer is skipped.
    before.currentLayer = 1; // the last layer written
    QVERIFY(w.host.snapshot() == before);
    QVERIFY(!w.host.layers[0]->editable);
    QCOMPARE(w.host.liveTemporaries(), 0);
    // Neither temporary art nor host strings may remain allocated after a successful write.
    QCOMPARE(w.host.liveStrings(), 0);
}

void TestTransferWriter::namesAreCut()
{
    WriterWorld w;
    w.host.addLayer(std::string(1200, 'n'));
    w.host.addLayer(std::string(995, 'm') + "\xC3\xA4");
    const QStringList lines = w.lines();
    // A 1200-byte name is cut to 996 characters.
    QCOMPARE(lines.at(4).size(), 996);
    // 995 ASCII bytes plus a two-byte UTF-8 character is 997 bytes; the cut would split the
    // character, so it is dropped whole and 995 characters remain.
    QCOMPARE(lines.at(6), QString(995, 'm'));
}

void TestTransferWriter::symlinkIsNotFollowed()
{
    WriterWorld w;
    w.squareDocument();
    const std::string victim = w.root + "/victim.txt";
    writeAll(victim, "keep me");
    // A symlink placed at the transfer path points at another file that must not be written
    // through.
    QCOMPARE(::symlink(victim.c_str(), w.transferPath().c_str()), 0);
    QCOMPARE(w.write(), kSquare);
    QCOMPARE(readAll(victim), std::string("keep me"));
    const QFileInfo info(QString::fromStdString(w.transferPath()));
    // The link itself is replaced by a regular file holding the new bytes.
    QVERIFY(!info.isSymLink());
    QVERIFY(info.isFile());
}

void TestTransferWriter::directoryInTheWayFails()
{
    WriterWorld w;
    w.squareDocument();
    // A directory at the transfer path makes the write fail and must be left as it was.
    QVERIFY(QDir().mkpath(QString::fromStdString(w.transferPath())));
    QVERIFY(!WriteTransferFile());
    QVERIFY(QFileInfo(QString::fromStdString(w.transferPath())).isDir());
}

void TestTransferWriter::noLayerTouchesNothing()
{
    WriterWorld w;
    // An existing file stays untouched when the document has no layer to write.
    writeAll(w.transferPath(), "old");
    QVERIFY(!WriteTransferFile());
    QCOMPARE(readAll(w.transferPath()), std::string("old"));
}

void TestTransferWriter::failedWritesRemoveTheFile_data()
{
    QTest::addColumn<bool>("failWrite");
    QTest::addColumn<bool>("failClose");
    QTest::newRow("write") << true << false;
    QTest::newRow("close") << false << true;
}

void TestTransferWriter::failedWritesRemoveTheFile()
{
    QFETCH(bool, failWrite);
    QFETCH(bool, failClose);
    WriterWorld w;
    w.squareDocument();
    w.os.failWrites = failWrite;
    w.os.failClose = failClose;
    // A failing write or close must delete the partial file and record the path in the problem,
    // with the generic English reason "write error".
    HandOffProblem problem;
    QVERIFY(!WriteTransferFile(&problem));
    QVERIFY(!QFileInfo::exists(QString::fromStdString(w.transferPath())));
    QVERIFY(problem.set);
    QCOMPARE(problem.path, w.transferPath());
    QCOMPARE(HandOffProblemText(problem, kLanguageEnglish),
             "The transfer file " + w.transferPath() + " could not be written: write error. The program is not started.");
}

void TestTransferWriter::problemTexts_data()
{
    // Columns hold enum values as ints: the file kind, the folder problem, an errno value and a
    // language code.
    QTest::addColumn<int>("file"); // HandOffFile
    QTest::addColumn<int>("folderProblem");
    QTest::addColumn<int>("error");
    QTest::addColumn<int>("language");
    QTest::addColumn<QString>("text");
    const int transfer = int(HandOffFile::Transfer), settings = int(HandOffFile::Settings);
    const int none = int(zvos::FolderProblem::None);
    // ENOSPC gets its own wording instead of the system text.
    QTest::newRow("disk full") << transfer << none << ENOSPC << kLanguageGerman
                               << "Die Übertragungsdatei /t/orbek.zvj konnte nicht geschrieben werden: der Datenträger "
                                  "ist voll. Das Programm wird nicht gestartet.";
    QTest::newRow("another user's file") << transfer << none << EPERM << kLanguageFrench
                                         << "Le fichier de transfert /t/orbek.zvj n'a pas pu être écrit : pas "
                                            "d'autorisation (le fichier appartient à un autre utilisateur, ou le "
                                            "dossier est protégé en écriture). Le programme n'est pas lancé.";
    // An errno without its own wording falls back to the text of strerror.
    QTest::newRow("other reason") << transfer << none << EIO << kLanguageEnglish
                                  << QString("The transfer file /t/orbek.zvj could not be written: %1. The program is "
                                             "not started.").arg(QString::fromLocal8Bit(std::strerror(EIO)));
    // Language 999 is unknown and the German text is expected.
    QTest::newRow("settings") << settings << none << EACCES << 999
                              << "Die Einstellungsdatei /t/orbek.zvj konnte nicht geschrieben werden: keine "
                                 "Berechtigung (die Datei gehört einem anderen Benutzer, oder der Ordner ist "
                                 "schreibgeschützt). Das Programm wird nicht gestartet.";
    // Folder problems report the folder path and their own reason instead of the file error.
    QTest::newRow("folder of another user") << transfer << int(zvos::FolderProblem::OtherOwner) << 0
                                            << kLanguageEnglish
                                            << "The temporary folder /t/orbek.zvj cannot be used: it belongs to "
                                               "another user. The program is not started.";
    QTest::newRow("folder open to others") << transfer << int(zvos::FolderProblem::OpenToOthers) << 0
                                           << kLanguageGerman
                                           << "Der temporäre Ordner /t/orbek.zvj kann nicht verwendet werden: andere "
                                              "Benutzer haben Zugriff darauf. Das Programm wird nicht gestartet.";
    QTest::newRow("folder cannot be made") << transfer << int(zvos::FolderProblem::CannotCreate) << ENOSPC
                                           << kLanguageEnglish
                                           << QString("The temporary folder /t/orbek.zvj cannot be used: it could not "
                                                      "be created (%1). The program is not started.")
                                                  .arg(QString::fromLocal8Bit(std::strerror(ENOSPC)));
    QTest::newRow("another user's link above the folder")
        << transfer << int(zvos::FolderProblem::OthersLinkAbove) << 0 << kLanguageFrench
        << "Le dossier temporaire /t/orbek.zvj ne peut pas être utilisé : le dossier au-dessus est un lien "
           "symbolique d'un autre utilisateur. Le programme n'est pas lancé.";
    // With no home folder there is no path to show, so the text names none.
    QTest::newRow("no home folder") << transfer << int(zvos::FolderProblem::NoHomeFolder) << 0 << kLanguageGerman
                                    << "Der temporäre Ordner kann nicht bestimmt werden: weder HOME noch die "
                                       "Benutzerdatenbank nennt einen Persönlichen Ordner. Das Programm wird nicht "
                                       "gestartet.";
}

void TestTransferWriter::problemTexts()
{
    QFETCH(int, file);
    QFETCH(int, folderProblem);
    QFETCH(int, error);
    QFETCH(int, language);
    QFETCH(QString, text);
    HandOffProblem problem;
    problem.file = HandOffFile(file);
    problem.path = "/t/orbek.zvj";
    problem.folder.problem = zvos::FolderProblem(folderProblem);
    // The same number goes into both the folder error and the file error, so each row works
    // whichever one its text uses.
    problem.folder.error = error;
    problem.error = error;
    problem.set = true;
    QCOMPARE(QString::fromStdString(HandOffProblemText(problem, language)), text);
}

void TestTransferWriter::hostFailuresReadAsPresets()
{
    WriterWorld w;
    w.host.addLayer("L");
    FakeHost::addPath(w.group(), square(0, 0, 10), true, FakeHost::rgbFill(0, 0, 0));
    FakeHost::addPath(w.group(), square(20, 0, 10), true, FakeHost::rgbFill(0, 0, 0));
    FakeHost::addTextFrame(w.group(), AIRealRect{0, 10, 10, 0}, {{square(0, 0, 5)}}, FakeHost::rgbFill(0, 0, 0));
    FakeHost::addPath(w.group(), square(40, 0, 10), true, FakeHost::rgbFill(0, 0, 0));
    // The first bounds query fails, so the first path is skipped; the failed swatch lookup leaves
    // each written fill unnamed, and the failed outline gives the text frame no output.
    w.host.failCall("getArtBounds", 1, AIFourCC('B', 'N', 'D', 'S')); // first path skipped
    w.host.failCall("createOutline", 1, AIFourCC('O', 'U', 'T', 'L')); // frame writes nothing
    w.host.failCall("getSwatchWithColor", 0, AIFourCC('S', 'W', 'C', 'H'));
    // The last path keeps its ZVObjekt and ZVStart lines but gets no C lines, so all four C lines
    // come from the second square's four corners.
    w.host.failCall("getPathSegmentCount", 2, AIFourCC('C', 'N', 'T', '!')); // last path
    const QStringList lines = w.lines();
    QCOMPARE(lines.count("ZVObjekt"), 2);
    QCOMPARE(lines.count("unbenannt"), 2);
    QCOMPARE(lines.count("ZVStart"), 2);
    QCOMPARE(lines.filter(QRegularExpression("^C ")).size(), 4);
    QCOMPARE(w.host.liveTemporaries(), 0);
}

void TestTransferWriter::exceptionLeavesNoTraces()
{
    WriterWorld w;
    // The exception is raised during a full launch through choose, so the launcher and the
    // installed edition must be in place.
    w.installEdition(Edition::Base, "InstallGridPlotter");
    w.placeLauncher(Edition::Base, "ZolvaneAI.exe");
    w.host.addLayer("Text", true, false);
    FakeHost::addTextFrame(w.group(), AIRealRect{0, 10, 10, 0}, {{square(0, 0, 5)}}, FakeHost::rgbFill(0, 0, 0));
    const auto before = w.host.snapshot();
    w.host.throwOnCall("getPathSegments", 1);
    // An exception thrown by the host while reading segments is turned into kCantHappenErr instead
    // of leaving the plugin.
    QCOMPARE(w.choose("en 702"), kCantHappenErr);
    // No program may be started, and no transfer file, temporary art or change to layer state may
    // remain.
    QVERIFY(w.os.starts.empty());
    QVERIFY(!QFileInfo::exists(QString::fromStdString(w.transferPath())));
    QCOMPARE(w.host.liveTemporaries(), 0);
    QVERIFY(w.host.snapshot() == before);
}

void TestTransferWriter::bytesIgnoreTheLocale()
{
    // German number formats use a comma as decimal mark; the test only runs if that locale exists.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        QSKIP("locale de_DE.UTF-8 is not installed");
    WriterWorld w;
    w.squareDocument();
    const std::string bytes = w.write();
    // The locale is reset before the comparison, since a failing QCOMPARE returns early and would
    // leave the German locale set for later tests.
    std::setlocale(LC_ALL, "C");
    // Decimal points in the bytes must stay dots whatever the C locale is.
    QCOMPARE(bytes, kSquare);
}

QTEST_GUILESS_MAIN(TestTransferWriter)
#include "tst_transferwriter.moc"
