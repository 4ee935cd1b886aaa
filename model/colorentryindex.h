#pragma once

#include <QColor>
#include <QHash>
#include <QList>

class ZVObjectColor;

// Finds the colour entry of a colour in constant time while a reader builds the colour list.
// Equality is QColor's: same colour model and same values, all invalid colours equal. When
// several added entries hold the same colour, the one added last is found.
class ColorEntryIndex
{
public:
    void add(ZVObjectColor* entry);
    ZVObjectColor* find(const QColor& color) const;

private:
    struct Key
    {
        int model = 0;
        quint16 v[5] = {0, 0, 0, 0, 0};
        bool operator==(const Key& o) const;
    };
    friend uint qHash(const Key& key, uint seed);
    static bool keyFor(const QColor& color, Key* key);

    QHash<Key, ZVObjectColor*> _byKey;
    QList<ZVObjectColor*> _other;   // colours of a model the key does not cover
};
