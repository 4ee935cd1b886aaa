/*
 * Forwards each UsbBackend call unchanged to the libusb function for the same job on the default
 * context, and returns the library's own codes and results. instance() hands out one shared object
 * for the whole process.
 */
#include "output/usb/libusbbackend.h"

// The abstract base's virtual destructor, declared in usbbackend.h, gets its one definition here.
UsbBackend::~UsbBackend() = default;

int LibusbBackend::init()
{
    // A null context selects libusb's default context, the same one getDeviceList passes.
    return libusb_init(nullptr);
}

ssize_t LibusbBackend::getDeviceList(libusb_device*** list)
{
    return libusb_get_device_list(nullptr, list);
}

void LibusbBackend::freeDeviceList(libusb_device** list, int unrefDevices)
{
    // A nonzero unrefDevices also drops the list's reference on every device in it.
    libusb_free_device_list(list, unrefDevices);
}

void LibusbBackend::unrefDevice(libusb_device* device)
{
    libusb_unref_device(device);
}

int LibusbBackend::getDeviceDescriptor(libusb_device* device, libusb_device_descriptor* descriptor)
{
    return libusb_get_device_descriptor(device, descriptor);
}

int LibusbBackend::open(libusb_device* device, libusb_device_handle** handle)
{
    return libusb_open(device, handle);
}

void LibusbBackend::close(libusb_device_handle* handle)
{
    libusb_close(handle);
}

int LibusbBackend::setAutoDetachKernelDriver(libusb_device_handle* handle, int enable)
{
    return libusb_set_auto_detach_kernel_driver(handle, enable);
}

int LibusbBackend::claimInterface(libusb_device_handle* handle, int interfaceNumber)
{
    return libusb_claim_interface(handle, interfaceNumber);
}

int LibusbBackend::getConfigDescriptor(libusb_device* device, uint8_t configIndex,
                                       libusb_config_descriptor** config)
{
    return libusb_get_config_descriptor(device, configIndex, config);
}

void LibusbBackend::freeConfigDescriptor(libusb_config_descriptor* config)
{
    libusb_free_config_descriptor(config);
}

int LibusbBackend::bulkTransfer(libusb_device_handle* handle, unsigned char endpoint,
                                unsigned char* data, int length, int* transferred,
                                unsigned int timeout)
{
    return libusb_bulk_transfer(handle, endpoint, data, length, transferred, timeout);
}

const char* LibusbBackend::errorName(int code)
{
    return libusb_error_name(code);
}

LibusbBackend* LibusbBackend::instance()
{
    // Built on the first call and kept until the program exits; every caller gets the same
    // pointer.
    static LibusbBackend backend;
    return &backend;
}
