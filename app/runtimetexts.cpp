#include "app/runtimetexts.h"

#include <QCoreApplication>

#include "app/mainwindowform.h"
#include "model/document.h"
#include "model/material.h"

QString parameterGroupTitle(const Material& material)
{
    return QCoreApplication::translate("MainWindow", "Parameter für %1").arg(material.name());
}

QString copiesLabelText(bool autoPlacement)
{
    return autoPlacement ? QStringLiteral("Anzahl") : QStringLiteral("Horizontal");
}

void applyRunTimeTexts(Ui_MainWindow& ui, const Document& document)
{
    if (document._currentMaterial)
        ui.gbParameter->setTitle(parameterGroupTitle(*document._currentMaterial));
    ui.lblKopienHorzOderAnzahl->setText(copiesLabelText(document._autoPlacement));
}
