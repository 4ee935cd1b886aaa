#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

// One plotter model from the presets: the words that identify it, its command language and its
// cutting limits. Fields are read directly; never destroyed while the program runs.
class PlotterTemplate : public QObject
{
    Q_OBJECT

public:
    explicit PlotterTemplate(QObject* parent = nullptr);
    ~PlotterTemplate() override;

    QString _manufacturer;
    QString _name;               // a plotter whose identification text ends with it is this model
    int _vendorId = 0;
    int _productId = 0;
    int _pipeIn = 0;
    int _pipeOut = 0;
    int _protocol = 0;           // 1 HP-GL, 0 GP-GL
    bool _supportsPassermarks = false;
    int _maxCutWidth = 0;
    int _maxCutHeight = 0;
    int _minCutWidth = 0;
    int _minCutHeight = 0;
    int _maxMediaWidth = 0;
    int _maxMediaHeight = 0;
    int _minMediaWidth = 0;
    int _minMediaHeight = 0;
    int _minMediaMargin = 0;
    int _maxCutSpeed = 0;
    int _minCutSpeed = 0;
    int _maxCutForce = 0;
    int _minCutForce = 0;
    int _qualityDraft = 0;
    int _qualityFair = 0;
    int _qualityNormal = 0;
    int _qualityFine = 0;
    int _qualitySmallLetter = 0;
    QStringList _keys;           // key words matched when no template's name ends the text
};
