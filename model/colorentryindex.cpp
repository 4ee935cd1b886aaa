/*
 * Implements a hashed lookup of colour entries by colour and a grouping of entries by UID. RGB and
 * CMYK colours, and invalid ones, become a key of their model plus 16-bit components. HSV, HSL and
 * extended-RGB colours have no key; they are kept in _other and scanned linearly. Either way,
 * FirstWins or LastWins decides which of several equal entries is found.
 */
#include "model/colorentryindex.h"

#include "model/zvobjectcolor.h"

#include <QHashFunctions>

#include <cmath>

bool ColorEntryIndex::Key::operator==(const Key& o) const
{
    return model == o.model && v[0] == o.v[0] && v[1] == o.v[1] && v[2] == o.v[2] && v[3] == o.v[3]
        && v[4] == o.v[4];
}

uint qHash(const ColorEntryIndex::Key& key, uint seed)
{
    // The model is mixed into the seed, and all five slots are hashed; v[4] stays 0 outside CMYK.
    return qHashBits(key.v, sizeof(key.v), seed ^ uint(key.model));
}

// QColor keeps 16 bits per component; the key holds exactly the values its operator== compares.
bool ColorEntryIndex::keyFor(const QColor& color, Key* key)
{
    // Maps a 0 to 1 component onto 0 to 65535; 0.5 gives lround(32767.5) = 32768.
    const auto to16 = [](qreal f) { return quint16(std::lround(f * 65535.0)); };
    const QColor::Spec model = colorModel(color);
    key->model = int(model);
    switch (model) {
    case QColor::Invalid:
        // Every invalid colour gets the same all-default key, so all of them compare equal.
        return true;
    case QColor::Rgb: {
        const QRgba64 c = color.rgba64();
        key->v[0] = c.alpha();
        key->v[1] = c.red();
        key->v[2] = c.green();
        key->v[3] = c.blue();
        return true;
    }
    case QColor::Cmyk: {
        qreal c = 0, m = 0, y = 0, k = 0, a = 0;
        color.getCmykF(&c, &m, &y, &k, &a);
        key->v[0] = to16(a);
        key->v[1] = to16(c);
        key->v[2] = to16(m);
        key->v[3] = to16(y);
        key->v[4] = to16(k);
        return true;
    }
    default:
        return false;
    }
}

void ColorEntryIndex::add(ZVObjectColor* entry)
{
    Key key;
    // Under FirstWins a later entry with an existing key is skipped; under LastWins it overwrites.
    if (!keyFor(entry->color(), &key))
        _other.append(entry);
    else if (_wins == LastWins || !_byKey.contains(key))
        _byKey.insert(key, entry);
}

ZVObjectColor* ColorEntryIndex::find(const QColor& color) const
{
    Key key;
    if (keyFor(color, &key))
        return _byKey.value(key, nullptr);
    const int n = _other.size();
    for (int k = 0; k < n; ++k) {
        // Scans from the front for FirstWins and from the back for LastWins, the same rule as the
        // hashed case.
        ZVObjectColor* entry = _other.at(_wins == FirstWins ? k : n - 1 - k);
        if (entry->color() == color)
            return entry;
    }
    return nullptr;
}

ColorUidIndex::ColorUidIndex(const QList<ZVObjectColor*>& colors)
{
    _byUid.reserve(colors.size());
    for (ZVObjectColor* entry : colors)
        add(entry);
}

void ColorUidIndex::add(ZVObjectColor* entry)
{
    _byUid[entry->uid()].append(entry);
}

const QVector<ZVObjectColor*>& ColorUidIndex::entries(const QUuid& uid) const
{
    // A static empty vector keeps the returned reference valid for an unknown UID.
    static const QVector<ZVObjectColor*> none;
    const auto it = _byUid.constFind(uid);
    return it == _byUid.constEnd() ? none : *it;
}
