#pragma once

// The host suites the plug-in uses, filled in by the base class at start-up.

#include <cstddef>

#include "platform/aisdk/plugin.h"
#include "platform/aisdk/unicodestring.h"

extern const SPBlocksSuite* sSPBlocks;
extern const AIMenuSuite* sAIMenu;
extern const AIRuntimeSuite* sAIRuntime;
extern const AITextFrameSuite* sAITextFrame;
extern const AISwatchListSuite* sAISwatchList;
extern const AIShapeConstructionSuite* sAIShapeConstruction;
extern const AIPathStyleSuite* sAIPathStyle;
extern const AIPathSuite* sAIPath;
extern const AILayerSuite* sAILayer;
extern const AIDocumentViewSuite* sAIDocumentView;
extern const AIDocumentSuite* sAIDocument;
extern const AIArtSuite* sAIArt;
extern const AICustomColorSuite* sAICustomColor;

// In acquisition order.
extern const PluginSuiteEntry kMenuPlaySuites[];
extern const std::size_t kMenuPlaySuiteCount;

// Platform text of a host string, cut to size - 1 bytes; empty on any failure.
void hostStringText(AIUnicodeStringRef s, char* buffer, std::size_t size);

// Tree and layer walking; a failed query reads as null (or type 0).
AILayerHandle FirstLayer();
AILayerHandle NextLayer(AILayerHandle layer);
AIArtHandle FirstChildArt(AIArtHandle art);
AIArtHandle NextSiblingArt(AIArtHandle art);
ASInt16 ArtType(AIArtHandle art);
