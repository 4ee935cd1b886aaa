/*
 * Builds the main window's run-time texts: the parameter group's title from the document's current
 * material, or a plain title without one, and the first copies label from the placement mode.
 */
#include "app/runtimetexts.h"

#include <QCoreApplication>

#include "app/mainwindowform.h"
#include "model/document.h"
#include "model/material.h"

QString parameterGroupTitle(const Material& material)
{
    // %1 is filled after translation, so the material's name goes in unchanged.
    return QCoreApplication::translate("MainWindow", "Parameter für %1").arg(material.name());
}

QString parameterGroupTitleWithoutMaterial()
{
    return QCoreApplication::translate("MainWindow", "Parameter");
}

QString copiesLabelText(bool autoPlacement)
{
    return autoPlacement ? QStringLiteral("Anzahl") : QStringLiteral("Horizontal");
}

void applyRunTimeTexts(Ui_MainWindow& ui, const Document& document)
{
    // The form's own title names a material that need not be the one in use.
    ui.gbParameter->setTitle(document._currentMaterial ? parameterGroupTitle(*document._currentMaterial)
                                                       : parameterGroupTitleWithoutMaterial());
    // Called after retranslateUi; without it the form's own texts would stay.
    ui.lblKopienHorzOderAnzahl->setText(copiesLabelText(document._autoPlacement));
}
