// Arbitrary bytes as the presets file: loading must never crash, hang or leak, and whatever it
// reads must be well-formed records.
#include "model/blade.h"
#include "model/material.h"
#include "model/plottertemplate.h"
#include "model/zolvanepresets.h"
#include "support/recordingmessageservice.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QLoggingCategory>

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace {
RecordingMessageService* boxes = nullptr;
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    static QCoreApplication app(*argc, *argv);
    QLoggingCategory::setFilterRules(QStringLiteral("zolvane.*=false"));
    static RecordingMessageService service;
    boxes = &service;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
    boxes->clear();
    ZolvanePresets presets;
    presets.loadFromData(bytes);

    // At most one box per load, and only for a file that did not parse or decode.
    if (boxes->count() > 1)
        std::abort();

    for (const Blade* blade : *presets.blades()) {
        if (!std::isfinite(blade->_offsetCorrection))
            std::abort();
    }
    for (const PlotterTemplate* plotter : *presets.plotterTemplates()) {
        if (plotter->_protocol != 0 && plotter->_protocol != 1)
            std::abort();
        for (const QString& key : plotter->_keys) {
            if (key.isEmpty() || key.contains(QLatin1Char(' ')))
                std::abort();
        }
    }
    return 0;
}
