#pragma once

#include <QMap>
#include <QObject>
#include <QString>

// One blade or pen preset with its blade offset in millimetres. Created and filled by the
// presets reader; never destroyed while the program runs.
class Blade : public QObject
{
    Q_OBJECT

public:
    explicit Blade(QObject* parent = nullptr);
    ~Blade() override;

    int id() const { return _id; }
    void setId(int id) { _id = id; }
    QString name() const { return _name; }
    void setName(const QString& name) { _name = name; }
    double offsetCorrection() const { return _offsetCorrection; }
    void setOffsetCorrection(double offset) { _offsetCorrection = offset; }
    // The live map: the presets reader inserts through it.
    QMap<QString, QString>* names() { return &_names; }

    QMap<QString, QString> _names;   // language code -> display name
    double _offsetCorrection = 0.0;  // how far the blade tip trails the tool axis, mm
    int _id = 0;
    QString _name;
};
