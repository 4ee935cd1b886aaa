#pragma once

class ZVNode;

// Widens the box by the 1000 samples of one node (the step of Document::RefineBoundingBox that
// runs for every node the box does not already contain with a safe margin).
void refineBoxBySamples(const ZVNode* node, double& minX, double& minY, double& maxX, double& maxY);
