/*
 * Tests Plotter against hand-made answer texts and a simulated plotter on the fake USB bus. The
 * answers test feeds one answer through takeAnswer and checks which of the three reports (model,
 * settings, area) it counts as and what values it leaves; the dialogue test runs
 * queryConfiguration against a SimulatedPlotter set up per row and checks the questions asked,
 * bytes received, opens and closes, message boxes, signal and log lines. The fake clock records
 * every sleep, so retry timing is checked without waiting. Later tests cover the settings
 * commands, template matching during createPlotter, the escape-settings choice and the
 * supported-device check, which must not touch the device.
 */
#include "output/usb/plotter.h"

#include "model/plottertemplate.h"
#include "model/zolvanepresets.h"
#include "output/usb/escapesettings.h"
#include "support/fakeusbfixture.h"
#include "support/logcapture.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

using Kind = RecordingUsbBackend::Kind;
using Question = SimulatedPlotter::Question;

// The message box text expected when every question ends without a usable answer.
const QString kNoData = QStringLiteral("Fehler: Der Plotter lieferte keine Daten.");

// Message box texts in the order they were shown, without their other call details.
QStringList texts(const RecordingMessageService& messages)
{
    QStringList result;
    for (const auto& call : messages.calls())
        result << call.text;
    return result;
}

// Fills the template's fields directly; every test that compares protocols passes one in, and the
// rest leave the default of 1.
PlotterTemplate* makeTemplate(QObject* owner, const QString& name, const QStringList& keys,
                              int protocol = 1)
{
    auto* t = new PlotterTemplate(owner);
    t->_name = name;
    t->_keys = keys;
    t->_protocol = protocol;
    return t;
}

} // namespace

class TestPlotter : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QByteArray>("raw");
        QTest::addColumn<QString>("deviceName");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QList<int>>("values");   // speed force offset quality edge unroll media
        QTest::addColumn<QList<int>>("area");     // height width
        QTest::addColumn<QList<bool>>("flags");   // model settings area

        // Seven zeros: the values of a fresh Plotter, expected whenever no settings report is
        // taken.
        const QList<int> none{0, 0, 0, 0, 0, 0, 0};
        const QList<int> or1{20, 80, 3, 1, 1, 0, 0};
        const QList<int> noArea{0, 0};
        const QList<bool> modelOnly{true, false, false};
        const QList<bool> settingsOnly{false, true, false};
        const QList<bool> nothing{false, false, false};

        // A model answer needs exactly six fields: fields 1 and 2 become the name joined by " / "
        // ("A / B"), fields 3, 4 and 5 the firmware ("C / D E;", with the closing semicolon kept).
        // Five fields or a lower-case prefix give nothing.
        QTest::newRow("OR4 6 fields") << QByteArray("OR4,A,B,C,D,E;") << "A / B" << "C / D E;"
                                      << none << noArea << modelOnly;
        QTest::newRow("OR4 5 fields") << QByteArray("OR4,A,B,C,D;") << "" << "" << none << noArea
                                      << nothing;
        QTest::newRow("or4 lower case") << QByteArray("or4,A,B,C,D,E;") << "" << "" << none
                                        << noArea << nothing;
        // Fields 1 to 7 map onto speed, force, offset, quality, edge smoothing, unroll and media
        // type, and the eighth field is not read. The media field is translated: 1 gives type 0, 0
        // gives type 1 (the sheet row) and 2 gives 2, while 5 is refused.
        QTest::newRow("OR1") << QByteArray("OR1,20,80,3,1,1,0,1,0;") << "" << "" << or1 << noArea
                             << settingsOnly;
        // Settings answers whose fields 1 to 7 are not all decimal integers in range are no
        // report: nothing is taken.
        QTest::newRow("OR1 8 fields, last 1;") << QByteArray("OR1,20,80,3,1,1,0,1;") << "" << ""
                                               << none << noArea << nothing;
        QTest::newRow("OR1 unknown media") << QByteArray("OR1,20,80,3,1,1,0,5,0;") << "" << ""
                                           << none << noArea << nothing;
        QTest::newRow("OR1 edge media") << QByteArray("OR1,20,80,3,1,1,0,2,0;") << "" << ""
                                        << QList<int>{20, 80, 3, 1, 1, 0, 2} << noArea
                                        << settingsOnly;
        QTest::newRow("OR1 sheet media, zero values")
            << QByteArray("OR1,0,0,0,0,0,1,0,0;") << "" << "" << QList<int>{0, 0, 0, 0, 0, 1, 1}
            << noArea << settingsOnly;
        // 2147483647 still fits in an int and is accepted; the overflow row one digit past it in
        // length refuses the whole answer.
        QTest::newRow("OR1 largest int") << QByteArray("OR1,2147483647,80,3,1,1,0,1,0;") << ""
                                         << "" << QList<int>{2147483647, 80, 3, 1, 1, 0, 0}
                                         << noArea << settingsOnly;
        QTest::newRow("OR1 speed no number") << QByteArray("OR1,x,80,3,1,1,0,1,0;") << "" << ""
                                             << none << noArea << nothing;
        QTest::newRow("OR1 overflow") << QByteArray("OR1,99999999999,80,3,1,1,0,1,0;") << ""
                                      << "" << none << noArea << nothing;
        QTest::newRow("OR1 garbled")
            << QByteArray("OR1,1,-1,-2147483649,x,x,x,x,99999999999999999999,-1,0x10;") << ""
            << "" << none << noArea << nothing;
        QTest::newRow("OR1 negative force") << QByteArray("OR1,20,-80,3,1,1,0,1,0;") << "" << ""
                                            << none << noArea << nothing;
        QTest::newRow("OR1 plus sign") << QByteArray("OR1,+20,80,3,1,1,0,1,0;") << "" << ""
                                       << none << noArea << nothing;
        // Edge smoothing and unroll accept only 0 or 1.
        QTest::newRow("OR1 edge smoothing 2") << QByteArray("OR1,20,80,3,1,2,0,1,0;") << "" << ""
                                              << none << noArea << nothing;
        QTest::newRow("OR1 unroll 2") << QByteArray("OR1,20,80,3,1,1,2,1,0;") << "" << ""
                                      << none << noArea << nothing;
        QTest::newRow("OR1 hex media") << QByteArray("OR1,20,80,3,1,1,0,0x1,0;") << "" << ""
                                       << none << noArea << nothing;
        QTest::newRow("OR1 empty field") << QByteArray("OR1,20,,3,1,1,0,1,0;") << "" << ""
                                         << none << noArea << nothing;
        QTest::newRow("OR1 blank inside a field") << QByteArray("OR1,20,8 0,3,1,1,0,1,0;") << ""
                                                  << "" << none << noArea << nothing;
        // A model answer without a name is no model answer; one name field is enough.
        QTest::newRow("OR4 without names") << QByteArray("OR4,,,C,D,E;") << "" << "" << none
                                           << noArea << nothing;
        QTest::newRow("OR4 blank names") << QByteArray("OR4, , ,C,D,E;") << "" << "" << none
                                         << noArea << nothing;
        QTest::newRow("OR4 without maker") << QByteArray("OR4,,Alder 24 S,C,D,E;")
                                           << " / Alder 24 S" << "C / D E;" << none << noArea
                                           << modelOnly;
        QTest::newRow("OR1 7 fields") << QByteArray("OR1,20,80,3,1,1,0;") << "" << "" << none
                                      << noArea << nothing;
        // Four numbers form an area answer: 24039 and 30000 give height 600 and width 750. With a
        // fifth number the answer still counts as an area report but sets no size.
        QTest::newRow("area") << QByteArray("0,0,24039,30000") << "" << "" << none
                              << QList<int>{600, 750} << QList<bool>{false, false, true};
        QTest::newRow("area 5 fields") << QByteArray("0,0,24039,30000,5") << "" << "" << none
                                       << noArea << QList<bool>{false, false, true};
        // CR and LF are dropped wherever they stand, even inside a field ("2\r0" reads as 20),
        // while a zero byte inside the answer makes the field invalid.
        QTest::newRow("CR LF around") << QByteArray("\r\nOR1,20,80,3,1,1,0,1,0;\r\n") << "" << ""
                                      << or1 << noArea << settingsOnly;
        QTest::newRow("CR inside") << QByteArray("OR1,2\r0,80,3,1,1,0,1,0;") << "" << "" << or1
                                   << noArea << settingsOnly;
        QTest::newRow("zero byte inside")
            << QByteArray("OR1,20\0,80,3,1,1,0,1,0;", 24) << "" << "" << none << noArea
            << nothing;
        // Bytes that are not valid UTF-8 become one replacement character each, and the answer
        // still counts as a model report.
        QTest::newRow("invalid UTF-8") << QByteArray("OR4,\xff\xfe,B,C,D,E;") << "\xef\xbf\xbd\xef\xbf\xbd / B"
                                       << "C / D E;" << none << noArea << modelOnly;
        // 990 bare commas give only empty fields, so neither kind of answer is taken.
        QTest::newRow("many commas") << QByteArray("OR1" + QByteArray(990, ',') + ";") << "" << ""
                                     << none << noArea << nothing;
        QTest::newRow("OR4 many commas") << QByteArray("OR4" + QByteArray(990, ',') + ";") << ""
                                         << "" << none << noArea << nothing;
    }

    void answers()
    {
        QFETCH(QByteArray, raw);
        QFETCH(QString, deviceName);
        QFETCH(QString, firmware);
        QFETCH(QList<int>, values);
        QFETCH(QList<int>, area);
        QFETCH(QList<bool>, flags);

        Plotter plotter;
        Plotter::QueryFlags seen;
        // A 1000-byte zeroed buffer with the answer copied to its front; answerText gets the
        // answer length only, so the zeros after it are not read, while the zero-byte row keeps
        // its zero inside that length.
        QByteArray buffer(1000, '\0');
        buffer.replace(0, raw.size(), raw);
        plotter.takeAnswer(Plotter::answerText(buffer.constData(), raw.size()), seen);

        QCOMPARE(plotter.deviceName(), deviceName);
        QCOMPARE(plotter.firmware(), firmware);
        QCOMPARE((QList<int>{plotter.speed(), plotter.force(), plotter.offset(), plotter.quality(),
                             int(plotter.edgeSmoothing()), int(plotter.unrollMedia()),
                             plotter.mediaType()}),
                 values);
        QCOMPARE((QList<int>{plotter.mediaHeight(), plotter.mediaWidth()}), area);
        QCOMPARE((QList<bool>{seen.model, seen.settings, seen.area}), flags);
        // On a fresh plotter, settingsKnown follows exactly whether this answer counted as a
        // settings report.
        QCOMPARE(plotter.settingsKnown(), seen.settings);
    }

    // A later odd answer changes none of the values an earlier report gave, nor the name.
    void unknownMediaKeepsTheLastType()
    {
        Plotter plotter;
        Plotter::QueryFlags flags;
        plotter.takeAnswer(QStringLiteral("OR4,Korvex,Alder 24 S,1.05,2019,A;"), flags);
        plotter.takeAnswer(QStringLiteral("OR1,20,80,3,1,1,0,2,0;"), flags);
        Plotter::QueryFlags later;
        // Refused because of media 5, so speed 20, edge 1, unroll 0 and media 2 from the earlier
        // report stay.
        plotter.takeAnswer(QStringLiteral("OR1,99,0,0,0,0,1,5,0;"), later);
        // Nameless, so the earlier name stays and neither flag of the second set is raised.
        plotter.takeAnswer(QStringLiteral("OR4,,,,,;"), later);
        QCOMPARE(plotter.mediaType(), 2);
        QCOMPARE(plotter.speed(), 20);
        QVERIFY(plotter.edgeSmoothing());
        QVERIFY(!plotter.unrollMedia());
        QVERIFY(plotter.settingsKnown());
        QCOMPARE(plotter.deviceName(), QStringLiteral("Korvex / Alder 24 S"));
        QVERIFY(!later.settings);
        QVERIFY(!later.model);
    }

    void dialogue_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<bool>("result");
        // A list holding -1 alone means only the number of questions is checked, for rows whose
        // order depends on retries.
        QTest::addColumn<QList<int>>("questions");   // -1 alone: only count is checked
        QTest::addColumn<int>("questionCount");
        QTest::addColumn<int>("bytes");
        QTest::addColumn<int>("opens");
        QTest::addColumn<int>("closes");
        QTest::addColumn<QStringList>("boxes");

        const QList<int> three{Question::Model, Question::Settings, Question::Area};
        QTest::newRow("answers at once") << "plain" << true << three << 3 << 13 << 1 << 1
                                         << QStringList();
        // The machine answers each question one question late, so Model is asked a second time
        // before all three reports are in.
        QTest::newRow("late by one") << "late" << true << (three + QList<int>{Question::Model})
                                     << 4 << 18 << 1 << 1 << QStringList();
        QTest::newRow("CR LF") << "crlf" << true << three << 3 << 13 << 1 << 1 << QStringList();
        QTest::newRow("split model answer") << "split" << true << QList<int>{-1} << 5 << 23 << 1
                                            << 1 << QStringList();
        // No answers at all: 50 questions, four opens and closes, and one box at the end.
        QTest::newRow("silent") << "silent" << false << QList<int>{-1} << 50 << 218 << 4 << 4
                                << QStringList{kNoData};
        QTest::newRow("OR4 with 5 fields") << "short OR4" << false << QList<int>{-1} << 50 << 218
                                           << 4 << 4 << QStringList{kNoData};
        QTest::newRow("garbled OR1") << "garbled OR1" << false << QList<int>{-1} << 50 << 218
                                     << 4 << 4 << QStringList{kNoData};
        QTest::newRow("OR4 without a name") << "nameless OR4" << false << QList<int>{-1} << 50
                                            << 218 << 4 << 4 << QStringList{kNoData};
        // The device disappears after 109 bytes; two send errors are shown, the second with the
        // "(2)" text.
        QTest::newRow("unplug after 109 bytes")
            << "unplug" << false << QList<int>{-1} << 25 << 109 << 2 << 2
            << QStringList{withUsbError("Es konnten keine Daten zum Gerät gesendet werden.",
                                     LIBUSB_ERROR_NO_DEVICE),
                           withUsbError("Es konnten keine Daten zum Gerät gesendet werden (2).",
                                     LIBUSB_ERROR_NO_DEVICE)};
        // Opening fails, so nothing is sent and no open is counted.
        QTest::newRow("open ACCESS") << "access" << false << QList<int>{-1} << 0 << 0 << 0 << 0
                                     << QStringList{withUsbError(
                                            "Das Gerät konnte nicht geöffnet werden.",
                                            LIBUSB_ERROR_ACCESS)};
        // The first read after the first question fails with PIPE, ending the dialogue at once.
        QTest::newRow("PIPE on first read")
            << "pipe" << false << QList<int>{-1} << 1 << 5 << 1 << 1
            << QStringList{withUsbError("Es konnten keine Daten zum Gerät gesendet werden (2).",
                                     LIBUSB_ERROR_PIPE)};
    }

    void dialogue()
    {
        QFETCH(QString, setup);
        QFETCH(bool, result);
        QFETCH(QList<int>, questions);
        QFETCH(int, questionCount);
        QFETCH(int, bytes);
        QFETCH(int, opens);
        QFETCH(int, closes);
        QFETCH(QStringList, boxes);

        FakeUsbFixture bus;
        SimulatedPlotter machine;
        USBDevice* device = bus.plotterDevice(&machine);
        if (setup == "late")
            machine.setLateByOne(true);
        else if (setup == "crlf")
            machine.setCrLf(true);
        else if (setup == "split")
            machine.setSplitFirstModelAnswer(true);
        else if (setup == "silent")
            machine.setSilent(true);
        else if (setup == "short OR4")
            machine.setAnswerOverride(Question::Model, "OR4,Korvex,Alder 24 S,1.05,2019;");
        else if (setup == "garbled OR1")
            machine.setAnswerOverride(Question::Settings, "OR1,20,80,3,1,1,0,1;");
        else if (setup == "nameless OR4")
            machine.setAnswerOverride(Question::Model, "OR4,,,1.05,2019,A;");
        else if (setup == "unplug") {
            machine.setSilent(true);
            machine.setUnplugAfter(109);
        } else if (setup == "access")
            bus.fake.setOpenResult(device->device(), LIBUSB_ERROR_ACCESS);
        else if (setup == "pipe")
            machine.setInError(LIBUSB_ERROR_PIPE);

        Plotter created(device);
        Plotter* plotter = &created;
        QSignalSpy changed(plotter, &Plotter::ConfigurationDataChanged);
        LogCapture log;
        const qint64 start = bus.fake.clock()->now();
        const int startBytes = 0;

        QCOMPARE(plotter->queryConfiguration(), result);

        const QList<Question> asked = machine.questions();
        QCOMPARE(asked.size(), questionCount);
        if (questions != QList<int>{-1}) {
            QList<int> askedInts;
            for (Question q : asked)
                askedInts << int(q);
            QCOMPARE(askedInts, questions);
        }
        QCOMPARE(int(machine.receivedCount() - startBytes), bytes);
        int openEvents = 0;
        // Only opens that succeeded (result 0) are counted; failed attempts still appear as
        // events.
        for (const auto& e : bus.recorder.events(Kind::Open))
            openEvents += e.result == 0 ? 1 : 0;
        QCOMPARE(openEvents, opens);
        QCOMPARE(bus.recorder.count(Kind::Close), closes);
        QCOMPARE(texts(bus.messages), boxes);
        // ConfigurationDataChanged is emitted once, and only when the query succeeds.
        QCOMPARE(changed.size(), result ? 1 : 0);

        if (result) {
            QCOMPARE(plotter->deviceName(), QStringLiteral("Korvex / Alder 24 S"));
            QCOMPARE(plotter->firmware(), QStringLiteral("1.05 / 2019 A;"));
            QCOMPARE(plotter->speed(), 20);
            QCOMPARE(plotter->mediaWidth(), 750);
            QCOMPARE(plotter->mediaHeight(), 600);
            // Nothing is sent after the last answer.
            QCOMPARE(bus.recorder.events().last().kind, Kind::Close);
        }
        if (setup == "silent") {
            // Each of the 50 attempts accounts for 20 plus 200 on the fake clock, and the three
            // reopenings add 1200 each: 50 * 220 + 3600 = 14600.
            QCOMPARE(bus.fake.clock()->now() - start, qint64(50 * (20 + 200) + 3 * 1200));
            // The three digits tell, in order, whether settings, model and area were reported, as
            // the short-OR4 row (1 0 1) and the garbled-OR1 row (0 1 1) show.
            QVERIFY(log.contains(QStringLiteral("0 0 0")));
            // The questions rotate model, settings, area, so 50 attempts give 17, 17 and 16.
            QCOMPARE(asked.count(Question::Model), 17);
            QCOMPARE(asked.count(Question::Settings), 17);
            QCOMPARE(asked.count(Question::Area), 16);
        }
        if (setup == "short OR4") {
            QVERIFY(log.contains(QStringLiteral("1 0 1")));
            QVERIFY(plotter->settingsKnown());
            QCOMPARE(plotter->deviceName(), QString());
            QCOMPARE(plotter->speed(), 20);
            QCOMPARE(plotter->mediaWidth(), 750);
        }
        if (setup == "garbled OR1") {
            QVERIFY(log.contains(QStringLiteral("0 1 1")));
            QVERIFY(!plotter->settingsKnown());
            QCOMPARE(plotter->speed(), 0);
            QCOMPARE(plotter->deviceName(), QStringLiteral("Korvex / Alder 24 S"));
            QCOMPARE(plotter->mediaWidth(), 750);
        }
        if (setup == "nameless OR4") {
            QVERIFY(log.contains(QStringLiteral("1 0 1")));
            QVERIFY(plotter->settingsKnown());
            QCOMPARE(plotter->deviceName(), QString());
            QCOMPARE(plotter->firmware(), QString());
        }
        if (setup == "split") {
            // The first half did arrive alone, and was not taken for the answer (the name
            // above is the whole one).
            bool half = false;
            for (const QString& line : log.lines())
                half = half || (line.contains(QLatin1String("Antwort: OR4,"))
                                && !line.endsWith(QLatin1Char(';')));
            QVERIFY(half);
        }
        // Every open is matched by a close, and the fake found no misuse of the bus.
        QCOMPARE(bus.fake.opens(), bus.fake.closes());
        QVERIFY(bus.fake.violations().isEmpty());
    }

    void querySleepsBeforeEveryQuestion()
    {
        FakeUsbFixture bus;
        SimulatedPlotter machine;
        machine.setSilent(true);
        USBDevice* device = bus.plotterDevice(&machine);
        // createPlotter already runs the query, so the silent machine fills the sleep list before
        // any check.
        QScopedPointer<Plotter> plotter(Plotter::createPlotter(1, device, {}));
        const QList<int> sleeps = bus.fake.clock()->sleeps();
        // 50 sleeps of 20 plus 3 reopening pauses of 1200 make 53 entries.
        QCOMPARE(sleeps.size(), 53);
        QCOMPARE(sleeps.count(20), 50);
        QCOMPARE(sleeps.count(1200), 3);
        // The reopening pauses follow the 20th, 30th and 40th attempts.
        QCOMPARE(sleeps.indexOf(1200), 20);
        // Index 42 is the pause after the 40th attempt: 40 short sleeps plus the two earlier
        // pauses come before it.
        QCOMPARE(sleeps.lastIndexOf(1200), 42);
    }

    void sendSettings()
    {
        FakeUsbFixture bus;
        SimulatedPlotter machine;
        USBDevice* device = bus.plotterDevice(&machine);
        QScopedPointer<Plotter> plotter(Plotter::createPlotter(1, device, {}));
        bus.recorder.clear();
        LogCapture log;
        QVERIFY(plotter->open());
        // With unroll true and edge smoothing false, command 20 carries 1 and command 19 carries
        // 0, as the logged text shows; both go out in a single transfer.
        plotter->sendSettings(0, true, false, 2);
        plotter->close();

        const auto transfers = bus.recorder.events(Kind::Transfer);
        QCOMPARE(transfers.size(), 1);
        QCOMPARE(transfers.first().bytes,
                 QByteArray::fromHex("1B2E43313B32303B313A1B2E43313B31393B303A"));
        QVERIFY(log.contains(QStringLiteral("CMD: \x1b.C1;20;1:\x1b.C1;19;0:")));
        // The simulated machine applied the commands, so a new query reports unroll on and edge
        // smoothing off.
        QVERIFY(plotter->queryConfiguration());
        QVERIFY(plotter->unrollMedia());
        QVERIFY(!plotter->edgeSmoothing());
    }

    void writeBackOnlyWhenReported()
    {
        FakeUsbFixture bus;
        SimulatedPlotter machine;
        SimulatedPlotter::State state = machine.state();
        state.unrollMedia = true;
        machine.setState(state);
        // The settings question goes unanswered, so settingsKnown stays false.
        machine.setAnswered(Question::Settings, false);
        USBDevice* device = bus.plotterDevice(&machine);
        QScopedPointer<Plotter> plotter(Plotter::createPlotter(1, device, {}));
        QVERIFY(!plotter->settingsKnown());

        bus.recorder.clear();
        QVERIFY(plotter->open());
        // Without a settings report, sendReportedSettings refuses and sends nothing, and the
        // machine keeps unroll on.
        QVERIFY(!plotter->sendReportedSettings());
        plotter->close();
        QCOMPARE(bus.recorder.count(Kind::Transfer), 0);
        QVERIFY(machine.state().unrollMedia);

        // Once the machine answered (edge 1, unroll 0), its own values go back.
        state.unrollMedia = false;
        machine.setState(state);
        machine.setAnswered(Question::Settings, true);
        QVERIFY(plotter->queryConfiguration());
        bus.recorder.clear();
        QVERIFY(plotter->open());
        QVERIFY(plotter->sendReportedSettings());
        plotter->close();
        const auto transfers = bus.recorder.events(Kind::Transfer);
        QCOMPARE(transfers.size(), 1);
        // The reported unroll 0 and edge 1 go back as 20;0 and 19;1.
        QCOMPARE(transfers.first().bytes, QByteArray("\x1b.C1;20;0:\x1b.C1;19;1:"));
    }

    void identification_data()
    {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // A exists to match by key word ("Alder" or "24" in the text) and B by its full name; B
        // wins over A whatever their order in the list.
        QTest::newRow("name wins") << "AB" << "Alder 24 S" << "B";
        QTest::newRow("key word") << "AB" << "Alder 60" << "A";
        QTest::newRow("unknown") << "AB" << "Birch 60" << "";
        QTest::newRow("name wins, B first") << "BA" << "Alder 24 S" << "B";
        // "alder 24 s" misses B's name but still matches A through the key "24".
        QTest::newRow("suffix is case-sensitive") << "AB" << "alder 24 s" << "A";
        // Trailing blanks are trimmed and the name may stand at the end of a longer text.
        QTest::newRow("trimmed") << "AB" << "Korvex / Alder 24 S " << "B";
        // A template with an empty name is never matched, even though every text ends with the
        // empty string.
        QTest::newRow("empty name matches nothing") << "EAB" << "Birch 60" << "";
        QTest::newRow("empty text") << "EAB" << "" << "";
    }

    void identification()
    {
        QFETCH(QString, order);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QObject owner;
        QMap<QChar, PlotterTemplate*> byLetter{
            {'A', makeTemplate(&owner, "Alder Basic", {"Alder", "24"})},
            {'B', makeTemplate(&owner, "Alder 24 S", {})},
            {'E', makeTemplate(&owner, "", {})}};
        QList<PlotterTemplate*> templates;
        for (QChar c : order)
            templates << byLetter[c];
        PlotterTemplate* found = Plotter::matchTemplate(text, templates);
        QCOMPARE(found, expected.isEmpty() ? nullptr : byLetter[expected[0]]);
    }

    void createdPlotterIsIdentified()
    {
        QObject owner;
        PlotterTemplate* a = makeTemplate(&owner, "Alder Basic", {"Alder", "24"}, 0);
        PlotterTemplate* b = makeTemplate(&owner, "Alder 24 S", {}, 1);
        FakeUsbFixture bus;
        SimulatedPlotter machine;
        USBDevice* device = bus.plotterDevice(&machine);
        // B matches the machine's model by name, so its name and protocol 1 are taken, while the
        // id 5 passed in is kept.
        QScopedPointer<Plotter> plotter(Plotter::createPlotter(5, device, {a, b}));
        QCOMPARE(plotter->id(), 5);
        QCOMPARE(plotter->name(), QStringLiteral("Alder 24 S"));
        QCOMPARE(plotter->_template, b);
        QCOMPARE(plotter->protocol(), 1);
        QCOMPARE(plotter->usbDevice(), device);
    }

    // Without templates given, the process-wide presets identify the plotter.
    void createdFromThePresets()
    {
        // Before an instance is set, the presets give no templates.
        QCOMPARE(presetPlotterTemplates(), QList<PlotterTemplate*>());
        FakeUsbFixture bus;
        ZolvanePresets presets;
        presets.loadFromData(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<ZolvanePresets><Plotters>"
            "<Plotter Name=\"Alder 24 S\" Protocol=\"1\" Keys=\"\"/></Plotters></ZolvanePresets>");
        ZolvanePresets::setInstance(&presets);
        QCOMPARE(presetPlotterTemplates().size(), 1);
        SimulatedPlotter machine;
        USBDevice* device = bus.plotterDevice(&machine);
        QScopedPointer<Plotter> plotter(Plotter::createPlotter(3, device));
        // The instance is cleared right after creation, so later tests see no presets.
        ZolvanePresets::setInstance(nullptr);
        QCOMPARE(plotter->id(), 3);
        QCOMPARE(plotter->_template, presets.plotterTemplates()->first());
        // Identification from the presets shows no message box.
        QCOMPARE(bus.messages.count(), 0);
    }

    void unknownPlotterKeepsDefaults()
    {
        QObject owner;
        PlotterTemplate* a = makeTemplate(&owner, "Alder Basic", {"Alder", "24"}, 1);
        FakeUsbFixture bus;
        SimulatedPlotter machine;
        SimulatedPlotter::State state = machine.state();
        state.model = "Birch 60";
        machine.setState(state);
        USBDevice* device = bus.plotterDevice(&machine);
        QScopedPointer<Plotter> plotter(Plotter::createPlotter(5, device, {a}));
        // When no template matches, the id becomes -1 rather than the 5 passed in, and name,
        // template and protocol keep their defaults.
        QCOMPARE(plotter->id(), -1);
        QCOMPARE(plotter->name(), QString());
        QCOMPARE(plotter->_template, nullptr);
        QCOMPARE(plotter->protocol(), 0);
    }

    void escapeSettings_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("result");
        QTest::newRow("Vantor 24") << "Vantor 24" << true;
        QTest::newRow("VANTOR PRO 60") << "VANTOR PRO 60" << false;
        QTest::newRow("Ferrel Pro") << "Ferrel Pro" << true;
        QTest::newRow("Alder 24 S") << "Alder 24 S" << false;
        // An empty name never selects the escape settings.
        QTest::newRow("empty") << "" << false;
    }

    void escapeSettings()
    {
        QFETCH(QString, name);
        QFETCH(bool, result);
        QCOMPARE(useEscapeSettings(name), result);
    }

    void supportedDevice()
    {
        FakeUsbFixture bus;
        SimulatedPlotter machine;
        // The keyboard is added first, so found[0] is the keyboard and found[1] the plotter with
        // product id 0x4711.
        bus.fake.addKeyboard();
        bus.fake.addPlotter(&machine, 0x4711);
        const QList<USBDevice*> found = bus.scan();
        LogCapture log;
        QVERIFY(!Plotter::isSupportedDevice(found[0], 3));
        QVERIFY(Plotter::isSupportedDevice(found[1], 3));
        // The check logs the product id and the plotter count it was given.
        QVERIFY(log.contains(QStringLiteral("ProductID %1").arg(0x4711)));
        QVERIFY(log.contains(QStringLiteral("Plotter Count 3")));
        // No call reached the devices.
        QCOMPARE(bus.recorder.events().size(), 0);
    }
};

QTEST_MAIN(TestPlotter)
#include "tst_plotter.moc"
