/*
 * Stores the current material and blade as integer ids in the settings store, and restores them by
 * looking the ids up in the document's lists. Saving writes only the selections that are set.
 * Loading keeps the current selection when its stored id is missing, is not an integer or matches
 * no record, and emits DataChanged in every case.
 */
#include "model/blade.h"
#include "model/document.h"
#include "model/material.h"
#include "platform/logging.h"
#include "platform/settingsstore.h"

#include <optional>

namespace {

const QString kMaterialKey = QStringLiteral("SelectedMaterialID");
const QString kBladeKey = QStringLiteral("SelectedBladeID");

// The stored id under key; empty when the key is missing or its value is not an integer.
std::optional<int> storedId(const QString& key)
{
    if (!hasStoredSetting(key))
        return std::nullopt;
    bool ok = false;
    const int id = storedSetting(key).toInt(&ok);
    if (!ok)
        return std::nullopt;
    return id;
}

template <typename Record>
Record* firstWithId(const QList<Record*>& records, int id)
{
    // Null records are skipped; with duplicate ids the first match wins.
    for (Record* record : records) {
        if (record && record->id() == id)
            return record;
    }
    return nullptr;
}

} // namespace

void Document::SaveSelection()
{
    if (_currentMaterial)
        storeSetting(kMaterialKey, _currentMaterial->id());
    if (_currentBlade)
        storeSetting(kBladeKey, _currentBlade->id());
}

void Document::LoadSelection()
{
    if (const auto id = storedId(kMaterialKey)) {
        if (Material* material = firstWithId(_materials, *id))
            _currentMaterial = material;
    }
    if (const auto id = storedId(kBladeKey)) {
        if (Blade* blade = firstWithId(_blades, *id)) {
            _currentBlade = blade;
            qCDebug(lcModel).noquote() << QStringLiteral("Selected blade: %1").arg(*id);
        }
    }
    emit DataChanged();
}
