#pragma once

#include <QList>
#include <QObject>

class ZVNode;

// One open or closed contour of an object. Owns its nodes, which Document::Clear deletes.
class ZVSubPath : public QObject
{
    Q_OBJECT

public:
    explicit ZVSubPath(QObject* parent = nullptr);
    ~ZVSubPath() override;

    bool isClosed() const { return _isClosed; }
    void setIsClosed(bool on) { _isClosed = on; }
    // The sub-path's own list, to append to, iterate and remove from.
    QList<ZVNode*>& nodes() { return _nodes; }
    const QList<ZVNode*>& nodes() const { return _nodes; }

private:
    bool _isClosed = false;
    QList<ZVNode*> _nodes;
};
