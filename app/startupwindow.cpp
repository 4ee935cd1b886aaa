#include "app/startupwindow.h"

#include "app/mainwindow.h"

QWidget* createMainWindow(QStringList&& data, bool isSvg)
{
    return new MainWindow(std::move(data), isSvg, nullptr);
}
