/*
 * Gives a Document a non-default value for each job-file setting listed here by writing its
 * members directly, so a save-and-load round trip reveals any of them that is lost.
 */
#include "support/settingsfixture.h"

#include "model/document.h"

void setEverySettingOffDefault(Document& doc)
{
    doc._materialWidth = 610;
    doc._materialHeight = 50000;
    // A new random UId on every call, so two documents prepared this way differ in it.
    doc._materialUId = QUuid::createUuid();
    doc._jobWidth = 123;
    doc._jobHeight = 45;
    doc._fitToMaterialsize = true;
    doc._proportional = false;
    doc._positionRight = 11;
    doc._positionBottom = 12;
    doc._location = 3;
    doc._rotation = 2;
    doc._mirrored = true;
    doc._copiesCount = 7;
    doc._copiesHorz = 3;
    doc._copiesVert = 4;
    doc._horzDistance = 6;
    doc._vertDistance = 8;
    doc._autoPlacement = true;
    doc._sameDistance = false;
    doc._grid = true;
    doc._overcut = true;
    doc._gridDistance = 9;
    doc._overcutAngle = 120;
    // The sum is 0.30000000000000004 in binary floating point, not 0.3, so any rounding or short
    // printing along the way shows up as a difference.
    doc._overcutDistance = 0.1 + 0.2;
    doc._quality = 1;
    doc._finalHeadPosition = 2;
    doc._extraspace = 13;
    doc._selection = 3;
    doc._segmentation = true;
    doc._segmentHeight = 700;
    doc._stopBetweenLayers = true;
    doc._differentCuttingParameter = true;
    doc._objectChoice = 1;
    doc._usePassermarks = true;
    doc._fitToMaterialWidth = true;
    doc._bladeInitializing = true;
}
