#pragma once

#include <libusb.h>

#include <sys/types.h>

// The USB library as the USB layer uses it: one method per library call, with the library's
// own types and error codes. LibusbBackend forwards to libusb on the default context.
class UsbBackend
{
public:
    virtual ~UsbBackend();

    virtual int init() = 0;
    virtual ssize_t getDeviceList(libusb_device*** list) = 0;
    virtual void freeDeviceList(libusb_device** list, int unrefDevices) = 0;
    virtual void unrefDevice(libusb_device* device) = 0;
    virtual int getDeviceDescriptor(libusb_device* device, libusb_device_descriptor* descriptor) = 0;
    virtual int open(libusb_device* device, libusb_device_handle** handle) = 0;
    virtual void close(libusb_device_handle* handle) = 0;
    virtual int setAutoDetachKernelDriver(libusb_device_handle* handle, int enable) = 0;
    virtual int claimInterface(libusb_device_handle* handle, int interfaceNumber) = 0;
    virtual int getConfigDescriptor(libusb_device* device, uint8_t configIndex,
                                    libusb_config_descriptor** config) = 0;
    virtual void freeConfigDescriptor(libusb_config_descriptor* config) = 0;
    virtual int bulkTransfer(libusb_device_handle* handle, unsigned char endpoint,
                             unsigned char* data, int length, int* transferred,
                             unsigned int timeout) = 0;
    // Always the library's libusb_error_name.
    virtual const char* errorName(int code) = 0;
};
