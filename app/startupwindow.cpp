#include "app/startupwindow.h"

#include "app/mainwindow.h"

QWidget* createMainWindow(const QStringList& data, bool isSvg)
{
    return new MainWindow(data, isSvg, nullptr);
}
