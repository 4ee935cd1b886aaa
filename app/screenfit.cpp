#include "app/screenfit.h"

#include <QApplication>
#include <QEvent>
#include <QLayout>
#include <QScopedValueRollback>
#include <QScreen>
#include <QScrollBar>
#include <QWidgetItem>
#include <QWindow>

ColumnScrollArea::ColumnScrollArea(QWidget* column)
    : QScrollArea(column->parentWidget())
{
    setObjectName(column->objectName() + QStringLiteral("_area"));
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setSizePolicy(column->sizePolicy());
    setWidgetResizable(true);
    if (QWidget* parent = column->parentWidget()) {
        if (QLayout* layout = parent->layout())
            delete layout->replaceWidget(column, this);
    }
    setWidget(column);
    // The windows's layout may give the column less than it asks for, down to where it scrolls.
    for (QWidget* outer = parentWidget(); outer && !outer->isWindow(); outer = outer->parentWidget()) {
        QSizePolicy policy = outer->sizePolicy();
        policy.setVerticalPolicy(QSizePolicy::Policy(policy.verticalPolicy() | QSizePolicy::ShrinkFlag));
        outer->setSizePolicy(policy);
    }
    // The column paints nothing of its own, as before it moved in here.
    column->setAutoFillBackground(false);
    // It is never squeezed: where the area is too short, it scrolls.
    column->installEventFilter(this);
    column->setMinimumHeight(column->sizeHint().height());
    // The bar sits in a container of its own, which the area shows and hides as needed.
    verticalScrollBar()->parentWidget()->installEventFilter(this);
}

bool ColumnScrollArea::focusNextPrevChild(bool next)
{
    QWidget* column = widget();
    QWidget* leaving = QApplication::focusWidget();
    if (!column || !leaving || leaving->isEnabled() || !column->isAncestorOf(leaving))
        return QScrollArea::focusNextPrevChild(next);
    const auto takesFocus = [&](QWidget* w) {
        if (!w->isEnabled() || !w->isVisibleTo(column) || w->focusProxy()
            || (w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
            return false;
        const QRect inView(w->mapTo(viewport(), QPoint(0, 0)), w->size());
        return viewport()->rect().contains(inView);
    };
    // The nearest control of the column in that direction of the focus chain.
    for (bool forward : {next, !next}) {
        for (QWidget* w = forward ? leaving->nextInFocusChain() : leaving->previousInFocusChain();
             w && w != leaving && column->isAncestorOf(w);
             w = forward ? w->nextInFocusChain() : w->previousInFocusChain()) {
            if (takesFocus(w)) {
                w->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    // Nothing in view takes it: on, without scrolling.
    return QWidget::focusNextPrevChild(next);
}

int ColumnScrollArea::barWidth() const
{
    const QWidget* container = verticalScrollBar()->parentWidget();
    return container->isVisibleTo(this) ? container->sizeHint().width() : 0;
}

QSize ColumnScrollArea::sizeHint() const
{
    if (!widget())
        return QScrollArea::sizeHint();
    const QSize column = QWidgetItem(widget()).sizeHint();
    return {column.width() + barWidth(), column.height()};
}

QSize ColumnScrollArea::minimumSizeHint() const
{
    if (!widget())
        return QScrollArea::minimumSizeHint();
    // Any height: the column scrolls.
    return {QWidgetItem(widget()).minimumSize().width() + barWidth(),
            QScrollArea::minimumSizeHint().height()};
}

bool ColumnScrollArea::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == verticalScrollBar()->parentWidget()
        && (event->type() == QEvent::ShowToParent || event->type() == QEvent::HideToParent))
        updateGeometry();
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        // The column's contents changed: the window lays out the area anew.
        widget()->setMinimumHeight(widget()->sizeHint().height());
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

ScreenFit::ScreenFit(QWidget* window, QWidget* column)
    : QObject(window)
    , _window(window)
    , _area(new ColumnScrollArea(column))
    , _wanted(window->sizeHint().height())
{
    window->installEventFilter(this);
    fit();
}

int ScreenFit::frameHeight() const
{
    return _window->frameGeometry().height() - _window->height();
}

void ScreenFit::fit()
{
    if (_fitting)
        return;
    const QScopedValueRollback<bool> guard(_fitting, true);
    const int frame = frameHeight();
    QScreen* screen = _window->screen();
    const QRect available = screen ? screen->availableGeometry() : QRect();
    int height = _wanted;
    _shortened = screen && _wanted + frame > available.height();
    if (_shortened)
        height = qMax(available.height() - frame, _window->minimumSizeHint().height());
    _window->setFixedHeight(height);
    if (!_window->isVisible())
        return;
    _fittedFrame = frame;
    if (!screen || !_placeOnFit)
        return;
    // The whole frame inside the available area, where it fits there.
    const QRect outer(_window->frameGeometry().topLeft(),
                      QSize(_window->frameGeometry().width(), height + frame));
    QPoint to = outer.topLeft();
    if (outer.bottom() > available.bottom())
        to.setY(available.bottom() + 1 - outer.height());
    if (outer.right() > available.right())
        to.setX(available.right() + 1 - outer.width());
    to.setY(qMax(to.y(), available.top()));
    to.setX(qMax(to.x(), available.left()));
    if (to != outer.topLeft())
        _window->move(to);
}

void ScreenFit::onScreenChanged()
{
    _placeOnFit = false;
    fit();
}

bool ScreenFit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != _window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        if (_fittedFrame < 0) {
            if (QWindow* handle = _window->windowHandle())
                connect(handle, &QWindow::screenChanged, this, &ScreenFit::onScreenChanged,
                        Qt::UniqueConnection);
            _placeOnFit = true;
            fit();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
        // The window system framed the window after it was shown: its frame counts now.
        if (_fittedFrame >= 0 && _window->isVisible() && frameHeight() != _fittedFrame) {
            _placeOnFit = true;
            fit();
        }
        break;
    default:
        break;
    }
    return false;
}
