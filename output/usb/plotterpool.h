#pragma once

#include "output/usb/plotter.h"

#include <QList>
#include <QObject>

class USBDevice;
class USBDevices;

// The connected plotters: of every device a bus scan announces, the manufacturer's are queried,
// identified, given an id and announced; a device a scan forgets takes its plotter along.
// Removed plotters stay alive until the pool is destroyed.
class Plotterpool : public QObject
{
    Q_OBJECT

public:
    Plotterpool(USBDevices* devices, PlotterTemplateSource templates, QObject* parent = nullptr);
    ~Plotterpool() override;

    // The process-wide pool: the one set with setInstance, else (built on first use) one over
    // USBDevices::instance() and the presets' templates.
    static Plotterpool* instance();
    // Makes pool the process-wide one (not owned; a pool that is destroyed while set clears it);
    // nullptr goes back to the built-in pool.
    static void setInstance(Plotterpool* pool);

    void init();
    void rescan();
    int count() const { return _plotters.size(); }
    Plotter* plotterById(int id) const;
    QList<Plotter*> plotters() const { return _plotters; }

signals:
    void PlotterAdded(Plotter* plotter);
    void PlotterRemoved(Plotter* plotter);

public slots:
    void USBRawDeviceAdded(USBDevice* device);
    void USBRawDeviceRemoved(USBDevice* device);

private:
    int _nextId = 1;
    QList<Plotter*> _plotters;
    USBDevices* _devices;
    PlotterTemplateSource _templates;
    QList<Plotter*> _owned;   // every plotter ever created, freed with the pool
};
