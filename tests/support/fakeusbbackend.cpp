/*
 * Simulates a libusb bus for tests. Device and handle records are heap objects whose addresses are
 * handed out as opaque libusb pointers. Each backend call finds its record again by comparing
 * addresses while holding one mutex. Listing a device adds a reference, and later use after the
 * last reference is recorded as a violation. Lists, configuration descriptors and handles stay
 * tracked until they are freed, closed or destroyed, so a repeated free or a call on a closed
 * handle is reported without touching freed memory.
 */
#include "support/fakeusbbackend.h"

#include "model/manufacturer.h"
#include "support/simulatedplotter.h"

#include <QMutexLocker>

// One fake device. Its address is the libusb_device pointer that callers see, so the record stays
// allocated until the backend is destroyed, even after removeDevice.
struct FakeUsbBackend::Device {
    libusb_device_descriptor descriptor{};
    UsbShape shape;
    // Null for inert devices; bulkTransfer then fails with LIBUSB_ERROR_PIPE.
    SimulatedPlotter* plotter = nullptr;
    // Cleared by removeDevice. An off-bus device is left out of new lists and cannot be opened,
    // but pointers to it stay valid.
    bool onBus = true;
    bool everListed = false;
    // Raised once for each device list that includes the device. Lowered by unrefDevice, or by
    // freeDeviceList with unrefDevices set. At zero or below, further use is a violation.
    int references = 0;
    // Injected results. Anything other than LIBUSB_SUCCESS is returned by open, claimInterface or
    // getConfigDescriptor in place of their normal work.
    int openResult = LIBUSB_SUCCESS;
    int claimResult = LIBUSB_SUCCESS;
    int configResult = LIBUSB_SUCCESS;
};

// An open handle. close only clears open and keeps the record, so later calls on it are reported
// as calls on a closed handle.
struct FakeUsbBackend::Handle {
    Device* device;
    bool open = true;
};

namespace {

libusb_device* asDevice(void* device)
{
    return static_cast<libusb_device*>(device);
}

// Releases a descriptor from buildConfig in the reverse order of allocation. A null endpoint
// pointer of an endpointless setting is harmless to delete[].
void freeConfig(libusb_config_descriptor* config)
{
    for (int i = 0; i < config->bNumInterfaces; ++i) {
        const libusb_interface& interface = config->interface[i];
        for (int alt = 0; alt < interface.num_altsetting; ++alt)
            delete[] interface.altsetting[alt].endpoint;
        delete[] interface.altsetting;
    }
    delete[] config->interface;
    delete config;
}

// Builds a heap copy of the shape as one configuration. Interface i gets bInterfaceNumber i, and
// its setting alt gets bAlternateSetting alt. Each endpoint takes its address and attributes from
// the shape, with a 64-byte packet size. For example, one interface with one setting of two
// endpoints gives bNumInterfaces 1, num_altsetting 1 and bNumEndpoints 2.
libusb_config_descriptor* buildConfig(const UsbShape& shape)
{
    auto* config = new libusb_config_descriptor{};
    config->bLength = LIBUSB_DT_CONFIG_SIZE;
    config->bDescriptorType = LIBUSB_DT_CONFIG;
    config->bNumInterfaces = static_cast<uint8_t>(shape.interfaces.size());
    config->bConfigurationValue = 1;
    config->bmAttributes = 0x80;
    auto* interfaces = new libusb_interface[shape.interfaces.size()]{};
    for (int i = 0; i < shape.interfaces.size(); ++i) {
        const UsbShape::Interface& source = shape.interfaces[i];
        auto* settings = new libusb_interface_descriptor[source.size()]{};
        for (int alt = 0; alt < source.size(); ++alt) {
            libusb_interface_descriptor& setting = settings[alt];
            setting.bLength = LIBUSB_DT_INTERFACE_SIZE;
            setting.bDescriptorType = LIBUSB_DT_INTERFACE;
            setting.bInterfaceNumber = static_cast<uint8_t>(i);
            setting.bAlternateSetting = static_cast<uint8_t>(alt);
            setting.bNumEndpoints = static_cast<uint8_t>(source[alt].size());
            setting.bInterfaceClass = shape.interfaceClass;
            auto* endpoints = new libusb_endpoint_descriptor[source[alt].size()]{};
            for (int e = 0; e < source[alt].size(); ++e) {
                endpoints[e].bLength = LIBUSB_DT_ENDPOINT_SIZE;
                endpoints[e].bDescriptorType = LIBUSB_DT_ENDPOINT;
                endpoints[e].bEndpointAddress = source[alt][e].address;
                endpoints[e].bmAttributes = source[alt][e].attributes;
                endpoints[e].wMaxPacketSize = 64;
            }
            // A setting without endpoints gets a null pointer rather than a zero-length array, and
            // that array is released here.
            setting.endpoint = source[alt].isEmpty() ? nullptr : endpoints;
            if (source[alt].isEmpty())
                delete[] endpoints;
        }
        interfaces[i].altsetting = settings;
        interfaces[i].num_altsetting = source.size();
    }
    config->interface = interfaces;
    return config;
}

} // namespace

FakeUsbBackend::FakeUsbBackend() = default;

// Releases whatever a test left outstanding: unfreed lists, unfreed configuration descriptors,
// every handle (closed ones included, since close keeps them) and every device.
FakeUsbBackend::~FakeUsbBackend()
{
    for (libusb_device** list : qAsConst(_lists))
        delete[] list;
    for (libusb_config_descriptor* config : qAsConst(_configs))
        freeConfig(config);
    qDeleteAll(_handles);
    qDeleteAll(_devices);
}

// Declares one configuration, which matches getConfigDescriptor accepting only index 0. A new
// device has no references, so using it before it appears in a list is a violation.
libusb_device* FakeUsbBackend::addDevice(uint16_t vendorId, uint16_t productId,
                                         const UsbShape& shape, SimulatedPlotter* plotter)
{
    auto* device = new Device;
    device->descriptor.bLength = LIBUSB_DT_DEVICE_SIZE;
    device->descriptor.bDescriptorType = LIBUSB_DT_DEVICE;
    device->descriptor.bcdUSB = 0x0200;
    device->descriptor.bDeviceClass = shape.deviceClass;
    device->descriptor.bMaxPacketSize0 = 64;
    device->descriptor.idVendor = vendorId;
    device->descriptor.idProduct = productId;
    device->descriptor.bNumConfigurations = 1;
    device->shape = shape;
    device->plotter = plotter;
    QMutexLocker lock(&_mutex);
    _devices.append(device);
    return asDevice(device);
}

libusb_device* FakeUsbBackend::addPlotter(SimulatedPlotter* plotter, uint16_t productId,
                                          const UsbShape& shape)
{
    return addDevice(manufacturerVendorId, productId, shape, plotter);
}

libusb_device* FakeUsbBackend::addHub()
{
    return addDevice(0x1d6b, 0x0002, UsbShape::hub());
}

libusb_device* FakeUsbBackend::addKeyboard()
{
    return addDevice(0x046d, 0xc31c, UsbShape::keyboard());
}

// The record is kept, so pointers held by the code under test remain valid; only listing and
// opening change.
void FakeUsbBackend::removeDevice(libusb_device* device)
{
    QMutexLocker lock(&_mutex);
    if (Device* d = deviceLocked(device, "removeDevice"))
        d->onBus = false;
}

void FakeUsbBackend::setInitResult(int result)
{
    QMutexLocker lock(&_mutex);
    _initResult = result;
}

void FakeUsbBackend::setDeviceListResult(int result)
{
    QMutexLocker lock(&_mutex);
    _deviceListResult = result;
}

void FakeUsbBackend::setOpenResult(libusb_device* device, int result)
{
    QMutexLocker lock(&_mutex);
    if (Device* d = deviceLocked(device, "setOpenResult"))
        d->openResult = result;
}

void FakeUsbBackend::setClaimResult(libusb_device* device, int result)
{
    QMutexLocker lock(&_mutex);
    if (Device* d = deviceLocked(device, "setClaimResult"))
        d->claimResult = result;
}

void FakeUsbBackend::setConfigResult(libusb_device* device, int result)
{
    QMutexLocker lock(&_mutex);
    if (Device* d = deviceLocked(device, "setConfigResult"))
        d->configResult = result;
}

int FakeUsbBackend::deviceListCalls() const
{
    QMutexLocker lock(&_mutex);
    return _deviceListCalls;
}

int FakeUsbBackend::listsHandedOut() const
{
    QMutexLocker lock(&_mutex);
    return _listsHandedOut;
}

// Any nonzero unrefDevices counts at index 1, zero at index 0.
int FakeUsbBackend::listsFreed(int unrefDevices) const
{
    QMutexLocker lock(&_mutex);
    return _listsFreed[unrefDevices ? 1 : 0];
}

int FakeUsbBackend::configsGot() const
{
    QMutexLocker lock(&_mutex);
    return _configsGot;
}

int FakeUsbBackend::configsFreed() const
{
    QMutexLocker lock(&_mutex);
    return _configsFreed;
}

int FakeUsbBackend::opens() const
{
    QMutexLocker lock(&_mutex);
    return _opens;
}

int FakeUsbBackend::closes() const
{
    QMutexLocker lock(&_mutex);
    return _closes;
}

int FakeUsbBackend::transfers() const
{
    QMutexLocker lock(&_mutex);
    return _transfers;
}

// Returns -1 for a pointer the fake never handed out, and records no violation, unlike the backend
// calls.
int FakeUsbBackend::references(libusb_device* device) const
{
    QMutexLocker lock(&_mutex);
    for (const Device* d : _devices)
        if (asDevice(const_cast<Device*>(d)) == device)
            return d->references;
    return -1;
}

SimulatedPlotter* FakeUsbBackend::plotterOf(libusb_device* device) const
{
    QMutexLocker lock(&_mutex);
    for (const Device* d : _devices)
        if (asDevice(const_cast<Device*>(d)) == device)
            return d->plotter;
    return nullptr;
}

QStringList FakeUsbBackend::violations() const
{
    QMutexLocker lock(&_mutex);
    return _violations;
}

void FakeUsbBackend::violation(const QString& text)
{
    _violations.append(text);
}

// The caller holds _mutex. An unknown pointer is recorded under the calling method's name, for
// example "open: unknown device".
FakeUsbBackend::Device* FakeUsbBackend::deviceLocked(libusb_device* device, const char* call)
{
    for (Device* d : qAsConst(_devices))
        if (asDevice(d) == device)
            return d;
    violation(QStringLiteral("%1: unknown device").arg(QLatin1String(call)));
    return nullptr;
}

// The caller holds _mutex. A closed handle is reported apart from an unknown one, and both return
// null so that callers answer with an error code.
FakeUsbBackend::Handle* FakeUsbBackend::handleLocked(libusb_device_handle* handle,
                                                     const char* call)
{
    for (Handle* h : qAsConst(_handles)) {
        if (reinterpret_cast<libusb_device_handle*>(h) == handle) {
            if (!h->open) {
                violation(QStringLiteral("%1: closed handle").arg(QLatin1String(call)));
                return nullptr;
            }
            return h;
        }
    }
    violation(QStringLiteral("%1: unknown handle").arg(QLatin1String(call)));
    return nullptr;
}

int FakeUsbBackend::init()
{
    QMutexLocker lock(&_mutex);
    return _initResult;
}

// Lists, in the order they were added, the devices still on the bus whose plotter, if any, is not
// unplugged. Each listed device gains one reference. A null terminator follows, and freeDeviceList
// walks up to it. Three added devices with one removed give two entries plus the null, and a
// result of 2.
ssize_t FakeUsbBackend::getDeviceList(libusb_device*** list)
{
    QMutexLocker lock(&_mutex);
    ++_deviceListCalls;
    // Only a negative injected result fails the call; *list is then left unset and no list is
    // tracked.
    if (_deviceListResult < 0)
        return _deviceListResult;
    QList<Device*> listed;
    for (Device* d : qAsConst(_devices))
        if (d->onBus && !(d->plotter && d->plotter->unplugged()))
            listed.append(d);
    auto** result = new libusb_device*[listed.size() + 1];
    for (int i = 0; i < listed.size(); ++i) {
        ++listed[i]->references;
        listed[i]->everListed = true;
        result[i] = asDevice(listed[i]);
    }
    result[listed.size()] = nullptr;
    _lists.append(result);
    ++_listsHandedOut;
    *list = result;
    return listed.size();
}

void FakeUsbBackend::freeDeviceList(libusb_device** list, int unrefDevices)
{
    QMutexLocker lock(&_mutex);
    // Only lists handed out and not yet freed are accepted, so a second free is a violation and
    // deletes nothing.
    if (!_lists.removeOne(list)) {
        violation(QStringLiteral("freeDeviceList: unknown list"));
        return;
    }
    if (unrefDevices) {
        for (libusb_device** d = list; *d; ++d)
            if (Device* device = deviceLocked(*d, "freeDeviceList"))
                --device->references;
    }
    ++_listsFreed[unrefDevices ? 1 : 0];
    delete[] list;
}

void FakeUsbBackend::unrefDevice(libusb_device* device)
{
    QMutexLocker lock(&_mutex);
    Device* d = deviceLocked(device, "unrefDevice");
    if (!d)
        return;
    // The count never drops below zero; an extra unref is recorded instead.
    if (d->references <= 0)
        violation(QStringLiteral("unrefDevice: no reference left"));
    else
        --d->references;
}

int FakeUsbBackend::getDeviceDescriptor(libusb_device* device,
                                        libusb_device_descriptor* descriptor)
{
    QMutexLocker lock(&_mutex);
    Device* d = deviceLocked(device, "getDeviceDescriptor");
    if (!d)
        return LIBUSB_ERROR_NO_DEVICE;
    // Use after the last reference is recorded, but the descriptor is still returned.
    if (d->references <= 0)
        violation(QStringLiteral("getDeviceDescriptor: device used after its last reference"));
    *descriptor = d->descriptor;
    return LIBUSB_SUCCESS;
}

int FakeUsbBackend::open(libusb_device* device, libusb_device_handle** handle)
{
    QMutexLocker lock(&_mutex);
    Device* d = deviceLocked(device, "open");
    if (!d)
        return LIBUSB_ERROR_NO_DEVICE;
    if (d->references <= 0)
        violation(QStringLiteral("open: device used after its last reference"));
    // The checks run in this order: unknown device, then the injected result, then bus presence.
    // So an injected error wins over LIBUSB_ERROR_NO_DEVICE for a removed device.
    if (d->openResult != LIBUSB_SUCCESS)
        return d->openResult;
    if (!d->onBus || (d->plotter && d->plotter->unplugged()))
        return LIBUSB_ERROR_NO_DEVICE;
    auto* h = new Handle{d, true};
    _handles.append(h);
    ++_opens;
    *handle = reinterpret_cast<libusb_device_handle*>(h);
    return LIBUSB_SUCCESS;
}

void FakeUsbBackend::close(libusb_device_handle* handle)
{
    QMutexLocker lock(&_mutex);
    if (Handle* h = handleLocked(handle, "close")) {
        h->open = false;
        ++_closes;
    }
}

int FakeUsbBackend::setAutoDetachKernelDriver(libusb_device_handle* handle, int)
{
    QMutexLocker lock(&_mutex);
    return handleLocked(handle, "setAutoDetachKernelDriver") ? LIBUSB_SUCCESS
                                                              : LIBUSB_ERROR_INVALID_PARAM;
}

// The interface number is ignored; every claim returns the device's injected result.
int FakeUsbBackend::claimInterface(libusb_device_handle* handle, int)
{
    QMutexLocker lock(&_mutex);
    Handle* h = handleLocked(handle, "claimInterface");
    return h ? h->device->claimResult : LIBUSB_ERROR_INVALID_PARAM;
}

int FakeUsbBackend::getConfigDescriptor(libusb_device* device, uint8_t configIndex,
                                        libusb_config_descriptor** config)
{
    QMutexLocker lock(&_mutex);
    Device* d = deviceLocked(device, "getConfigDescriptor");
    if (!d)
        return LIBUSB_ERROR_NO_DEVICE;
    if (d->references <= 0)
        violation(QStringLiteral("getConfigDescriptor: device used after its last reference"));
    // A new descriptor is built on each successful call and tracked until freeConfigDescriptor.
    if (d->configResult != LIBUSB_SUCCESS)
        return d->configResult;
    if (configIndex != 0)
        return LIBUSB_ERROR_NOT_FOUND;
    *config = buildConfig(d->shape);
    _configs.append(*config);
    ++_configsGot;
    return LIBUSB_SUCCESS;
}

void FakeUsbBackend::freeConfigDescriptor(libusb_config_descriptor* config)
{
    QMutexLocker lock(&_mutex);
    if (!_configs.removeOne(config)) {
        violation(QStringLiteral("freeConfigDescriptor: unknown descriptor"));
        return;
    }
    ++_configsFreed;
    freeConfig(config);
}

int FakeUsbBackend::bulkTransfer(libusb_device_handle* handle, unsigned char endpoint,
                                 unsigned char* data, int length, int* transferred,
                                 unsigned int timeout)
{
    // The lock covers only handle validation and fetching the plotter. The plotter runs after the
    // lock is released, so a slow transfer does not hold up other calls to the fake. Every call is
    // counted, failed ones too.
    SimulatedPlotter* plotter = nullptr;
    {
        QMutexLocker lock(&_mutex);
        ++_transfers;
        *transferred = 0;
        Handle* h = handleLocked(handle, "bulkTransfer");
        if (!h)
            return LIBUSB_ERROR_INVALID_PARAM;
        if (!h->device->plotter)
            return LIBUSB_ERROR_PIPE;
        plotter = h->device->plotter;
    }
    int status;
    // The endpoint address's direction bit chooses between a read from the plotter and a write
    // stamped with the virtual time.
    if (endpoint & LIBUSB_ENDPOINT_IN) {
        const SimulatedPlotter::InResult result = plotter->in(data, length);
        *transferred = result.length;
        status = result.status;
    } else {
        const SimulatedPlotter::OutResult result = plotter->out(data, length, _clock.now());
        *transferred = result.taken;
        status = result.status;
    }
    // A timed-out transfer moves the virtual clock on by its timeout value; for example, a timeout
    // of 5000 adds 5000 to now().
    if (status == LIBUSB_ERROR_TIMEOUT)
        _clock.advance(timeout);
    return status;
}

const char* FakeUsbBackend::errorName(int code)
{
    return libusb_error_name(code);
}
