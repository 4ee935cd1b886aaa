// Stand-in for the device console's driver-node listing, read from sysfs.
//
//   devcon.exe drivernodes USB\Vid_<4 hex digits>*     (letter case does not matter)
//
// Prints, for each USB device with that vendor id:
//   USB\VID_0123&PID_1A2B\<sysfs name>
//       Name: <product>                  (when the device names itself)
// and then a count line. Exit codes: 0 done, 2 bad arguments.
// ZOLVANE_SYSFS_USB_DEVICES replaces /sys/bus/usb/devices.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>

namespace {

QString readAttribute(const QDir& device, const QString& name, bool* ok)
{
    QFile file(device.filePath(name));
    *ok = file.open(QIODevice::ReadOnly);
    return *ok ? QString::fromUtf8(file.readAll()).trimmed() : QString();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    static const QRegularExpression pattern(QStringLiteral("^USB\\\\VID_([0-9A-F]{4})\\*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match =
        args.size() == 2 ? pattern.match(args[1]) : QRegularExpressionMatch();
    if (args.size() != 2 || args[0].compare(QLatin1String("drivernodes"), Qt::CaseInsensitive) != 0
        || !match.hasMatch()) {
        std::fputs("devcon: usage: devcon.exe drivernodes USB\\Vid_<vendor>*\n", stderr);
        return 2;
    }
    const QString vendor = match.captured(1).toLower();

    QString root = qEnvironmentVariable("ZOLVANE_SYSFS_USB_DEVICES");
    if (root.isEmpty())
        root = QStringLiteral("/sys/bus/usb/devices");

    QTextStream out(stdout);
    int count = 0;
    const QStringList entries = QDir(root).entryList(QDir::Dirs | QDir::NoDotAndDotDot,
                                                     QDir::Name);
    for (const QString& name : entries) {
        const QDir device(QDir(root).filePath(name));
        bool ok = false;
        const QString idVendor = readAttribute(device, QStringLiteral("idVendor"), &ok).toLower();
        if (!ok || idVendor != vendor)
            continue;
        const QString idProduct = readAttribute(device, QStringLiteral("idProduct"), &ok);
        if (!ok)
            continue;
        out << "USB\\VID_" << idVendor.toUpper() << "&PID_" << idProduct.toUpper() << '\\'
            << name << '\n';
        const QString product = readAttribute(device, QStringLiteral("product"), &ok);
        if (ok && !product.isEmpty())
            out << "    Name: " << product << '\n';
        ++count;
    }
    out << count << " matching device(s) found.\n";
    return 0;
}
