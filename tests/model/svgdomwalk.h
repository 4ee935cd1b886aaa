#pragma once

#include <QString>

class Document;

// Test-only reference of Document::ReadSvg: the depth scan, then the DOM of the text (up to a
// syntax error) and its walk, as every SVG file was read before the paths were collected during
// the scan. ReadSvg must give the same Document.
void readSvgThroughDom(Document& doc, const QString& text);
