#pragma once

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>

#include <functional>
#include <memory>

class FakeUsbBackend;
class Plotter;
class RecordingMessageService;
class QThread;
class SimulatedPlotter;
class UsbBackend;

// One plotter on a fake bus for job-run tests: a simulated machine that identifies itself as
// the model `modelName` (known to the rig's plotter templates), the Plotter created and queried
// over it, and a record of every call the USB layer made afterwards, with its thread.
class PlotterRig
{
public:
    struct Event
    {
        enum Kind { Open, Claim, Close, Out, In } kind;
        QByteArray bytes;   // Out: the bytes the device took
        int length = 0;     // Out/In: the length asked for
        int result = 0;
        QThread* thread = nullptr;
    };

    // A bus of the real library (umockdev in tests): its backend, and how a simulated machine
    // is put on it. `attach` returns the function that takes the machine off the bus again;
    // the rig calls it when it goes.
    struct RealBus
    {
        UsbBackend* backend = nullptr;
        std::function<std::function<void()>(SimulatedPlotter* machine)> attach;
    };

    // An empty name gives a plotter no template identifies. Without settingsAnswer the machine
    // never answers the settings question. Without a real bus the rig uses the fake bus.
    // `prepare` sets the machine up before the plotter is created and queried.
    explicit PlotterRig(const QString& modelName = QStringLiteral("Alder 24 S"),
                        bool settingsAnswer = true, const RealBus* realBus = nullptr,
                        const std::function<void(SimulatedPlotter&)>& prepare = {});
    ~PlotterRig();

    Plotter* plotter() const;
    SimulatedPlotter* device() const;
    FakeUsbBackend* backend() const;   // null on a real bus
    bool onRealBus() const;
    // Records every box; installed as the program's message service while the rig lives.
    RecordingMessageService& messages() const;

    // Events, received bytes and boxes count from here on (the identification query is left
    // out).
    void startRecording();
    QList<Event> events() const;
    QList<Event> transfers() const;   // Out events only
    QByteArray received() const;      // bytes the machine took since startRecording()
    int opens() const;
    int closes() const;

    // Knobs, relative to startRecording() where they take a byte position.
    void failOpen(int libusbError);   // fake bus only
    void throttle(int bytesPerCall);
    void unplugAfter(qint64 bytes);
    void unplugNow();
    void stallForever(bool stalled);
    void stallAfter(qint64 bytes);   // the machine takes nothing past this byte; -1: never

    // Called on the writing thread before every OUT transfer with the number of bytes the
    // machine has taken since startRecording().
    void setBeforeOut(std::function<void(qint64 receivedSoFar)> hook);

    // Process starts and quit requests of the USB layer (the driver installation).
    int processStarts() const;
    int quits() const;

private:
    struct Parts;
    std::unique_ptr<Parts> _parts;
};
