/*
 * Tests the Messages facade for message boxes. A 20 ms timer on the GUI thread waits for the
 * active modal QMessageBox, records what it shows and clicks a button, so no test needs a person.
 * While a RecordingMessageService exists, the tests expect Messages calls to go to it instead of a
 * box. The recorder answers from a queue of scripted buttons and logs each call's title, text,
 * icon, thread and button texts.
 */
#include "platform/messages.h"
#include "support/recordingmessageservice.h"

#include <QAbstractButton>
#include <QPushButton>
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
        // The lambda runs on the GUI thread each time the timer fires, and does nothing until a
        // modal box is up.
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            seenTitle = box->windowTitle();
            seenText = box->text();
            // The box's thread affinity shows on which thread it was created.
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
        // QSignalSpy::wait spins the GUI event loop, so the timer fires and the worker's box
        // request can be served while this thread waits.
        QVERIFY(finished.wait(10000));
        // finished is emitted before the thread has fully ended, so wait() is needed before
        // deleting it.
        worker->wait();
        delete worker;

        QCOMPARE(answer, QMessageBox::Ok);
        QCOMPARE(seenTitle, QStringLiteral("Hinweis"));
        QCOMPARE(seenText, QStringLiteral("Vom Arbeiter"));
        QCOMPARE(boxThread, guiThread);
    }

    // A question with own button texts shows them on its buttons and answers with the button.
    void labelledQuestionShowsItsTexts()
    {
        QStringList seen;
        QMessageBox::StandardButton defaultSeen = QMessageBox::NoButton;
        QTimer poll;
        poll.setInterval(20);
        connect(&poll, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box)
                return;
            // Records Yes then No, with an empty string for a missing button, so a missing button
            // shows up in the comparison.
            for (QMessageBox::StandardButton b : {QMessageBox::Yes, QMessageBox::No})
                seen << (box->button(b) ? box->button(b)->text() : QString());
            // Captures the default button before the click, to check that the defaultButton
            // argument was applied.
            defaultSeen = box->standardButton(box->defaultButton());
            box->button(QMessageBox::Yes)->click();
        });
        poll.start();
        const MessageButtonTexts texts{{QMessageBox::Yes, QStringLiteral("Ja")},
                                       {QMessageBox::No, QStringLiteral("Nein")}};
        // Called on the GUI thread itself; the box's modal loop keeps the poll timer running.
        const auto answer = Messages::question(QStringLiteral("Frage"), QStringLiteral("Entfernen?"),
                                               QMessageBox::Yes | QMessageBox::No, QMessageBox::No, texts,
                                               nullptr);
        QCOMPARE(answer, QMessageBox::Yes);
        QCOMPARE(seen, (QStringList{QStringLiteral("Ja"), QStringLiteral("Nein")}));
        QCOMPARE(defaultSeen, QMessageBox::No);

        // A recorder keeps the texts with the call.
        RecordingMessageService recorder;
        // With a recorder alive no box appears, and the queued Yes becomes the answer.
        recorder.enqueueAnswer(QMessageBox::Yes);
        QCOMPARE(Messages::question(QStringLiteral("Frage"), QStringLiteral("Entfernen?"),
                                    QMessageBox::Yes | QMessageBox::No, QMessageBox::No, texts, nullptr),
                 QMessageBox::Yes);
        QCOMPARE(recorder.calls().size(), 1);
        QCOMPARE(recorder.calls()[0].buttonTexts, texts);
    }

    void recorderKeepsOrderThreadsAndAnswers()
    {
        RecordingMessageService recorder;
        // Only one answer is queued, so the second call finds the queue empty.
        recorder.enqueueAnswer(QMessageBox::No);

        const auto first = Messages::question(QStringLiteral("Frage"), QStringLiteral("GUI"),
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes);
        QMessageBox::StandardButton second = QMessageBox::NoButton;
        QThread* worker = QThread::create([&] {
            second = Messages::information(QStringLiteral("Hinweis"), QStringLiteral("Arbeiter"));
        });
        worker->start();
        // A plain blocking wait runs no GUI event loop, so this relies on the recorder answering
        // on the worker's own thread, as calls[1].thread confirms.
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
        // No box may be left open by any recorded call.
        QVERIFY(!QApplication::activeModalWidget());
        delete worker;
    }
};

// Needs a full QApplication because real message-box widgets are shown.
QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
