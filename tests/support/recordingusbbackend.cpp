/*
 * Wraps another UsbBackend and passes every call through to it. Open, close, auto-detach, claim
 * and bulk transfer calls also append an Event once the inner call returns; enumeration,
 * descriptor and error-name calls pass through without a record. Each event carries the injected
 * clock's time (0 without a clock) and the calling thread, so tests can check order, timing and
 * which thread touched the bus. One mutex guards both the event list and the transfer hook.
 */
#include "support/recordingusbbackend.h"

#include <QMutexLocker>
#include <QThread>

RecordingUsbBackend::RecordingUsbBackend(UsbBackend* inner, std::function<qint64()> clock)
    : _inner(inner)
    , _clock(std::move(clock))
{
}

QList<RecordingUsbBackend::Event> RecordingUsbBackend::events() const
{
    QMutexLocker lock(&_mutex);
    return _events;
}

QList<RecordingUsbBackend::Event> RecordingUsbBackend::events(Kind kind) const
{
    QMutexLocker lock(&_mutex);
    QList<Event> result;
    for (const Event& event : _events)
        if (event.kind == kind)
            result.append(event);
    return result;
}

// Counts through a filtered copy of the list, so the cost grows with the number of recorded
// events.
int RecordingUsbBackend::count(Kind kind) const
{
    return events(kind).size();
}

void RecordingUsbBackend::clear()
{
    QMutexLocker lock(&_mutex);
    _events.clear();
}

void RecordingUsbBackend::record(Kind kind, int value, int result, const QByteArray& bytes,
                                 int transferred, int requested)
{
    // The time is read before the lock is taken, so when two threads record at once the list order
    // may differ from the order of their times.
    const qint64 time = _clock ? _clock() : 0;
    QMutexLocker lock(&_mutex);
    _events.append(
        {kind, value, result, bytes, transferred, time, QThread::currentThread(), requested});
}

int RecordingUsbBackend::init()
{
    return _inner->init();
}

ssize_t RecordingUsbBackend::getDeviceList(libusb_device*** list)
{
    return _inner->getDeviceList(list);
}

void RecordingUsbBackend::freeDeviceList(libusb_device** list, int unrefDevices)
{
    _inner->freeDeviceList(list, unrefDevices);
}

void RecordingUsbBackend::unrefDevice(libusb_device* device)
{
    _inner->unrefDevice(device);
}

int RecordingUsbBackend::getDeviceDescriptor(libusb_device* device,
                                             libusb_device_descriptor* descriptor)
{
    return _inner->getDeviceDescriptor(device, descriptor);
}

int RecordingUsbBackend::open(libusb_device* device, libusb_device_handle** handle)
{
    const int result = _inner->open(device, handle);
    // Recorded after the inner call so the real result code is kept; a failed open is recorded
    // too.
    record(Kind::Open, 0, result);
    return result;
}

void RecordingUsbBackend::close(libusb_device_handle* handle)
{
    _inner->close(handle);
    // Close returns nothing, so its result is always recorded as 0.
    record(Kind::Close, 0, 0);
}

int RecordingUsbBackend::setAutoDetachKernelDriver(libusb_device_handle* handle, int enable)
{
    const int result = _inner->setAutoDetachKernelDriver(handle, enable);
    record(Kind::AutoDetach, enable, result);
    return result;
}

int RecordingUsbBackend::claimInterface(libusb_device_handle* handle, int interfaceNumber)
{
    const int result = _inner->claimInterface(handle, interfaceNumber);
    record(Kind::Claim, interfaceNumber, result);
    return result;
}

int RecordingUsbBackend::getConfigDescriptor(libusb_device* device, uint8_t configIndex,
                                             libusb_config_descriptor** config)
{
    return _inner->getConfigDescriptor(device, configIndex, config);
}

void RecordingUsbBackend::freeConfigDescriptor(libusb_config_descriptor* config)
{
    _inner->freeConfigDescriptor(config);
}

int RecordingUsbBackend::bulkTransfer(libusb_device_handle* handle, unsigned char endpoint,
                                      unsigned char* data, int length, int* transferred,
                                      unsigned int timeout)
{
    // The hook is copied under the lock and called after the lock is released, so it may block or
    // call events() or setBeforeTransfer without deadlocking on the non-recursive mutex.
    std::function<void(unsigned char, int)> hook;
    {
        QMutexLocker lock(&_mutex);
        hook = _beforeTransfer;
    }
    if (hook)
        hook(endpoint, length);
    // OUT buffers are copied before the inner call; IN buffers are read only afterwards, once they
    // hold the received bytes. qMax keeps a negative length from building a negative-sized array.
    QByteArray sent;
    if (!(endpoint & LIBUSB_ENDPOINT_IN))
        sent = QByteArray(reinterpret_cast<const char*>(data), qMax(0, length));
    const int result = _inner->bulkTransfer(handle, endpoint, data, length, transferred, timeout);
    // The reported count is clamped to 0..length. For example, length 64 with *transferred 100
    // keeps 64 bytes, and a negative count keeps none.
    const int count = qBound(0, *transferred, qMax(0, length));
    const QByteArray bytes = (endpoint & LIBUSB_ENDPOINT_IN)
                                 ? QByteArray(reinterpret_cast<const char*>(data), count)
                                 : sent.left(count);
    // The endpoint goes in value, while transferred keeps the unclamped count the inner backend
    // reported.
    record(Kind::Transfer, endpoint, result, bytes, *transferred, length);
    return result;
}

void RecordingUsbBackend::setBeforeTransfer(std::function<void(unsigned char, int)> hook)
{
    QMutexLocker lock(&_mutex);
    _beforeTransfer = std::move(hook);
}

const char* RecordingUsbBackend::errorName(int code)
{
    return _inner->errorName(code);
}
