#pragma once

#include <unordered_map>

class CuttingHead;
class Document;
class ZVNode;
class ZVObject;

// Number of straight steps for a curve node of this length at these scales:
// ceil(2 x length x max(scaleX, scaleY)), at least 3, at most 5000.
int curveSteps(double length, double scaleX, double scaleY);

// The lengths of the curve nodes, measured once for one run of the job layout or the cut-file
// export, so that a node cut in many copies, passes and segments is measured once.
class NodeLengths
{
public:
    // Stores ZVNode::Length() of every curve node outside the registration-mark layer.
    void measure(const Document& document);
    // The stored length, or the node's own Length() when it was not measured.
    double length(const ZVNode* node) const;

private:
    std::unordered_map<const ZVNode*, double> _lengths;
};

// Feeds one object to the head: every sub-path with nodes one knife-down run, scaled,
// rotated and mirrored into the head's frame relative to the origin on top of its stack.
void addObjectPath(const Document& document, const ZVObject* object, bool mirrored, double width,
                   double height, int rotation, double scaleX, double scaleY, CuttingHead& head,
                   const NodeLengths* lengths);
