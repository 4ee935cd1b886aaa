#pragma once

#include <QColor>
#include <QHash>
#include <QList>
#include <QUuid>
#include <QVector>

class ZVObjectColor;

// The colour model a QColor holds its values in: the one whose conversion leaves it unchanged
// (QColor's equality compares the model too).
inline QColor::Spec colorModel(const QColor& color)
{
    if (!color.isValid())
        return QColor::Invalid;
    if (color.toRgb() == color)
        return QColor::Rgb;
    if (color.toCmyk() == color)
        return QColor::Cmyk;
    if (color.toHsv() == color)
        return QColor::Hsv;
    if (color.toHsl() == color)
        return QColor::Hsl;
    return QColor::ExtendedRgb;
}

// Finds the colour entry of a colour in constant time while a reader builds the colour list.
// Equality is QColor's: same colour model and same values, all invalid colours equal. When
// several added entries hold the same colour, the one added last is found, or the one added
// first when the index is built with FirstWins.
class ColorEntryIndex
{
public:
    enum Wins { LastWins, FirstWins };
    explicit ColorEntryIndex(Wins wins = LastWins) : _wins(wins) {}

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

    Wins _wins;
    QHash<Key, ZVObjectColor*> _byKey;
    QList<ZVObjectColor*> _other;   // colours of a model the key does not cover
};

// The colour entries of each UID, in list order.
class ColorUidIndex
{
public:
    ColorUidIndex() = default;
    explicit ColorUidIndex(const QList<ZVObjectColor*>& colors);

    void add(ZVObjectColor* entry);
    // The entries that carry the UID, in the order they were added; empty when none does.
    const QVector<ZVObjectColor*>& entries(const QUuid& uid) const;
    bool contains(const QUuid& uid) const { return _byUid.contains(uid); }

private:
    QHash<QUuid, QVector<ZVObjectColor*>> _byUid;
};
