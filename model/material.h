#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QUuid>

// One material preset: cutting parameters for one kind of film or paper and the blade that goes
// with it. Created and filled by the presets reader; never destroyed while the program runs.
class Material : public QObject
{
    Q_OBJECT

public:
    explicit Material(QObject* parent = nullptr);
    ~Material() override;

    int id() const { return _id; }
    void setId(int id) { _id = id; }
    QString name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    // The live map: the presets reader inserts through it.
    QMap<QString, QString>* names() { return &_names; }

    QUuid _uid;
    bool _isDefault = false;
    int _speed = 0;
    int _force = 0;
    int _passages = 0;
    int _linetype = 0;
    int _patternLength = 0;
    int _bladeId = 0;
    int _id = 0;
    QString _name;
    QMap<QString, QString> _names;   // language code ("de", "en", "fr") -> display name
};
