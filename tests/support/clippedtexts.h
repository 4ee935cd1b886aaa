#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// The texts under root that do not fit their widget, one line each ("objectName: text (needs
// n, has m)"): labels, check boxes, radio and push buttons, group-box titles (and contents),
// every entry of a combo box and the tab texts. Hidden widgets are left out, and so are labels
// whose width the layout ignores (run-time data cut on purpose, such as a long folder name).
QStringList clippedTexts(QWidget* root);

// Where a screenshot test writes its pictures: base under the offscreen platform, base/xvfb
// under a real X server, so that both runs of a test keep their own files.
QString screenshotFolder(const QString& base);
