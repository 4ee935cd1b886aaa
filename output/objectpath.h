#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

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
    // The object's stored lengths, one per node of its sub-paths in order (0 for a straight
    // node); nullptr when the object was not measured.
    const double* of(const ZVObject* object) const;

private:
    std::vector<double> _lengths;
    std::unordered_map<const ZVObject*, std::size_t> _first;   // object -> its first length
};

// Feeds one object to the head: every sub-path with nodes one knife-down run, scaled,
// rotated and mirrored into the head's frame relative to the origin on top of its stack.
void addObjectPath(const Document& document, const ZVObject* object, bool mirrored, double width,
                   double height, int rotation, double scaleX, double scaleY, CuttingHead& head,
                   const NodeLengths* lengths);
