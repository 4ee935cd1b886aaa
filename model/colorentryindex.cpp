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
    return qHashBits(key.v, sizeof(key.v), seed ^ uint(key.model));
}

// QColor keeps 16 bits per component; the key holds exactly the values its operator== compares.
bool ColorEntryIndex::keyFor(const QColor& color, Key* key)
{
    const auto to16 = [](qreal f) { return quint16(std::lround(f * 65535.0)); };
    key->model = int(color.spec());
    switch (color.spec()) {
    case QColor::Invalid:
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
    if (keyFor(entry->color(), &key))
        _byKey.insert(key, entry);
    else
        _other.append(entry);
}

ZVObjectColor* ColorEntryIndex::find(const QColor& color) const
{
    Key key;
    if (keyFor(color, &key))
        return _byKey.value(key, nullptr);
    for (int i = _other.size() - 1; i >= 0; --i) {
        if (_other.at(i)->color() == color)
            return _other.at(i);
    }
    return nullptr;
}
