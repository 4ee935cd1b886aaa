/*
 * Talks to one cutting plotter through its USBDevice. queryConfiguration opens the device, sends
 * three question strings in turn, reads each answer and hands its text to takeAnswer. takeAnswer
 * parses model, settings and cutting-area answers into the private fields and marks each in the
 * shared QueryFlags until all three have arrived. createPlotter runs that query and then identify,
 * which picks a PlotterTemplate by the reported device name. sendSettings and sendReportedSettings
 * need the device already open, while queryConfiguration opens and closes it on its own.
 */
#include "output/usb/plotter.h"

#include "model/manufacturer.h"
#include "model/plottertemplate.h"
#include "output/usb/usbdevice.h"
#include "platform/sleeper.h"

#include <QLoggingCategory>
#include <QStringList>

#include <climits>
#include <cstring>

// Defined here; plotterpool.cpp declares it and logs to the same category.
Q_LOGGING_CATEGORY(lcPlotter, "zolvane.plotter")

namespace {

// Sent in turn: round i sends kQuestions[i % 3].
const QByteArray kQuestions[3] = {QByteArrayLiteral("\x1b.R4:"), QByteArrayLiteral("\x1b.R1:"),
                                  QByteArrayLiteral("OH;")};
// Number of question-and-read rounds before the query gives up.
constexpr int kAttempts = 50;
// One byte less than the read buffer, so the buffer always keeps a terminating zero.
constexpr int kAnswerCapacity = 999;

// A field read as a decimal integer; anything else, overflow included, is 0.
int number(const QString& field)
{
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    return ok ? value : 0;
}

// A field of digits only that fits an int, else -1.
int decimalField(const QString& field)
{
    if (field.isEmpty())
        return -1;
    // Unlike number, signs are rejected here, so a negative or signed field counts as malformed.
    for (const QChar c : field) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return -1;
    }
    bool ok = false;
    const int value = field.toInt(&ok, 10);
    return ok ? value : -1;
}

// Fields 1 to 7 of a settings answer: speed, force, offset and quality of at least 0, edge
// smoothing and unroll media 0 or 1, media type 0, 1 or 2.
bool wellFormedSettings(const QStringList& fields)
{
    // Indexed by field number; slot 0 is the answer's tag and is never checked, and the caller
    // guarantees at least eight fields.
    static const int maximum[8] = {0, INT_MAX, INT_MAX, INT_MAX, INT_MAX, 1, 1, 2};
    for (int i = 1; i <= 7; ++i) {
        const int value = decimalField(fields[i]);
        if (value < 0 || value > maximum[i])
            return false;
    }
    return true;
}

char digit(bool on)
{
    return on ? '1' : '0';
}

} // namespace

Plotter::Plotter(USBDevice* device, QObject* parent)
    : QObject(parent)
    , _usbDevice(device)
{
}

bool Plotter::open()
{
    // Without a device nothing is opened and false comes back.
    return _usbDevice && _usbDevice->open();
}

void Plotter::close()
{
    if (_usbDevice)
        _usbDevice->close();
}

bool Plotter::write(const char* data, int length, const CancelPredicate& cancel)
{
    return _usbDevice
           && _usbDevice->write(reinterpret_cast<const unsigned char*>(data), length, cancel);
}

bool Plotter::sendSettings(int, bool unrollMedia, bool edgeSmoothing, int,
                           const CancelPredicate& cancel)
{
    QByteArray command;
    // Example: unrollMedia true and edgeSmoothing false give the bytes ending in 20;1: and then
    // 19;0:, sent as one write.
    command += "\x1b.C1;20;";
    command += digit(unrollMedia);
    command += ":\x1b.C1;19;";
    command += digit(edgeSmoothing);
    command += ':';
    qCDebug(lcPlotter).noquote() << "CMD: " + QString::fromLatin1(command);
    return write(command.constData(), command.size(), cancel);
}

bool Plotter::sendReportedSettings(const CancelPredicate& cancel)
{
    // Until a well-formed settings answer arrived the fields hold their defaults, so nothing is
    // sent.
    if (!_settingsKnown) {
        qCDebug(lcPlotter) << "Settings not reported by the plotter; nothing written back";
        return false;
    }
    return sendSettings(0, unrollMedia(), edgeSmoothing(), mediaType(), cancel);
}

QString Plotter::answerText(const char* bytes, int length)
{
    // qstrnlen stops at the first zero byte within length; a negative length counts as 0 and gives
    // an empty text.
    const int size = static_cast<int>(qstrnlen(bytes, static_cast<uint>(qMax(0, length))));
    QString text = QString::fromUtf8(bytes, size);
    text.remove(QLatin1Char('\r'));
    text.remove(QLatin1Char('\n'));
    return text.trimmed();
}

bool Plotter::takeAnswer(const QString& answer, QueryFlags& flags)
{
    const QLatin1String end(";");
    // Each prefix branch is tested on its own and updates only its own fields and flag.
    if (answer.startsWith(QLatin1String("OR4")) && answer.endsWith(end)) {
        const QStringList f = answer.split(QLatin1Char(','));
        // Both name fields blank drops the answer and leaves flags.model false, so the query keeps
        // asking.
        if (f.size() > 5 && f[1].trimmed().isEmpty() && f[2].trimmed().isEmpty()) {
            qCDebug(lcPlotter).noquote()
                << QStringLiteral("Model answer without a name ignored: %1").arg(answer);
        } else if (f.size() > 5) {
            // The device name joins fields 1 and 2, the firmware fields 3 to 5; later fields are
            // ignored.
            _deviceName = QStringLiteral("%1 / %2").arg(f[1], f[2]);
            _firmware = QStringLiteral("%1 / %2 %3").arg(f[3], f[4], f[5]);
            flags.model = true;
        }
    }
    if (answer.startsWith(QLatin1String("OR1")) && answer.endsWith(end)) {
        const QStringList f = answer.split(QLatin1Char(','));
        // The whole answer is rejected when any of fields 1 to 7 fails, so no field is
        // half-updated; fields after 7 are not checked.
        if (f.size() > 7 && !wellFormedSettings(f)) {
            qCDebug(lcPlotter).noquote()
                << QStringLiteral("Malformed settings answer ignored: %1").arg(answer);
        } else if (f.size() > 7) {
            _speed = number(f[1]);
            _force = number(f[2]);
            _offset = number(f[3]);
            _quality = number(f[4]);
            _edgeSmoothing = number(f[5]) != 0;
            _unrollMedia = number(f[6]) != 0;
            // The reported code maps 1 to 0 and 0 to 1 and keeps 2; validation already limited it
            // to 0, 1 or 2.
            switch (number(f[7])) {
            case 1: _mediaType = 0; break;
            case 0: _mediaType = 1; break;
            case 2: _mediaType = 2; break;
            default: break;
            }
            flags.settings = true;
            // Unlike the flags this stays set for the plotter's lifetime and gates
            // sendReportedSettings.
            _settingsKnown = true;
        }
        qCDebug(lcPlotter).noquote() << QStringLiteral("OR1 found: %1").arg(answer);
    }
    // The area answer needs no terminator and changes the size only with exactly four fields.
    if (answer.startsWith(QLatin1String("0,0,"))) {
        const QStringList f = answer.split(QLatin1Char(','));
        if (f.size() == 4) {
            // Field 2 gives the height and field 3 the width, each divided by 40 with integer
            // division: 4000 becomes 100, 39 becomes 0.
            _mediaHeight = number(f[2]) / 40;
            _mediaWidth = number(f[3]) / 40;
        } else {
            qCDebug(lcPlotter) << "Area answer with" << f.size() << "fields";
        }
        qCDebug(lcPlotter).noquote() << QStringLiteral("0,0 found: %1").arg(answer);
        // An area answer after model and settings completes the query at once; otherwise it only
        // marks area, and a later model or settings answer completes it through the final check.
        if (flags.model && flags.settings)
            return true;
        flags.area = true;
        return false;
    }
    // An answer matching no prefix, such as the empty text of a timed-out read, completes the
    // query only when all three flags are already set.
    return flags.model && flags.settings && flags.area;
}

bool Plotter::queryConfiguration()
{
    // USBDevice::open closes any earlier handle first, so the query starts on a fresh one.
    if (!_usbDevice || !_usbDevice->open())
        return false;
    const UsbServices& services = _usbDevice->services();
    QueryFlags flags;
    for (int i = 0; i < kAttempts;) {
        const QByteArray& question = kQuestions[i % 3];
        // A 20 ms pause precedes each question; the write's result is not checked, and only the
        // read decides the round.
        services.sleeper->sleep(20);
        write(question.constData(), question.size());

        char buffer[kAnswerCapacity + 1];
        // Zeroing the buffer lets answerText stop where the received bytes end.
        std::memset(buffer, 0, sizeof buffer);
        const int received =
            _usbDevice->read(reinterpret_cast<unsigned char*>(buffer), kAnswerCapacity);
        // Only a read failure ends the query early; a timeout returns 0 and counts as a round with
        // an empty answer.
        if (received < 0) {
            _usbDevice->close();
            return false;
        }
        const QString answer = answerText(buffer, received);
        qCDebug(lcPlotter).noquote()
            << QStringLiteral("Frage: %1 Antwort: %2").arg(QString::fromLatin1(question), answer);
        if (takeAnswer(answer, flags)) {
            qCDebug(lcPlotter) << "All values found";
            _usbDevice->close();
            emit ConfigurationDataChanged();
            return true;
        }
        // The round is counted after its answer, so the reconnect test sees completed rounds.
        ++i;
        // Reconnects after rounds 20, 30 and 40 by closing, waiting 1200 ms and reopening; after
        // round 50 the loop ends instead.
        if (i < kAttempts && i % 10 == 0 && i > 19) {
            _usbDevice->close();
            services.sleeper->sleep(1200);
            _usbDevice->open();
        }
    }
    _usbDevice->close();
    qCDebug(lcPlotter).noquote() << QStringLiteral("%1 %2 %3")
                                        .arg(int(flags.settings))
                                        .arg(int(flags.model))
                                        .arg(int(flags.area));
    // Reached after 50 rounds without all three answers; the message goes out through the
    // services.
    services.inform(QStringLiteral("Fehler: Der Plotter lieferte keine Daten."));
    return false;
}

PlotterTemplate* Plotter::matchTemplate(const QString& deviceName,
                                        const QList<PlotterTemplate*>& templates)
{
    // The name test uses the trimmed text, the key test the untrimmed deviceName.
    const QString text = deviceName.trimmed();
    PlotterTemplate* byKey = nullptr;
    for (PlotterTemplate* candidate : templates) {
        if (!candidate)
            continue;
        // An empty name would end every text, also the empty one of a failed query.
        if (!candidate->_name.isEmpty() && text.endsWith(candidate->_name))
            return candidate;
        // Once a key match is kept, later candidates are tried by name only, so a later name match
        // still beats an earlier key match.
        if (byKey)
            continue;
        for (const QString& key : candidate->_keys) {
            if (deviceName.contains(key)) {
                byKey = candidate;
                break;
            }
        }
    }
    return byKey;
}

void Plotter::identify(int id, const QList<PlotterTemplate*>& templates)
{
    // Without a match nothing changes: the plotter keeps id -1, an empty name, no template and
    // protocol 0, and the id passed in is dropped.
    PlotterTemplate* found = matchTemplate(_deviceName, templates);
    if (!found)
        return;
    _id = id;
    _name = found->_name;
    _template = found;
    _protocol = found->_protocol;
}

bool Plotter::isSupportedDevice(USBDevice* device)
{
    // The template count comes from the presets and only appears in the log.
    return isSupportedDevice(device, presetPlotterTemplates().size());
}

bool Plotter::isSupportedDevice(USBDevice* device, int templateCount)
{
    qCDebug(lcPlotter).noquote() << QStringLiteral("VendorID %1").arg(device->vendorId());
    qCDebug(lcPlotter).noquote() << QStringLiteral("ProductID %1").arg(device->productId());
    qCDebug(lcPlotter).noquote() << QStringLiteral("Plotter Count %1").arg(templateCount);
    // Only the vendor id decides; product id and template count are logged but not tested.
    return device->vendorId() == manufacturerVendorId;
}

Plotter* Plotter::createPlotter(int id, USBDevice* device)
{
    return createPlotter(id, device, presetPlotterTemplates());
}

Plotter* Plotter::createPlotter(int id, USBDevice* device,
                                const QList<PlotterTemplate*>& templates)
{
    auto* plotter = new Plotter(device);
    // The query's result is not checked: a plotter that answered nothing is still identified,
    // against an empty device name, and returned.
    plotter->queryConfiguration();
    plotter->identify(id, templates);
    return plotter;
}
