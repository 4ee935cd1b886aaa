#pragma once

#include <QList>
#include <QString>

// Identification texts, in the form the plotter query builds ("<field 1> / <field 2>"), and
// what the shipped presets file must make of them: the template whose name ends the trimmed
// text, else the first template with a key word contained in the text (both case-sensitive),
// else none; and whether the model gets the escape settings (lower-cased model name contains
// "vantor" but not "pro", or contains "ferrel"; never for an unidentified plotter).
struct PlotterIdentificationCase
{
    QString tag;
    QString identification;
    QString expectedTemplate;  // empty: no template
    bool escapeSettings;
};

QList<PlotterIdentificationCase> shippedPlotterIdentificationCases();
