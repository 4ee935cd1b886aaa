#pragma once

// The job-layout goldens: documents built on fixture S and the blocks their jobs must give,
// byte for byte, typed in from the worked-out figures.

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class Document;

struct JobGolden
{
    QString name;
    std::function<void(Document&)> setup;   // applied to a Document holding fixture S
    bool escape = false;
    QStringList blocks;                     // "[pause,segment,(a,b,c,d)] text" lines
    bool apiOnly = false;                   // a job file cannot carry these settings exactly
};

QVector<JobGolden> jobGoldens();

// File name of a golden's fixture, without extension.
QString jobGoldenFileName(const QString& name);

// The plotter text of a listing: the block texts one after the other, <ESC> as 0x1B.
QByteArray jobGoldenText(const QStringList& blocks);
