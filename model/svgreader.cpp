#include "model/svgreader.h"

#include "model/colorentryindex.h"
#include "model/document.h"
#include "model/inputguard.h"
#include "model/transferlimits.h"
#include "model/wordscan.h"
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

#include <algorithm>
#include <utility>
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
    // Objects of the receiving layer by colour entry and selection: a selected path does not
    // join the unselected object of its fill, nor the other way round.
    QHash<QPair<QUuid, bool>, ZVObject*> objectByColorUID;
    // What the import builds, counted before it is built: path elements, colour entries,
    // sub-paths and nodes.
    TransferElementCount count;
};

namespace {

QColor fillFromStyle(const QString& style);

// The prefix of an attribute that is the selection mark when the prefix stands for the hand-over
// namespace ("prefix:selected" of value 1); empty for any other attribute. Neither parser here
// processes namespaces, so the callers resolve the prefix by the declarations in scope.
QStringRef selectedMarkPrefix(const QStringRef& name, const QStringRef& value)
{
    static const QLatin1String suffix(":selected");
    if (!name.endsWith(suffix) || name.size() == suffix.size() || value.trimmed() != QLatin1String("1"))
        return QStringRef();
    const QStringRef prefix = name.left(name.size() - suffix.size());
    return prefix == QLatin1String("xmlns") ? QStringRef() : prefix;
}

bool isXmlBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

// The value of an ASCII digit or hex digit; 99 for any other character.
uint asciiDigit(ushort c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 99;
}

// Appends the character a reference (the text between '&' and ';') stands for; false for a
// name other than XML's five.
bool appendReference(const QStringRef& name, QString* out)
{
    if (name.startsWith(QLatin1Char('#'))) {
        // Digits only: no sign, no blanks.
        const bool hex = name.startsWith(QLatin1String("#x"));
        const QStringRef digits = name.mid(hex ? 2 : 1);
        if (digits.isEmpty() || digits.size() > 8)
            return false;
        const uint base = hex ? 16 : 10;
        uint code = 0;
        for (const QChar c : digits) {
            const uint v = asciiDigit(c.unicode());
            if (v >= base)
                return false;
            code = code * base + v;
        }
        if (code == 0 || code > 0x10FFFF)
            return false;
        if (QChar::requiresSurrogates(code)) {
            *out += QChar(QChar::highSurrogate(code));
            *out += QChar(QChar::lowSurrogate(code));
        } else {
            *out += QChar(ushort(code));
        }
        return true;
    }
    static const struct {
        const char* name;
        char value;
    } predefined[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& p : predefined) {
        if (name == QLatin1String(p.name)) {
            *out += QLatin1Char(p.value);
            return true;
        }
    }
    return false;
}

// An attribute value as written between its quotes, decoded twice: as the DOM parser gives it
// (references replaced, blanks and line ends as written) and as the stream reader gives it
// (each literal blank or line end, CR LF counting as one, becomes a space). False when it holds
// a reference to anything but a character or one of XML's five entities.
bool decodeAttributeValue(const QStringRef& raw, QString* asDom, QString* asStream)
{
    const QChar* data = raw.unicode();
    const int size = raw.size();
    const auto special = [](QChar c) { return c == QLatin1Char('&') || (isXmlBlank(c) && c != QLatin1Char(' ')); };
    if (std::none_of(data, data + size, special)) {
        *asDom = raw.toString();
        *asStream = *asDom;
        return true;
    }
    asDom->clear();
    asStream->clear();
    asDom->reserve(size);
    asStream->reserve(size);
    for (int i = 0; i < size; ++i) {
        const QChar c = data[i];
        if (c == QLatin1Char('&')) {
            int end = i + 1;
            while (end < size && data[end] != QLatin1Char(';'))
                ++end;
            if (end == size)
                return false;
            const int before = asDom->size();
            if (!appendReference(raw.mid(i + 1, end - i - 1), asDom))
                return false;
            *asStream += asDom->midRef(before);
            i = end;
        } else if (isXmlBlank(c)) {
            *asDom += c;
            if (c == QLatin1Char('\r') && i + 1 < size && data[i + 1] == QLatin1Char('\n'))
                *asDom += data[++i];
            *asStream += QLatin1Char(' ');
        } else {
            *asDom += c;
            *asStream += c;
        }
    }
    return true;
}

// The attributes of one start tag as written: name and the text between the quotes.
struct RawAttribute
{
    QStringRef name;
    QStringRef value;
};

// Splits the start tag text[begin, end) ("<name attributes>" or "<name attributes/>", as the
// stream reader accepted it); false when it does not have that shape.
bool splitStartTag(const QString& text, int begin, int end, QStringRef* name, std::vector<RawAttribute>* attributes)
{
    attributes->clear();
    const QChar* data = text.constData();
    if (begin < 0 || end > text.size() || begin >= end || data[begin] != QLatin1Char('<'))
        return false;
    int i = begin + 1;
    const auto nameEnd = [&](int at) {
        return at >= end || isXmlBlank(data[at]) || data[at] == QLatin1Char('=') || data[at] == QLatin1Char('/')
               || data[at] == QLatin1Char('>');
    };
    const int nameStart = i;
    while (!nameEnd(i))
        ++i;
    *name = QStringRef(&text, nameStart, i - nameStart);
    for (;;) {
        while (i < end && isXmlBlank(data[i]))
            ++i;
        if (i >= end)
            return false;
        if (data[i] == QLatin1Char('>'))
            return i + 1 == end;
        if (data[i] == QLatin1Char('/'))
            return i + 2 == end && data[i + 1] == QLatin1Char('>');
        const int attributeStart = i;
        while (!nameEnd(i))
            ++i;
        RawAttribute attribute;
        attribute.name = QStringRef(&text, attributeStart, i - attributeStart);
        while (i < end && isXmlBlank(data[i]))
            ++i;
        if (i >= end || data[i] != QLatin1Char('='))
            return false;
        ++i;
        while (i < end && isXmlBlank(data[i]))
            ++i;
        if (i >= end || (data[i] != QLatin1Char('"') && data[i] != QLatin1Char('\'')))
            return false;
        const QChar quote = data[i++];
        const int valueStart = i;
        while (i < end && data[i] != quote)
            ++i;
        if (i >= end)
            return false;
        attribute.value = QStringRef(&text, valueStart, i - valueStart);
        attributes->push_back(attribute);
        ++i;
    }
}

// Collects, while the depth guard scans the text, what the DOM walk of ReadSvg reads: the
// inkscape:version of the root element and the path elements below it in document order, with
// their attribute values as the DOM parser gives them. The stream reader normalises blanks in
// attribute values and the DOM parser does not, so each value is taken from the tag as written
// and checked against the stream reader's. Where that cannot be done for certain (a document
// type with declarations of its own, an entity reference, a tag or value that does not match)
// the collection is given up and the DOM must read the text.
class SvgPathCollector
{
public:
    // Each path element is counted in count before its record is made.
    SvgPathCollector(const QString& text, TransferElementCount& count) : _text(text), _count(count) {}
    ~SvgPathCollector() { qDeleteAll(_records); }

    // False once the path elements are over a limit of count: the scan need go no further.
    bool visit(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, int depth);
    bool complete() const { return !_givenUp; }
    // The nodes the DOM parser would make of the text scanned: elements, comments, processing
    // instructions, entity references and text other than blanks.
    qint64 domNodes() const { return _domNodes; }
    QString version() const { return _version; }
    QList<SvgPathRecord*> takeRecords() { return std::exchange(_records, {}); }

private:
    bool readTag(const QXmlStreamReader& reader);
    // Notes the namespace declarations of the element at `depth`, dropping those of elements
    // closed before it.
    void declareNamespaces(const QXmlStreamReader& reader, int depth);
    bool hasSelectedMark(const QXmlStreamReader& reader) const;
    // The value of the attribute `name` as the DOM gives it (null when the tag has none);
    // false when it cannot be taken from the text.
    bool attribute(const QXmlStreamReader& reader, QLatin1String name, QString* value);
    void giveUp()
    {
        _givenUp = true;
        qDeleteAll(_records);
        _records.clear();
    }

    const QString& _text;
    TransferElementCount& _count;
    qint64 _domNodes = 0;
    bool _givenUp = false;
    QString _version;
    QList<SvgPathRecord*> _records;
    QStringRef _tagName;
    std::vector<RawAttribute> _attributes;
    QString _asStream;
    struct NamespaceDeclaration
    {
        int depth;
        QString prefix;
        QString uri;
    };
    std::vector<NamespaceDeclaration> _namespaces;   // in scope, innermost last
};

// Whether a name is made of the ASCII characters any XML parser takes in a name.
bool isPlainName(const QStringRef& name)
{
    if (name.isEmpty())
        return false;
    for (int i = 0; i < name.size(); ++i) {
        const ushort c = name.at(i).unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':';
        const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
        if (!letter && !(other && i > 0))
            return false;
    }
    return true;
}

bool SvgPathCollector::visit(const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, int depth)
{
    switch (token) {
    case QXmlStreamReader::StartElement:
    case QXmlStreamReader::Comment:
    case QXmlStreamReader::ProcessingInstruction:
    case QXmlStreamReader::EntityReference:
        ++_domNodes;
        break;
    case QXmlStreamReader::Characters:
        _domNodes += !reader.isWhitespace();
        break;
    default:
        break;
    }
    // Every path element is counted, also those that only the DOM walk will collect.
    const bool path = token == QXmlStreamReader::StartElement && depth > 1
                      && reader.qualifiedName().compare(QLatin1String("path"), Qt::CaseInsensitive) == 0;
    if (path && !_count.addElement()) {
        giveUp();
        return false;
    }
    if (_givenUp)
        return true;
    // The two parsers differ in what they accept in document types, processing instructions and
    // names beyond plain ASCII: such files go to the DOM.
    if (token == QXmlStreamReader::EntityReference || token == QXmlStreamReader::DTD
        || token == QXmlStreamReader::ProcessingInstruction) {
        giveUp();
        return true;
    }
    if (token != QXmlStreamReader::StartElement)
        return true;
    bool plain = isPlainName(reader.qualifiedName());
    for (const QXmlStreamAttribute& a : reader.attributes())
        plain = plain && isPlainName(a.qualifiedName());
    if (!plain) {
        giveUp();
        return true;
    }
    declareNamespaces(reader, depth);
    if (depth == 1) {
        if (!readTag(reader) || !attribute(reader, QLatin1String("inkscape:version"), &_version))
            giveUp();
        return true;
    }
    if (!path)
        return true;
    auto* record = new SvgPathRecord;
    _records.append(record);
    QString style;
    if (!readTag(reader) || !attribute(reader, QLatin1String("style"), &style)
        || !attribute(reader, QLatin1String("d"), &record->d)) {
        giveUp();
        return true;
    }
    record->fill = fillFromStyle(style);
    record->selected = hasSelectedMark(reader);
    return true;
}

void SvgPathCollector::declareNamespaces(const QXmlStreamReader& reader, int depth)
{
    while (!_namespaces.empty() && _namespaces.back().depth >= depth)
        _namespaces.pop_back();
    static const QLatin1String xmlns("xmlns:");
    for (const QXmlStreamAttribute& a : reader.attributes()) {
        if (a.qualifiedName().startsWith(xmlns))
            _namespaces.push_back({depth, a.qualifiedName().mid(xmlns.size()).toString(), a.value().toString()});
    }
}

bool SvgPathCollector::hasSelectedMark(const QXmlStreamReader& reader) const
{
    for (const QXmlStreamAttribute& a : reader.attributes()) {
        const QStringRef prefix = selectedMarkPrefix(a.qualifiedName(), a.value());
        if (prefix.isEmpty())
            continue;
        for (auto it = _namespaces.rbegin(); it != _namespaces.rend(); ++it) {
            if (it->prefix == prefix) {
                if (it->uri == QLatin1String(kHandoverNamespace))
                    return true;
                break;
            }
        }
    }
    return false;
}

bool SvgPathCollector::readTag(const QXmlStreamReader& reader)
{
    // A start tag holds no '<' but its first character; the reader stands right after the tag.
    const int end = int(reader.characterOffset());
    const int begin = end > 0 ? _text.lastIndexOf(QLatin1Char('<'), end - 1) : -1;
    return splitStartTag(_text, begin, end, &_tagName, &_attributes) && _tagName == reader.qualifiedName()
           && int(_attributes.size()) == reader.attributes().size();
}

bool SvgPathCollector::attribute(const QXmlStreamReader& reader, QLatin1String name, QString* value)
{
    *value = QString();
    for (const RawAttribute& a : _attributes) {
        if (a.name != name)
            continue;
        return decodeAttributeValue(a.value, value, &_asStream) && _asStream == reader.attributes().value(name);
    }
    return !reader.attributes().hasAttribute(name);
}

} // namespace

TransferLimit Document::ReadSvg(const QString& text, qint64 maxElements)
{
    // One pass of the stream reader checks the depth and, for most files, collects the paths.
    SvgImport import;
    import.count = TransferElementCount(maxElements);
    SvgPathCollector collector(text, import.count);
    // Entities are taken as long as what they add to the text stays within its limit.
    const InputGuard::XmlScan scan = InputGuard::scanXml(
        text, InputGuard::kMaxXmlDepth,
        [&collector](const QXmlStreamReader& reader, QXmlStreamReader::TokenType token, int depth) {
            return collector.visit(reader, token, depth);
        },
        maxExpandedTransferChars(text));
    QString version;
    QList<SvgPathRecord*> records;
    TransferLimit limit = import.count.exceeded();
    if (scan.entities != InputGuard::EntityCheck::Fine) {
        limit = TransferLimit::ExpandedText;
    } else if (limit != TransferLimit::None) {
        // Nothing more is read.
    } else if (scan.tooDeep) {
        qCWarning(lcModel) << "SVG: file rejected:" << scan.message;
        limit = TransferLimit::Nesting;
    } else if (scan.wellFormed && collector.complete()) {
        version = collector.version();
        records = collector.takeRecords();
    } else if (collector.domNodes() > maxElements) {
        // The DOM would hold each of them.
        limit = TransferLimit::Elements;
    } else {
        if (!scan.wellFormed)
            qCWarning(lcModel) << "SVG: reading up to the syntax error at" << scan.message;
        QDomDocument dom;
        dom.setContent(scan.wellFormed ? text : text.left(scan.validLength), false);
        const QDomElement root = dom.documentElement();
        version = root.attribute(QStringLiteral("inkscape:version"));
        if (!root.isNull())
            CollectSvgPaths(root, records);
    }
    const bool old = isOldInkscapeVersion(version);

    Clear();
    _svgImport = &import;
    for (const SvgPathRecord* record : qAsConst(records)) {
        if (limit != TransferLimit::None)
            break;
        ReadSvgPath(*record, old);
        limit = import.count.exceeded();
    }
    _svgImport = nullptr;
    qDeleteAll(records);
    if (limit != TransferLimit::None) {
        if (limit != TransferLimit::Nesting)
            qCWarning(lcModel) << (limit == TransferLimit::ExpandedText ? "SVG: file rejected: its entities add more to it than is read"
                                                                       : "SVG: file rejected: more elements than are read");
        Clear();
    } else if (import.skippedTokens > 0) {
        qCWarning(lcModel, "SVG: %d path data tokens not understood and skipped", import.skippedTokens);
    }

    NormalizeToOrigin();
    return limit;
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

namespace {

// The URI the prefix stands for at the element: its nearest declaration.
QString namespaceOfPrefix(QDomElement element, const QStringRef& prefix)
{
    const QString name = QStringLiteral("xmlns:") + prefix;
    for (; !element.isNull(); element = element.parentNode().toElement()) {
        if (element.hasAttribute(name))
            return element.attribute(name);
    }
    return QString();
}

bool hasSelectedMark(const QDomElement& element)
{
    const QDomNamedNodeMap attributes = element.attributes();
    for (int i = 0; i < attributes.count(); ++i) {
        const QDomAttr attribute = attributes.item(i).toAttr();
        const QString name = attribute.name();
        const QString value = attribute.value();
        const QStringRef prefix = selectedMarkPrefix(QStringRef(&name), QStringRef(&value));
        if (!prefix.isEmpty() && namespaceOfPrefix(element, prefix) == QLatin1String(kHandoverNamespace))
            return true;
    }
    return false;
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
            record->selected = hasSelectedMark(element);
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

// The words of a path's d text split at spaces (those of WordScan::appendWords), found as they
// are read, with a look-ahead of up to kLookAhead words.
class PathTokens
{
public:
    static constexpr int kLookAhead = 3;

    explicit PathTokens(const QString& d) : _d(d) {}

    // Whether there is a word k places ahead (k < kLookAhead).
    bool has(int k)
    {
        while (_count <= k && findNext()) {
        }
        return _count > k;
    }
    // The word k places ahead; has(k) must be true.
    QStringRef at(int k) const { return _words[(_first + k) % kLookAhead]; }
    // Moves on by n words (n <= kLookAhead), reading those not looked at yet.
    void skip(int n)
    {
        has(n - 1);
        n = qMin(n, _count);
        _first = (_first + n) % kLookAhead;
        _count -= n;
    }

private:
    bool findNext()
    {
        const QChar* data = _d.constData();
        const int size = _d.size();
        while (_pos < size && data[_pos] == QLatin1Char(' '))
            ++_pos;
        if (_pos == size)
            return false;
        const int start = _pos;
        while (_pos < size && data[_pos] != QLatin1Char(' '))
            ++_pos;
        _words[(_first + _count) % kLookAhead] = QStringRef(&_d, start, _pos - start);
        ++_count;
        return true;
    }

    const QString& _d;
    int _pos = 0;
    QStringRef _words[kLookAhead];
    int _first = 0;
    int _count = 0;
};

// Reads the d text of one path into an object. Lower-case commands are relative to the current
// point, upper-case ones absolute. Every step consumes at least one token. Each sub-path and
// node is counted before it is made; reading stops once the count is over a limit.
class PathDataReader
{
public:
    PathDataReader(ZVObject* object, double divisor, TransferElementCount& count)
        : _object(object), _s(divisor), _count(count)
    {
    }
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
        QStringRef first, second;
        if (!WordScan::firstTwoPieces(token, &first, &second))
            return false;
        *x = WordScan::toFiniteDouble(first);
        *y = WordScan::toFiniteDouble(second);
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

    // Counts one more sub-path or node; false (and reading ends) once over a limit.
    bool mayAdd()
    {
        _over = _over || !_count.addElement();
        return !_over;
    }
    ZVSubPath* drawingSubPath();
    void appendLine(double x, double y);
    void close();

    ZVObject* _object;
    double _s;
    TransferElementCount& _count;
    bool _over = false;
    double _x = 0.0, _y = 0.0;            // current point
    double _startX = 0.0, _startY = 0.0;  // start of the current sub-path
    int _skipped = 0;
};

ZVSubPath* PathDataReader::drawingSubPath()
{
    QList<ZVSubPath*>& subPaths = _object->subPaths();
    if (subPaths.isEmpty()) {
        if (!mayAdd())
            return nullptr;
        subPaths.append(new ZVSubPath);
        _startX = _x;
        _startY = _y;
    }
    return subPaths.last();
}

void PathDataReader::appendLine(double x, double y)
{
    ZVSubPath* subPath = drawingSubPath();
    if (!subPath || !mayAdd())
        return;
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
        if ((first->p0X() != last->p3X() || first->p0Y() != last->p3Y()) && mayAdd()) {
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
    PathTokens tokens(d);
    Command command = Command::None;
    bool relative = false;

    while (!_over && tokens.has(0)) {
        const QStringRef token = tokens.at(0);
        if (isLetterToken(token)) {
            tokens.skip(1);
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
            tokens.skip(1);
            ++_skipped;
            break;
        case Command::Move:
            tokens.skip(1);
            if (!readPair(token, &x, &y)) {
                ++_skipped;
                break;
            }
            _x = absX(x, relative);
            _y = absY(y, relative);
            _startX = _x;
            _startY = _y;
            if (mayAdd())
                _object->subPaths().append(new ZVSubPath);
            command = Command::Line;   // further pairs draw lines
            break;
        case Command::Line:
            tokens.skip(1);
            if (!readPair(token, &x, &y)) {
                ++_skipped;
                break;
            }
            appendLine(absX(x, relative), absY(y, relative));
            break;
        case Command::Horizontal:
            tokens.skip(1);
            appendLine(absX(WordScan::toFiniteDouble(token), relative), _y);
            break;
        case Command::Vertical:
            tokens.skip(1);
            appendLine(_x, absY(WordScan::toFiniteDouble(token), relative));
            break;
        case Command::Curve: {
            // Three pairs before the next letter; all of a relative c are offsets from the
            // segment's start point.
            double p[6];
            int k = 0;
            bool badPair = false;
            for (; k < 3; ++k) {
                if (!tokens.has(k) || isLetterToken(tokens.at(k)))
                    break;
                if (!readPair(tokens.at(k), &p[2 * k], &p[2 * k + 1])) {
                    badPair = true;
                    break;
                }
            }
            if (k < 3) {
                // Incomplete: the pairs read so far (at least the one at i) and a bad pair token
                // are dropped.
                tokens.skip(badPair ? k + 1 : k);
                ++_skipped;
                break;
            }
            tokens.skip(3);
            ZVSubPath* subPath = drawingSubPath();
            if (!subPath || !mayAdd())
                break;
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
            import.objectByColorUID.insert(qMakePair(object->colorUID(), object->isSelected()), object);
    }

    // A fill seen before joins the object that carries its entry; a new fill starts an object.
    ZVObjectColor* entry = import.entries.find(record.fill);
    ZVObject* object = entry ? import.objectByColorUID.value(qMakePair(entry->uid(), record.selected), nullptr)
                             : nullptr;
    if (!entry) {
        import.count.addElement();
        if (!import.count.addFillColour())
            return;
        entry = new ZVObjectColor;
        entry->setColor(record.fill);
        entry->setCutEnabled(true);
        _colors.append(entry);
        import.entries.add(entry);
    }
    if (!object) {
        object = new ZVObject;
        object->setIsSelected(record.selected);
        layer->objects().append(object);
        import.objectByColorUID.insert(qMakePair(entry->uid(), record.selected), object);
    }
    object->setColor(entry->color());
    object->setColorUID(entry->uid());

    PathDataReader reader(object, oldInkscape ? kOldUnitsPerMm : 1.0, import.count);
    reader.read(record.d);
    import.skippedTokens += reader.skipped();
    if (&import == &standalone && import.skippedTokens > 0)
        qCWarning(lcModel, "SVG: %d path data tokens not understood and skipped", import.skippedTokens);
}
