#pragma once

// Registration marks drawn into the document on a new, locked layer "ZV-PassermarkenEbene".
// Every mark is a filled, unstroked rectangle whose fill colour carries its mark id.

#include <string>
#include <vector>

#include "platform/aisdk/aitypes.h"

inline constexpr double kMarkPointsPerMillimetre = 2.834645;

struct MarkBox
{
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

struct ArtworkBoxes
{
    bool hasLayer = false;
    MarkBox box;                  // union of the objects; (0, 0, 0, 0) without any
    std::vector<MarkBox> objects; // the objects taken into the union, in walk order
};

// The objects of the visible top-level layers (a layer group without children counts as
// itself). formatVariant also leaves out paths wider and taller than 15000 points.
ArtworkBoxes CollectArtworkBoxes(bool formatVariant);

// Marks around the visible artwork (base edition), parameters from [Passermarks] of iniPath.
void CreateArtworkMarks(const std::string& iniPath);
// Marks of a paper format, on the page or centred on the artwork; or the too-small message
// (text 388 in language from folder).
void CreateFormatMarks(const std::string& iniPath, int language, const std::string& folder);
// One mark rectangle on the current layer with id in its fill colour.
void AddMarkRect(const MarkBox& rect, int id);

// Frame size in mm of the first format whose text occurs in value; false when none does.
bool FormatFrameSize(const std::string& value, int& widthMm, int& heightMm);
