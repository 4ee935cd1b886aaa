// glib's headers use "signals" as a name: include them before any Qt header.
#include <umockdev.h>

#include "support/umockdevbus.h"

#include "model/manufacturer.h"
#include "output/usb/usbbackend.h"
#include "support/simulatedplotter.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <functional>
#include <linux/ioctl.h>
#include <linux/usbdevice_fs.h>

namespace {

// One submitted URB. `urb` is the usbdevfs_urb struct resolved from client memory, and `buffer` is
// its data area. `in` comes from the endpoint direction bit.
struct Urb {
    UMockdevIoctlData* urb;      // owned reference
    UMockdevIoctlData* buffer;   // owned reference
    bool in;
    int taken = 0;               // OUT: bytes the plotter took before it stopped taking more
};

// Per-device state, shared by the ioctl handler and the bus's public methods and guarded by
// `mutex`. A URB moves from submit into `inFlight` or straight into `completed`. serveIn, discard,
// unplug and a plotter disconnect move URBs from `inFlight` to `completed`. reap hands them out
// first in, first out. `plotter` may be null, and the bus never deletes it.
struct Device {
    std::function<qint64()> clock;
    QString sysfsPath;
    SimulatedPlotter* plotter = nullptr;
    UMockdevIoctlBase* handler = nullptr;
    gulong signal = 0;
    QMutex mutex;
    QList<Urb> inFlight;
    QList<Urb> completed;
    int claims = 0;
    bool unplugged = false;
};

usbdevfs_urb* urbOf(const Urb& urb)
{
    return reinterpret_cast<usbdevfs_urb*>(urb.urb->data);
}

// Writes the outcome into the URB struct and queues it for reaping. The caller must already have
// taken it out of `inFlight`. Its two references stay held until reap or the bus destructor drops
// them.
void finish(Device* device, Urb urb, int status, int length)
{
    usbdevfs_urb* u = urbOf(urb);
    u->status = status;
    u->actual_length = length;
    device->completed.append(urb);
}

// Gives waiting IN URBs the answers the plotter has queued.
void serveIn(Device* device)
{
    // With no plotter, IN URBs are never answered. They wait until discarded or until the device
    // is unplugged.
    if (!device->plotter)
        return;
    // `i` advances only when a URB is skipped, because removeAt shifts the next URB into slot i.
    // OUT URBs left stalled in flight are passed over. Each served IN URB consumes one queued
    // answer, and serving ends once the plotter has none left.
    for (int i = 0; i < device->inFlight.size();) {
        Urb urb = device->inFlight[i];
        if (!urb.in || !device->plotter->hasInput()) {
            ++i;
            continue;
        }
        const SimulatedPlotter::InResult result = device->plotter->in(
            urb.buffer->data, urbOf(urb)->buffer_length);
        device->inFlight.removeAt(i);
        // Only a pipe error becomes -EPIPE. Any other plotter status completes the URB as a
        // success with the returned length.
        const int status = result.status == LIBUSB_ERROR_PIPE ? -EPIPE : 0;
        finish(device, urb, status, result.length);
    }
}

// Handles one SUBMITURB. The ioctl itself returns 0 whenever the URB could be read, even if the
// URB ends at once. Errors then travel in the URB's status, which the caller sees when it reaps.
void submit(Device* device, UMockdevIoctlClient* client, UMockdevIoctlData* arg)
{
    GError* error = nullptr;
    // Resolving gives an owned reference. Every early return after this point must drop it, which
    // is why the unplugged check unrefs urbData.
    UMockdevIoctlData* urbData = umockdev_ioctl_data_resolve(arg, 0, sizeof(usbdevfs_urb), &error);
    if (!urbData) {
        g_clear_error(&error);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    auto* u = reinterpret_cast<usbdevfs_urb*>(urbData->data);
    if (device->unplugged) {
        g_object_unref(urbData);
        umockdev_ioctl_client_complete(client, -1, ENODEV);
        return;
    }
    UMockdevIoctlData* buffer = umockdev_ioctl_data_resolve(
        urbData, offsetof(usbdevfs_urb, buffer), static_cast<gsize>(u->buffer_length), &error);
    if (!buffer) {
        g_clear_error(&error);
        g_object_unref(urbData);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    // Bit 7 of the endpoint address marks an IN endpoint.
    Urb urb{urbData, buffer, (u->endpoint & 0x80) != 0};
    if (device->plotter && device->plotter->unplugged()) {
        // The machine is gone but the kernel does not know yet: URBs end with -ESHUTDOWN.
        finish(device, urb, -ESHUTDOWN, 0);
    } else if (urb.in || !device->plotter) {
        device->inFlight.append(urb);
        serveIn(device);
    } else {
        // The bus clock is passed in so the plotter can decide whether a stall has expired.
        const SimulatedPlotter::OutResult result =
            device->plotter->out(buffer->data, u->buffer_length, device->clock());
        if (result.status == LIBUSB_SUCCESS) {
            finish(device, urb, 0, result.taken);
        } else if (result.status == LIBUSB_ERROR_NO_DEVICE) {
            finish(device, urb, -ESHUTDOWN, result.taken);
            for (const Urb& waiting : qAsConst(device->inFlight))
                finish(device, waiting, -ESHUTDOWN, waiting.taken);
            device->inFlight.clear();
        } else if (result.status == LIBUSB_ERROR_PIPE) {
            finish(device, urb, -EPIPE, 0);
        } else {
            // Stalled or throttled: stays until discarded, then reports what was taken.
            urb.taken = result.taken;
            device->inFlight.append(urb);
        }
        // An accepted OUT may have queued replies, so waiting IN URBs are served right after.
        serveIn(device);
    }
    umockdev_ioctl_client_complete(client, 0, 0);
}

// REAPURB and REAPURBNDELAY both answer at once. An empty queue gives EAGAIN, or ENODEV once the
// device is unplugged, so completed URBs can still be reaped after unplugging before ENODEV shows.
void reap(Device* device, UMockdevIoctlClient* client, UMockdevIoctlData* arg)
{
    if (device->completed.isEmpty()) {
        umockdev_ioctl_client_complete(client, -1, device->unplugged ? ENODEV : EAGAIN);
        return;
    }
    GError* error = nullptr;
    // The argument points to the caller's pointer slot, which receives the reaped URB's address.
    UMockdevIoctlData* slot = umockdev_ioctl_data_resolve(arg, 0, sizeof(void*), &error);
    if (!slot) {
        g_clear_error(&error);
        umockdev_ioctl_client_complete(client, -1, EFAULT);
        return;
    }
    const Urb urb = device->completed.takeFirst();
    umockdev_ioctl_data_set_ptr(slot, 0, urb.urb);
    umockdev_ioctl_client_complete(client, 0, 0);
    // The URB's own references are dropped here, since it leaves `completed` and nothing else
    // holds it.
    g_object_unref(slot);
    g_object_unref(urb.buffer);
    g_object_unref(urb.urb);
}

// DISCARDURB passes the URB's client address itself, so the argument bytes are compared with each
// in-flight URB's `client_addr`. Only in-flight URBs can be discarded. A completed or unknown one
// gets EINVAL. A discarded URB ends with -ENOENT and reports the bytes already taken.
void discard(Device* device, UMockdevIoctlClient* client, UMockdevIoctlData* arg)
{
    gulong address = 0;
    memcpy(&address, arg->data, sizeof address);
    for (int i = 0; i < device->inFlight.size(); ++i) {
        if (device->inFlight[i].urb->client_addr == address) {
            const Urb urb = device->inFlight.takeAt(i);
            finish(device, urb, -ENOENT, urb.taken);
            umockdev_ioctl_client_complete(client, 0, 0);
            return;
        }
    }
    umockdev_ioctl_client_complete(client, -1, EINVAL);
}

// The whole request runs under the device mutex, so it never interleaves with unplug, setClock or
// claims on the same device. Returning FALSE for other requests leaves them unhandled by this
// handler.
gboolean handleIoctl(UMockdevIoctlBase*, UMockdevIoctlClient* client, gpointer data)
{
    auto* device = static_cast<Device*>(data);
    QMutexLocker lock(&device->mutex);
    UMockdevIoctlData* arg = umockdev_ioctl_client_get_arg(client);
    GError* error = nullptr;
    switch (umockdev_ioctl_client_get_request(client)) {
    case USBDEVFS_GET_CAPABILITIES: {
        UMockdevIoctlData* caps = umockdev_ioctl_data_resolve(arg, 0, sizeof(guint32), &error);
        if (!caps) {
            g_clear_error(&error);
            umockdev_ioctl_client_complete(client, -1, EFAULT);
            return TRUE;
        }
        // REAP_AFTER_DISCONNECT matches reap, which keeps returning completed URBs after the
        // device is unplugged.
        const guint32 value = USBDEVFS_CAP_BULK_CONTINUATION | USBDEVFS_CAP_NO_PACKET_SIZE_LIM
                              | USBDEVFS_CAP_REAP_AFTER_DISCONNECT;
        memcpy(caps->data, &value, sizeof value);
        umockdev_ioctl_client_complete(client, 0, 0);
        g_object_unref(caps);
        return TRUE;
    }
    // A disconnect-claim counts the same as a plain claim.
    case USBDEVFS_CLAIMINTERFACE:
    case USBDEVFS_DISCONNECT_CLAIM:
        if (device->unplugged) {
            umockdev_ioctl_client_complete(client, -1, ENODEV);
            return TRUE;
        }
        ++device->claims;
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    // Releasing leaves `claims` unchanged, so claims() counts every successful claim ever made.
    case USBDEVFS_RELEASEINTERFACE:
        umockdev_ioctl_client_complete(client, 0, 0);
        return TRUE;
    case USBDEVFS_SUBMITURB:
        submit(device, client, arg);
        return TRUE;
    case USBDEVFS_REAPURB:
    case USBDEVFS_REAPURBNDELAY:
        reap(device, client, arg);
        return TRUE;
    case USBDEVFS_DISCARDURB:
        discard(device, client, arg);
        return TRUE;
    default:
        return FALSE;
    }
}

// Hex text, as umockdev's "H:" lines take binary attributes.
QString hex(const QByteArray& bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

} // namespace

// `nextNumber` starts at 2, so the first device gets node /dev/bus/usb/001/002 and sysfs name 1-2.
struct UmockdevBus::Private {
    QElapsedTimer elapsed;
    std::function<qint64()> clock;
    UMockdevTestbed* testbed = nullptr;
    QMap<QString, Device*> devices;
    int nextNumber = 2;
};

UmockdevBus::UmockdevBus()
    : d(new Private)
{
    d->elapsed.start();
    // The default clock reads `d` on each call, so it reports milliseconds since construction.
    d->clock = [this] { return d->elapsed.elapsed(); };
    d->testbed = umockdev_testbed_new();
}

qint64 UmockdevBus::now() const
{
    return d->clock();
}

// Devices that already exist get a copy under their own lock. Devices added later copy `d->clock`
// in addDevice.
void UmockdevBus::setClock(std::function<qint64()> clock)
{
    for (Device* device : qAsConst(d->devices)) {
        QMutexLocker lock(&device->mutex);
        device->clock = clock;
    }
    d->clock = std::move(clock);
}

// Each handler is disconnected before its reference is dropped, so no ioctl reaches a deleted
// Device. URBs still in flight or never reaped give back both references.
UmockdevBus::~UmockdevBus()
{
    for (Device* device : qAsConst(d->devices)) {
        if (device->handler) {
            g_signal_handler_disconnect(device->handler, device->signal);
            g_object_unref(device->handler);
        }
        for (const Urb& urb : qAsConst(device->inFlight) + device->completed) {
            g_object_unref(urb.buffer);
            g_object_unref(urb.urb);
        }
        delete device;
    }
    g_object_unref(d->testbed);
}

bool UmockdevBus::available()
{
    return umockdev_in_mock_environment();
}

// For number 2: node "/dev/bus/usb/001/002", sysfs "/devices/pci0000:00/0000:00:14.0/usb1/1-2",
// returned path "/sys" plus that. The ioctl handler is attached to the node before the device
// record is added. Either failure only logs a warning, and the device is registered anyway.
QString UmockdevBus::addDevice(uint16_t vendorId, uint16_t productId, const UsbShape& shape,
                               SimulatedPlotter* plotter)
{
    const int number = d->nextNumber++;
    // Zero-padded to three digits: 2 becomes "002".
    const QString node = QStringLiteral("/dev/bus/usb/001/%1").arg(number, 3, 10, QLatin1Char('0'));
    const QString sysfs = QStringLiteral("/devices/pci0000:00/0000:00:14.0/usb1/1-%1").arg(number);

    auto* device = new Device;
    device->clock = d->clock;
    device->sysfsPath = QStringLiteral("/sys") + sysfs;
    device->plotter = plotter;
    device->handler = umockdev_ioctl_base_new();
    device->signal = g_signal_connect(device->handler, "handle-ioctl", G_CALLBACK(handleIoctl),
                                      device);
    GError* error = nullptr;
    if (!umockdev_testbed_attach_ioctl(d->testbed, node.toUtf8().constData(), device->handler,
                                       &error)) {
        qWarning("attach_ioctl failed: %s", error ? error->message : "?");
        g_clear_error(&error);
    }

    // A umockdev record. P is the sysfs path, N the node name without "/dev/" (node.mid(5) gives
    // "bus/usb/001/002"), E are properties, A attributes, and H the hex descriptor blob. Ids are
    // written as four hex digits, e.g. "0001".
    const QString description =
        QStringLiteral("P: %1\nN: %2\nE: SUBSYSTEM=usb\nE: DEVTYPE=usb_device\n"
                       "E: BUSNUM=001\nE: DEVNUM=%3\nE: DEVNAME=%4\n"
                       "A: busnum=1\nA: devnum=%5\nA: bConfigurationValue=1\nA: speed=480\n"
                       "A: idVendor=%6\nA: idProduct=%7\nH: descriptors=%8\n")
            .arg(sysfs, node.mid(5), QStringLiteral("%1").arg(number, 3, 10, QLatin1Char('0')),
                 node, QString::number(number),
                 QStringLiteral("%1").arg(vendorId, 4, 16, QLatin1Char('0')),
                 QStringLiteral("%1").arg(productId, 4, 16, QLatin1Char('0')),
                 hex(shape.descriptorBlob(vendorId, productId)));
    if (!umockdev_testbed_add_from_string(d->testbed, description.toUtf8().constData(), &error)) {
        qWarning("add_from_string failed: %s", error ? error->message : "?");
        g_clear_error(&error);
    }
    // Keyed by the full /sys path, which is what unplug() and claims() expect.
    d->devices.insert(device->sysfsPath, device);
    return device->sysfsPath;
}

QString UmockdevBus::addPlotter(SimulatedPlotter* plotter, const UsbShape& shape)
{
    return addDevice(manufacturerVendorId, 0x0001, shape, plotter);
}

// Unknown paths are ignored. Under the lock, the device stops accepting claims and submits, the
// plotter is told, and in-flight URBs end with -ESHUTDOWN while completed ones stay reapable. The
// uevent and the removal happen after the lock is released.
void UmockdevBus::unplug(const QString& sysfsPath)
{
    Device* device = d->devices.value(sysfsPath);
    if (!device)
        return;
    {
        QMutexLocker lock(&device->mutex);
        device->unplugged = true;
        if (device->plotter)
            device->plotter->unplug();
        for (const Urb& urb : qAsConst(device->inFlight))
            finish(device, urb, -ESHUTDOWN, urb.taken);
        device->inFlight.clear();
    }
    const QByteArray path = sysfsPath.toUtf8();
    umockdev_testbed_uevent(d->testbed, path.constData(), "remove");
    umockdev_testbed_remove_device(d->testbed, path.constData());
}

// An unknown path gives 0.
int UmockdevBus::claims(const QString& sysfsPath) const
{
    Device* device = d->devices.value(sysfsPath);
    if (!device)
        return 0;
    QMutexLocker lock(&device->mutex);
    return device->claims;
}

// 500 tries 10 ms apart come to about 5 s. A failed list call counts as one try and is polled
// again.
bool UmockdevBus::waitForDeviceCount(UsbBackend* backend, int count)
{
    for (int i = 0; i < 500; ++i) {
        libusb_device** list = nullptr;
        const ssize_t found = backend->getDeviceList(&list);
        if (found >= 0)
            backend->freeDeviceList(list, 1);
        if (found == count)
            return true;
        QThread::msleep(10);
    }
    return false;
}
