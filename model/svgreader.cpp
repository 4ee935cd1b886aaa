#include "model/svgreader.h"

#include "model/colorentryindex.h"
#include "model/document.h"
#include "model/inputguard.h"
#include "model/zvlayer.h"
#include "model/zvnode.h"
#include "model/zvobject.h"
#include "model/zvobjectcolor.h"
#include "model/zvsubpath.h"
#include "platform/logging.h"

#include <QDomDocument>
#include <QDomElement>
#include <QHash>
#include <QVector>

#include <vector>

namespace {

// User units per mm in files of Inkscape before 0.92.
constexpr double kOldUnitsPerMm = 3.54331;

} // namespace

bool isOldInkscapeVersion(const QString& version)
{
    const QString firstWord = version.split(QLatin1Char(' ')).first();
    const QStringList parts = firstWord.split(QLatin1Char('.'));
    if (parts.size() < 2)
        return false;
    return InputGuard::toInt(parts.at(0)) == 0 && InputGuard::toInt(parts.at(1)) <= 91;
}

// Where the paths of one import go: the entry of each fill and the object that carries it.
struct Document::SvgImport
{
    ColorEntryIndex entries;
    int skippedTokens = 0;
    QHash<QUuid, ZVObject*> objectByColorUID;   // objects of the receiving layer
};

void Document::ReadSvg(const QString& text)
{
    const InputGuard::XmlScan scan = InputGuard::scanXml(text);
    QDomDocument dom;
    if (scan.tooDeep) {
        qCWarning(lcModel) << "SVG: file rejected:" << scan.message;
    } else {
        if (!scan.wellFormed)
            qCWarning(lcModel) << "SVG: reading up to the syntax error at" << scan.message;
        dom.setContent(scan.wellFormed ? text : text.left(scan.validLength), false);
    }

    const QDomElement root = dom.documentElement();
    const bool old = isOldInkscapeVersion(root.attribute(QStringLiteral("inkscape:version")));
    QList<SvgPathRecord*> records;
    if (!root.isNull())
        CollectSvgPaths(root, records);

    Clear();
    SvgImport import;
    _svgImport = &import;
    for (const SvgPathRecord* record : qAsConst(records))
        ReadSvgPath(*record, old);
    _svgImport = nullptr;
    qDeleteAll(records);
    if (import.skippedTokens > 0)
        qCWarning(lcModel, "SVG: %d path data tokens not understood and skipped", import.skippedTokens);

    NormalizeToOrigin();
}

namespace {

QColor fillFromStyle(const QString& style)
{
    QColor fill = QColor::fromRgb(255, 255, 255);
    const QVector<QStringRef> properties = style.splitRef(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QStringRef& property : properties) {
        const QVector<QStringRef> pieces = property.split(QLatin1Char(':'));
        if (pieces.size() != 2)
            continue;
        if (pieces.at(0).toString().toLower().trimmed() != QLatin1String("fill"))
            continue;
        // Names QColor does not know (none, url(...)) give the invalid colour; checked first so
        // that QColor prints no warning for each of them.
        const QString name = pieces.at(1).toString().toLower().trimmed();
        fill = QColor::isValidColor(name) ? QColor(name) : QColor();
    }
    return fill;
}

} // namespace

void Document::CollectSvgPaths(const QDomNode& node, QList<SvgPathRecord*>& records)
{
    // Depth first, in document order, without recursion.
    std::vector<QDomElement> parents;
    QDomElement element = node.firstChildElement();
    while (!element.isNull()) {
        if (element.tagName().toLower() == QLatin1String("path")) {
            auto* record = new SvgPathRecord;
            record->fill = fillFromStyle(element.attribute(QStringLiteral("style")));
            record->d = element.attribute(QStringLiteral("d"));
            records.append(record);
        }
        const QDomElement child = element.firstChildElement();
        if (!child.isNull()) {
            parents.push_back(element);
            element = child;
            continue;
        }
        element = element.nextSiblingElement();
        while (element.isNull() && !parents.empty()) {
            element = parents.back().nextSiblingElement();
            parents.pop_back();
        }
    }
}

namespace {

// Reads the d text of one path into an object. Lower-case commands are relative to the current
// point, upper-case ones absolute. Every step consumes at least one token.
class PathDataReader
{
public:
    PathDataReader(ZVObject* object, double divisor) : _object(object), _s(divisor) {}
    void read(const QString& d);
    int skipped() const { return _skipped; }

private:
    enum class Command { None, Move, Line, Horizontal, Vertical, Curve };

    static bool isLetterToken(const QStringRef& token)
    {
        return token.size() == 1 && token.at(0).isLetter();
    }
    static bool readPair(const QStringRef& token, double* x, double* y)
    {
        const QVector<QStringRef> pieces = token.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (pieces.size() < 2)
            return false;
        *x = InputGuard::toFiniteDouble(pieces.at(0));
        *y = InputGuard::toFiniteDouble(pieces.at(1));
        return true;
    }
    double absX(double x, bool relative) const
    {
        return InputGuard::clampLength(relative ? _x + x / _s : x / _s);
    }
    double absY(double y, bool relative) const
    {
        return InputGuard::clampLength(relative ? _y + y / _s : y / _s);
    }

    ZVSubPath* drawingSubPath();
    void appendLine(double x, double y);
    void close();

    ZVObject* _object;
    double _s;
    double _x = 0.0, _y = 0.0;            // current point
    double _startX = 0.0, _startY = 0.0;  // start of the current sub-path
    int _skipped = 0;
};

ZVSubPath* PathDataReader::drawingSubPath()
{
    QList<ZVSubPath*>& subPaths = _object->subPaths();
    if (subPaths.isEmpty()) {
        subPaths.append(new ZVSubPath);
        _startX = _x;
        _startY = _y;
    }
    return subPaths.last();
}

void PathDataReader::appendLine(double x, double y)
{
    ZVSubPath* subPath = drawingSubPath();
    auto* node = new ZVNode;
    node->setP0X(_x);
    node->setP0Y(_y);
    node->setP1X(_x);
    node->setP1Y(_y);
    node->setP2X(x);
    node->setP2Y(y);
    node->setP3X(x);
    node->setP3Y(y);
    node->setIsLine(true);
    subPath->nodes().append(node);
    _x = x;
    _y = y;
}

// Adds the closing segment unless the contour is closed already; nothing is marked as closed.
// The current point returns to the start of the sub-path.
void PathDataReader::close()
{
    const QList<ZVSubPath*>& subPaths = _object->subPaths();
    if (!subPaths.isEmpty() && !subPaths.last()->nodes().isEmpty()) {
        const QList<ZVNode*>& nodes = subPaths.last()->nodes();
        const ZVNode* first = nodes.first();
        const ZVNode* last = nodes.last();
        if (first->p0X() != last->p3X() || first->p0Y() != last->p3Y()) {
            auto* node = new ZVNode;
            node->setP0X(last->p3X());
            node->setP0Y(last->p3Y());
            node->setP1X(last->p3X());
            node->setP1Y(last->p3Y());
            node->setP2X(first->p0X());
            node->setP2Y(first->p0Y());
            node->setP3X(first->p0X());
            node->setP3Y(first->p0Y());
            node->setIsLine(true);
            subPaths.last()->nodes().append(node);
        }
    }
    _x = _startX;
    _y = _startY;
}

void PathDataReader::read(const QString& d)
{
    const QVector<QStringRef> tokens = d.splitRef(QLatin1Char(' '), Qt::SkipEmptyParts);
    const int count = tokens.size();
    Command command = Command::None;
    bool relative = false;

    int i = 0;
    while (i < count) {
        const QStringRef& token = tokens.at(i);
        if (isLetterToken(token)) {
            ++i;
            const QChar letter = token.at(0);
            relative = letter.isLower();
            switch (letter.toLower().unicode()) {
            case 'm': command = Command::Move; break;
            case 'l': command = Command::Line; break;
            case 'h': command = Command::Horizontal; break;
            case 'v': command = Command::Vertical; break;
            case 'c': command = Command::Curve; break;
            case 'z':
                close();
                command = Command::None;
                break;
            default:   // a q s t and others: their coordinates are skipped
                command = Command::None;
                ++_skipped;
                break;
            }
            continue;
        }

        double x = 0.0, y = 0.0;
        switch (command) {
        case Command::None:
            ++i;
            ++_skipped;
            break;
        case Command::Move:
            ++i;
            if (!readPair(token, &x, &y)) {
                ++_skipped;
                break;
            }
            _x = absX(x, relative);
            _y = absY(y, relative);
            _startX = _x;
            _startY = _y;
            _object->subPaths().append(new ZVSubPath);
            command = Command::Line;   // further pairs draw lines
            break;
        case Command::Line:
            ++i;
            if (!readPair(token, &x, &y)) {
                ++_skipped;
                break;
            }
            appendLine(absX(x, relative), absY(y, relative));
            break;
        case Command::Horizontal:
            ++i;
            appendLine(absX(InputGuard::toFiniteDouble(token), relative), _y);
            break;
        case Command::Vertical:
            ++i;
            appendLine(_x, absY(InputGuard::toFiniteDouble(token), relative));
            break;
        case Command::Curve: {
            // Three pairs before the next letter; all of a relative c are offsets from the
            // segment's start point.
            double p[6];
            int k = 0;
            bool badPair = false;
            for (; k < 3; ++k) {
                if (i + k >= count || isLetterToken(tokens.at(i + k)))
                    break;
                if (!readPair(tokens.at(i + k), &p[2 * k], &p[2 * k + 1])) {
                    badPair = true;
                    break;
                }
            }
            if (k < 3) {
                // Incomplete: the pairs read so far (at least the one at i) and a bad pair token
                // are dropped.
                i += badPair ? k + 1 : k;
                ++_skipped;
                break;
            }
            i += 3;
            ZVSubPath* subPath = drawingSubPath();
            auto* node = new ZVNode;
            node->setP0X(_x);
            node->setP0Y(_y);
            node->setP1X(absX(p[0], relative));
            node->setP1Y(absY(p[1], relative));
            node->setP2X(absX(p[2], relative));
            node->setP2Y(absY(p[3], relative));
            node->setP3X(absX(p[4], relative));
            node->setP3Y(absY(p[5], relative));
            subPath->nodes().append(node);
            _x = node->p3X();
            _y = node->p3Y();
            break;
        }
        }
    }
}

} // namespace

void Document::ReadSvgPath(const SvgPathRecord& record, bool oldInkscape)
{
    // Called alone (not from ReadSvg): index what the Document holds now.
    SvgImport standalone;
    SvgImport& import = _svgImport ? *_svgImport : standalone;
    if (!_svgImport) {
        for (ZVObjectColor* entry : qAsConst(_colors))
            import.entries.add(entry);
    }

    if (_layers.isEmpty())
        _layers.append(new ZVLayer);
    ZVLayer* layer = _layers.last();
    layer->setCutEnabled(true);
    if (!_svgImport) {
        for (ZVObject* object : layer->objects())
            import.objectByColorUID.insert(object->colorUID(), object);
    }

    // A fill seen before joins the object that carries its entry; a new fill starts an object.
    ZVObjectColor* entry = import.entries.find(record.fill);
    ZVObject* object = entry ? import.objectByColorUID.value(entry->uid(), nullptr) : nullptr;
    if (!entry) {
        entry = new ZVObjectColor;
        entry->setColor(record.fill);
        entry->setCutEnabled(true);
        _colors.append(entry);
        import.entries.add(entry);
    }
    if (!object) {
        object = new ZVObject;
        layer->objects().append(object);
        import.objectByColorUID.insert(entry->uid(), object);
    }
    object->setColor(entry->color());
    object->setColorUID(entry->uid());

    PathDataReader reader(object, oldInkscape ? kOldUnitsPerMm : 1.0);
    reader.read(record.d);
    import.skippedTokens += reader.skipped();
    if (&import == &standalone && import.skippedTokens > 0)
        qCWarning(lcModel, "SVG: %d path data tokens not understood and skipped", import.skippedTokens);
}
