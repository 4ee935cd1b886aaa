/*
 * Decides which transfer-file limit a count has passed and turns that limit into one translated
 * sentence for the user. TransferElementCount::exceeded tests layers, then fill colours, then
 * elements, so a count over several limits reports the first one tested.
 */
#include "model/transferlimits.h"

#include "platform/files.h"

#include <QCoreApplication>

#include "model/inputguard.h"

TransferLimit TransferElementCount::exceeded() const
{
    if (_layers > kTransferTextMaxLayers)
        return TransferLimit::Layers;
    if (_fillColours > kTransferTextMaxFillColours)
        return TransferLimit::FillColours;
    // _maxElements comes from the constructor, so a caller may set a lower element limit than
    // kTransferTextMaxElements.
    if (_elements > _maxElements)
        return TransferLimit::Elements;
    return TransferLimit::None;
}

QString transferLimitReason(TransferLimit limit)
{
    switch (limit) {
    case TransferLimit::None:
        break;
    case TransferLimit::Elements:
        // The limit is shown in whole millions by integer division: 4000000 / 1000000 gives 4.
        return QCoreApplication::translate("TransferLimits", "Die Datei hat mehr als %1 Millionen Elemente (Ebenen, "
                                                             "Objekte, Farben, Pfade und Knoten zusammen).")
            .arg(kTransferTextMaxElements / 1000000);
    case TransferLimit::Layers:
        return QCoreApplication::translate("TransferLimits", "Die Datei hat mehr als %1 Ebenen.")
            .arg(kTransferTextMaxLayers);
    case TransferLimit::FillColours:
        return QCoreApplication::translate("TransferLimits", "Die Datei hat mehr als %1 verschiedene Füllfarben.")
            .arg(kTransferTextMaxFillColours);
    case TransferLimit::ExpandedText:
        return QCoreApplication::translate("TransferLimits", "Mit ihren Entitäten ausgeschrieben wäre die Datei um mehr "
                                                             "als %1 länger.")
            .arg(fileSizeText(kTransferTextMaxEntityChars));
    case TransferLimit::Nesting:
        // The sentence and its depth come from InputGuard.
        return InputGuard::nestingTooDeepText(InputGuard::kMaxXmlDepth);
    }
    // Reached only for None, which returns an empty string.
    return QString();
}
