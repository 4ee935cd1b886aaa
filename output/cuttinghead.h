#pragma once

#include "output/cutgeometry.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <vector>

class QDataStream;

// The virtual cutting head: turns pen-up and pen-down moves in millimetres into plotter
// command text (HP-GL plus the plotter's escape sequences, 40 units per mm, y before x)
// and, on demand, records the knife-down runs as cut geometry.
//
// Positions given to lineTo/curveTo are relative to the origin on top of the origin stack.
// A head is used by one thread at a time; heads share no state.
class CuttingHead : public QObject
{
    Q_OBJECT

public:
    explicit CuttingHead(QObject* parent = nullptr);
    ~CuttingHead() override;

    // Material limits of x (width) and y (height). Values below 1 mm or non-finite ones are
    // refused: the call returns false and the limit stays.
    bool setMediaWidth(double mm);
    bool setMediaHeight(double mm);

    // Back to (0, 0) with a fresh origin stack, and a new recorded piece. Keeps the command
    // text, the settings and the last move.
    void reset();

    void init(int speed, int force, double acceleration, double toolOffset, bool escapeSettings,
              bool bladeInit);
    QString bladeInitStroke(double acceleration, double toolOffset) const;

    void setOvercut(bool on, double angle, double distance);
    void setPassermarkenInfo(double distanceX, double distanceY, double markLength, int columns,
                             int rows, double columnGap, double segmentDistanceY,
                             double segmentDistanceX, int force);
    void setInputWindow(double x, double y, double width, double height);
    void resetInputWindow();

    void pushPosition();
    void popPosition();
    void peekPosition();

    void moveBy(double dx, double dy);
    void penDown();
    void penUp();
    bool isPenUp() const { return !_penDown; }
    void lineTo(double x, double y);
    void curveTo(double x0, double y0, double x1, double y1, double x2, double y2, double x3,
                 double y3, int steps, bool first, bool closeLoop, bool closed);

    // End-of-job head positions, extra space in whole millimetres.
    void moveToStartPosition(int extraSpace);
    void moveLeftBesideJob(int extraSpace);
    void moveBehindJob(int extraSpace);

    // Appends "PU;", hands out the accumulated text and empties it.
    QString takeCommands();
    // The same in two steps, as bytes (ASCII plus ESC) and without a copy: appends "PU;" and
    // shows the accumulated text, which stays until clearCommands empties it.
    const QByteArray& finishCommands();
    void clearCommands();
    // The text accumulated since the last takeCommands (ASCII plus ESC).
    const QByteArray& pendingCommands() const { return _commands; }

    // Geometry recording, off by default. Switch it before the first move, never while the
    // knife is down. The command text does not depend on it.
    void setRecordGeometry(bool on);
    bool recordGeometry() const { return _recordGeometry; }
    const QList<CutPiece*>& pieces() const { return _pieces; }

    // Data for the cut file.
    void setName(const QString& name) { _name = name; }
    QString name() const { return _name; }
    void setMatSize(int matSize) { _matSize = matSize; }
    int matSize() const { return _matSize; }

    // Writes the last recorded piece as a cut file; a file that cannot be opened is not
    // written, silently.
    void saveLvx(const QString& path);
    void writeLvx(QDataStream& stream);

    // Preview image for the cut file, assigned directly by the exporter.
    QImage _thumbnail;

private:
    struct Origin
    {
        double x;
        double y;
    };

    bool setMediaSide(double mm, double& side, int& limit, const char* what);
    Origin origin() const;
    void emitMove();
    void stepTo(double nx, double ny, bool write = true);
    void cornerCompensation(double nx, double ny, bool incoming, bool pathEnd);
    void forgetLastMove() { _lastMoveLength = 0; }

    CutGroup* currentGroup() const;
    CutPath* currentPath();
    void recordLinePoint(double x, double y);
    void recordCurve(double x1, double y1, double x2, double y2, double x3, double y3);

    QList<CutPiece*> _pieces;
    int _matSize = 0;
    QString _name = QStringLiteral("Tessaro1");
    double _mediaWidth = 1000000.0;
    double _mediaHeight = 1000000.0;
    int _limitX = 0;  // largest x in units a move may carry
    int _limitY = 0;
    std::vector<Origin> _origins;
    bool _penDown = false;
    double _x = 0.0;
    double _y = 0.0;
    double _maxX = 0.0;
    double _maxY = 0.0;
    bool _segmentCut = false;
    double _previousX = 0.0;
    double _previousY = 0.0;
    QByteArray _commands;
    bool _overcutOn = false;
    double _overcutDistance = 0.5;
    double _overcutAngle = 90.0;
    bool _closingCurveCut = false;
    double _closingStartX = 0.0;
    double _closingStartY = 0.0;
    char _lastMove[32] = {};
    int _lastMoveLength = 0;   // 0: no last move to compare with
    bool _lastMoveDown = false;
    int _lastV = 0;
    int _lastU = 0;
    bool _recordGeometry = false;
};
