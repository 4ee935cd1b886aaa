#pragma once

#include "app/mainwindowform.h"

#include <QMainWindow>
#include <memory>

// The bare main-window form on a plain QMainWindow, as the tests build it.
struct MainWindowForm {
    QMainWindow window;
    Ui_MainWindow ui;

    explicit MainWindowForm(const QString& windowName = QString())
    {
        if (!windowName.isEmpty())
            window.setObjectName(windowName);
        ui.setupUi(&window);
    }

    template<typename T>
    T* find(const char* name) { return window.findChild<T*>(QString::fromLatin1(name)); }
};

// Folder of the form tables (tests/form).
inline QString formTable(const char* file)
{
    return QStringLiteral(ZOLVANE_FORM_TABLES "/") + QString::fromLatin1(file);
}
