/*
 * Builds preset device shapes for a plotter, a hub and a keyboard, and turns any shape into the
 * bytes of a standard USB device descriptor followed by one configuration descriptor with its
 * interface and endpoint descriptors. The presets only fill fields and endpoint lists.
 * descriptorBlob reads them back in descriptor order, with 16-bit fields little-endian.
 */
#include "support/usbshape.h"

#include <libusb.h>

// Each address becomes a bulk endpoint of the single alternate setting. Bit 7 of the address gives
// the direction, so the default 0x01 is OUT and 0x82 is IN.
UsbShape UsbShape::plotter(const QList<uint8_t>& endpoints)
{
    UsbShape shape;
    AltSetting setting;
    for (uint8_t address : endpoints)
        setting.append({address, LIBUSB_TRANSFER_TYPE_BULK});
    shape.interfaces = {Interface{setting}};
    return shape;
}

// The hub and the keyboard each have one interrupt IN endpoint, 0x81. The keyboard keeps device
// class 0 and carries HID subclass 1, protocol 1 on its interface.
UsbShape UsbShape::hub()
{
    UsbShape shape;
    shape.deviceClass = LIBUSB_CLASS_HUB;
    shape.interfaceClass = LIBUSB_CLASS_HUB;
    shape.interfaceSubClass = 0;
    shape.interfaceProtocol = 0;
    shape.interfaces = {Interface{AltSetting{{0x81, LIBUSB_TRANSFER_TYPE_INTERRUPT}}}};
    return shape;
}

UsbShape UsbShape::keyboard()
{
    UsbShape shape;
    shape.interfaceClass = LIBUSB_CLASS_HID;
    shape.interfaceSubClass = 1;
    shape.interfaceProtocol = 1;
    shape.interfaces = {Interface{AltSetting{{0x81, LIBUSB_TRANSFER_TYPE_INTERRUPT}}}};
    return shape;
}

namespace {

// Low byte first, as USB descriptors require: 0x0200 becomes the bytes 00 02.
void put16(QByteArray& bytes, uint16_t value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

} // namespace

// For the default plotter: 18 device bytes, 9 configuration bytes, and a body of 9 interface bytes
// plus 2 × 7 endpoint bytes = 23, so 50 bytes in all.
QByteArray UsbShape::descriptorBlob(uint16_t vendorId, uint16_t productId) const
{
    QByteArray device;
    device.append(char(18)).append(char(LIBUSB_DT_DEVICE));
    put16(device, 0x0200);
    device.append(char(deviceClass)).append(char(0)).append(char(0)).append(char(64));
    put16(device, vendorId);
    put16(device, productId);
    put16(device, 0x0100);
    // String indexes 1, 2 and 3 for manufacturer, product and serial, then one configuration.
    device.append(char(1)).append(char(2)).append(char(3)).append(char(1));

    QByteArray body;
    for (int i = 0; i < interfaces.size(); ++i) {
        for (int alt = 0; alt < interfaces[i].size(); ++alt) {
            const AltSetting& setting = interfaces[i][alt];
            body.append(char(9)).append(char(LIBUSB_DT_INTERFACE)).append(char(i)).append(char(alt));
            body.append(char(setting.size())).append(char(interfaceClass));
            body.append(char(interfaceSubClass)).append(char(interfaceProtocol)).append(char(0));
            for (const Endpoint& endpoint : setting) {
                body.append(char(7)).append(char(LIBUSB_DT_ENDPOINT));
                body.append(char(endpoint.address)).append(char(endpoint.attributes));
                // wMaxPacketSize is 64 for bulk endpoints and 8 for any other type. bInterval is 0
                // for bulk and 10 otherwise.
                put16(body, endpoint.attributes == LIBUSB_TRANSFER_TYPE_BULK ? 64 : 8);
                body.append(char(endpoint.attributes == LIBUSB_TRANSFER_TYPE_BULK ? 0 : 10));
            }
        }
    }
    QByteArray config;
    config.append(char(9)).append(char(LIBUSB_DT_CONFIG));
    // wTotalLength counts the 9-byte configuration header plus every interface and endpoint
    // descriptor after it, e.g. 9 + 23 = 32 for the default plotter.
    put16(config, static_cast<uint16_t>(9 + body.size()));
    config.append(char(interfaces.size())).append(char(1)).append(char(0));
    // bmAttributes 0x80 is the bit the standard requires. Max power 0x32 is in 2 mA units, i.e.
    // 100 mA.
    config.append(char(0x80)).append(char(0x32));
    return device + config + body;
}
