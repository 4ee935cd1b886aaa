#pragma once

#include <QByteArray>
#include <QList>

#include <cstdint>

// The descriptors of a test device: its class and, per interface, per alternate setting, its
// endpoints. Built into libusb structs by FakeUsbBackend and into a sysfs descriptor blob for
// umockdev.
struct UsbShape
{
    struct Endpoint {
        uint8_t address;
        uint8_t attributes;   // transfer type
    };
    using AltSetting = QList<Endpoint>;
    using Interface = QList<AltSetting>;

    uint8_t deviceClass = 0;
    uint8_t interfaceClass = 7;       // printer
    uint8_t interfaceSubClass = 1;
    uint8_t interfaceProtocol = 2;
    QList<Interface> interfaces;

    // One interface, one alternate setting, bulk endpoints at these addresses.
    static UsbShape plotter(const QList<uint8_t>& endpoints = {0x01, 0x82});
    static UsbShape hub();
    static UsbShape keyboard();

    // Device descriptor and configuration 0 as the kernel shows them in sysfs "descriptors".
    QByteArray descriptorBlob(uint16_t vendorId, uint16_t productId) const;
};
