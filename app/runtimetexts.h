#pragma once

#include <QString>

class Document;
class Material;
class Ui_MainWindow;

// Texts the main window sets at run time. They are plain texts, never passed through the
// translation: the material name is already in the chosen language.

// "Parameter für " + the material's name, in the window's language: the parameter group's title.
QString parameterGroupTitle(const Material& material);
// The parameter group's title while no material is in use: "Parameter", in the window's language.
QString parameterGroupTitleWithoutMaterial();

// "Anzahl" under automatic placement, else "Horizontal": the label of the first copies box.
QString copiesLabelText(bool autoPlacement);

// Sets both texts again from the Document, after retranslateUi has put back the form's texts.
// Changes nothing else.
void applyRunTimeTexts(Ui_MainWindow& ui, const Document& document);
