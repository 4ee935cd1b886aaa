#pragma once

// Hand-off of the registration-mark choice to the illustration program's plug-in: the section
// [Passermarks] of the per-user INI file, which the plug-in reads once the dialog has closed.

#include <QString>

#include "platform/profile/profile.h"

struct PassermarkenParameters
{
    int length = 20;     // mm
    int thickness = 10;  // tenths of a mm
    int margin = 15;     // mm
    bool useHorSegmentMarks = false;
    bool useVertSegmentMarks = false;
    int xStep = 500;     // mm
    int yStep = 500;     // mm
};

// <application data>/Zolvane/Zolvane.ini
QString passermarkenIniPath();

// The largest INI file the hand-off reads, the plug-in's limit as well (the plug-in and the
// program write a few hundred bytes); a larger one is left as it is and the hand-off fails with
// EFBIG.
constexpr qint64 kPassermarkenIniMaxBytes = qint64(zvprofile::kMaxFileBytes);

// Action 1 (set marks) writes SetMarks=1, DeleteMarks=0 and the seven parameters, in this
// order; action 2 (remove marks) writes SetMarks=0 and DeleteMarks=1 only; action 0 writes
// nothing. All keys go into the file in one replacement. False, with the errno in *osError,
// when the file cannot be written (for example, the folder is missing: it is not created, the
// file is read-only for the user, or the disk is full); an earlier SetMarks=1 or DeleteMarks=1 is then set to 0 in place where the
// file still allows it, so that the plug-in carries out no earlier choice.
bool WritePassermarkenHandoff(const QString& iniPath, int action, const PassermarkenParameters& parameters,
                              int* osError = nullptr);
