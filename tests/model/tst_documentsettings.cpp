/*
 * Tests Document's settings: the defaults of every member, the job size setters that couple width
 * and height through the natural size and percentages, the stash of the right and bottom offsets
 * when the location mode changes, the clamping offset and gap setters, and the layout checks
 * CopiesExceedMaterial and CopiesExceedMaterialLength. Most rows also fix how many DataChanged
 * signals one call emits. Setters mostly emit only when the stored value changes, and the rows
 * that differ are listed. allFinite guards every job size row against NaN or infinite percentages.
 */
#include "model/document.h"

#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Selects which setter jobSize calls; the row's argument is used only by the first three.
enum class Action { Width, Height, WidthPercent, ProportionalOn, ProportionalOff };

// Checked after every jobSize row, so no input, not even NaN or infinity, may leave a non-finite
// percentage or artwork size.
bool allFinite(const Document& d)
{
    return std::isfinite(d._jobWidthPercent) && std::isfinite(d._jobHeightPercent)
           && std::isfinite(d._artworkWidth) && std::isfinite(d._artworkHeight);
}

} // namespace

// Required so that Action can serve as a QTest data column type.
Q_DECLARE_METATYPE(Action)

class TestDocumentSettings : public QObject
{
    Q_OBJECT

private slots:
    void defaults()
    {
        Document d;
        QCOMPARE(d.materialWidth(), 100);
        QCOMPARE(d.materialHeight(), 200);
        QCOMPARE(d.jobWidth(), 0);
        QCOMPARE(d.jobHeight(), 0);
        QCOMPARE(d.jobWidthPercent(), 100.0);
        QCOMPARE(d.jobHeightPercent(), 100.0);
        QVERIFY(d.proportional());
        QCOMPARE(d.copiesHorz(), 1);
        QCOMPARE(d.copiesVert(), 1);
        QCOMPARE(d.copiesCount(), 1);
        QVERIFY(d.sameDistance());
        QCOMPARE(d._overcutAngle, 130);
        QCOMPARE(d._passes, 1);
        QCOMPARE(d._selection, 2);
        QCOMPARE(d._segmentHeight, 500);
        QCOMPARE(d._mediumPreselection, 2);
        // The id is set at construction and differs between two fresh documents.
        QVERIFY(!d._materialUId.isNull());
        QVERIFY(Document()._materialUId != d._materialUId);

        // Each listed member goes into an initializer list of its type, so a nonzero value fails
        // the comparison.
        for (int v : {d._quality, d._finalHeadPosition, d._extraspace, d._speed, d._force,
                      d._layerSpeed, d._layerForce, d._layerPasses, d._layerTool, d._layerLinetype,
                      d._layerPatternLength, d._objectChoice, d._naturalWidth, d._naturalHeight,
                      d._location, d._rotation, d._positionRight, d._positionBottom,
                      d._savedPositionRight, d._savedPositionBottom, d._horzDistance,
                      d._vertDistance, d._gridDistance})
            QCOMPARE(v, 0);
        for (double v : {d._passerXCorrection, d._passerYCorrection, d._oneShotYOffset,
                         d._artworkWidth, d._artworkHeight, d._overcutDistance,
                         d._offsetCorrection, d._bladeOffset, d._passerSegmentYDistance,
                         d._passerSegmentXDistance, d._passerXDistance, d._passerYDistance,
                         d._passerXOrigin, d._passerYOrigin, d._passerXLength, d._passerYLength,
                         d._passerMarkLength, d._passerThickness})
            QCOMPARE(v, 0.0);
        for (bool v : {d._bladeInitRequest, d._overcut, d._testCut, d._segmentation,
                       d._stopBetweenLayers, d._differentCuttingParameter, d._usePassermarks,
                       d._fitToMaterialWidth, d._bladeInitializing, d._passerFound,
                       d._passerComplete, d._lvxOutput, d._fitToMaterialsize, d._mirrored,
                       d._autoPlacement, d._grid, d._usePlotterSettings})
            QCOMPARE(v, false);
        QCOMPARE(d._currentBlade, nullptr);
        QCOMPARE(d._currentMaterial, nullptr);
        QVERIFY(d._blades.isEmpty());
        QVERIFY(d._materials.isEmpty());
        QVERIFY(d._layers.isEmpty());
        QVERIFY(d._colors.isEmpty());
    }

    void jobSize_data()
    {
        QTest::addColumn<int>("naturalWidth");
        QTest::addColumn<int>("naturalHeight");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<int>("startWidth");
        QTest::addColumn<Action>("action");
        QTest::addColumn<double>("argument");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<double>("widthPercent");
        QTest::addColumn<double>("heightPercent");
        QTest::addColumn<int>("signals");

        // NaN and both infinities must be rejected by setJobWidthPercent without a signal.
        const double nan = std::numeric_limits<double>::quiet_NaN();
        const double inf = std::numeric_limits<double>::infinity();

        // A width below 1 is stored as 1. With no natural size the percentages keep 100 and the
        // height stays 0.
        QTest::newRow("clamp 0") << 0 << 0 << true << 0 << Action::Width << 0.0
                                 << 1 << 0 << 100.0 << 100.0 << 1;
        QTest::newRow("clamp -5") << 0 << 0 << true << 0 << Action::Width << -5.0
                                  << 1 << 0 << 100.0 << 100.0 << 1;
        // Natural 200 x 100: width 50 is 25 percent, and the proportional height is 100 x 25
        // percent, which gives 25.
        QTest::newRow("coupling") << 200 << 100 << true << 0 << Action::Width << 50.0
                                  << 50 << 25 << 25.0 << 25.0 << 1;
        QTest::newRow("coupling by height") << 200 << 100 << true << 0 << Action::Height << 25.0
                                            << 50 << 25 << 25.0 << 25.0 << 1;
        // Setting the width it already has emits nothing and does not touch the height.
        QTest::newRow("unchanged width") << 200 << 100 << true << 50 << Action::Width << 50.0
                                         << 50 << 0 << 100.0 << 100.0 << 0;
        // Not proportional: only the width and its percentage change, while the height percentage
        // stays 100.
        QTest::newRow("not proportional") << 200 << 100 << false << 0 << Action::Width << 50.0
                                          << 50 << 0 << 25.0 << 100.0 << 1;
        // trunc(201 x 0.5) = trunc(100.5)
        QTest::newRow("percent") << 201 << 0 << false << 0 << Action::WidthPercent << 50.0
                                 << 100 << 0 << 100.0 * 100 / 201 << 100.0 << 1;
        // Switching proportional on with width 100 of natural 200 sets both percentages to 50 and
        // the height to 50.
        QTest::newRow("proportional on") << 200 << 100 << false << 100 << Action::ProportionalOn
                                         << 0.0 << 100 << 50 << 50.0 << 50.0 << 1;
        // Switching proportional off changes neither size nor percentages but still emits once.
        QTest::newRow("proportional off") << 200 << 100 << true << 100 << Action::ProportionalOff
                                          << 0.0 << 100 << 0 << 100.0 << 100.0 << 1;
        // Without a natural size there is nothing to divide by: only the size is stored.
        QTest::newRow("no natural size") << 0 << 0 << true << 0 << Action::Width << 50.0
                                         << 50 << 0 << 100.0 << 100.0 << 1;
        QTest::newRow("no natural height") << 200 << 0 << true << 0 << Action::Height << 50.0
                                           << 0 << 50 << 100.0 << 100.0 << 1;
        QTest::newRow("no natural size, proportional on")
            << 0 << 0 << false << 100 << Action::ProportionalOn << 0.0
            << 100 << 0 << 100.0 << 100.0 << 1;
        // The partner size is at least 1.
        QTest::newRow("partner clamp") << 1000 << 1 << true << 0 << Action::Width << 1.0
                                       << 1 << 1 << 0.1 << 0.1 << 1;
        QTest::newRow("partner clamp by height") << 1 << 1000 << true << 0 << Action::Height
                                                 << 1.0 << 1 << 1 << 0.1 << 0.1 << 1;
        QTest::newRow("partner clamp on switch") << 1000 << 1 << false << 1
                                                 << Action::ProportionalOn << 0.0
                                                 << 1 << 1 << 0.1 << 0.1 << 1;
        QTest::newRow("bad percent nan") << 200 << 100 << true << 0 << Action::WidthPercent
                                         << nan << 0 << 0 << 100.0 << 100.0 << 0;
        QTest::newRow("bad percent inf") << 200 << 100 << true << 0 << Action::WidthPercent
                                         << inf << 0 << 0 << 100.0 << 100.0 << 0;
        QTest::newRow("bad percent -inf") << 200 << 100 << true << 0 << Action::WidthPercent
                                          << -inf << 0 << 0 << 100.0 << 100.0 << 0;
        // 50 percent is fine, but 200 x 1e12 percent lies beyond int, so nothing is stored and
        // nothing is emitted.
        QTest::newRow("bad percent 1e12") << 200 << 100 << true << 0 << Action::WidthPercent
                                          << 1e12 << 0 << 0 << 100.0 << 100.0 << 0;
        // A partner size beyond int changes nothing.
        QTest::newRow("partner out of range") << 1 << 1000 << true << 0 << Action::Width
                                              << double(std::numeric_limits<int>::max())
                                              << 0 << 0 << 100.0 << 100.0 << 0;
    }

    void jobSize()
    {
        QFETCH(int, naturalWidth);
        QFETCH(int, naturalHeight);
        QFETCH(bool, proportional);
        QFETCH(int, startWidth);
        QFETCH(Action, action);
        QFETCH(double, argument);

        Document d;
        d._naturalWidth = naturalWidth;
        d._naturalHeight = naturalHeight;
        d._proportional = proportional;
        d._jobWidth = startWidth;
        QSignalSpy spy(&d, &Document::DataChanged);

        switch (action) {
        // The size setters take int; the INT_MAX row converts exactly.
        case Action::Width: d.setJobWidth(int(argument)); break;
        case Action::Height: d.setJobHeight(int(argument)); break;
        case Action::WidthPercent: d.setJobWidthPercent(argument); break;
        case Action::ProportionalOn: d.setProportional(true); break;
        case Action::ProportionalOff: d.setProportional(false); break;
        }

        QTEST(d.jobWidth(), "width");
        QTEST(d.jobHeight(), "height");
        QTEST(d.jobWidthPercent(), "widthPercent");
        QTEST(d.jobHeightPercent(), "heightPercent");
        QTEST(int(spy.count()), "signals");
        // setProportional decides the flag in its two rows; the other actions leave it as the row
        // set it.
        QCOMPARE(d.proportional(), action == Action::ProportionalOn
                                       || (action != Action::ProportionalOff && proportional));
        QVERIFY(allFinite(d));
    }

    void locationStash_data()
    {
        QTest::addColumn<QList<int>>("modes");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("savedRight");
        QTest::addColumn<int>("savedBottom");
        QTest::addColumn<int>("signals");

        // Leaving mode 0 moves 10 and 20 into the saved pair and zeroes the live offsets;
        // returning to 0 restores them.
        QTest::newRow("leave manual") << QList<int>{1} << 0 << 0 << 10 << 20 << 1;
        QTest::newRow("and back") << QList<int>{1, 0} << 10 << 20 << 10 << 20 << 2;
        // The second switch stashes the zeroed pair (kept as designed).
        QTest::newRow("1, 2, 0") << QList<int>{1, 2, 0} << 0 << 0 << 0 << 0 << 3;
        // Setting the mode it already has stashes nothing and emits nothing.
        QTest::newRow("same mode") << QList<int>{0} << 10 << 20 << 0 << 0 << 0;
    }

    void locationStash()
    {
        QFETCH(QList<int>, modes);
        Document d;
        d._positionRight = 10;
        d._positionBottom = 20;
        QSignalSpy spy(&d, &Document::DataChanged);
        // One setLocation per listed mode, in order; each emits only if the mode changes.
        for (int mode : modes)
            d.setLocation(mode);
        QCOMPARE(d.location(), modes.last());
        QTEST(d.positionRight(), "right");
        QTEST(d.positionBottom(), "bottom");
        QTEST(d._savedPositionRight, "savedRight");
        QTEST(d._savedPositionBottom, "savedBottom");
        QTEST(int(spy.count()), "signals");
    }

    void offsets_data()
    {
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("signals");

        for (bool bottom : {false, true}) {
            const char* side = bottom ? "bottom" : "right";
            QTest::addRow("%s same", side) << bottom << 5 << 5 << 5 << 0;
            // A negative offset is stored as 0.
            QTest::addRow("%s negative", side) << bottom << 5 << -3 << 0 << 1;
            // Emits because the argument differed, although 0 stays (kept as designed).
            QTest::addRow("%s negative at 0", side) << bottom << 0 << -3 << 0 << 1;
            QTest::addRow("%s positive", side) << bottom << 0 << 7 << 7 << 1;
        }
    }

    // Runs each offsets row against the right or the bottom setter, so both sides must follow the
    // same rules.
    void offsets()
    {
        QFETCH(bool, bottom);
        QFETCH(int, stored);
        QFETCH(int, argument);
        Document d;
        (bottom ? d._positionBottom : d._positionRight) = stored;
        QSignalSpy spy(&d, &Document::DataChanged);
        if (bottom)
            d.setPositionBottom(argument);
        else
            d.setPositionRight(argument);
        QTEST(bottom ? d.positionBottom() : d.positionRight(), "result");
        QTEST(int(spy.count()), "signals");
    }

    void gaps_data()
    {
        QTest::addColumn<bool>("same");
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("argument");
        QTest::addColumn<int>("horz");
        QTest::addColumn<int>("vert");
        QTest::addColumn<int>("signals");

        // With equal gaps on, setting either gap sets both, with one signal.
        QTest::newRow("equal gaps") << true << false << 4 << 4 << 4 << 1;
        QTest::newRow("equal gaps, vertical") << true << true << 6 << 6 << 6 << 1;
        // With separate gaps, only the horizontal gap changes.
        QTest::newRow("separate gaps") << false << false << 4 << 4 << 0 << 1;
        // -2 is clamped to 0, which equals both stored gaps, so no signal is emitted.
        QTest::newRow("clamped") << true << false << -2 << 0 << 0 << 0;
    }

    void gaps()
    {
        QFETCH(bool, same);
        QFETCH(bool, vertical);
        QFETCH(int, argument);
        Document d;
        d._sameDistance = same;
        QSignalSpy spy(&d, &Document::DataChanged);
        if (vertical)
            d.setVertDistance(argument);
        else
            d.setHorzDistance(argument);
        QTEST(d.horzDistance(), "horz");
        QTEST(d.vertDistance(), "vert");
        QTEST(int(spy.count()), "signals");
    }

    // Switching sameDistance in either direction copies the vertical gap 9 into the horizontal
    // one, and each switch emits once.
    void sameDistanceCopiesVerticalGap()
    {
        Document d;
        d._horzDistance = 3;
        d._vertDistance = 9;
        QSignalSpy spy(&d, &Document::DataChanged);
        d.setSameDistance(false);
        QCOMPARE(d.horzDistance(), 9);
        d._horzDistance = 2;
        d.setSameDistance(true);
        QCOMPARE(d.horzDistance(), 9);
        QCOMPARE(spy.count(), 2);
    }

    // This setter emits on every call, even when the value does not change.
    void usePlotterSettingsAlwaysEmits()
    {
        Document d;
        QSignalSpy spy(&d, &Document::DataChanged);
        d.setUsePlotterSettings(false);
        d.setUsePlotterSettings(false);
        QCOMPARE(spy.count(), 2);
        QVERIFY(!d.usePlotterSettings());
    }

    // Setters without a rule of their own: store unchanged (negative values too), emit on change.
    void plainSetters()
    {
        Document d;
        QSignalSpy spy(&d, &Document::DataChanged);
        d.setMaterialWidth(-40);
        d.setMaterialHeight(0);
        d.setCopiesHorz(-1);
        d.setCopiesCount(0);
        d.setCopiesVert(-7);
        d.setGridDistance(-3);
        d.setFitToMaterialWidth(true);
        d.setRotation(3);
        d.setMirrored(true);
        d.setAutoPlacement(true);
        d.setGrid(true);
        d.setLvxOutput(true);
        QCOMPARE(spy.count(), 12);
        QCOMPARE(d.materialWidth(), -40);
        QCOMPARE(d.materialHeight(), 0);
        QCOMPARE(d.copiesHorz(), -1);
        QCOMPARE(d.copiesCount(), 0);
        QCOMPARE(d.copiesVert(), -7);
        QCOMPARE(d.gridDistance(), -3);
        QVERIFY(d.fitToMaterialWidth() && d.mirrored() && d.autoPlacement() && d.grid()
                && d.isLvxOutput());
        QCOMPARE(d.rotation(), 3);

        // Repeating the same values emits nothing.
        d.setMaterialWidth(-40);
        d.setRotation(3);
        d.setGrid(true);
        d.setLvxOutput(true);
        QCOMPARE(spy.count(), 12);
        // notifyDataChanged emits unconditionally.
        d.notifyDataChanged();
        QCOMPARE(spy.count(), 13);
    }

    void copiesExceedMaterial_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("autoPlacement");
        QTest::addColumn<int>("copies");   // count (automatic) or across (manual)
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("location");
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("gridDistance");
        QTest::addColumn<bool>("exceeds");

        // across 2, total 90
        QTest::newRow("two fit") << 40 << 40 << 0 << true << 5 << 10 << 0 << 0 << false << 0
                                 << false;
        // across 1, total 100 >= 100
        QTest::newRow("exactly full") << 100 << 100 << 0 << true << 1 << 10 << 0 << 0 << false
                                      << 0 << true;
        // across from the width (2), total from the height: 2 x 60 + 10
        QTest::newRow("turned right") << 40 << 60 << 1 << true << 5 << 10 << 0 << 0 << false << 0
                                      << true;
        // Rotations 1 and 2 both swap width and height; with rotation 2, two across need 2 x 60 +
        // 10 = 130.
        QTest::newRow("turned left") << 40 << 60 << 2 << true << 5 << 10 << 0 << 0 << false << 0
                                     << true;
        // Rotation 3 keeps the upright size, so it matches the two fit row.
        QTest::newRow("half turn") << 40 << 60 << 3 << true << 5 << 10 << 0 << 0 << false << 0
                                   << false;
        // Manual placement takes copiesHorz as the count across: 2 x 40 + 10 = 90 fits.
        QTest::newRow("manual across") << 40 << 60 << 0 << false << 2 << 10 << 0 << 0 << false
                                       << 0 << false;
        // Rotation 2 makes each copy 60 wide: 2 x 60 + 10 = 130 exceeds 100.
        QTest::newRow("manual across turned") << 40 << 60 << 2 << false << 2 << 10 << 0 << 0
                                              << false << 0 << true;
        // manual placement: available 45, across 1, total 40 + 15
        QTest::newRow("right offset, manual") << 40 << 40 << 0 << true << 5 << 10 << 15 << 0
                                              << false << 0 << false;
        // other placement: available 60, across 2, total 90 + 15
        QTest::newRow("right offset, automatic") << 40 << 40 << 0 << true << 5 << 10 << 15 << 1
                                                 << false << 0 << true;
        // zero divisor: across 1, total 0
        QTest::newRow("zero divisor") << 0 << 0 << 0 << true << 5 << 0 << 0 << 0 << false << 0
                                      << false;
        // frame 10: available 50 beside the first framed copy, divisor 60, across 1, total 50
        QTest::newRow("weeding frame") << 40 << 40 << 0 << true << 5 << 10 << 0 << 0 << true << 5
                                       << false;
        // frame 4: available 56, divisor 56, across 2, total 44 x 2 + 12
        QTest::newRow("narrow weeding frame") << 40 << 40 << 0 << true << 5 << 12 << 0 << 0
                                              << true << 2 << true;
        // frame 12: divisor 62, across 1, total 52
        QTest::newRow("wider weeding frame") << 40 << 40 << 0 << true << 5 << 10 << 0 << 0
                                             << true << 6 << false;
        // Ten 10-wide copies would fit across, but the count of 3 limits the row to 3 x 10 = 30.
        QTest::newRow("count limits") << 10 << 10 << 0 << true << 3 << 0 << 0 << 0 << false << 0
                                      << false;
        // Extreme int values in every field must still give false.
        QTest::newRow("huge values") << std::numeric_limits<int>::max()
                                     << std::numeric_limits<int>::max() << 0 << true
                                     << std::numeric_limits<int>::max()
                                     << std::numeric_limits<int>::min() << 0 << 0 << true
                                     << std::numeric_limits<int>::min() << false;
    }

    void copiesExceedMaterial()
    {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, rotation);
        QFETCH(bool, autoPlacement);
        QFETCH(int, copies);
        QFETCH(int, gap);
        QFETCH(int, right);
        QFETCH(int, location);
        QFETCH(bool, grid);
        QFETCH(int, gridDistance);

        // The material is 100 wide in every row; the row's copies go to the count under automatic
        // placement and to copiesHorz under manual placement.
        Document d;
        d._materialWidth = 100;
        d._jobWidth = width;
        d._jobHeight = height;
        d._rotation = rotation;
        d._autoPlacement = autoPlacement;
        (autoPlacement ? d._copiesCount : d._copiesHorz) = copies;
        d._horzDistance = gap;
        d._positionRight = right;
        d._location = location;
        d._grid = grid;
        d._gridDistance = gridDistance;
        QTEST(d.CopiesExceedMaterial(), "exceeds");
    }

    void copiesExceedMaterialLength_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::addColumn<bool>("autoPlacement");
        QTest::addColumn<int>("copies");   // count (automatic) or down (manual)
        QTest::addColumn<int>("gap");
        QTest::addColumn<int>("bottom");
        QTest::addColumn<int>("gridDistance");
        QTest::addColumn<bool>("exceeds");
        // Job 40 x 60 on material 100 x 200; automatic placement puts two across.
        QTest::newRow("one row") << 0 << false << 1 << 10 << 0 << 0 << false;
        // 3 x 60 + 2 x 10 = 200: as long as the material, not past it
        QTest::newRow("exactly as long") << 0 << false << 3 << 10 << 0 << 0 << false;
        // 3 x 60 + 2 x 11 = 202 exceeds 200.
        QTest::newRow("one gap more") << 0 << false << 3 << 11 << 0 << 0 << true;
        // A bottom offset of 1 pushes the exact 200 to 201.
        QTest::newRow("bottom offset") << 0 << false << 3 << 10 << 1 << 0 << true;
        // frames of 5: 3 x 70 + 2 x 10
        QTest::newRow("weeding frame") << 0 << false << 3 << 10 << 0 << 5 << true;
        // along the material runs the width: 4 x 40 + 3 x 10
        QTest::newRow("turned") << 1 << false << 4 << 10 << 0 << 0 << false;
        // 6 copies, 2 across: the layout's spare fourth row holds no copy
        QTest::newRow("automatic, full rows") << 0 << true << 6 << 10 << 0 << 0 << false;
        // Seven copies at two across need four rows: 4 x 60 + 3 x 10 = 270.
        QTest::newRow("automatic, one more") << 0 << true << 7 << 10 << 0 << 0 << true;
        // No copies never exceed, even with a 500 bottom offset.
        QTest::newRow("no copies") << 0 << true << 0 << 10 << 500 << 0 << false;
    }

    void copiesExceedMaterialLength()
    {
        QFETCH(int, rotation);
        QFETCH(bool, autoPlacement);
        QFETCH(int, copies);
        QFETCH(int, gap);
        QFETCH(int, bottom);
        QFETCH(int, gridDistance);

        // The job is 40 x 60 on 100 x 200 material, with a horizontal gap of 10 in every row,
        // which is what lets automatic placement put two across.
        Document d;
        d._materialWidth = 100;
        d._materialHeight = 200;
        d._jobWidth = 40;
        d._jobHeight = 60;
        d._rotation = rotation;
        d._autoPlacement = autoPlacement;
        (autoPlacement ? d._copiesCount : d._copiesVert) = copies;
        d._horzDistance = 10;
        d._vertDistance = gap;
        d._positionBottom = bottom;
        // The weeding frame is on exactly when a positive frame distance is given.
        d._grid = gridDistance > 0;
        d._gridDistance = gridDistance;
        QTEST(d.CopiesExceedMaterialLength(), "exceeds");
    }
};

QTEST_GUILESS_MAIN(TestDocumentSettings)
#include "tst_documentsettings.moc"
