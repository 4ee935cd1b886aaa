#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QUuid>

class ZVSubPath;

// One artwork object. Names its colour entry by UID only. Owns its sub-paths, which
// Document::Clear deletes.
class ZVObject : public QObject
{
    Q_OBJECT

public:
    explicit ZVObject(QObject* parent = nullptr);
    ~ZVObject() override;

    bool isSelected() const { return _isSelected; }
    void setIsSelected(bool on) { _isSelected = on; }
    double left() const { return _left; }
    void setLeft(double v) { _left = v; }
    double top() const { return _top; }
    void setTop(double v) { _top = v; }
    double right() const { return _right; }
    void setRight(double v) { _right = v; }
    double bottom() const { return _bottom; }
    void setBottom(double v) { _bottom = v; }
    QColor color() const { return _color; }
    void setColor(const QColor& color) { _color = color; }
    QUuid colorUID() const { return _colorUID; }
    void setColorUID(const QUuid& uid) { _colorUID = uid; }
    // The object's own list, to append to, iterate and remove from.
    QList<ZVSubPath*>& subPaths() { return _subPaths; }
    const QList<ZVSubPath*>& subPaths() const { return _subPaths; }

private:
    bool _isSelected = false;
    double _left = 0.0;
    double _top = 0.0;
    double _right = 0.0;
    double _bottom = 0.0;
    QColor _color;
    QUuid _colorUID;
    QList<ZVSubPath*> _subPaths;
};
