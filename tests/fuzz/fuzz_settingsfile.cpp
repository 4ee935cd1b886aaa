// Arbitrary bytes as the settings file: the check of what the framework cannot read. What it
// passes, the framework reads without aborting, with the same keys and texts; a repaired text
// has nothing more to repair, keeps every key and value read, and is read by the framework alike.
#include "platform/settingsfile.h"
#include "support/settingsagreement.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

QTemporaryDir* folder = nullptr;

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "property failed: %s\n", what);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    static QTemporaryDir dir;
    folder = &dir;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray text(reinterpret_cast<const char*>(data), int(size));
    const SettingsText read = readSettingsText(text);
    const QByteArray repaired = withoutSettingsLines(text, read.unreadable);
    if (read.unreadable.isEmpty())
        check(repaired == text, "a text without unreadable lines is changed");
    const SettingsText again = readSettingsText(repaired);
    check(again.unreadable.isEmpty(), "a repaired text has unreadable lines");
    check(again.values == read.values, "the repair changes what is read");
    const QString difference = settingsDisagreement(repaired, folder->path());
    if (!difference.isEmpty())
        std::fprintf(stderr, "%s\n", qPrintable(difference));
    check(difference.isEmpty(), "the framework reads otherwise");
    return 0;
}
