#pragma once

#include "output/usb/usbbackend.h"

#include <QByteArray>
#include <QList>
#include <QMutex>

#include <functional>

class QThread;

// A UsbBackend decorator that records, in order, every open, auto-detach, claim and close and
// every transfer (endpoint, bytes, result, transferred count, clock time, thread).
class RecordingUsbBackend : public UsbBackend
{
public:
    enum class Kind { Open, AutoDetach, Claim, Close, Transfer };
    struct Event {
        Kind kind;
        int value;           // auto-detach: enable; claim: interface; transfer: endpoint
        int result;
        QByteArray bytes;    // transfer: the bytes sent or received
        int transferred;
        qint64 time;
        QThread* thread;
        int requested = 0;   // transfer: the length asked for
    };

    RecordingUsbBackend(UsbBackend* inner, std::function<qint64()> clock);

    QList<Event> events() const;
    QList<Event> events(Kind kind) const;
    int count(Kind kind) const;
    void clear();
    // Called on the transferring thread before every transfer, with no lock held; a test can
    // act at an exact moment of a write.
    void setBeforeTransfer(std::function<void(unsigned char endpoint, int length)> hook);

    int init() override;
    ssize_t getDeviceList(libusb_device*** list) override;
    void freeDeviceList(libusb_device** list, int unrefDevices) override;
    void unrefDevice(libusb_device* device) override;
    int getDeviceDescriptor(libusb_device* device, libusb_device_descriptor* descriptor) override;
    int open(libusb_device* device, libusb_device_handle** handle) override;
    void close(libusb_device_handle* handle) override;
    int setAutoDetachKernelDriver(libusb_device_handle* handle, int enable) override;
    int claimInterface(libusb_device_handle* handle, int interfaceNumber) override;
    int getConfigDescriptor(libusb_device* device, uint8_t configIndex,
                            libusb_config_descriptor** config) override;
    void freeConfigDescriptor(libusb_config_descriptor* config) override;
    int bulkTransfer(libusb_device_handle* handle, unsigned char endpoint, unsigned char* data,
                     int length, int* transferred, unsigned int timeout) override;
    const char* errorName(int code) override;

private:
    void record(Kind kind, int value, int result, const QByteArray& bytes = QByteArray(),
                int transferred = 0, int requested = 0);

    UsbBackend* _inner;
    std::function<qint64()> _clock;
    mutable QMutex _mutex;
    QList<Event> _events;
    std::function<void(unsigned char, int)> _beforeTransfer;
};
