/*
 * Drives one USB device through the UsbBackend held in its services. open gets a handle, claims
 * interface 0 and reads configuration 0 to find one IN and one OUT endpoint. write and read then
 * run bulk transfers on those endpoints. Every failing step reports a message through the services
 * and leaves the device closed. close does nothing without a handle, so open, failOpen and the
 * destructor all call it freely.
 */
#include "output/usb/usbdevice.h"

#include "output/usb/usbbackend.h"
#include "platform/guithreadmessages.h"
#include "platform/logging.h"

#include <QThread>

namespace {

// Asked only when opening reports LIBUSB_ERROR_NOT_SUPPORTED on the GUI thread.
const char* const kNoDriver =
    "Das Gerät konnte nicht geöffnet werden, da der notwendige Treiber noch nicht installiert "
    "ist. Soll der Treiber nun installiert werden? Danach erfolgt ein Neustart von Zolvane.";
const char* const kOpenFailed = "Das Gerät konnte nicht geöffnet werden.\nError: %1";
const char* const kClaimFailed = "Das Gerät(Interface) konnte nicht geöffnet werden.\nError: %1";
// Appended to noInfo texts so they also carry the library's error name.
const char* const kErrorPart = "\nError: %1";

// The step number, 1 to 5, tells which of open's configuration checks failed.
QString noInfo(int step)
{
    return QStringLiteral("Es konnten keine Informationen zu dem Gerät ermittelt werden.(%1)")
        .arg(step);
}
const char* const kWriteFailed = "Es konnten keine Daten zum Gerät gesendet werden.\nError: %1";
const char* const kReadFailed =
    "Es konnten keine Daten zum Gerät gesendet werden (2).\nError: %1";

} // namespace

USBDevice::USBDevice(libusb_device* device, int vendorId, int productId, QObject* parent,
                     const UsbServices& services)
    : QObject(parent)
    , _device(device)
    , _vendorId(vendorId)
    , _productId(productId)
    , _services(services)
{
}

USBDevice::~USBDevice()
{
    // The handle is closed before the device reference is dropped.
    close();
    if (_device)
        _services.backend->unrefDevice(_device);
}

QString USBDevice::errorText(const char* text, int code) const
{
    return QString::fromUtf8(text).arg(QString::fromUtf8(_services.backend->errorName(code)));
}

bool USBDevice::failOpen(const QString& message)
{
    // A device that could not be opened completely is left closed.
    close();
    _services.inform(message);
    return false;
}

bool USBDevice::open()
{
    UsbBackend* usb = _services.backend;
    // Starting from a closed device means a reopen releases the previous handle.
    close();

    int result = usb->open(_device, &_handle);
    if (result != LIBUSB_SUCCESS) {
        // Keeps isOpen false whatever the library left in the out-parameter.
        _handle = nullptr;
        // Off the GUI thread this case falls through to the plain failure message; on it the user
        // may start installDriver, and false is returned either way.
        if (result == LIBUSB_ERROR_NOT_SUPPORTED && isGuiThread()) {
            if (_services.ask(QString::fromUtf8(kNoDriver)) == QMessageBox::Yes)
                installDriver();
            return false;
        }
        _services.inform(errorText(kOpenFailed, result));
        return false;
    }

    // Linux's printer driver may hold the interface; let the library detach it for the claim.
    const int detach = usb->setAutoDetachKernelDriver(_handle, 1);
    // The detach result is only logged; a failure here shows up, if at all, in the claim below.
    qCDebug(lcUsb).noquote() << "auto detach kernel driver:" << usb->errorName(detach);

    result = usb->claimInterface(_handle, 0);
    if (result != LIBUSB_SUCCESS)
        return failOpen(errorText(kClaimFailed, result));

    libusb_config_descriptor* config = nullptr;
    result = usb->getConfigDescriptor(_device, 0, &config);
    if (result != LIBUSB_SUCCESS || !config)
        return failOpen(noInfo(1) + errorText(kErrorPart, result));

    QString failure;
    // Each test guards the next dereference: exactly one interface, at least one alternate
    // setting, at least two endpoints; the descriptor is freed before failOpen.
    if (config->bNumInterfaces != 1 || !config->interface) {
        failure = noInfo(2);
    } else if (config->interface[0].num_altsetting < 1 || !config->interface[0].altsetting) {
        failure = noInfo(3);
    } else if (config->interface[0].altsetting[0].bNumEndpoints < 2
               || !config->interface[0].altsetting[0].endpoint) {
        failure = noInfo(4);
    }
    if (!failure.isEmpty()) {
        usb->freeConfigDescriptor(config);
        // No library call failed here, so the success code's name fills the error part.
        return failOpen(failure + errorText(kErrorPart, LIBUSB_SUCCESS));
    }

    const libusb_endpoint_descriptor* endpoints = config->interface[0].altsetting[0].endpoint;
    // Only the first two endpoints are read; the direction bit sorts each, and two of the same
    // direction leave the other slot as it was.
    for (int i = 0; i < 2; ++i) {
        const quint8 address = endpoints[i].bEndpointAddress;
        if (address & LIBUSB_ENDPOINT_IN)
            _endpointIn = address;
        else
            _endpointOut = address;
    }
    usb->freeConfigDescriptor(config);

    // Example: on a fresh device, two IN endpoints leave _endpointOut at 0, so both are reset and
    // open fails with step 5.
    if (_endpointIn == 0 || _endpointOut == 0) {
        _endpointIn = 0;
        _endpointOut = 0;
        return failOpen(noInfo(5));
    }
    return true;
}

bool USBDevice::write(const unsigned char* data, int length, const CancelPredicate& cancel)
{
    if (!_handle)
        return false;
    qCDebug(lcUsb) << "USB write" << length << "bytes";

    // The library does not write into an OUT buffer; its interface is not const.
    unsigned char* next = const_cast<unsigned char*>(data);
    int left = length;
    for (;;) {
        int transferred = 0;
        // Each slice waits at most writeSliceTimeout ms for the remaining bytes.
        const int result = _services.backend->bulkTransfer(_handle, _endpointOut, next, left,
                                                           &transferred, writeSliceTimeout);
        // A timeout is no failure; its partial count is kept and the loop retries the rest.
        if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_TIMEOUT) {
            _services.inform(errorText(kWriteFailed, result));
            return false;
        }
        // Clamping keeps next and left within the buffer whatever count the backend reports.
        transferred = qBound(0, transferred, left);
        next += transferred;
        left -= transferred;
        // Example: for 1000 bytes, a timed-out slice moves 600, the next succeeds with 400 and the
        // loop ends; a success always ends it.
        if (result == LIBUSB_SUCCESS || left == 0)
            break;
        // A write that is still moving is finished, so the plotter never holds half a
        // command; only a slice that moved nothing lets the caller abandon it.
        if (transferred == 0 && cancel && cancel()) {
            qCDebug(lcUsb) << "USB write cancelled," << left << "of" << length << "bytes unsent";
            return false;
        }
    }
    qCDebug(lcUsb) << "USB write done";
    return true;
}

int USBDevice::read(unsigned char* data, int length)
{
    if (!_handle)
        return -1;
    int transferred = 0;
    // One attempt with no retry.
    const int result = _services.backend->bulkTransfer(_handle, _endpointIn, data, length,
                                                       &transferred, readTimeout);
    if (result != LIBUSB_SUCCESS && result != LIBUSB_ERROR_TIMEOUT) {
        _services.inform(errorText(kReadFailed, result));
        return -1;
    }
    // A timeout with nothing received gives 0, which callers tell apart from the -1 failure.
    return qBound(0, transferred, length);
}

void USBDevice::close()
{
    // Without a handle there is nothing to release, so repeated calls do nothing.
    if (!_handle)
        return;
    _services.backend->close(_handle);
    _handle = nullptr;
    qCDebug(lcUsb) << "USB device closed";
}
