#pragma once

#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>
#include <QUuid>
#include <QVector>
#include <QWidget>

class Document;
class QPainter;
class QPixmap;
class QScrollBar;
class Ruler;
class ZVLayer;
class ZVObject;

// The job preview: the material as a white sheet with the job's copies laid out from its
// bottom-right corner, zoomed by the wheel, scrolled by two bars, measured by two rulers. A drag
// in manual placement moves the job (with Alt: changes the copy gaps) through the Document's
// setters. Every change repaints at once.
class Preview : public QWidget
{
    Q_OBJECT

public:
    explicit Preview(QWidget* parent = nullptr);
    ~Preview() override;

    void setDocument(Document* document);
    Document* document() const { return _document; }
    void setScrollBarsAndRulers(QScrollBar* horizontalBar, QScrollBar* verticalBar,
                                Ruler* horizontalRuler, Ruler* verticalRuler);

    // Zoom so that the material's width (fitAll: the whole material) fills the view.
    void fitWidth();
    void fitAll();
    void updateScrollBars();
    void updateRulers();
    // Replaces the job pixmap by one of the current size and renders the artwork into it.
    void rebuildJobPixmap();
    // Takes the drag snapshot at (x, y): the Document's offsets and gaps now.
    void beginDrag(int x, int y);

    double zoom() const { return _zoom; }
    // Bounding rectangle of the copies of the last paint (empty before one).
    QRect jobRect() const { return _jobRect; }
    QSize jobPixmapSize() const;
    bool isDragging() const { return _dragging; }
    bool isSpacingDrag() const { return _spacingDrag; }

    // The job's artwork alone, white around it, scaled uniformly into 160 x 120 pixels
    // (120 x 160 when tall). White without a document or artwork.
    QImage makeCutFileThumbnail(bool tall) const;

    // Draws the Document's artwork stretched from its natural size over width x height pixels,
    // rotated and mirrored, only the objects the selection takes, near-white in grey. The far
    // edges lie on x = width and y = height: a target one pixel larger shows them.
    static void renderArtwork(const Document& document, QPainter* painter, int width, int height);
    // Draws every node of object scaled, rotated (0 to 3) and mirrored into a target of
    // width x height pixels. Points are not moved: what lies outside the painter's device is
    // clipped by it.
    static void drawObject(const ZVObject* object, bool mirrored, double width, double height,
                           int rotation, double scaleX, double scaleY, QPainter* painter);
    // One cubic segment as n straight pieces; nothing for n <= 0.
    static void drawBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, QPainter* painter,
                           int n);

    // The largest side of the job pixmap; a larger artwork is rendered scaled down and stamped
    // scaled up.
    static constexpr int kMaxPixmapSide = 4096;

public slots:
    void onDataChanged();
    void onHScrollBarValueChanged(int value);
    void onVScrollBarValueChanged(int value);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // Everything the rendered artwork depends on; the pixmap is drawn again only when it
    // differs from the key of its last drawing.
    struct ArtworkKey
    {
        QSize size;
        double zoom = 0;
        int rotation = 0;
        bool mirrored = false;
        double width = 0;
        double height = 0;
        double scaleX = 0;
        double scaleY = 0;
        int selection = 0;
        int scope = 0;
        quint64 revision = 0;
        const Document* document = nullptr;
        QVector<const ZVLayer*> layers;
        QVector<QString> layerNames;
        QVector<bool> layerFlags;
        QVector<QUuid> colours;
        QVector<bool> colourFlags;

        bool operator==(const ArtworkKey& o) const;
    };

    struct Media
    {
        qint64 left, top, right, bottom, width, height;
    };

    // One copy's artwork in the job pixmap, at the size it is cut: its extent across and along
    // the material and the pixels per mm of the artwork's own x and y, all in pixmap pixels;
    // factor is pixmap pixels per widget pixel, below 1 when the bound scales it down.
    struct ArtworkGeometry
    {
        double width = 0;
        double height = 0;
        double scaleX = 0;
        double scaleY = 0;
        double factor = 1;
        QSize pixmap = QSize(1, 1);   // the extent and its far edges; 1 x 1 when below a pixel
        bool drawn = false;
    };

    Media media() const;
    Media mediaAt(qint64 horzOffset, qint64 vertOffset) const;
    ArtworkGeometry artworkGeometry() const;
    ArtworkKey artworkKey(const QSize& size, const ArtworkGeometry& geometry) const;
    // Sets the bars' ranges, steps and values and the scroll offsets from the view, the media
    // and the job; true when an offset changed. The bars' own signals are not followed here.
    bool fitScrollBars();
    void paintPreview();
    void drawJob(QPainter& painter, int left, int top, int width, int height);
    void renderJobPixmap(QPixmap& pixmap);
    // The Alt state as an event reports it; a change takes a new snapshot at position.
    void followAlt(Qt::KeyboardModifiers modifiers, const QPoint& position);
    void setSpacingDrag(bool on, const QPoint& position);
    bool insideJobRect(const QPoint& p) const;
    void refreshView();

    int _lastWidth = -1;
    int _dragStartX = 0;
    int _dragStartY = 0;
    int _snapshotRight = 0;
    int _snapshotBottom = 0;
    int _snapshotHorzDistance = 0;
    int _snapshotVertDistance = 0;
    bool _dragging = false;
    bool _spacingDrag = false;
    QRect _jobRect;
    bool _shownOnce = false;
    int _horzOffset = 0;
    int _vertOffset = 0;
    QScrollBar* _verticalBar = nullptr;
    QScrollBar* _horizontalBar = nullptr;
    Ruler* _horizontalRuler = nullptr;
    Ruler* _verticalRuler = nullptr;
    QPixmap* _jobPixmap = nullptr;
    Document* _document = nullptr;
    double _zoom = 1.0;

    bool _rendered = false;     // _jobPixmap holds the drawing of _renderedKey
    ArtworkKey _renderedKey;
    double _pixmapFactor = 1;   // job pixmap pixels per widget pixel
    int _horzMaxOffset = 0;     // the scroll offsets at the bars' value 0
    int _vertMaxOffset = 0;
    bool _fittingBars = false;
};
