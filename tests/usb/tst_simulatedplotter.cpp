/*
 * Tests the simulated plotter on its own by calling its out and in endpoints directly, with no
 * pool or bus involved. Bytes written with out() can be split across writes; a complete question
 * queues an answer, which in() hands back. Earlier settings writes change the fields of later
 * answers. The file also checks a stall that cuts a write at a byte count, and the descriptor blob
 * UsbShape builds for a plotter.
 */
#include "model/manufacturer.h"
#include "support/simulatedplotter.h"
#include "support/usbshape.h"

#include <QtTest>

#include <libusb.h>

namespace {

// Requires the whole buffer to be taken with success; QCOMPARE here returns from this helper only,
// so the calling test carries on after a failure.
void send(SimulatedPlotter& machine, const QByteArray& bytes)
{
    const auto result = machine.out(reinterpret_cast<const unsigned char*>(bytes.constData()),
                                    bytes.size(), 0);
    QCOMPARE(result.status, int(LIBUSB_SUCCESS));
    QCOMPARE(result.taken, bytes.size());
}

QByteArray receive(SimulatedPlotter& machine)
{
    // Answers must fit in 1000 bytes; only result.length of them are kept.
    unsigned char buffer[1000];
    const auto result = machine.in(buffer, sizeof buffer);
    return QByteArray(reinterpret_cast<char*>(buffer), result.length);
}

} // namespace

class TestSimulatedPlotter : public QObject
{
    Q_OBJECT

private slots:
    void questionSplitAcrossWritesIsAnsweredOnce()
    {
        SimulatedPlotter machine;
        send(machine, "\x1b.R");
        // After only the first part no answer is queued, so the question is held until its
        // terminator arrives.
        QVERIFY(!machine.hasInput());
        send(machine, "4:");
        QCOMPARE(receive(machine), QByteArray("OR4,Korvex,Alder 24 S,1.05,2019,A;"));
        QVERIFY(!machine.hasInput());
        // Exactly one answer was queued and one question recorded, so the split question was not
        // answered twice.
        QCOMPARE(machine.questions().size(), 1);
    }

    void settingsWriteChangesTheNextAnswer()
    {
        SimulatedPlotter machine;
        send(machine, "\x1b.C1;20;1:\x1b.C1;19;0:VS35;");
        send(machine, "\x1b.R1:");
        // The settings written in the first call show up in this answer, read back through the
        // same out/in path.
        QCOMPARE(receive(machine), QByteArray("OR1,35,80,3,1,0,1,1,0;"));
    }

    void areaAnswerHasNoSemicolon()
    {
        SimulatedPlotter machine;
        send(machine, "IN;OH;");
        // Unlike the other two answers, this one has no trailing semicolon.
        QCOMPARE(receive(machine), QByteArray("0,0,24039,30000"));
    }

    // A stall at a byte count takes what comes before it, then nothing, until it is lifted.
    void stallAfterTakesUpToTheByte()
    {
        SimulatedPlotter machine;
        machine.setStallAfter(10);
        const QByteArray bytes("PU1,2;PD3,4;");
        const auto data = reinterpret_cast<const unsigned char*>(bytes.constData());
        auto result = machine.out(data, bytes.size(), 0);
        QCOMPARE(result.status, int(LIBUSB_ERROR_TIMEOUT));
        QCOMPARE(result.taken, 10);
        // Still stalled, so the last two bytes are refused outright rather than partly taken.
        result = machine.out(data + 10, 2, 0);
        QCOMPARE(result.status, int(LIBUSB_ERROR_TIMEOUT));
        QCOMPARE(result.taken, 0);
        machine.setStallAfter(-1);
        result = machine.out(data + 10, 2, 0);
        QCOMPARE(result.status, int(LIBUSB_SUCCESS));
        QCOMPARE(result.taken, 2);
        // 10 bytes before the stall plus 2 after lifting it make all 12, received once each in
        // order.
        QCOMPARE(machine.received(), bytes);
    }

    // The shape builder gives the descriptor blob a plotter must have to be opened.
    void plotterDescriptorBlob()
    {
        // Compared as hex text, so a mismatch prints readable digits.
        QCOMPARE(UsbShape::plotter().descriptorBlob(manufacturerVendorId, 0x0001).toHex(),
                 QByteArray("1201000200000040f1ff01000001010203010902200001010080320904000002"
                            "070102000705010240000007058202400000"));
    }
};

QTEST_GUILESS_MAIN(TestSimulatedPlotter)
#include "tst_simulatedplotter.moc"
