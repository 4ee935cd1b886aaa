#pragma once

#include <QtGlobal>

// USB vendor id of the plotters this program drives. The shipped presets file carries the same
// value in every Plotter's VendorID: change both together.
constexpr quint16 manufacturerVendorId = 0xFFF1;
