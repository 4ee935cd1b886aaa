#pragma once

#include <QObject>
#include <QScrollArea>

// A scroll area around a column of a window's layout that adds nothing of its own: no frame,
// no focus stop, the column's own size hint and size policy. Only while its vertical scroll bar
// shows does it ask for the bar's width beside the column.
class ColumnScrollArea : public QScrollArea
{
    Q_OBJECT

public:
    // Takes column out of its parent's layout and puts itself in its place.
    explicit ColumnScrollArea(QWidget* column);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Tab brings the control it reaches into view. A control of the column that turns itself
    // off hands its focus to the next control in view (else the previous one) and the column
    // stays where it is.
    bool focusNextPrevChild(bool next) override;

private:
    int barWidth() const;
};

// Fixes a window's height to its size hint where the available height of the screen it is on
// holds the window with its frame. Where it does not, the window takes the available height
// and its column scrolls (ColumnScrollArea). Fitted when built, when first shown, once the
// window system has framed the window, and when it moves to another screen; then the frame is
// moved inside the available area where it stuck out.
class ScreenFit : public QObject
{
    Q_OBJECT

public:
    // Parented to window.
    ScreenFit(QWidget* window, QWidget* column);

    ColumnScrollArea* area() const { return _area; }
    // The window is shorter than its size hint because the screen is.
    bool isShortened() const { return _shortened; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void onScreenChanged();

private:
    void fit();
    int frameHeight() const;

    QWidget* _window;
    ColumnScrollArea* _area;
    int _wanted;                // the window's height where the screen has room for it
    int _fittedFrame = -1;      // frame height at the last fit while shown; -1 before
    bool _shortened = false;
    bool _placeOnFit = false;   // a fit also moves the frame into the available area
    bool _fitting = false;
};
