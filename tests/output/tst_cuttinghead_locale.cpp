// Command text must not follow the C library's numeric locale, which a German user's
// environment switches to a decimal comma once the application object exists.

#include "output/cuttinghead.h"

#include <QtTest>

#include <clocale>
#include <cstdio>

class TestCuttingHeadLocale : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
            QSKIP("locale de_DE.UTF-8 is not installed");
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "%.1f", 0.2);
        QCOMPARE(QByteArray(buffer), QByteArray("0,2"));  // the locale really is in force
    }

    void commandText()
    {
        CuttingHead head;
        head.init(10, 80, 0.2, 0.25, true, false);
        QCOMPARE(head.takeCommands(),
                 QStringLiteral("IN;VS10;FS80;AS0.2;TO0.250;SP1;\x1b.C1;16;2:\x1b.C1;22;80:"
                                "\x1b.C1;0;:PU;"));
        head.lineTo(10, 30);
        QCOMPARE(head.takeCommands(), QStringLiteral("PU1200,400;PU;"));
        QCOMPARE(head.bladeInitStroke(0.7, 0.5),
                 QStringLiteral("IN;VS5;FS10;AS0.7;TO0.500;SP1;PR;PU0,100;PD0,-100;PU;"));
    }

    void cleanupTestCase() { std::setlocale(LC_ALL, "C"); }
};

QTEST_GUILESS_MAIN(TestCuttingHeadLocale)
#include "tst_cuttinghead_locale.moc"
