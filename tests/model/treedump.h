#pragma once

#include <QString>

class Document;

// A compact text of a Document's artwork for table-driven tests:
//   layer name ":" objects joined by " | "; an object is "<entry> box(l,t,r,b) <sub-paths>";
//   the entry is "rgb(r,g,b)", "cmyk(c,m,y,k)", "invalid" or "none"; a sub-path is
//   "closed[...]" or "open[...]" with its nodes "x0,y0>x3,y3" joined by blanks, "L" appended to
//   a straight node. Layers are joined by " / ".
QString dumpTree(const Document& doc);

// True when every coordinate of every node and box is finite and |v| <= bound.
bool allCoordinatesWithin(const Document& doc, double bound);
