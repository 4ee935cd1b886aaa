#pragma once

#include "model/transferlimits.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUuid>

class Blade;
class CuttingHead;
class Pipe;
class QImage;
class ZVObject;
class Material;
class QDomDocument;
class QDomElement;
class QDomNode;
class QTextStream;
class QXmlStreamReader;
class QXmlStreamWriter;
struct JobFileContent;
class ZVLayer;
class ZVObjectColor;
struct SvgPathRecord;

// The job model: every setting of a cutting job, the artwork tree with its colour list and the
// registration-mark geometry found in the artwork. Every change the user can see is announced
// by DataChanged().
//
// Settings are public members. Writers that bypass the setters emit DataChanged() themselves
// (notifyDataChanged()). Setters store a value only when it differs and then emit, unless noted.
//
// The Document owns _layers and _colors (deleted by Clear(), also on destruction); the preset
// records in _materials, _blades, _currentMaterial and _currentBlade are never its to delete.
class Document : public QObject
{
    Q_OBJECT

public:
    explicit Document(QObject* parent = nullptr);
    ~Document() override;

    // --- settings (document_settings.cpp) ---------------------------------------------------

    int materialWidth() const { return _materialWidth; }
    void setMaterialWidth(int width);
    int materialHeight() const { return _materialHeight; }
    void setMaterialHeight(int height);

    // Job size: clamped to at least 1. The percentages follow the natural size; when
    // proportional, the other size follows too (at least 1). Without a natural size on the
    // divided axis only the size itself is stored.
    int jobWidth() const { return _jobWidth; }
    void setJobWidth(int width);
    int jobHeight() const { return _jobHeight; }
    void setJobHeight(int height);
    double jobWidthPercent() const { return _jobWidthPercent; }
    // Sets the job width to trunc(natural width x percent / 100). A percentage that is not
    // finite, or a width that does not fit an int, changes nothing.
    void setJobWidthPercent(double percent);
    double jobHeightPercent() const { return _jobHeightPercent; }
    bool proportional() const { return _proportional; }
    void setProportional(bool on);
    double naturalWidth() const { return _naturalWidth; }
    double naturalHeight() const { return _naturalHeight; }
    // A natural size below 1 on an axis means the artwork has no extent there; with none on
    // either axis there is nothing to cut.
    bool hasArtworkExtent() const { return _naturalWidth >= 1 || _naturalHeight >= 1; }

    bool fitToMaterialWidth() const { return _fitToMaterialWidth; }
    void setFitToMaterialWidth(bool on);

    // Placement: 0 manual, 1 bottom right, 2 bottom left, 3 horizontally centred. Leaving manual
    // placement stashes the offsets and zeroes them; returning to manual restores the stash.
    int location() const { return _location; }
    void setLocation(int mode);
    int rotation() const { return _rotation; }
    void setRotation(int rotation);
    bool mirrored() const { return _mirrored; }
    void setMirrored(bool on);
    // Offsets are clamped to at least 0; they emit whenever the argument differed from the
    // stored value.
    int positionRight() const { return _positionRight; }
    void setPositionRight(int offset);
    int positionBottom() const { return _positionBottom; }
    void setPositionBottom(int offset);

    int copiesHorz() const { return _copiesHorz; }
    void setCopiesHorz(int copies);
    int copiesCount() const { return _copiesCount; }
    void setCopiesCount(int copies);
    int copiesVert() const { return _copiesVert; }
    void setCopiesVert(int copies);
    // Gaps are clamped to at least 0; with _sameDistance the other gap follows.
    int horzDistance() const { return _horzDistance; }
    void setHorzDistance(int distance);
    int vertDistance() const { return _vertDistance; }
    void setVertDistance(int distance);
    bool autoPlacement() const { return _autoPlacement; }
    void setAutoPlacement(bool on);
    bool sameDistance() const { return _sameDistance; }
    // Either way, the horizontal gap takes the vertical one.
    void setSameDistance(bool on);
    bool grid() const { return _grid; }
    void setGrid(bool on);
    int gridDistance() const { return _gridDistance; }
    void setGridDistance(int distance);
    bool usePlotterSettings() const { return _usePlotterSettings; }
    // Stores and emits on every call.
    void setUsePlotterSettings(bool on);
    bool isLvxOutput() const { return _lvxOutput; }
    void setLvxOutput(bool on);

    // Only emits DataChanged(); for writers that set members directly.
    void notifyDataChanged();

    // Whether the copies across, with their gaps, weeding frames and the right offset, reach or
    // pass the material width.
    bool CopiesExceedMaterial() const;
    // Whether the rows that hold copies, with their frames, gaps and the bottom offset, run past
    // the material height. Roll material can be longer than set: a reason to warn, not to stop.
    bool CopiesExceedMaterialLength() const;

    // --- chosen material and blade (document_selection.cpp) ----------------------------------

    // Stores the ids of the chosen material and blade (SelectedMaterialID, SelectedBladeID) in
    // the default settings store. A null pointer leaves its key alone.
    void SaveSelection();
    // Chooses the first material and blade whose ids the store holds; an id that is missing,
    // not an integer or not in the lists leaves the pointer as it was. Always emits.
    void LoadSelection();

    // --- geometry (document_geometry.cpp) ----------------------------------------------------

    // Extremes of the end points P0/P3 of the counted nodes; on the registration-mark layer only
    // objects whose colour entries all carry mark id 3, 7 or 10 (or that have no entry) count.
    // 100000000.0 (minimum) or -100000000.0 (maximum) when nothing counts.
    double GetMinX() const;
    double GetMaxX() const;
    double GetMinY() const;
    double GetMaxY() const;
    // The four values above from one walk of the tree.
    void GetExtremes(double& minX, double& minY, double& maxX, double& maxY) const;
    // Widens the box so that it contains the curves of every node (1000 samples per node).
    void RefineBoundingBox(double& minX, double& minY, double& maxX, double& maxY) const;
    // Sets the exact, natural and job sizes from the refined box (less the mark thickness when
    // marks were found). Emits nothing.
    void UpdateJobSize();
    // Moves the artwork to the origin, sizes it, resets registration marks and placement, emits.
    void NormalizeToOrigin();
    // Deletes the artwork tree and the colour entries; zeroes the saved offsets. Settings stay.
    void Clear();
    // Gives every object colour outside the mark layer an entry, and links objects whose colour
    // UID matches no entry to the entry of their colour.
    void EnsureObjectColors();
    // Counts changes of the artwork tree. Every tree writer of the Document (Clear, the readers,
    // moves to the origin, colour linking) bumps it; code that edits the tree from outside calls
    // touchArtwork(). Caches of drawn artwork compare it.
    quint64 artworkRevision() const { return _artworkRevision; }
    void touchArtwork() { ++_artworkRevision; }

    // --- registration marks (document_marks.cpp) ---------------------------------------------

    // Finds the layer "ZV-PassermarkenEbene", decodes the mark ids and measures the marks.
    // Emits nothing.
    void ReadAdobeIllustratorPasserMarks();

    // --- transfer text (transfertext.cpp) ----------------------------------------------------

    // Empties the Document, reads the prepared lines of a transfer text (each line is simplified
    // in place), then FinishTransferImport(). Emits DataChanged() once.
    void ReadTransferText(QStringList& lines);
    // The same for lines the caller gives up: each line is dropped once it has been read, so that
    // the lines and the artwork built from them are never all held at once.
    void ReadTransferText(QStringList&& lines);
    // Turns the anchors read into segments, completes the colours, detects the marks, moves the
    // artwork to the origin and sizes it. Emits DataChanged().
    void FinishTransferImport();

    // --- SVG (svgreader.cpp) -----------------------------------------------------------------

    // Replaces the artwork with the path elements of an SVG text, grouped by fill, and moves it
    // to the origin. Emits DataChanged() once. A text that holds more than the element limits of
    // transferlimits.h allow (maxElements path elements, colour entries, sub-paths and nodes
    // together, each counted before it is made), whose entities add more to it than
    // kTransferTextMaxEntityChars (ExpandedText, judged before any parser reads it), or whose
    // elements nest deeper than InputGuard::kMaxXmlDepth (Nesting), leaves the artwork empty:
    // the limit it is over is returned, else None.
    TransferLimit ReadSvg(const QString& text, qint64 maxElements = kTransferTextMaxElements);
    // Appends a record for every element named "path" below node, depth first.
    void CollectSvgPaths(const QDomNode& node, QList<SvgPathRecord*>& records);
    // Adds one path to the last layer, in the object that carries its fill's entry.
    void ReadSvgPath(const SvgPathRecord& record, bool oldInkscape);

    // --- job file (jobfile.cpp) --------------------------------------------------------------

    // Writes the job file through a new file that replaces fileName only when everything was
    // written. False on any failure, the old file intact; the reason, in the installed language,
    // goes to *error.
    bool SaveToFile(const QString& fileName, QString* error = nullptr) const;
    // The whole file: declaration, indentation of one space per level, attributes in a fixed
    // order, so that one Document always gives the same bytes.
    void WriteXml(QXmlStreamWriter& xml) const;
    void WriteMaterialsXml(QXmlStreamWriter& xml) const;
    void WriteSettingsXml(QXmlStreamWriter& xml) const;
    void WriteDataXml(QXmlStreamWriter& xml) const;
    // Loads a job file. False when it cannot be opened, its text does not parse or nests too
    // deep, or it holds no ZolvaneData element: then the Document is untouched and nothing is
    // emitted; the reason (why it could not be read, or where it does not parse and why), in
    // the installed language, goes to *error. Otherwise
    // emits DataChanged() once.
    bool LoadFromFile(const QString& fileName, QString* error = nullptr);
    // Reads the whole document from xml; the Document changes only when all of it parsed and
    // it holds a ZolvaneData element.
    bool LoadFromStream(QXmlStreamReader& xml, QString* error = nullptr);
    // Reads one ZolvaneData element (the reader stands on its start) into content: the tree, the
    // colour list and the settings it holds. False when the reader met an error.
    bool ReadXml(QXmlStreamReader& xml, JobFileContent& content) const;

    // --- job output (compiled into the output library) ---------------------------------------

    // Lays out the whole job and queues it in pipe as blocks, then sets it started and consumes
    // the one-shot offset. Returns a message (and queues nothing) only when the job is refused.
    QString GenerateJob(Pipe* pipe);
    // Feeds one object to the head, scaled, rotated and mirrored into the head's frame.
    void AddObjectPath(ZVObject* object, bool mirrored, double width, double height, int rotation,
                       double scaleX, double scaleY, CuttingHead* head) const;
    // Writes the job as cut file(s) with this thumbnail; one file per stop when stopping.
    void ExportLvx(const QString& fileName, const QImage& thumbnail) const;

    // --- members, in this order ---------------------------------------------------------------

    bool _bladeInitRequest = false;
    double _passerXCorrection = 0.0;     // user correction, mm
    double _passerYCorrection = 0.0;
    double _oneShotYOffset = 0.0;        // for the next generated job only
    double _artworkWidth = 0.0;          // exact size of the refined box, mm
    double _artworkHeight = 0.0;
    QList<Blade*> _blades;               // presets' blades, not owned
    Blade* _currentBlade = nullptr;
    QList<Material*> _materials;         // presets' materials, not owned
    Material* _currentMaterial = nullptr;
    QUuid _materialUId;                  // a new random UUID at construction
    bool _overcut = false;
    double _overcutDistance = 0.0;
    int _overcutAngle = 130;
    int _quality = 0;                    // 0 high quality, 1 production mode
    int _finalHeadPosition = 0;          // 0 start, 1 behind the job, 2 left beside the job
    int _extraspace = 0;
    int _speed = 0;
    int _force = 0;
    int _passes = 1;
    double _offsetCorrection = 0.0;
    bool _testCut = false;
    int _selection = 2;                  // 2 by layers, 3 by colours
    bool _segmentation = false;
    int _segmentHeight = 500;
    bool _stopBetweenLayers = false;
    bool _differentCuttingParameter = false;
    int _mediumPreselection = 2;
    int _layerSpeed = 0;
    int _layerForce = 0;
    int _layerPasses = 0;
    int _layerTool = 0;
    int _layerLinetype = 0;
    int _layerPatternLength = 0;
    int _objectChoice = 0;               // 0 all objects, 1 only those selected in the drawing
    bool _usePassermarks = false;
    bool _fitToMaterialWidth = false;
    bool _bladeInitializing = false;
    double _bladeOffset = 0.0;
    bool _passerFound = false;           // the last detection found the mark layer
    double _passerSegmentYDistance = 0.0;
    double _passerSegmentXDistance = 0.0;
    double _passerXDistance = 0.0;
    double _passerYDistance = 0.0;
    double _passerXOrigin = 0.0;
    double _passerYOrigin = 0.0;
    double _passerXLength = 0.0;
    double _passerYLength = 0.0;
    double _passerMarkLength = 0.0;
    double _passerThickness = 0.0;
    bool _passerComplete = false;        // the last detection found marks 3, 7 and 10
    QList<ZVLayer*> _layers;             // owned
    QList<ZVObjectColor*> _colors;       // owned
    bool _lvxOutput = false;
    int _materialWidth = 100;
    int _materialHeight = 200;
    int _jobWidth = 0;
    int _jobHeight = 0;
    double _jobWidthPercent = 100.0;
    double _jobHeightPercent = 100.0;
    bool _proportional = true;
    int _naturalWidth = 0;               // exact size rounded up to whole mm
    int _naturalHeight = 0;
    bool _fitToMaterialsize = false;
    int _location = 0;
    int _rotation = 0;                   // 0 none, 1 right 90, 2 left 90, 3 half turn
    bool _mirrored = false;
    int _positionRight = 0;
    int _positionBottom = 0;
    int _savedPositionRight = 0;         // manual offsets kept outside manual placement
    int _savedPositionBottom = 0;
    int _copiesHorz = 1;
    int _copiesCount = 1;
    int _horzDistance = 0;
    int _copiesVert = 1;
    int _vertDistance = 0;
    bool _autoPlacement = false;
    bool _sameDistance = true;
    bool _grid = false;
    int _gridDistance = 0;
    bool _usePlotterSettings = false;

signals:
    void DataChanged();

private:
    struct SvgImport;
    SvgImport* _svgImport = nullptr;   // the index of the running ReadSvg
    quint64 _artworkRevision = 0;
};
