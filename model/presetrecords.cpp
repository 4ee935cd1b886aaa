/*
 * Out-of-line constructors and destructors for the Material, Blade and PlotterTemplate preset
 * records; each constructor only passes its parent to QObject.
 */
#include "model/blade.h"
#include "model/material.h"
#include "model/plottertemplate.h"

Material::Material(QObject* parent) : QObject(parent) {}
Material::~Material() = default;

Blade::Blade(QObject* parent) : QObject(parent) {}
Blade::~Blade() = default;

PlotterTemplate::PlotterTemplate(QObject* parent) : QObject(parent) {}
PlotterTemplate::~PlotterTemplate() = default;
