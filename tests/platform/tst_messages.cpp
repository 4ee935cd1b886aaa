#include "platform/messages.h"
#include "support/recordingmessageservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QThread>
#include <QTimer>
#include <QtTest>

class TestMessages : public QObject
{
    Q_OBJECT

private slots:
    // A box requested on a worker thread is shown by the GUI thread; the worker gets the answer.
    void workerBoxShownOnGuiThread()
    {
        QThread* guiThread = QThread::currentThread();
        QString seenTitle, seenText;
        QThread* boxThread = nullptr;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            boxThread = box->thread();
            box->button(QMessageBox::Ok)->click();
        });
        poll.start();

        QMessageBox::StandardButton answer = QMessageBox::NoButton;
        QThread* worker = QThread::create([&] {
            answer = Messages::information(QStringLiteral("Hinweis"), QStringLiteral("Vom Arbeiter"));
        });
        QSignalSpy finished(worker, &QThread::finished);
        worker->start();
        QVERIFY(finished.wait(10000));
        worker->wait();
        delete worker;

        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(seenTitle, QStringLiteral("Hinweis"));
        QCOMPARE(seenText, QStringLiteral("Vom Arbeiter"));
        QCOMPARE(boxThread, guiThread);
    }

    void recorderKeepsOrderThreadsAndAnswers()
    {
        RecordingMessageService recorder;
        recorder.enqueueAnswer(QMessageBox::No);

        const auto first = Messages::question(QStringLiteral("Frage"), QStringLiteral("GUI"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QMessageBox::StandardButton second = QMessageBox::NoButton;
        QThread* worker = QThread::create([&] {
            second = Messages::information(QStringLiteral("Hinweis"), QStringLiteral("Arbeiter"));
        });
        worker->start();
        QVERIFY(worker->wait(10000));

        QCOMPARE(first, QMessageBox::No);   // scripted
        QCOMPARE(second, QMessageBox::Ok);  // queue empty: default button
        const auto calls = recorder.calls();
        QCOMPARE(calls.size(), 2);
        QCOMPARE(calls[0].title, QStringLiteral("Frage"));
        QCOMPARE(calls[0].text, QStringLiteral("GUI"));
        QCOMPARE(calls[0].icon, QMessageBox::Question);
        QCOMPARE(calls[0].thread, QThread::currentThread());
        QCOMPARE(calls[1].title, QStringLiteral("Hinweis"));
        QCOMPARE(calls[1].text, QStringLiteral("Arbeiter"));
        QCOMPARE(calls[1].thread, worker);
        QVERIFY(!QApplication::activeModalWidget());
        delete worker;
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
