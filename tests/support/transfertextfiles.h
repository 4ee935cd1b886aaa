#pragma once

// Transfer texts packed with one kind of element, for the reader's per-kind limits.

#include <QByteArray>

// count layers, each named by the line after it.
inline QByteArray transferTextOfLayers(int count)
{
    return QByteArray("ZVEbene\nE\n").repeated(count);
}

// One object with count fill colours, each an RGB colour of its own (a fill colour read later
// replaces the object's earlier one, but every colour gets an entry).
inline QByteArray transferTextOfFillColours(int count)
{
    QByteArray text = "ZVEbene\nE\nZVObjekt\n";
    for (int k = 0; k < count; ++k) {
        text += "ZVFuellfarbe\nunbenannt\nRGB\n" + QByteArray::number(k & 255) + ' ' + QByteArray::number((k >> 8) & 255)
                + ' ' + QByteArray::number(k >> 16) + '\n';
    }
    return text;
}
