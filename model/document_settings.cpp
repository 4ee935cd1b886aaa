#include "model/checkedint.h"
#include "model/document.h"
#include "model/joblayout.h"

#include <QtGlobal>

#include <cmath>

namespace {

// Stores value into member when it differs; true when it did.
template <typename T>
bool store(T& member, T value)
{
    if (member == value)
        return false;
    member = value;
    return true;
}

} // namespace

void Document::setMaterialWidth(int width)
{
    if (store(_materialWidth, width))
        emit DataChanged();
}

void Document::setMaterialHeight(int height)
{
    if (store(_materialHeight, height))
        emit DataChanged();
}

namespace {

// One axis of the job size, with the other axis as its partner.
struct JobAxis {
    int& size;
    double& percent;
    int natural;
};

// Rule of setJobWidth and setJobHeight: clamp to 1; when it differs, store it with its percent
// of the natural size and, when proportional, let the partner follow (at least 1). Without a
// natural size only the size is stored; a partner beyond int changes nothing. True on a change.
bool applyJobSize(int value, JobAxis axis, JobAxis partner, bool proportional)
{
    value = qMax(value, 1);
    if (value == axis.size)
        return false;
    if (axis.natural >= 1) {
        const double percent = double(value) / axis.natural * 100;
        if (proportional) {
            const auto follower = truncToInt(double(partner.natural) / axis.natural * value);
            if (!follower)
                return false;
            partner.size = qMax(*follower, 1);
            partner.percent = percent;
        }
        axis.percent = percent;
    }
    axis.size = value;
    return true;
}

} // namespace

void Document::setJobWidth(int width)
{
    if (applyJobSize(width, {_jobWidth, _jobWidthPercent, _naturalWidth},
                     {_jobHeight, _jobHeightPercent, _naturalHeight}, _proportional))
        emit DataChanged();
}

void Document::setJobHeight(int height)
{
    if (applyJobSize(height, {_jobHeight, _jobHeightPercent, _naturalHeight},
                     {_jobWidth, _jobWidthPercent, _naturalWidth}, _proportional))
        emit DataChanged();
}

void Document::setJobWidthPercent(double percent)
{
    const auto width = truncToInt(_naturalWidth * (percent / 100));
    if (width)
        setJobWidth(*width);
}

void Document::setProportional(bool on)
{
    if (on == _proportional)
        return;
    if (on && _naturalWidth >= 1) {
        const double percent = double(_jobWidth) / _naturalWidth * 100;
        const auto height = truncToInt(double(_jobWidth) / _naturalWidth * _naturalHeight);
        if (!height)
            return;
        _jobWidthPercent = percent;
        _jobHeight = qMax(*height, 1);
        _jobHeightPercent = percent;
    }
    _proportional = on;
    emit DataChanged();
}

void Document::setFitToMaterialWidth(bool on)
{
    if (store(_fitToMaterialWidth, on))
        emit DataChanged();
}

void Document::setLocation(int mode)
{
    if (!store(_location, mode))
        return;
    if (mode == 0) {
        _positionRight = _savedPositionRight;
        _positionBottom = _savedPositionBottom;
    } else {
        // Also from one automatic mode to another, which stashes the zeroed pair.
        _savedPositionRight = _positionRight;
        _positionRight = 0;
        _savedPositionBottom = _positionBottom;
        _positionBottom = 0;
    }
    emit DataChanged();
}

void Document::setRotation(int rotation)
{
    if (store(_rotation, rotation))
        emit DataChanged();
}

void Document::setMirrored(bool on)
{
    if (store(_mirrored, on))
        emit DataChanged();
}

void Document::setPositionRight(int offset)
{
    if (offset == _positionRight)
        return;
    _positionRight = qMax(offset, 0);
    emit DataChanged();
}

void Document::setPositionBottom(int offset)
{
    if (offset == _positionBottom)
        return;
    _positionBottom = qMax(offset, 0);
    emit DataChanged();
}

void Document::setCopiesHorz(int copies)
{
    if (store(_copiesHorz, copies))
        emit DataChanged();
}

void Document::setCopiesCount(int copies)
{
    if (store(_copiesCount, copies))
        emit DataChanged();
}

void Document::setCopiesVert(int copies)
{
    if (store(_copiesVert, copies))
        emit DataChanged();
}

void Document::setHorzDistance(int distance)
{
    if (!store(_horzDistance, qMax(distance, 0)))
        return;
    if (_sameDistance)
        _vertDistance = _horzDistance;
    emit DataChanged();
}

void Document::setVertDistance(int distance)
{
    if (!store(_vertDistance, qMax(distance, 0)))
        return;
    if (_sameDistance)
        _horzDistance = _vertDistance;
    emit DataChanged();
}

void Document::setAutoPlacement(bool on)
{
    if (store(_autoPlacement, on))
        emit DataChanged();
}

void Document::setSameDistance(bool on)
{
    if (!store(_sameDistance, on))
        return;
    _horzDistance = _vertDistance;
    emit DataChanged();
}

void Document::setGrid(bool on)
{
    if (store(_grid, on))
        emit DataChanged();
}

void Document::setGridDistance(int distance)
{
    if (store(_gridDistance, distance))
        emit DataChanged();
}

void Document::setUsePlotterSettings(bool on)
{
    _usePlotterSettings = on;
    emit DataChanged();
}

void Document::setLvxOutput(bool on)
{
    if (store(_lvxOutput, on))
        emit DataChanged();
}

bool Document::CopiesExceedMaterial() const
{
    // The same columns as the job layout; the right offset counts in every placement mode.
    return copiesExceedWidth(*this, computeJobLayout(*this));
}

bool Document::CopiesExceedMaterialLength() const
{
    return occupiedLength(*this, computeJobLayout(*this)) > double(_materialHeight);
}
