#pragma once

#include <QList>
#include <QObject>
#include <QString>

class ZVObject;

// Name of the layer that holds the registration marks.
inline QString markLayerName() { return QStringLiteral("ZV-PassermarkenEbene"); }

// One layer of the artwork. Owns its objects, which Document::Clear deletes.
class ZVLayer : public QObject
{
    Q_OBJECT

public:
    explicit ZVLayer(QObject* parent = nullptr);
    ~ZVLayer() override;

    QString name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    bool cutEnabled() const { return _cutEnabled; }
    void setCutEnabled(bool on) { _cutEnabled = on; }
    // The layer's own list, to append to, iterate and remove from.
    QList<ZVObject*>& objects() { return _objects; }
    const QList<ZVObject*>& objects() const { return _objects; }

    // The registration-mark layer is the one named exactly markLayerName().
    bool isMarkLayer() const { return _name == markLayerName(); }

private:
    QString _name;
    bool _cutEnabled = false;
    QList<ZVObject*> _objects;
};
