/*
 * Wires a Preview over a Document of a chosen material size to its own rulers and scroll bars, and
 * drives it in the preview tests. show() fixes the ruler sizes and waits until all three widgets
 * are exposed, and image() grabs what the preview paints. wheel, press, move and release send
 * synthetic events straight to the preview. Members are destroyed in reverse order, so the bars
 * and rulers go first, then the preview, then the Document it shows. finishConnectWarningCheck
 * ends a test's WarningGuard and fails on any connect warning it caught.
 */
#pragma once

// A preview with its own rulers and scroll bars of exact sizes, shown offscreen, for the
// preview tests.

#include "app/preview.h"
#include "app/ruler.h"
#include "model/document.h"
#include "support/warningguard.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

struct PreviewRig
{
    Document doc;
    Preview preview;
    Ruler horizontalRuler;
    Ruler verticalRuler;
    QScrollBar horizontalBar{Qt::Horizontal};
    QScrollBar verticalBar{Qt::Vertical};

    // The Document has material materialWidth x materialHeight and no layers.
    PreviewRig(int materialWidth = 300, int materialHeight = 200, bool withDocument = true)
    {
        doc._materialWidth = materialWidth;
        doc._materialHeight = materialHeight;
        // With withDocument false the preview has no document at all, for the tests of an empty
        // preview.
        if (withDocument)
            preview.setDocument(&doc);
        preview.setScrollBarsAndRulers(&horizontalBar, &verticalBar, &horizontalRuler,
                                       &verticalRuler);
    }

    // Shows the preview at width x height and its rulers beside it; true when exposed.
    bool show(int width, int height)
    {
        // The rulers are 25 px thick and as long as the preview is wide or high.
        horizontalRuler.setFixedSize(width, 25);
        verticalRuler.setFixedSize(25, height);
        horizontalRuler.show();
        verticalRuler.show();
        preview.resize(width, height);
        preview.show();
        // All three must be exposed. The && stops at the first wait that fails.
        return QTest::qWaitForWindowExposed(&preview)
               && QTest::qWaitForWindowExposed(&horizontalRuler)
               && QTest::qWaitForWindowExposed(&verticalRuler);
    }

    void resize(int width, int height)
    {
        preview.resize(width, height);
        // Lets the resize be delivered before the test reads the preview's state.
        QCoreApplication::processEvents();
    }

    QImage image() { return preview.grab().toImage(); }

    void wheel(int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Aims the wheel at the middle of the preview. The pixel delta is empty and the angle
        // delta is vertical only, so a positive delta is one step up.
        const QPointF pos(preview.width() / 2.0, preview.height() / 2.0);
        QWheelEvent event(pos, preview.mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta),
                          Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&preview, &event);
    }

    void mouse(QEvent::Type type, QPointF pos, Qt::MouseButtons buttons,
               Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // A move carries no changing button. A press or release reports the left button as the one
        // that changed.
        const Qt::MouseButton button =
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, pos, preview.mapToGlobal(pos.toPoint()), button, buttons,
                          modifiers);
        QApplication::sendEvent(&preview, &event);
    }
    void press(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseButtonPress, pos, Qt::LeftButton, modifiers);
    }
    void move(QPointF pos, Qt::MouseButtons buttons = Qt::LeftButton,
              Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        mouse(QEvent::MouseMove, pos, buttons, modifiers);
    }
    void release(QPointF pos, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // No buttons are held once the left one is released.
        mouse(QEvent::MouseButtonRelease, pos, Qt::NoButton, modifiers);
    }
};

// Ends a test's warning guard and fails the test on any broken signal-slot connection it saw.
inline void finishConnectWarningCheck(WarningGuard*& guard)
{
    // Collects the warnings before the guard is deleted. The guard is freed and the pointer set to
    // null even when the check below fails and returns.
    const QStringList warnings = guard->warnings().filter(QStringLiteral("QObject::connect"));
    delete guard;
    guard = nullptr;
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}
