/*
 * Draws the job preview widget: a grey background, the material as a white sheet anchored at its
 * bottom-right corner, and one stamp of the job's artwork per copy laid out by PreviewLayout. The
 * artwork is rendered once into a cached job pixmap, and ArtworkKey decides when it must be drawn
 * again. Scroll offsets move the sheet: the media's right edge lies at the widget width plus
 * _horzOffset minus 10, and likewise for the bottom. fitScrollBars turns the media and job extents
 * into bar ranges. Drags write through the Document's setters, whose DataChanged signal comes back
 * to onDataChanged to rebuild the pixmap, refit the bars and repaint. setDocument and
 * setScrollBarsAndRulers must be called before fitting, rulers or painting do anything.
 */
#include "app/preview.h"

#include "app/previewlayout.h"
#include "app/ruler.h"
#include "model/checkedint.h"
#include "model/document.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"

#include <QContextMenuEvent>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// Scroll offsets beyond this are never needed to reach anything drawn.
constexpr qint64 kFarOffset = qint64(1) << 28;

// Clamps a 64-bit pixel coordinate into plus or minus 2^28 so it fits an int; for example,
// 5000000000 becomes 268435456.
int far(qint64 v)
{
    return int(std::clamp<qint64>(v, -(qint64(1) << 28), qint64(1) << 28));
}

// Whether object takes part in the drawing by the Document's selection rules.
bool isDrawn(const Document& d, const ZVLayer* layer, const ZVObject* object)
{
    // With scope 1, unselected objects are dropped before the selection mode is looked at.
    if (d._objectChoice == 1 && !object->isSelected())
        return false;
    // Mode 2 follows the layer's cut flag and mode 3 follows the object's colour entry.
    if (d._selection == 2)
        return layer->cutEnabled();
    if (d._selection == 3) {
        // The first cut-enabled entry with the object's UID decides; disabled ones are passed.
        for (const ZVObjectColor* entry : d._colors) {
            if (entry->uid() == object->colorUID() && entry->cutEnabled())
                return true;
        }
    }
    // Any selection mode other than 2 or 3 draws nothing.
    return false;
}

QSize thumbnailTarget(bool tall)
{
    // Landscape 160 x 120 unless tall.
    return tall ? QSize(120, 160) : QSize(160, 120);
}

bool isQuarterTurn(int rotation)
{
    // Rotations 1 and 2 are quarter turns that swap the artwork's axes; 0 and 3 keep them.
    return rotation == 1 || rotation == 2;
}

// Draws the objects the selection takes into a target of width x height pixels; sx and sy are
// the target's pixels per mm along its own x and y (Preview::drawObject).
void drawSelection(const Document& d, QPainter* painter, double width, double height, double sx,
                   double sy)
{
    for (const ZVLayer* layer : d._layers) {
        // Mark layers are never drawn, neither in the job pixmap nor in the thumbnail.
        if (layer->isMarkLayer())
            continue;
        for (const ZVObject* object : layer->objects()) {
            if (!isDrawn(d, layer, object))
                continue;
            QColor colour = object->color();
            // An object with every channel above 230 is drawn in grey so it still shows on the
            // white sheet.
            if (colour.red() > 230 && colour.green() > 230 && colour.blue() > 230)
                colour = QColor(200, 200, 200);
            painter->setPen(QPen(colour, 1, Qt::SolidLine));
            Preview::drawObject(object, d._mirrored, width, height, d._rotation, sx, sy, painter);
        }
    }
}

} // namespace

void Preview::renderArtwork(const Document& d, QPainter* painter, int width, int height)
{
    // Without layers the painter is left untouched.
    if (d._layers.isEmpty())
        return;
    // Without an extent on an axis there is nothing to stretch over the pixmap.
    if (d._naturalWidth < 1 || d._naturalHeight < 1)
        return;
    const bool swap = isQuarterTurn(d._rotation);
    // Under a quarter turn the natural height spans the target's width: natural 200 x 100 mm
    // rotated into 160 x 120 pixels gives sx = 160 / 100 = 1.6 and sy = 120 / 200 = 0.6.
    const double sx = double(width) / (swap ? d._naturalHeight : d._naturalWidth);
    const double sy = double(height) / (swap ? d._naturalWidth : d._naturalHeight);
    drawSelection(d, painter, width, height, sx, sy);
}

bool Preview::ArtworkKey::operator==(const ArtworkKey& o) const
{
    // Every field must match, the layer and colour lists element by element and in order, so a
    // renamed layer, a toggled flag or a reordered list counts as a change.
    return size == o.size && zoom == o.zoom && rotation == o.rotation && mirrored == o.mirrored
           && width == o.width && height == o.height && scaleX == o.scaleX && scaleY == o.scaleY
           && selection == o.selection && scope == o.scope && revision == o.revision
           && document == o.document && layers == o.layers && layerNames == o.layerNames
           && layerFlags == o.layerFlags && colours == o.colours && colourFlags == o.colourFlags;
}

Preview::Preview(QWidget* parent) : QWidget(parent) {}

Preview::~Preview()
{
    // Only the job pixmap is owned here; the document, bars and rulers are not deleted.
    delete _jobPixmap;
}

void Preview::setDocument(Document* document)
{
    // The old document is disconnected first so its DataChanged no longer reaches this widget.
    if (_document)
        disconnect(_document, &Document::DataChanged, this, &Preview::onDataChanged);
    _document = document;
    // Cleared so the next render redraws even if the new document's key happens to match the old
    // one.
    _rendered = false;
    if (_document)
        connect(_document, &Document::DataChanged, this, &Preview::onDataChanged);
}

void Preview::setScrollBarsAndRulers(QScrollBar* horizontalBar, QScrollBar* verticalBar,
                                     Ruler* horizontalRuler, Ruler* verticalRuler)
{
    _horizontalBar = horizontalBar;
    _verticalBar = verticalBar;
    _horizontalRuler = horizontalRuler;
    _verticalRuler = verticalRuler;
    if (_horizontalBar)
        connect(_horizontalBar, &QScrollBar::valueChanged, this,
                &Preview::onHScrollBarValueChanged);
    if (_verticalBar)
        connect(_verticalBar, &QScrollBar::valueChanged, this,
                &Preview::onVScrollBarValueChanged);
}

QSize Preview::jobPixmapSize() const
{
    // An empty size until rebuildJobPixmap has created a pixmap.
    return _jobPixmap ? _jobPixmap->size() : QSize();
}

// --- view ------------------------------------------------------------------------------------

void Preview::refreshView()
{
    // The bars are fitted first, so the rulers and the pixmap work from the offsets just fitted;
    // repaint then paints at once.
    fitScrollBars();
    updateRulers();
    rebuildJobPixmap();
    repaint();
}

void Preview::onDataChanged()
{
    // The job pixmap is replaced; its drawing is kept when nothing it shows has changed.
    rebuildJobPixmap();
    // The scroll ranges follow the material and the job.
    fitScrollBars();
    repaint();
    updateRulers();
}

void Preview::onHScrollBarValueChanged(int value)
{
    // Ignored while fitScrollBars sets the value itself, because it computes the offset directly.
    if (_fittingBars)
        return;
    // Bar value 0 stands for the largest offset: with a maximum offset of 300 and value 120, the
    // offset becomes 180.
    _horzOffset = _horzMaxOffset - value;
    updateRulers();
    repaint();
}

void Preview::onVScrollBarValueChanged(int value)
{
    if (_fittingBars)
        return;
    _vertOffset = _vertMaxOffset - value;
    updateRulers();
    repaint();
}

void Preview::fitWidth()
{
    if (!_document)
        return;
    // The 20 pixels are the 10-pixel inset on each side that mediaAt also uses.
    const double z = double(width() - 20) / _document->_materialWidth;
    // A view of 20 pixels or less, or a material without width, keeps the zoom.
    if (std::isfinite(z) && z > 0)
        _zoom = z;
    refreshView();
}

void Preview::fitAll()
{
    if (!_document)
        return;
    const double across = double(width() - 20) / _document->_materialWidth;
    const double along = double(height() - 20) / _document->_materialHeight;
    // Both quotients must be usable: a material without width or height keeps the zoom.
    if (std::isfinite(across) && across > 0 && std::isfinite(along) && along > 0)
        _zoom = std::min(across, along);
    refreshView();
}

void Preview::updateScrollBars()
{
    // Rulers and view are refreshed only when fitting actually moved an offset.
    if (fitScrollBars()) {
        updateRulers();
        repaint();
    }
}

bool Preview::fitScrollBars()
{
    if (!_horizontalBar || !_verticalBar || !_document)
        return false;
    // What there is to see at offsets 0: the media and every copy of the job, wherever the
    // placement puts them.
    const Media m = mediaAt(0, 0);
    // These start at the media's edges and are widened by the job where it reaches further.
    qint64 left = m.left, top = m.top, right = m.right, bottom = m.bottom;
    if (!_document->_layers.isEmpty()) {
        // The layout takes the media edges clamped into int range.
        const PreviewLayout layout(*_document, _zoom, far(m.left), far(m.top), far(m.right),
                                   far(m.bottom));
        if (layout.copyCount() > 0) {
            const QRect job = layout.jobRect();
            left = std::min<qint64>(left, job.left());
            top = std::min<qint64>(top, job.top());
            // QRect's right() and bottom() are inclusive, so +1 gives the exclusive edge the
            // media's right and bottom use.
            right = std::max<qint64>(right, qint64(job.right()) + 1);
            bottom = std::max<qint64>(bottom, qint64(job.bottom()) + 1);
        }
    }
    // Arrows step 10 mm, a page is the view.
    const int step = std::max(1, truncToIntSaturated(10 * _zoom));
    // Held for the rest of this function so the bars' valueChanged slots ignore the values set
    // here; the old value is restored on return.
    const QScopedValueRollback<bool> fitting(_fittingBars, true);
    // Offset hi puts the first pixel 10 pixels in from the view's left (top) edge, offset lo
    // the last one 10 pixels in from its right (bottom) edge. The bar runs from 0 at hi to
    // hi - lo at lo.
    const auto fit = [&](QScrollBar* bar, qint64 first, qint64 last, int view, int* offset,
                         int* maxOffset) {
        // For example, first = -50, last = 900 and view = 800 give hi = 60, lo = min(0, 800 - 10 -
        // 900) = -110 and a range of 170. An offset of 0 then sets the bar to 60 and reads back as
        // offset 0.
        qint64 hi = 10 - first;
        // lo is never above 0, so content that fits inside the view yields lo = 0.
        qint64 lo = std::min<qint64>(0, qint64(view) - 10 - last);
        if (_dragging) {
            // The view stays where it is under a running drag.
            hi = std::max<qint64>(hi, *offset);
            lo = std::min<qint64>(lo, *offset);
        }
        // The clamps keep hi, lo and their difference within int range.
        hi = std::clamp<qint64>(hi, -kFarOffset, kFarOffset);
        lo = std::clamp<qint64>(lo, -kFarOffset, kFarOffset);
        const qint64 range = hi - lo;
        const int before = *offset;
        *maxOffset = int(hi);
        bar->setSingleStep(step);
        bar->setPageStep(std::max(1, view - 20));
        bar->setMaximum(range > 0 ? int(range) : 0);
        if (range > 0) {
            // An offset inside the range is kept; one outside is pulled to the nearer end.
            bar->setValue(int(std::clamp<qint64>(hi - *offset, 0, range)));
            *offset = int(hi - bar->value());
        } else {
            // All of it fits: its right (bottom) end 10 pixels in.
            *offset = int(lo);
        }
        // Reports whether this axis's offset moved, so the caller knows to repaint.
        return *offset != before;
    };
    const bool across = fit(_horizontalBar, left, right, width(), &_horzOffset, &_horzMaxOffset);
    const bool along = fit(_verticalBar, top, bottom, height(), &_vertOffset, &_vertMaxOffset);
    // Both fits have already run, so a changed horizontal offset never skips the vertical fit.
    return across || along;
}

void Preview::updateRulers()
{
    if (!_horizontalRuler || !_verticalRuler)
        return;
    // The scale is set even without a document; the offset and the direction need one.
    _horizontalRuler->setScale(_zoom);
    _verticalRuler->setScale(_zoom);
    if (!_document)
        return;
    // The offset passed loses the same 10-pixel inset that mediaAt subtracts.
    _horizontalRuler->setOffset(_horzOffset - 10);
    _verticalRuler->setOffset(_vertOffset - 10);
    _horizontalRuler->setReversed(false);
    _verticalRuler->setReversed(false);
}

void Preview::wheelEvent(QWheelEvent* event)
{
    if (!_document)
        return;
    // Alt is synced first, so a wheel turn while Alt is held leaves the zoom alone.
    followAlt(event->modifiers(), event->position().toPoint());
    if (!_spacingDrag) {
        const QPoint angle = event->angleDelta();
        const int delta = angle.y() != 0 ? angle.y() : angle.x();
        // Each step of 120 changes the zoom by 12 percent: zoom 2 and delta 120 give 2 + 120 * 2 *
        // 0.001 = 2.24. A result outside the open range 0.001 to 10 is dropped.
        const double z = _zoom + delta * _zoom * 0.001;
        if (z > 0.001 && z < 10.0)
            _zoom = z;
    }
    // Both offsets are reset to 0 before refreshView refits the bars around them.
    _horzOffset = 0;
    _vertOffset = 0;
    refreshView();
}

void Preview::resizeEvent(QResizeEvent*)
{
    if (!_document)
        return;
    const int w = width();
    // The first positive width is only recorded. Later resizes scale the zoom by the width ratio,
    // so going from 400 to 600 pixels takes zoom 1.5 to 2.25.
    if (_lastWidth == -1) {
        if (w > 0)
            _lastWidth = w;
    } else if (w > 0 && _lastWidth > 0) {
        _zoom = (double(w) / _lastWidth) * _zoom;
        _lastWidth = w;
    }
    // A width of 0 (a window narrowed to its minimum) neither scales the zoom nor is recorded.
    refreshView();
}

void Preview::showEvent(QShowEvent*)
{
    // Cursor, mouse tracking and focus are set up at the first show only.
    if (_shownOnce)
        return;
    _shownOnce = true;
    setCursor(Qt::ArrowCursor);
    // Tracking delivers moves without a button, which drive the hover cursor and the ruler
    // markers.
    setMouseTracking(true);
    // Wheel focus lets the Alt key events reach keyPressEvent and keyReleaseEvent.
    setFocusPolicy(Qt::WheelFocus);
}

void Preview::contextMenuEvent(QContextMenuEvent* event)
{
    QMenu menu;
    QAction* fitAllAction = menu.addAction(tr("Auto Größe"));
    QAction* fitWidthAction = menu.addAction(tr("Auto Breite"));
    menu.addSeparator();
    // This entry has no handler; choosing it only closes the menu.
    menu.addAction(tr("Frei"));
    QAction* chosen = menu.exec(mapToGlobal(event->pos()));
    if (chosen == fitAllAction)
        fitAll();
    else if (chosen == fitWidthAction)
        fitWidth();
}

// --- painting --------------------------------------------------------------------------------

Preview::Media Preview::media() const
{
    // The media at the current scroll offsets.
    return mediaAt(_horzOffset, _vertOffset);
}

Preview::Media Preview::mediaAt(qint64 horzOffset, qint64 vertOffset) const
{
    Media m;
    // Material size in mm times the zoom, truncated and saturated to int.
    m.width = truncToIntSaturated(_document->_materialWidth * _zoom);
    m.height = truncToIntSaturated(_document->_materialHeight * _zoom);
    // The media is anchored at its right and bottom edges, 10 pixels in from the widget's plus the
    // offset. In an 800-pixel widget at offset 0, a 300-pixel media spans 490 to 790.
    m.right = qint64(width()) + horzOffset - 10;
    m.bottom = qint64(height()) + vertOffset - 10;
    m.left = m.right - m.width;
    m.top = m.bottom - m.height;
    return m;
}

void Preview::paintEvent(QPaintEvent*)
{
    if (_document)
        paintPreview();
}

void Preview::paintPreview()
{
    QPainter painter(this);
    const Media m = media();
    const QPen outline(QColor(100, 100, 100), 1, Qt::SolidLine);
    painter.setPen(outline);
    painter.fillRect(0, 0, width(), height(), QColor(245, 245, 245));
    // Painted in order: a drop shadow 3 pixels down and right, the white sheet, then a grey frame
    // one pixel outside the sheet.
    painter.fillRect(farClampedRect(m.left + 3, m.top + 3, m.width, m.height), Qt::lightGray);
    painter.fillRect(farClampedRect(m.left, m.top, m.width, m.height), Qt::white);
    painter.drawRect(farClampedRect(m.left - 1, m.top - 1, m.width + 2, m.height + 2));
    // The edges are clamped into int range before they reach drawJob.
    drawJob(painter, far(m.left), far(m.top), far(m.width), far(m.height));
}

void Preview::drawJob(QPainter& painter, int left, int top, int width, int height)
{
    const Document& d = *_document;
    // Nothing is drawn without layers, or before rebuildJobPixmap has created the pixmap.
    if (d._layers.isEmpty() || !_jobPixmap)
        return;
    const Media m = media();
    const int right = int(std::clamp<qint64>(m.right, INT_MIN, INT_MAX));
    const int bottom = int(std::clamp<qint64>(m.bottom, INT_MIN, INT_MAX));
    Q_UNUSED(width)
    Q_UNUSED(height)
    const PreviewLayout layout(d, _zoom, left, top, right, bottom);

    // Returns at once when the pixmap already holds the drawing of the current key.
    renderJobPixmap(*_jobPixmap);
    // The stamp size in widget pixels: a pixmap scaled down by factor 0.5 is drawn twice its pixel
    // size.
    const QSizeF stampSize = QSizeF(_jobPixmap->size()) / _pixmapFactor;

    const QPen solid(Qt::SolidLine);
    // Cell frames are solid with the grid option and dotted otherwise.
    const QPen frame(d._grid ? Qt::SolidLine : Qt::DotLine);
    // Copies wholly outside the widget are not drawn; the job rectangle covers them all.
    layout.forEachCellIn(rect(), [&](const PreviewCell& cell) {
        painter.setPen(frame);
        painter.drawRect(cell.frame);
        painter.setPen(solid);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // Pixel for pixel unless the bound scaled the artwork down.
        painter.drawPixmap(QRectF(cell.stamp, stampSize), *_jobPixmap,
                           QRectF(_jobPixmap->rect()));
    });
    // Kept for hit tests by insideJobRect in the mouse handlers.
    _jobRect = layout.jobRect();

    // The warning is drawn only where the view leaves room inside a 10-pixel inset.
    if (this->width() > 20 && this->height() > 20
        && (d.CopiesExceedMaterial() || d.CopiesExceedMaterialLength())) {
        painter.setPen(QColor(0xff, 0, 0));
        painter.drawText(QRect(10, 10, this->width() - 20, this->height() - 20),
                         Qt::AlignCenter | Qt::TextWordWrap,
                         tr("Das Dokument ist größer als das eingelegte Medium des Plotters! "
                            "Bitte passen Sie die Größe des Dokumentes an."));
    }
}

Preview::ArtworkGeometry Preview::artworkGeometry() const
{
    // The cut's own scales and extent (JobLayout): the artwork is drawn the size it is cut.
    const Document& d = *_document;
    const JobLayout l = computeJobLayout(d);
    ArtworkGeometry g;
    const double across = l.cellAcross * _zoom;
    const double along = l.cellAlong * _zoom;
    // If either side is under one pixel, the default geometry is returned: a 1 x 1 pixmap that is
    // not drawn.
    if (!(truncToIntSaturated(across) > 0 && truncToIntSaturated(along) > 0))
        return g;
    // The far edges take one pixel more on each axis.
    const double longest = std::max(across, along);
    // For example, a longest side of 8000.5 pixels gives factor = 4095 / 8000.5, so that side
    // becomes 4095 and the pixmap side becomes 4096.
    if (longest + 1 > kMaxPixmapSide)
        g.factor = (kMaxPixmapSide - 1) / longest;
    g.width = across * g.factor;
    g.height = along * g.factor;
    g.scaleX = l.scaleX * _zoom * g.factor;
    g.scaleY = l.scaleY * _zoom * g.factor;
    // One extra pixel on each axis so the far edges at x = width and y = height fall inside.
    g.pixmap = QSize(truncToIntSaturated(g.width) + 1, truncToIntSaturated(g.height) + 1);
    g.drawn = true;
    return g;
}

Preview::ArtworkKey Preview::artworkKey(const QSize& size, const ArtworkGeometry& geometry) const
{
    const Document& d = *_document;
    ArtworkKey k;
    k.size = size;
    k.zoom = _zoom;
    k.rotation = d._rotation;
    k.mirrored = d._mirrored;
    k.width = geometry.width;
    k.height = geometry.height;
    k.scaleX = geometry.scaleX;
    k.scaleY = geometry.scaleY;
    k.selection = d._selection;
    k.scope = d._objectChoice;
    k.revision = d.artworkRevision();
    k.document = &d;
    // Layer and colour entries are recorded in order with their pointers, names and cut flags.
    for (const ZVLayer* layer : d._layers) {
        k.layers << layer;
        k.layerNames << layer->name();
        k.layerFlags << layer->cutEnabled();
    }
    for (const ZVObjectColor* entry : d._colors) {
        k.colours << entry->uid();
        k.colourFlags << entry->cutEnabled();
    }
    return k;
}

void Preview::rebuildJobPixmap()
{
    if (!_document)
        return;
    const ArtworkGeometry geometry = artworkGeometry();
    const QSize size = geometry.pixmap;
    // The pixmap is left alone when it already shows this key at this size.
    if (_jobPixmap && _rendered && _jobPixmap->size() == size
        && _renderedKey == artworkKey(size, geometry))
        return;
    // A pixmap of the same size is drawn again in place: fresh memory for a large one costs
    // more than its drawing.
    if (!_jobPixmap || _jobPixmap->size() != size) {
        // Memory is freed and allocated again only when the size changes.
        delete _jobPixmap;
        _jobPixmap = new QPixmap(size);
    }
    // Cleared so the render below redraws regardless of the old key.
    _rendered = false;
    // Stored even when nothing is drawn, so drawJob sizes the stamp from the current factor.
    _pixmapFactor = geometry.factor;
    if (geometry.drawn)
        renderJobPixmap(*_jobPixmap);
}

void Preview::renderJobPixmap(QPixmap& pixmap)
{
    // Geometry and key are computed afresh on each call, so the call from drawJob catches changes
    // made since the last rebuild.
    const ArtworkGeometry g = artworkGeometry();
    ArtworkKey key = artworkKey(pixmap.size(), g);
    // Only _jobPixmap may skip the drawing; any other pixmap is always drawn.
    if (&pixmap == _jobPixmap && _rendered && key == _renderedKey)
        return;
    // Transparent, so only the strokes cover the white sheet the stamp is drawn over.
    pixmap.fill(Qt::transparent);
    if (!g.drawn || _document->_layers.isEmpty())
        return;
    QPainter painter(&pixmap);
    // drawObject takes the scales along the target's axes.
    const bool swap = isQuarterTurn(_document->_rotation);
    // Under a swap, drawObject multiplies x by its scaleY argument, so the scales are exchanged
    // here to give the artwork's x its own scaleX.
    drawSelection(*_document, &painter, g.width, g.height, swap ? g.scaleY : g.scaleX,
                  swap ? g.scaleX : g.scaleY);
    // The key and the rendered state are recorded only for the member pixmap.
    if (&pixmap == _jobPixmap) {
        _renderedKey = std::move(key);
        _rendered = true;
        _pixmapFactor = g.factor;
    }
}

QImage Preview::makeCutFileThumbnail(bool tall) const
{
    const QSize target = thumbnailTarget(tall);
    QImage image(target, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    if (!_document || _document->_layers.isEmpty())
        return image;
    const Document& d = *_document;
    const bool swap = d._rotation == 1 || d._rotation == 2;
    // The job extent, with its axes swapped under a quarter turn.
    const double w = swap ? d._jobHeight : d._jobWidth;
    const double h = swap ? d._jobWidth : d._jobHeight;
    if (!(w > 0 && h > 0))
        return image;
    // The far edges take the last column and row.
    const double f = std::min((target.width() - 1) / w, (target.height() - 1) / h);
    const int aw = std::max(1, truncToIntSaturated(w * f));
    const int ah = std::max(1, truncToIntSaturated(h * f));
    // One pixel larger than aw x ah so the far edges drawn at aw and ah are kept.
    QImage artwork(aw + 1, ah + 1, QImage::Format_ARGB32_Premultiplied);
    artwork.fill(Qt::transparent);
    {
        QPainter painter(&artwork);
        renderArtwork(d, &painter, aw, ah);
    }
    QPainter painter(&image);
    // Centred: for 159 x 79 the artwork lands at (160 - 159 - 1) / 2 = 0 and (120 - 79 - 1) / 2 =
    // 20.
    painter.drawImage((target.width() - aw - 1) / 2, (target.height() - ah - 1) / 2, artwork);
    return image;
}

void Preview::drawObject(const ZVObject* object, bool mirrored, double width, double height,
                         int rotation, double scaleX, double scaleY, QPainter* painter)
{
    const bool swap = rotation == 1 || rotation == 2;
    const auto map = [&](double x, double y) {
        // Scaling comes first; under a quarter turn x takes scaleY and y takes scaleX.
        QPointF p = swap ? QPointF(x * scaleY, y * scaleX) : QPointF(x * scaleX, y * scaleY);
        switch (rotation) {
        case 1:
            // For example, with width 100, the point (10, 30) becomes (70, 10).
            p = QPointF(width - p.y(), p.x());
            break;
        case 2:
            // The opposite quarter turn measures the old x up from the bottom edge.
            p = QPointF(p.y(), height - p.x());
            break;
        case 3:
            // A half turn flips both axes within the target.
            p = QPointF(width - p.x(), height - p.y());
            break;
        default:
            break;
        }
        // Mirroring flips x across the target after the rotation.
        if (mirrored)
            p.setX(width - p.x());
        return p;
    };
    for (const ZVSubPath* subPath : object->subPaths()) {
        for (const ZVNode* node : subPath->nodes()) {
            const QPointF p0 = map(node->p0X(), node->p0Y());
            const QPointF p3 = map(node->p3X(), node->p3Y());
            // Straight nodes need only their end points, truncated to ints.
            if (node->isLine()) {
                painter->drawLine(QLine(truncToIntSaturated(p0.x()), truncToIntSaturated(p0.y()),
                                        truncToIntSaturated(p3.x()), truncToIntSaturated(p3.y())));
                continue;
            }
            const QPointF p1 = map(node->p1X(), node->p1Y());
            const QPointF p2 = map(node->p2X(), node->p2Y());
            // One piece per 2 mm of the node's own length, whatever the zoom.
            const int n = std::clamp(ceilToIntSaturated(node->Length() * 0.5), 5, 500);
            drawBezier(p0, p1, p2, p3, painter, n);
        }
    }
}

void Preview::drawBezier(QPointF p0, QPointF p1, QPointF p2, QPointF p3, QPainter* painter, int n)
{
    // These are the power-basis coefficients of the cubic, B(t) = a t^3 + b t^2 + c t + p0,
    // evaluated at n evenly spaced values of t.
    const QPointF c = 3 * (p1 - p0);
    const QPointF b = 3 * (p2 - p1) - c;
    const QPointF a = p3 - p0 - c - b;
    QPointF previous = p0;
    // The last piece ends at t = 1, which is p3 up to rounding.
    for (int i = 1; i <= n; ++i) {
        const double t = double(i) / n;
        const QPointF q = a * (t * t * t) + b * (t * t) + c * t + p0;
        painter->drawLine(QLineF(previous, q));
        previous = q;
    }
}

// --- mouse and keyboard ----------------------------------------------------------------------

bool Preview::insideJobRect(const QPoint& p) const
{
    // The comparisons are strict, so a point on the border is outside; the empty QRect before the
    // first paint contains no point.
    return _jobRect.left() < p.x() && p.x() < _jobRect.right() && _jobRect.top() < p.y()
           && p.y() < _jobRect.bottom();
}

void Preview::beginDrag(int x, int y)
{
    // The start point is recorded even without a document; the snapshot needs one.
    _dragStartX = x;
    _dragStartY = y;
    if (!_document)
        return;
    // mouseMoveEvent adds the mouse travel to these snapshot values, not to the current ones, so
    // truncation never builds up over a drag.
    _snapshotRight = _document->_positionRight;
    _snapshotBottom = _document->_positionBottom;
    _snapshotHorzDistance = _document->_horzDistance;
    _snapshotVertDistance = _document->_vertDistance;
}

void Preview::setSpacingDrag(bool on, const QPoint& position)
{
    // Each toggle restarts the drag from the current position, so switching between moving and
    // spacing mid-drag carries on from where the mouse is.
    _spacingDrag = on;
    if (_document)
        beginDrag(position.x(), position.y());
}

void Preview::followAlt(Qt::KeyboardModifiers modifiers, const QPoint& position)
{
    // A release of Alt that never arrived (Alt+Tab) must not leave the gap drag on.
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    if (alt != _spacingDrag)
        setSpacingDrag(alt, position);
}

void Preview::mousePressEvent(QMouseEvent* event)
{
    if (!_document)
        return;
    const QPoint p = event->pos();
    followAlt(event->modifiers(), p);
    // A drag starts only inside the job rectangle and only with _location 0.
    if (insideJobRect(p) && _document->_location == 0) {
        beginDrag(p.x(), p.y());
        setCursor(Qt::ClosedHandCursor);
        _dragging = true;
    }
}

void Preview::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint p = event->pos();
    if (_document)
        followAlt(event->modifiers(), p);
    if (!_dragging) {
        if (insideJobRect(p) && _document && _document->_location == 0)
            setCursor(Qt::OpenHandCursor);
        else
            setCursor(Qt::ArrowCursor);
    } else if (_document && event->buttons() != Qt::NoButton) {
        // Start minus current: moving the mouse left or up increases the right and bottom values.
        const double dx = double(_dragStartX - p.x());
        const double dy = double(_dragStartY - p.y());
        if (_spacingDrag) {
            // Dividing pixels by the zoom gives mm: 50 pixels to the left at zoom 2.5 adds 20 to
            // the snapshot gap.
            _document->setHorzDistance(truncToIntSaturated(_snapshotHorzDistance + dx / _zoom));
            _document->setVertDistance(truncToIntSaturated(_snapshotVertDistance + dy / _zoom));
        } else {
            _document->setPositionRight(truncToIntSaturated(_snapshotRight + dx / _zoom));
            _document->setPositionBottom(truncToIntSaturated(_snapshotBottom + dy / _zoom));
        }
    }
    // The ruler markers follow the mouse whether or not a drag is running.
    if (_horizontalRuler && _verticalRuler) {
        _horizontalRuler->setMarker(p.x());
        _verticalRuler->setMarker(p.y());
    }
}

void Preview::mouseReleaseEvent(QMouseEvent* event)
{
    // Any button release ends the drag.
    setCursor(insideJobRect(event->pos()) ? Qt::OpenHandCursor : Qt::ArrowCursor);
    _dragging = false;
}

void Preview::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt)
        setSpacingDrag(true, mapFromGlobal(QCursor::pos()));
}

void Preview::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Alt)
        setSpacingDrag(false, mapFromGlobal(QCursor::pos()));
}

void Preview::focusOutEvent(QFocusEvent*)
{
    // Losing focus ends a spacing drag, because the Alt release may go to another window.
    if (_spacingDrag)
        setSpacingDrag(false, mapFromGlobal(QCursor::pos()));
}
