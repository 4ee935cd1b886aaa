/*
 * Tests the file helpers against real files in a temporary directory. readWholeFile must return a
 * file's bytes exactly, or fail with the errno left in the out-parameter and the buffer emptied.
 * isOwnRegularFile and readOwnRegularFile must accept only a regular file at the path itself,
 * rejecting links, FIFOs, directories and files owned by another user. Each test seeds the outputs
 * with other values, so a call that leaves them untouched fails the comparison.
 */
#include "platform/files.h"

#include <QtTest>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

class TestFiles : public QObject
{
    Q_OBJECT

private slots:
    void readsWholeFile_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("empty") << QByteArray();
        // The explicit length 7 keeps the first seven bytes, ending with the embedded NUL byte,
        // which a plain C-string constructor would stop at.
        QTest::newRow("text") << QByteArray("<a/>\r\n\0x", 7);
        // 200000 bytes checks that content far larger than the other rows comes back whole.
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

        // Seeding "old" and -1 proves a successful read replaces the buffer and sets the error to
        // 0.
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
        // The parent "missing" does not exist, so the lookup fails before the last component.
        QTest::newRow("missing folder") << "missing/folder" << ENOENT;
        QTest::newRow("directory") << "directory" << EISDIR;
        // A FIFO with no writer is expected to be refused with EINVAL rather than read.
        QTest::newRow("fifo") << "fifo" << EINVAL;
        // "file" is a regular file, so using it as a folder gives ENOTDIR.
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
            // The inner scope closes the file, leaving an empty regular file for the "file/below"
            // row.
            QFile file(dir.filePath("file"));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }

        QByteArray read("old");
        int error = 0;
        QVERIFY(!readWholeFile(dir.filePath(kind), &read, &error));
        QCOMPARE(error, expected);
        // On failure the buffer seeded with "old" must come back empty, not keep its old bytes.
        QVERIFY(read.isEmpty());
    }

    void emptyPath()
    {
        QByteArray read;
        int error = 0;
        QVERIFY(!readWholeFile(QString(), &read, &error));
        QCOMPARE(error, ENOENT);
    }

    void ownRegularFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("own");
        QTest::addColumn<int>("error");
        QTest::newRow("file") << "file" << true << 0;
        // The link points at the caller's own regular file, yet the own-file helpers are expected
        // to refuse it with ELOOP.
        QTest::newRow("link to own file") << "link" << false << ELOOP;
        QTest::newRow("missing") << "missing" << false << ENOENT;
        QTest::newRow("fifo") << "fifo" << false << EINVAL;
        QTest::newRow("directory") << "directory" << false << EISDIR;
        QTest::newRow("another user's file") << "foreign" << false << EPERM;
    }

    void ownRegularFiles()
    {
        QFETCH(QString, kind);
        QFETCH(bool, own);
        QFETCH(int, error);
        QTemporaryDir dir;
        const QString file = dir.filePath("file");
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("data");
        }
        const QString path = dir.filePath(kind);
        const QByteArray name = QFile::encodeName(path);
        if (kind == "link")
            QCOMPARE(::symlink(QFile::encodeName(file).constData(), name.constData()), 0);
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        else if (kind == "directory")
            QVERIFY(QDir(dir.path()).mkdir(kind));
        else if (kind == "foreign") {
            // Only root may give a file away, so the row is skipped for other users.
            if (::geteuid() != 0)
                QSKIP("changing a file's owner needs root");
            QVERIFY(QFile::copy(file, path));
            // The test runs as uid 0 here, so owner 65534 differs from the effective user.
            QCOMPARE(::chown(name.constData(), 65534, 65534), 0);
        }
        // The predicate and the reader must agree on every row, and a refused read leaves the
        // buffer empty.
        QCOMPARE(isOwnRegularFile(path), own);
        QByteArray read("old");
        int osError = -1;
        QCOMPARE(readOwnRegularFile(path, &read, &osError), own);
        QCOMPARE(osError, error);
        QCOMPARE(read, own ? QByteArray("data") : QByteArray());
        // The plain read follows the link.
        if (kind == "link") {
            QVERIFY(readWholeFile(path, &read, &osError));
            QCOMPARE(read, QByteArray("data"));
        }
    }
};

// Runs without a GUI application object, as only files are involved.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
