#pragma once

#include "platform/messages.h"

// Asks `presenter` (the installed message service when null) for a box on the GUI thread:
// directly when called there (or when there is no application object), otherwise through a
// blocking queued call while the calling thread waits for the answer.
QMessageBox::StandardButton showOnGuiThread(MessageService* presenter, QMessageBox::Icon icon,
                                            const QString& title, const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton);

// True on the thread of the application object.
bool isGuiThread();
