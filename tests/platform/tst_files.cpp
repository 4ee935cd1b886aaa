#include "platform/files.h"

#include <QtTest>

#include <cerrno>
#include <sys/stat.h>

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsWholeFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("<a/>\r\n\0x", 7);
        QTest::newRow("larger than one read") << QByteArray(200000, 'z');
    }

    void readsWholeFile()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        const QString path = dir.filePath("f.xml");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        QByteArray read("old");
        int error = -1;
        QVERIFY(readWholeFile(path, &read, &error));
        QCOMPARE(read, content);
        QCOMPARE(error, 0);
    }

    void failuresCarryErrno_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("expected");
        QTest::newRow("missing") << "missing" << ENOENT;
        QTest::newRow("missing folder") << "missing/folder" << ENOENT;
        QTest::newRow("directory") << "directory" << EISDIR;
        QTest::newRow("fifo") << "fifo" << EINVAL;
        QTest::newRow("not a folder") << "file/below" << ENOTDIR;
    }

    void failuresCarryErrno()
    {
        QFETCH(QString, kind);
        QFETCH(int, expected);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir("directory"));
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("fifo")).constData(), 0600) == 0);
        {
            QFile file(dir.filePath("file"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        QByteArray read("old");
        int error = 0;
        QVERIFY(!readWholeFile(dir.filePath(kind), &read, &error));
        QCOMPARE(error, expected);
        QVERIFY(read.isEmpty());
    }

    void emptyPath()
    {
        QByteArray read;
        int error = 0;
        QVERIFY(!readWholeFile(QString(), &read, &error));
        QCOMPARE(error, ENOENT);
    }
};

QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
