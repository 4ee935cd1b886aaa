#pragma once

#include <QByteArray>
#include <QString>

// Reads text with the framework's own reader (a settings object on a file of its own in folder,
// removed again) and compares what it reads with readSettingsText: the same keys, and for every
// value the framework keeps as a text or a list of texts, the same texts. Returns what differs,
// or an empty string when they agree. Only for a text in which the check found nothing
// unreadable: the framework decodes every value it reads.
QString settingsDisagreement(const QByteArray& text, const QString& folder);
