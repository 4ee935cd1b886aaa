/*
 * Builds the main window on the transfer data and, when asked, reports its import limit.
 */
#include "app/startupwindow.h"

#include "app/mainwindow.h"

QWidget* createMainWindow(QStringList&& data, bool isSvg, TransferLimit* limit)
{
    auto* window = new MainWindow(std::move(data), isSvg, nullptr);
    if (limit)
        *limit = window->importLimit();
    return window;
}
