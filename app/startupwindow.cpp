#include "app/startupwindow.h"

#include <QMainWindow>

QWidget* createMainWindow(const QStringList& data, bool isSvg)
{
    Q_UNUSED(data);
    Q_UNUSED(isSvg);
    auto* window = new QMainWindow();
    window->setWindowTitle(QStringLiteral("Zolvane"));
    return window;
}
