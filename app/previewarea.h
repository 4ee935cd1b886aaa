#pragma once

class Document;
class Preview;
class QWidget;

// Fills groupBox (which must have no layout yet) with the preview area: a grid (margin 0,
// spacing 1) holding the preview at (1,1), the horizontal ruler at (0,1) 25 pixels high, the
// vertical ruler at (1,0) 25 pixels wide, the vertical scroll bar at (1,2) and the horizontal
// one at (2,1); then hands the preview the document, the bars and the rulers. The group box
// owns all five.
Preview* buildPreviewArea(QWidget* groupBox, Document* document);
