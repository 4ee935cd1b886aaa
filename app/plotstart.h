#pragma once

class Document;
class Plotter;

// Starts a plot of the Document on the plotter: stores the selected material and blade, runs
// the status dialog until the job has ended and deletes it. Does nothing without a plotter.
void startPlot(Document* document, Plotter* plotter);
