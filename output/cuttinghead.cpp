/*
 * Builds plotter command text from pen moves given in millimetres. Every length goes through
 * plotterUnits and formatInt before it is appended to _commands. emitMove clamps each position to
 * the media limits and drops repeats of the last move. lineTo, curveTo and moveBy advance the head
 * through stepTo, which keeps the previous position that cornerCompensation needs to measure
 * corner angles for the overcut. With recording on, knife-down runs are also stored as pieces,
 * groups, paths and segments, always into the last group of the last piece, which exists because
 * the constructor runs reset.
 */
#include "output/cuttinghead.h"

#include "platform/logging.h"

#include <QLoggingCategory>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// One millimetre is 40 units, so 12.5 mm is 500.
constexpr double kUnitsPerMm = 40.0;
constexpr double kLargestUnits = 2147483647.0;
constexpr double kDegreesPerRadian = 57.29577951308232;

// TowardZero truncates (2.99 mm is 119.6, written 119); Up takes the ceiling first (119.6 becomes
// 120).
enum class Rounding { TowardZero, Up };

// The one place where a length becomes an integer: mm * 40 + adjust, rounded, then clamped to
// the int range so that a huge value never overflows the conversion.
int plotterUnits(double mm, Rounding rounding = Rounding::TowardZero, double adjust = 0.0)
{
    // Should a non-finite value still arrive in a release build, the tests below map NaN and minus
    // infinity to the lowest bound and plus infinity to the highest.
    Q_ASSERT(std::isfinite(mm));
    // Example: 10 mm with adjust -1 gives 399, the media limit for a 10 mm side.
    double units = mm * kUnitsPerMm + adjust;
    if (rounding == Rounding::Up)
        units = std::ceil(units);
    if (!(units >= -kLargestUnits))  // also catches NaN
        return -static_cast<int>(kLargestUnits);
    // Values inside the bounds convert exactly; above them the cast to int would overflow, hence
    // the clamp.
    if (units > kLargestUnits)
        return static_cast<int>(kLargestUnits);
    return static_cast<int>(units);   // the conversion rounds toward zero
}

// A move never carries a 0: a position of 0 mm, or anything under 0.025 mm, is written as 1 unit.
int nonZero(int units)
{
    return units == 0 ? 1 : units;
}

// The decimal digits of 0 to 99, two by two.
constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Counts digits by comparisons in a binary-search order, so formatInt knows where the number ends
// before writing it; 4294967295 has 10.
int decimalDigits(unsigned int m)
{
    if (m < 100000u) {
        if (m < 100u)
            return m < 10u ? 1 : 2;
        return m < 1000u ? 3 : m < 10000u ? 4 : 5;
    }
    if (m < 10000000u)
        return m < 1000000u ? 6 : 7;
    return m < 100000000u ? 8 : m < 1000000000u ? 9 : 10;
}

// Writes v in decimal at p, returns the end. Needs at most 11 bytes.
char* formatInt(char* p, int v)
{
    // Casting first and negating in unsigned arithmetic gives the right magnitude even for the
    // smallest int, whose negation as an int would overflow.
    unsigned int magnitude = static_cast<unsigned int>(v);
    if (v < 0) {
        *p++ = '-';
        magnitude = 0u - magnitude;
    }
    // Digits are written from the end backwards, two per division by 100: 12345 gives the pair 45,
    // then 23, then the single 1.
    char* const end = p + decimalDigits(magnitude);
    char* q = end;
    while (magnitude >= 100u) {
        const unsigned int pair = magnitude % 100u;
        magnitude /= 100u;
        q -= 2;
        std::memcpy(q, kDigitPairs + 2 * pair, 2);
    }
    // The leftover is 0 to 99: two digits come from the table, one digit is written directly, so 0
    // becomes "0".
    if (magnitude >= 10u) {
        q -= 2;
        std::memcpy(q, kDigitPairs + 2 * magnitude, 2);
    } else {
        *--q = static_cast<char>('0' + magnitude);
    }
    return end;
}

void appendInt(QByteArray& text, int v)
{
    // Eleven bytes hold a sign and ten digits; the twelfth is spare.
    char buffer[12];
    text.append(buffer, static_cast<int>(formatInt(buffer, v) - buffer));
}

// Appends the numbers separated by ';'.
void appendInts(QByteArray& text, std::initializer_list<int> values)
{
    // Example: {5, -3, 40} gives "5;-3;40".
    bool first = true;
    for (int v : values) {
        if (!first)
            text.append(';');
        first = false;
        appendInt(text, v);
    }
}

void appendForce(QByteArray& text, int force)
{
    // The force is placed between two fixed escape sequences and sent as given, without unit
    // conversion.
    text.append("\x1b.C1;22;");
    appendInt(text, force);
    text.append(":\x1b.C1;0;:");
}

bool allFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

QByteArray initText(int speed, int force, double acceleration, double toolOffset)
{
    // Order: speed, force, acceleration with one decimal, tool offset with three, then pen 1;
    // speed 5, force 10, 0.2 and 0.25 give "IN;VS5;FS10;AS0.2;TO0.250;SP1;".
    QByteArray text("IN;VS");
    appendInt(text, speed);
    text.append(";FS");
    appendInt(text, force);
    text.append(";AS");
    text.append(QByteArray::number(acceleration, 'f', 1));
    text.append(";TO");
    text.append(QByteArray::number(toolOffset, 'f', 3));
    text.append(";SP1;");
    return text;
}

// Callers get 0 for NaN or infinity, so no non-finite value reaches the number formatting.
double finiteOrZero(double value, const char* what)
{
    if (std::isfinite(value))
        return value;
    qCWarning(lcOutput) << "Cutting head: non-finite" << what << "taken as 0";
    return 0.0;
}

// The plotter's blade code for a tool offset, 0 when it has none.
int bladeCode(double toolOffset)
{
    // Written as a negated range test so that NaN also returns 0.
    if (!(toolOffset >= 0.0 && toolOffset <= 2.0))
        return 0;
    // Offsets match in whole thousandths of a millimetre: 0.25 rounds to 250 and gives 2, while
    // 0.26 gives 260 and no code.
    switch (qRound(toolOffset * 1000.0)) {
    case 175: return 1;
    case 250: return 2;
    case 275: return 3;
    case 300: return 4;
    case 500: return 5;
    case 750: return 6;
    case 1000: return 7;
    default: return 0;
    }
}

}  // namespace

// The limits come from the default media size. The -1 keeps a move strictly inside the side:
// 1000000 mm gives 39999999 units. reset then builds the first piece and the origin stack.
CuttingHead::CuttingHead(QObject* parent) : QObject(parent)
{
    _limitX = plotterUnits(_mediaWidth, Rounding::TowardZero, -1.0);
    _limitY = plotterUnits(_mediaHeight, Rounding::TowardZero, -1.0);
    reset();
}

CuttingHead::~CuttingHead()
{
    // Each piece owns its groups, paths, segments and points, so deleting the pieces frees the
    // whole record.
    qDeleteAll(_pieces);
}

bool CuttingHead::setMediaWidth(double mm)
{
    return setMediaSide(mm, _mediaWidth, _limitX, "width");
}

bool CuttingHead::setMediaHeight(double mm)
{
    return setMediaSide(mm, _mediaHeight, _limitY, "height");
}

bool CuttingHead::setMediaSide(double mm, double& side, int& limit, const char* what)
{
    // Negated test so NaN is refused too. The side clamps _maxX/_maxY and the limit clamps each
    // written move, so both change together or not at all.
    if (!(std::isfinite(mm) && mm >= 1.0)) {
        qCWarning(lcOutput) << "Cutting head: media" << what << "refused:" << mm;
        return false;
    }
    side = mm;
    limit = plotterUnits(mm, Rounding::TowardZero, -1.0);
    return true;
}

void CuttingHead::reset()
{
    // The stack is emptied and then holds one (0, 0) origin, so origin() and peekPosition find an
    // entry until more pops than pushes remove it.
    _origins.clear();
    _x = 0.0;
    _y = 0.0;
    // Each reset starts a new piece with one empty group; earlier pieces stay recorded, and
    // recording now writes into this one.
    auto* piece = new CutPiece;
    piece->groups.append(new CutGroup);
    _pieces.append(piece);
    _origins.push_back({0.0, 0.0});
}

void CuttingHead::init(int speed, int force, double acceleration, double toolOffset,
                       bool escapeSettings, bool bladeInit)
{
    acceleration = finiteOrZero(acceleration, "acceleration");
    toolOffset = finiteOrZero(toolOffset, "tool offset");
    // The stroke carries its own init text with speed 5 and force 10; the init text appended after
    // it sets the requested values again.
    if (bladeInit)
        _commands.append(bladeInitStroke(acceleration, toolOffset).toLatin1());
    _commands.append(initText(speed, force, acceleration, toolOffset));
    // Only with escape settings: a blade code when the offset matches one, then the force in
    // escape form.
    if (escapeSettings) {
        if (const int code = bladeCode(toolOffset)) {
            _commands.append("\x1b.C1;16;");
            appendInt(_commands, code);
            _commands.append(':');
        }
        appendForce(_commands, force);
    }
}

QString CuttingHead::bladeInitStroke(double acceleration, double toolOffset) const
{
    acceleration = finiteOrZero(acceleration, "acceleration");
    toolOffset = finiteOrZero(toolOffset, "tool offset");
    QByteArray text = initText(5, 10, acceleration, toolOffset);
    // Relative mode, then a 100-unit (2.5 mm) travel and a knife-down stroke back over it, then
    // knife up.
    text.append("PR;PU0,100;PD0,-100;PU;");
    return QString::fromLatin1(text);
}

void CuttingHead::setOvercut(bool on, double angle, double distance)
{
    // A non-finite angle or distance leaves all three settings, the switch included, as they were.
    if (!allFinite({angle, distance})) {
        qCWarning(lcOutput) << "Cutting head: non-finite overcut ignored";
        return;
    }
    _overcutOn = on;
    _overcutAngle = angle;
    _overcutDistance = distance;
}

void CuttingHead::setPassermarkenInfo(double distanceX, double distanceY, double markLength,
                                      int columns, int rows, double columnGap,
                                      double segmentDistanceY, double segmentDistanceX, int force)
{
    if (!allFinite({distanceX, distanceY, markLength, columnGap, segmentDistanceY,
                    segmentDistanceX})) {
        qCWarning(lcOutput) << "Cutting head: non-finite registration-mark values ignored";
        return;
    }
    qCDebug(lcOutput).noquote()
        << QStringLiteral("setPassermarkenInfo %1 %2 %3 %4 %5 %6 %7 %8 %9")
               .arg(QString::number(distanceX), QString::number(distanceY),
                    QString::number(markLength), QString::number(columns),
                    QString::number(rows), QString::number(columnGap),
                    QString::number(segmentDistanceY), QString::number(segmentDistanceX),
                    QString::number(force));
    // A force of 0 means no force is written; GenerateJob passes 0 when escape settings are off.
    if (force != 0)
        appendForce(_commands, force);
    // The segment block is written only when a segment distance is set, and the grid block only
    // for more than one column or row; the mark-length and mark-distance blocks are always
    // written.
    if (segmentDistanceY > 0.0 || segmentDistanceX > 0.0) {
        _commands.append("\x1b.D2;");
        // Mark distances go in y, x order, then the segment distances in x, y order.
        appendInts(_commands, {plotterUnits(distanceY), plotterUnits(distanceX),
                               plotterUnits(segmentDistanceX), plotterUnits(segmentDistanceY)});
        _commands.append(':');
    }
    if (columns > 1 || rows > 1) {
        _commands.append("\x1b.D3;");
        appendInts(_commands, {rows, columns, plotterUnits(columnGap)});
        _commands.append(':');
    }
    _commands.append("\x1b.D4;0;0;");
    appendInt(_commands, plotterUnits(markLength));
    _commands.append(":\x1b.D1;");
    appendInts(_commands, {plotterUnits(distanceY), plotterUnits(distanceX)});
    _commands.append(':');
}

void CuttingHead::setInputWindow(double x, double y, double width, double height)
{
    // Bottom and right are checked as sums, so finite inputs whose sum overflows to infinity are
    // refused too.
    const double bottom = y + height;
    const double right = x + width;
    if (!allFinite({x, y, bottom, right})) {
        qCWarning(lcOutput) << "Cutting head: non-finite input window ignored";
        return;
    }
    // Corners go in y, x order like every move: x 10, y 20, width 100, height 50 give
    // "IW800,400,2800,4400;".
    QByteArray text("IW");
    appendInt(text, plotterUnits(y));
    text.append(',');
    appendInt(text, plotterUnits(x));
    text.append(',');
    appendInt(text, plotterUnits(bottom));
    text.append(',');
    appendInt(text, plotterUnits(right));
    text.append(';');
    _commands.append(text);
}

void CuttingHead::resetInputWindow()
{
    _commands.append("IW;");
}

CuttingHead::Origin CuttingHead::origin() const
{
    // After reset the stack holds at least one entry; if popPosition has emptied it, a release
    // build falls back to (0, 0).
    Q_ASSERT(!_origins.empty());
    return _origins.empty() ? Origin{0.0, 0.0} : _origins.back();
}

void CuttingHead::pushPosition()
{
    _origins.push_back({_x, _y});
}

void CuttingHead::popPosition()
{
    // The head goes back to the top origin before it is dropped, so the position after a pop is
    // the pushed one, not the origin below it.
    peekPosition();
    if (!_origins.empty())
        _origins.pop_back();
}

void CuttingHead::peekPosition()
{
    Q_ASSERT_X(!_origins.empty(), "CuttingHead", "origin stack is empty");
    if (_origins.empty())
        return;
    _x = _origins.back().x;
    _y = _origins.back().y;
}

// Writes the move to the current position: "P[UD]y,x;" in units, deduplicated against the
// last move, and a pen-up travel right after another one replaces it.
void CuttingHead::emitMove()
{
    // Nothing is written and the last move is kept, so the next move is still compared with it.
    if (!std::isfinite(_x) || !std::isfinite(_y)) {
        qCWarning(lcOutput) << "Cutting head: move to a non-finite position skipped";
        return;
    }
    // Example: y 0 mm gives 0 units, written as 1; on 10 mm media a y of 12 mm gives 480, clamped
    // to 399.
    const int v = std::min(nonZero(plotterUnits(_y)), _limitY);
    const int u = std::min(nonZero(plotterUnits(_x)), _limitX);
    // The text follows from the pen and the two numbers alone.
    if (_lastMoveLength > 0 && _penDown == _lastMoveDown && v == _lastV && u == _lastU)
        return;

    // A pen-up travel right after another one replaces it.
    if (!_penDown && _lastMoveLength >= 2 && _lastMove[1] == 'U'
        && _commands.size() >= _lastMoveLength
        && std::memcmp(_commands.constData() + _commands.size() - _lastMoveLength, _lastMove,
                       _lastMoveLength) == 0) {
        // Only the bytes of the last travel are dropped, checked by comparing the tail of the text
        // with the stored move; if anything was appended since, such as a window or a force, the
        // earlier travel stays.
        _commands.chop(_lastMoveLength);
    }
    // The move is built in _lastMove so that it can be compared and chopped later; "PD", two
    // numbers of up to 11 bytes and two separators need at most 26 of its 32 bytes.
    char* p = _lastMove;
    *p++ = 'P';
    *p++ = _penDown ? 'D' : 'U';
    p = formatInt(p, v);
    *p++ = ',';
    p = formatInt(p, u);
    *p++ = ';';
    _lastMoveLength = static_cast<int>(p - _lastMove);
    _commands.append(_lastMove, _lastMoveLength);
    _lastMoveDown = _penDown;
    _lastV = v;
    _lastU = u;
    // The extents grow only with written moves and stay within the media; the end-of-job moves use
    // them.
    _maxX = std::min(std::max(_maxX, _x), _mediaWidth);
    _maxY = std::min(std::max(_maxY, _y), _mediaHeight);
}

// previous := current, current := N, and the move is written.
void CuttingHead::stepTo(double nx, double ny, bool write)
{
    // The previous position gives cornerCompensation the incoming direction.
    _previousX = _x;
    _previousY = _y;
    _x = nx;
    _y = ny;
    if (write)
        emitMove();
}

void CuttingHead::moveBy(double dx, double dy)
{
    // moveBy ignores the origin stack: the step is relative to the current position.
    const double nx = _x + dx;
    const double ny = _y + dy;
    if (!allFinite({dx, dy, nx, ny})) {
        qCWarning(lcOutput) << "Cutting head: non-finite relative move ignored";
        return;
    }
    stepTo(nx, ny);
    if (_penDown)
        recordLinePoint(_x, _y);
}

void CuttingHead::penDown()
{
    // Going down writes the travel to the current point first, and starts a new recorded path
    // unless the last one has no segments yet, in which case it is reused.
    if (!_penDown) {
        emitMove();
        if (_recordGeometry) {
            CutGroup* group = currentGroup();
            if (group->paths.isEmpty() || !group->paths.last()->segments.isEmpty())
                group->paths.append(new CutPath);
        }
    }
    _penDown = true;
    if (_recordGeometry) {
        CutPath* path = currentPath();
        // A repeated penDown only moves the start of the same path.
        delete path->start;
        path->start = new CutPoint(_x, _y);
    }
}

void CuttingHead::penUp()
{
    // The end-of-run overcut uses the current point as the next point, so the outgoing length is 0
    // and only the end overshoot can apply; after a closing curve the run has already cut past its
    // own start.
    if (_overcutOn && !_closingCurveCut)
        cornerCompensation(_x, _y, _segmentCut, true);
    _closingCurveCut = false;
    _penDown = false;
}

void CuttingHead::lineTo(double x, double y)
{
    // Coordinates are relative to the top origin; the inputs and the shifted sums must all be
    // finite.
    const Origin o = origin();
    const double nx = x + o.x;
    const double ny = y + o.y;
    if (!allFinite({x, y, nx, ny})) {
        qCWarning(lcOutput) << "Cutting head: non-finite line ignored";
        return;
    }
    // Runs before the step, while the current position is still the corner and the previous one is
    // the point before it.
    if (_overcutOn && _penDown)
        cornerCompensation(nx, ny, _segmentCut, false);
    stepTo(nx, ny);
    if (_penDown)
        recordLinePoint(nx, ny);
    // Records whether this segment was cut; the next corner check then knows whether there is an
    // incoming cut to overshoot.
    _segmentCut = _penDown;
}

void CuttingHead::curveTo(double x0, double y0, double x1, double y1, double x2, double y2,
                          double x3, double y3, int steps, bool first, bool closeLoop,
                          bool closed)
{
    const Origin o = origin();
    // Coefficients per axis, B(t) = a t^3 + b t^2 + c t + P0; the evaluation order is fixed so
    // that the truncated units never depend on the build.
    const double cx = 3 * (x1 - x0);
    const double bx = 3 * (x2 - x1) - cx;
    const double ax = x3 - x0 - cx - bx;
    const double cy = 3 * (y1 - y0);
    const double by = 3 * (y2 - y1) - cy;
    const double ay = y3 - y0 - cy - by;
    // The sums with the origin are checked too, since a finite point can still overflow once
    // shifted.
    if (!allFinite({x0, y0, x1, y1, x2, y2, x3, y3, ax, bx, cx, ay, by, cy, o.x + x1, o.y + y1,
                    o.x + x2, o.y + y2, o.x + x3, o.y + y3})) {
        qCWarning(lcOutput) << "Cutting head: non-finite curve ignored";
        return;
    }

    // Steps start at 1 because t = 0 is the current position. With steps 4 the points lie at t
    // 0.25, 0.5, 0.75 and 1; steps of 0 or less evaluate no point and only record the curve.
    for (int i = 1; i <= steps; ++i) {
        const double t = double(i) / steps;
        const double qx = ax * t * t * t + bx * t * t + cx * t + x0;
        const double qy = ay * t * t * t + by * t * t + cy * t + y0;
        // Only the first step of a curve gets the corner check. For the first curve of a closed
        // path, its first point is kept as the point to return to instead.
        if (i == 1 && _overcutOn) {
            if (first && closed) {
                _closingStartX = qx;
                _closingStartY = qy;
            } else {
                cornerCompensation(o.x + qx, o.y + qy, _segmentCut, false);
            }
        }
        // With the knife up the steps move the position silently.
        stepTo(o.x + qx, o.y + qy, _penDown);
    }
    // Recording keeps the control points, not the evaluated steps.
    if (_penDown)
        recordCurve(o.x + x1, o.y + y1, o.x + x2, o.y + y2, o.x + x3, o.y + y3);
    // The closing move steps back to the first point of the path's first curve, cutting past the
    // start; penUp then skips its own overshoot.
    if (closeLoop && _overcutOn && closed && _penDown) {
        stepTo(o.x + _closingStartX, o.y + _closingStartY);
        _closingCurveCut = true;
    }
    _segmentCut = _penDown;
}

// Overcut at the current position C before the head moves on to N (absolute): a lead-in into
// the first segment, an overshoot past corners at or below the overcut angle with a re-entry
// on the outgoing line, and an overshoot past the end of a path.
void CuttingHead::cornerCompensation(double nx, double ny, bool incoming, bool pathEnd)
{
    if (!_penDown)
        return;
    const double cx = _x;
    const double cy = _y;
    const double inX = cx - _previousX;
    const double inY = cy - _previousY;
    const double outX = nx - cx;
    const double outY = ny - cy;
    const double lengthIn = std::sqrt(inX * inX + inY * inY);
    const double lengthOut = std::sqrt(outX * outX + outY * outY);
    const double threshold = _overcutAngle;
    const double distance = _overcutDistance;

    // Starts above the threshold, so with either length 0 there is no corner.
    double angle = threshold + 1;
    bool corner = false;
    if (lengthIn != 0.0 && lengthOut != 0.0) {
        // Outside [-1, 1] acos gives NaN, which is no corner.
        const double cosine = ((cx - _previousX) * (cx - nx) + (cy - _previousY) * (cy - ny))
                              / (lengthIn * lengthOut);
        // Measures the angle between the vectors back to the previous point and on to the next: a
        // straight run gives 180, a right-angle turn 90 and a full reversal 0. With the default
        // threshold of 90, right angles and sharper turns count as corners.
        angle = std::acos(cosine) * kDegreesPerRadian;
        corner = angle <= threshold;
    }
    qCDebug(lcOutput).noquote()
        << QStringLiteral("Cutting Angle: %1 %2").arg(QString::number(angle),
                                                       QString::number(threshold));

    // Without a length there is no direction: no overshoot after a zero-length move, no
    // re-entry before one.
    const bool overshoot = lengthIn != 0.0 && ((corner && incoming) || pathEnd);
    // A re-entry happens at a corner, and also at the start of a run, where no cut came in, as a
    // lead-in.
    const bool reentry = lengthOut != 0.0 && (corner || !incoming);

    // The knife cuts on along the incoming direction by the overcut distance and lifts there:
    // coming in along +x to (10, 0) with distance 0.5, it cuts to (10.5, 0).
    if (overshoot) {
        _x = cx + inX / lengthIn * distance;
        _y = cy + inY / lengthIn * distance;
        emitMove();
        recordLinePoint(_x, _y);
        _penDown = false;
    }
    if (reentry) {
        // The re-entry point lies the distance behind the corner, against the outgoing direction,
        // so the knife comes down there and cuts through the corner again.
        const double rx = cx - outX / lengthOut * distance;
        const double ry = cy - outY / lengthOut * distance;
        if (_recordGeometry) {
            CutGroup* group = currentGroup();
            CutPath* path = currentPath();
            // An empty path is replaced by the re-entry path, which then records the cut from the
            // re-entry point to the corner.
            if (path->segments.isEmpty()) {
                group->paths.removeLast();
                delete path;
            }
            auto* reentryPath = new CutPath;
            reentryPath->start = new CutPoint(rx, ry);
            group->paths.append(reentryPath);
            recordLinePoint(cx, cy);
        }
        // The travel to the re-entry point is written knife up; the knife then counts as down
        // again for the cut back.
        _penDown = false;
        _x = rx;
        _y = ry;
        emitMove();
        _penDown = true;
    }
    // Both cases end with a written knife-down move back to the corner, so the caller's next step
    // continues from there.
    if (overshoot || reentry) {
        _x = cx;
        _y = cy;
        emitMove();
        _penDown = true;
    }
}

void CuttingHead::moveToStartPosition(int extraSpace)
{
    penUp();
    // Written directly instead of through emitMove, so neither the limits nor the deduplication
    // apply; 0 extra space means 40 units, and x is fixed at 1 unit.
    _commands.append("PU;PU");
    appendInt(_commands, extraSpace == 0 ? 40 : plotterUnits(double(extraSpace)));
    _commands.append(",1;");
    // The next travel must be written even if it goes back to where the last move went.
    forgetLastMove();
}

void CuttingHead::moveLeftBesideJob(int extraSpace)
{
    penUp();
    _commands.append("PU;PU");
    // y is the extent reached plus the extra space and x is the extent reached, each at least 1
    // unit.
    appendInt(_commands, nonZero(plotterUnits(extraSpace + _maxY)));
    _commands.append(',');
    appendInt(_commands, nonZero(plotterUnits(_maxX)));
    _commands.append(';');
    forgetLastMove();
}

void CuttingHead::moveBehindJob(int extraSpace)
{
    penUp();
    _commands.append("PU");
    // Rounded up after subtracting one unit: a far edge of 10.01 mm gives 400.4 - 1 = 399.4,
    // written as 400.
    appendInt(_commands, plotterUnits(extraSpace + _maxY, Rounding::Up, -1.0));
    _commands.append(",1;");
    forgetLastMove();
}

const QByteArray& CuttingHead::finishCommands()
{
    // Each call appends another "PU;", so two calls before clearCommands add two.
    _commands.append("PU;");
    qCDebug(lcOutput).noquote() << QString::fromLatin1(_commands);
    return _commands;
}

void CuttingHead::clearCommands()
{
    // Reserving the current capacity before emptying lets the text keep its allocation for the
    // next block.
    _commands.reserve(_commands.capacity());
    _commands.resize(0);
}

QString CuttingHead::takeCommands()
{
    // The text is copied into a QString before the bytes are emptied.
    const QString text = QString::fromLatin1(finishCommands());
    clearCommands();
    return text;
}

void CuttingHead::setRecordGeometry(bool on)
{
    Q_ASSERT_X(!_penDown, "CuttingHead::setRecordGeometry", "switched while the knife is down");
    _recordGeometry = on;
}

CutGroup* CuttingHead::currentGroup() const
{
    // Never empty after reset: each piece gets one group, and groups are only ever appended.
    return _pieces.last()->groups.last();
}

CutPath* CuttingHead::currentPath()
{
    CutGroup* group = currentGroup();
    // Creates a path on demand, so points recorded before any penDown still land in a path, one
    // that has no start.
    if (group->paths.isEmpty())
        group->paths.append(new CutPath);
    return group->paths.last();
}

void CuttingHead::recordLinePoint(double x, double y)
{
    if (!_recordGeometry)
        return;
    CutPath* path = currentPath();
    // Consecutive line points share one line segment; a curve in between starts a new one.
    if (path->segments.isEmpty() || !path->segments.last()->isLine)
        path->segments.append(new CutSegment(true));
    path->segments.last()->points.append(new CutPoint(x, y));
}

void CuttingHead::recordCurve(double x1, double y1, double x2, double y2, double x3, double y3)
{
    if (!_recordGeometry)
        return;
    CutPath* path = currentPath();
    // Consecutive curves share one curve segment, three points per curve.
    if (path->segments.isEmpty() || path->segments.last()->isLine)
        path->segments.append(new CutSegment(false));
    QList<CutPoint*>& points = path->segments.last()->points;
    points.append(new CutPoint(x1, y1));
    points.append(new CutPoint(x2, y2));
    points.append(new CutPoint(x3, y3));
}
