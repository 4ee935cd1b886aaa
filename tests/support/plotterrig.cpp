/*
 * Wires a SimulatedPlotter to a Plotter for tests, either through a FakeUsbFixture device or
 * through a real USB backend the simulator is attached to, and reports what crossed the bus. Parts
 * holds every piece, so teardown runs in a fixed order. startRecording takes base marks for events
 * and received bytes, and every later query and byte limit counts from those marks.
 */
#include "support/plotterrig.h"

#include "model/manufacturer.h"
#include "model/plottertemplate.h"
#include "output/usb/plotter.h"
#include "support/fakeusbfixture.h"

#include <QElapsedTimer>
#include <QScopedPointer>

namespace {

// Held in a base listed before RecordedUsb, so the timer and the virtual clock exist before
// RecordedUsb's constructor receives the lambda and the pointer to them.
struct RealUsbClocks
{
    RealUsbClocks() { elapsed.start(); }
    QElapsedTimer elapsed;
    VirtualClock sleeper;
};

// The real library's bus with everything else the USB layer talks to replaced by recorders,
// like FakeUsbFixture; queries sleep on a virtual clock.
struct RealUsb : RealUsbClocks, RecordedUsb
{
    explicit RealUsb(UsbBackend* backend)
        : RecordedUsb(backend, [this] { return elapsed.elapsed(); }, &sleeper)
    {
    }
};

} // namespace

struct PlotterRig::Parts
{
    SimulatedPlotter machine;   // outlives the bus that refers to it
    PlotterTemplate model;
    std::unique_ptr<FakeUsbFixture> fake;
    std::unique_ptr<RealUsb> real;
    std::function<void()> detach;
    RecordedUsb* usb = nullptr;   // the fake's or the real bus's recorders
    USBDevice* device = nullptr;
    QScopedPointer<Plotter> plotter;
    int eventBase = 0;
    qint64 receivedBase = 0;

    // The order is explicit: the plotter goes first, then the real bus, and only then is the
    // simulator detached from the real backend. The fake bus and the simulator follow in reverse
    // declaration order.
    ~Parts()
    {
        plotter.reset();
        real.reset();   // closes and releases the device before it leaves the bus
        if (detach)
            detach();
    }
};

PlotterRig::PlotterRig(const QString& modelName, bool settingsAnswer, const RealBus* realBus,
                       const std::function<void(SimulatedPlotter&)>& prepare)
    : _parts(new Parts)
{
    Parts& p = *_parts;
    // Only the model name changes in the simulator's state; an empty name keeps the default and
    // leaves the template list empty.
    SimulatedPlotter::State state = p.machine.state();
    if (!modelName.isEmpty())
        state.model = modelName.toUtf8();
    p.machine.setState(state);
    p.machine.setAnswered(SimulatedPlotter::Settings, settingsAnswer);
    if (prepare)
        prepare(p.machine);
    p.model._name = modelName;
    p.model._protocol = 1;
    QList<PlotterTemplate*> templates;
    if (!modelName.isEmpty())
        templates.append(&p.model);
    if (realBus) {
        p.detach = realBus->attach(&p.machine);
        p.real.reset(new RealUsb(realBus->backend));
        p.usb = p.real.get();
        // On the real bus the device is found by scanning for the manufacturer's vendor id; the
        // last match wins, and no match leaves device null.
        for (USBDevice* device : p.real->scan()) {
            if (device->vendorId() == manufacturerVendorId)
                p.device = device;
        }
    } else {
        p.fake.reset(new FakeUsbFixture);
        p.usb = p.fake.get();
        p.device = p.fake->plotterDevice(&p.machine);
    }
    // Recording starts after the plotter is made, so anything sent while creating it is left out
    // of events and received.
    p.plotter.reset(Plotter::createPlotter(1, p.device, templates));
    startRecording();
}

PlotterRig::~PlotterRig() = default;

Plotter* PlotterRig::plotter() const
{
    return _parts->plotter.data();
}

SimulatedPlotter* PlotterRig::device() const
{
    return &_parts->machine;
}

FakeUsbBackend* PlotterRig::backend() const
{
    return _parts->fake ? &_parts->fake->fake : nullptr;
}

bool PlotterRig::onRealBus() const
{
    return _parts->real != nullptr;
}

RecordingMessageService& PlotterRig::messages() const
{
    return _parts->usb->messages;
}

void PlotterRig::startRecording()
{
    _parts->eventBase = _parts->usb->recorder.events().size();
    _parts->receivedBase = _parts->machine.receivedCount();
    _parts->usb->messages.clear();
}

QList<PlotterRig::Event> PlotterRig::events() const
{
    using Kind = RecordingUsbBackend::Kind;
    QList<Event> events;
    const QList<RecordingUsbBackend::Event> recorded = _parts->usb->recorder.events();
    // Only events after eventBase count. A transfer is In or Out by the endpoint's direction bit,
    // and auto-detach events are dropped.
    for (int i = _parts->eventBase; i < recorded.size(); ++i) {
        const RecordingUsbBackend::Event& r = recorded[i];
        Event event;
        event.result = r.result;
        event.thread = r.thread;
        switch (r.kind) {
        case Kind::Open:
            event.kind = Event::Open;
            break;
        case Kind::Claim:
            event.kind = Event::Claim;
            break;
        case Kind::Close:
            event.kind = Event::Close;
            break;
        case Kind::Transfer:
            event.kind = (r.value & LIBUSB_ENDPOINT_IN) ? Event::In : Event::Out;
            event.bytes = r.bytes;
            event.length = r.requested;
            break;
        case Kind::AutoDetach:
            continue;
        }
        events.append(event);
    }
    return events;
}

QList<PlotterRig::Event> PlotterRig::transfers() const
{
    QList<Event> out;
    for (const Event& event : events()) {
        if (event.kind == Event::Out)
            out.append(event);
    }
    return out;
}

QByteArray PlotterRig::received() const
{
    return _parts->machine.received().mid(int(_parts->receivedBase));
}

int PlotterRig::opens() const
{
    int count = 0;
    // An Open counts only when it succeeded.
    for (const Event& event : events())
        count += event.kind == Event::Open && event.result == LIBUSB_SUCCESS;
    return count;
}

int PlotterRig::closes() const
{
    int count = 0;
    for (const Event& event : events())
        count += event.kind == Event::Close;
    return count;
}

void PlotterRig::failOpen(int libusbError)
{
    // Has an effect only on the fake bus.
    if (_parts->fake)
        _parts->fake->fake.setOpenResult(_parts->device->device(), libusbError);
}

void PlotterRig::throttle(int bytesPerCall)
{
    _parts->machine.setThrottle(bytesPerCall);
}

void PlotterRig::unplugAfter(qint64 bytes)
{
    // Byte limits are relative to the mark: with 500 bytes received before startRecording,
    // unplugAfter(100) unplugs at 600 in the simulator's count.
    _parts->machine.setUnplugAfter(_parts->receivedBase + bytes);
}

void PlotterRig::unplugNow()
{
    _parts->machine.unplug();
}

void PlotterRig::stallForever(bool stalled)
{
    _parts->machine.setStallForever(stalled);
}

void PlotterRig::stallAfter(qint64 bytes)
{
    // A negative count is passed as -1 rather than shifted by the mark.
    _parts->machine.setStallAfter(bytes < 0 ? -1 : _parts->receivedBase + bytes);
}

void PlotterRig::setBeforeOut(std::function<void(qint64 receivedSoFar)> hook)
{
    if (!hook) {
        _parts->usb->recorder.setBeforeTransfer({});
        return;
    }
    // Parts is captured by pointer. Only transfers whose endpoint lacks the In bit call the hook,
    // which gets the simulator's byte count less the mark.
    Parts* parts = _parts.get();
    parts->usb->recorder.setBeforeTransfer([parts, hook](unsigned char endpoint, int) {
        if (!(endpoint & LIBUSB_ENDPOINT_IN))
            hook(parts->machine.receivedCount() - parts->receivedBase);
    });
}

int PlotterRig::processStarts() const
{
    return _parts->usb->processes.starts().size();
}

int PlotterRig::quits() const
{
    return _parts->usb->application.quits();
}
