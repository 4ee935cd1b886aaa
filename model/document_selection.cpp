#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"
#include "platform/logging.h"

#include <QSettings>

#include <optional>

namespace {

const QString kMaterialKey = QStringLiteral("SelectedMaterialID");
const QString kBladeKey = QStringLiteral("SelectedBladeID");

// The stored id under key; empty when the key is missing or its value is not an integer.
std::optional<int> storedId(const QSettings& settings, const QString& key)
{
    if (!settings.contains(key))
        return std::nullopt;
    bool ok = false;
    const int id = settings.value(key).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

template <typename Record>
Record* firstWithId(const QList<Record*>& records, int id)
{
    for (Record* record : records) {
        if (record && record->id() == id)
            return record;
    }
    return nullptr;
}

} // namespace

void Document::SaveSelection()
{
    QSettings settings;
    if (_currentMaterial)
        settings.setValue(kMaterialKey, _currentMaterial->id());
    if (_currentBlade)
        settings.setValue(kBladeKey, _currentBlade->id());
}

void Document::LoadSelection()
{
    const QSettings settings;
    if (const auto id = storedId(settings, kMaterialKey)) {
        if (Material* material = firstWithId(_materials, *id))
            _currentMaterial = material;
    }
    if (const auto id = storedId(settings, kBladeKey)) {
        if (Blade* blade = firstWithId(_blades, *id)) {
            _currentBlade = blade;
            qCDebug(lcModel).noquote() << QStringLiteral("Selected blade: %1").arg(*id);
        }
    }
    emit DataChanged();
}
