#pragma once

#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvsubpath.h"

#include <QList>

// Calls f(node) for every node of the tree, in tree order.
template <typename F>
void forEachNode(const QList<ZVLayer*>& layers, F f)
{
    for (ZVLayer* layer : layers) {
        for (ZVObject* object : layer->objects()) {
            for (ZVSubPath* subPath : object->subPaths()) {
                for (ZVNode* node : subPath->nodes())
                    f(node);
            }
        }
    }
}

// Subtracts dx from every X and dy from every Y of all four points of every node.
inline void moveArtwork(const QList<ZVLayer*>& layers, double dx, double dy)
{
    forEachNode(layers, [dx, dy](ZVNode* n) {
        n->setP0X(n->p0X() - dx);
        n->setP1X(n->p1X() - dx);
        n->setP2X(n->p2X() - dx);
        n->setP3X(n->p3X() - dx);
        n->setP0Y(n->p0Y() - dy);
        n->setP1Y(n->p1Y() - dy);
        n->setP2Y(n->p2Y() - dy);
        n->setP3Y(n->p3Y() - dy);
    });
}

// Deletes every layer with its objects, sub-paths and nodes and empties the list.
inline void deleteArtwork(QList<ZVLayer*>& layers)
{
    for (ZVLayer* layer : qAsConst(layers)) {
        for (ZVObject* object : qAsConst(layer->objects())) {
            for (ZVSubPath* subPath : qAsConst(object->subPaths())) {
                qDeleteAll(subPath->nodes());
                delete subPath;
            }
            delete object;
        }
        delete layer;
    }
    layers.clear();
}
