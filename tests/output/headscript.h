#pragma once

#include "output/cuttinghead.h"

#include <QMetaType>
#include <QString>
#include <QtTest>

#include <functional>

// A sequence of calls on a cutting head, as one column of a data-driven test.
using HeadScript = std::function<void(CuttingHead&)>;
Q_DECLARE_METATYPE(HeadScript)

// Knife down at (0, 0) after a travel there.
inline void startAtOrigin(CuttingHead& head)
{
    head.lineTo(0, 0);
    head.penDown();
}

// A 10 mm square from the current point (0, 0), then the knife goes up.
inline void cutSquare(CuttingHead& head)
{
    head.lineTo(10, 0);
    head.lineTo(10, 10);
    head.lineTo(0, 10);
    head.lineTo(0, 0);
    head.penUp();
}

// Columns "script", "record" and "expected"; every row is added once with geometry recording
// off and once with it on, because the command text must not depend on it.
inline void addScriptColumns()
{
    QTest::addColumn<HeadScript>("script");
    QTest::addColumn<bool>("record");
    QTest::addColumn<QString>("expected");
}

inline void addScriptRow(const char* name, const HeadScript& script, const char* expected)
{
    for (bool record : {false, true}) {
        QTest::addRow("%s [%s]", name, record ? "recording" : "plain")
            << script << record << QString::fromLatin1(expected);
    }
}

// Runs the row's script on a new head and returns everything it wrote.
inline QString runScriptRow()
{
    QFETCH(HeadScript, script);
    QFETCH(bool, record);
    CuttingHead head;
    head.setRecordGeometry(record);
    script(head);
    return head.takeCommands();
}
