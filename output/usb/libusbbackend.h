/*
 * Declares the concrete UsbBackend whose overrides call libusb directly, plus the accessor for its
 * single process-wide object.
 */
#pragma once

#include "output/usb/usbbackend.h"

// UsbBackend over the real libusb, default context.
class LibusbBackend : public UsbBackend
{
public:
    // libusb needs init to succeed before devices are listed on the default context.
    int init() override;
    // Returns the number of devices or a negative libusb error code; the list goes back through
    // freeDeviceList.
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
    // The name is a constant string owned by libusb, never freed by the caller.
    const char* errorName(int code) override;

    // The process-wide instance.
    static LibusbBackend* instance();
};
