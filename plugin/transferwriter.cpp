/*
 * Writes the visible, non-empty layers of the current document into a line-based text transfer
 * file in the temp folder, with CRLF line ends. The file holds a header and page size, then each
 * layer title followed by its path records; a record is an optional box, selection and fill header
 * plus segments in millimetres. Text frames are outlined on a temporary copy so that their glyph
 * contours are written as paths. TransferOutput buffers lines, flushes at 64 KiB and keeps the
 * errno of the first failure. WriteTransferFile deletes a file that could not be finished.
 */
#include "plugin/transferwriter.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/pluginos/pluginos.h"
#include "plugin/suites.h"

using zvos::pluginOs;

namespace {

// 72 points per inch divided by 25.4 mm per inch.
constexpr double kPointsPerMillimetre = 2.834645;
constexpr std::size_t kNameCapacity = 997; // 996 bytes and the NUL
constexpr std::size_t kFlushSize = 1 << 16;

// Calls restore() when the scope ends, also by an exception.
template <typename F>
class ScopeExit
{
public:
    explicit ScopeExit(F f) : m_f(f) {}
    ~ScopeExit() { m_f(); }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

private:
    F m_f;
};

// Fixed notation with three decimals: 28.34645 points give "10.000".
char* appendMillimetres(char* p, char* end, AIReal points)
{
    const double mm = static_cast<double>(points) / kPointsPerMillimetre;
    const auto result = std::to_chars(p, end, mm, std::chars_format::fixed, 3);
    if (result.ec != std::errc())
        return p; // cannot happen for a float: at most 40 digits before the point
    return result.ptr;
}

char* appendInt(char* p, char* end, int value)
{
    return std::to_chars(p, end, value).ptr;
}

bool isDegenerate(const AIRealRect& box)
{
    const double w = static_cast<double>(box.right) - static_cast<double>(box.left);
    const double h = static_cast<double>(box.top) - static_cast<double>(box.bottom);
    return (w == 0 && h == 0) || (w == 0 && std::fabs(h) > 15000) || (std::fabs(w) > 15000 && h == 0);
}

// On error the box becomes all zero, which isDegenerate rejects, so the record is dropped.
AIRealRect bounds(AIArtHandle art, ASInt32 options)
{
    AIRealRect box{0, 0, 0, 0};
    if (sAIArt->getArtBounds(art, nullptr, options, &box) != kNoErr)
        box = AIRealRect{0, 0, 0, 0};
    return box;
}

void writeColorValues(TransferOutput& out, const char* model, const int* values, int count)
{
    out.line(model);
    // Four values of at most 11 characters each plus three spaces need 47 bytes, within 64.
    char text[64];
    char* p = text;
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            *p++ = ' ';
        p = appendInt(p, text + sizeof text, values[i]);
    }
    out.line(text, static_cast<std::size_t>(p - text));
}

void writeRgb(TransferOutput& out, AIReal r, AIReal g, AIReal b)
{
    // For example, red 0.5 gives 127.5 + 0.4999, which truncates to 127.
    const int values[3] = {ColorComponent(r, 255), ColorComponent(g, 255), ColorComponent(b, 255)};
    writeColorValues(out, "RGB", values, 3);
}

void writeCmyk(TransferOutput& out, AIReal c, AIReal m, AIReal y, AIReal k)
{
    const int values[4] = {ColorComponent(c, 100), ColorComponent(m, 100), ColorComponent(y, 100),
                           ColorComponent(k, 100)};
    writeColorValues(out, "CMYK", values, 4);
}

// The colour block after "ZVFuellfarbe".
void writeFill(TransferOutput& out, AIArtHandle styleArt)
{
    AIPathStyle style;
    std::memset(&style, 0, sizeof style);
    if (sAIPathStyle->getPathStyle(styleArt, &style) != kNoErr)
        std::memset(&style, 0, sizeof style);
    // An unfilled path still writes three lines, like every fill block: "keine" and two empty
    // lines.
    if (!style.fillPaint) {
        out.line("keine");
        out.line("");
        out.line("");
        return;
    }
    const AIColor& color = style.fillColor;

    ai::UnicodeString swatchName;
    char name[kNameCapacity] = "";
    AISwatchListRef list = nullptr;
    // The name comes from a swatch whose colour equals the fill; any failed lookup leaves the name
    // empty, which is written as "unbenannt".
    if (sAISwatchList->getSwatchList(nullptr, &list) != kNoErr)
        list = nullptr;
    AISwatchRef swatch = nullptr;
    if (list && sAISwatchList->getSwatchWithColor(list, &color, &swatch) != kNoErr)
        swatch = nullptr;
    if (swatch && sAISwatchList->getSwatchName(swatch, swatchName.out()) == kNoErr)
        hostStringText(swatchName.get(), name, sizeof name);
    KeepOnOneLine(name);
    out.line(name[0] ? name : "unbenannt");

    switch (color.kind) {
    case kAIThreeColor:
        writeRgb(out, color.c.rgb.red, color.c.rgb.green, color.c.rgb.blue);
        break;
    case kAIFourColor:
        writeCmyk(out, color.c.f.cyan, color.c.f.magenta, color.c.f.yellow, color.c.f.black);
        break;
    // Gray is written as CMYK with only the black component set.
    case kAIGrayColor:
        writeCmyk(out, 0, 0, 0, color.c.g.gray);
        break;
    case kAICustomColor: {
        // The spot colour's own definition, found by the swatch's name; the tint is not applied.
        AICustomColorHandle custom = nullptr;
        if (!swatchName.get()
            || sAICustomColor->getCustomColorByName(swatchName.get(), &custom) != kNoErr)
            custom = nullptr;
        AICustomColorDefinition definition;
        std::memset(&definition, 0, sizeof definition);
        definition.kind = kCustomOther;
        if (!custom || sAICustomColor->getCustomColorDefinition(custom, &definition) != kNoErr)
            definition.kind = kCustomOther;
        // Any other definition kind, including a failed lookup, writes no model or value lines
        // after the name.
        if (definition.kind == kCustomFourColor)
            writeCmyk(out, definition.c.f.cyan, definition.c.f.magenta, definition.c.f.yellow,
                      definition.c.f.black);
        else if (definition.kind == kCustomThreeColor)
            writeRgb(out, definition.c.rgb.red, definition.c.rgb.green, definition.c.rgb.blue);
        break;
    }
    // Any other colour kind is written as RGB black.
    default:
        out.line("RGB");
        out.line("0 0 0");
        break;
    }
}

} // namespace

TransferOutput::TransferOutput(int fd)
    : m_fd(fd)
{
    // Room for the flush size plus about 1 KiB, so one line past the threshold normally does not
    // reallocate before the flush.
    m_buffer.reserve(kFlushSize + 1024);
}

TransferOutput::~TransferOutput()
{
    // Only reached with an open descriptor when finish was not called; a close error is not
    // recorded.
    if (m_fd >= 0)
        pluginOs().closeFile(m_fd);
}

void TransferOutput::line(const char* text, std::size_t length)
{
    m_buffer.append(text, length);
    m_buffer.append("\r\n", 2);
    if (m_buffer.size() >= kFlushSize)
        flush();
}

void TransferOutput::line(const char* text)
{
    line(text, std::strlen(text));
}

void TransferOutput::failed()
{
    // Only the errno of the first failure is kept.
    if (m_ok)
        m_error = errno;
    m_ok = false;
}

void TransferOutput::flush()
{
    // After a failure, buffered lines are discarded instead of written, but the buffer is still
    // cleared so memory stays bounded.
    if (m_ok && !m_buffer.empty()) {
        errno = 0;
        if (!pluginOs().writeFile(m_fd, m_buffer.data(), m_buffer.size()))
            failed();
    }
    m_buffer.clear();
}

bool TransferOutput::finish()
{
    flush();
    // A second call only returns the stored result, since the descriptor is then -1 and the buffer
    // is empty.
    if (m_fd >= 0) {
        errno = 0;
        if (!pluginOs().closeFile(m_fd))
            failed();
    }
    m_fd = -1;
    return m_ok;
}

std::string FormatMillimetres(AIReal points)
{
    char text[64];
    return std::string(text, appendMillimetres(text, text + sizeof text, points));
}

int ColorComponent(AIReal value, int scale)
{
    // Scaled in float, then shifted by 0.4999 and truncated toward zero, e.g. -0.6 gives -0.1001
    // and so 0.
    const float scaled = value * static_cast<float>(scale);
    const double d = static_cast<double>(scaled) + 0.4999;
    if (!(d > -1e9 && d < 1e9))
        return d > 0 ? 1000000000 : d < 0 ? -1000000000 : 0; // not finite or far out of range
    return static_cast<int>(d);
}

namespace {

std::string transferFileIn(const std::string& folder)
{
    // A folder that is just the separator yields the separator followed by the name, not a doubled
    // separator.
    const bool root = folder.size() == 1 && folder[0] == zvos::kSeparator;
    return (root ? std::string() : folder) + zvos::kSeparator + "orbek.zvj";
}

} // namespace

std::string TransferFilePath()
{
    return transferFileIn(pluginOs().tempFolder().path);
}

void KeepOnOneLine(char* name)
{
    // CR and LF become spaces, so a title or swatch name stays on one line of the line-based file.
    for (char* c = name; *c; ++c) {
        if (*c == '\r' || *c == '\n')
            *c = ' ';
    }
}

bool WriteTransferFile(HandOffProblem* problem)
{
    AILayerHandle layer = FirstLayer();
    // A document without layers writes nothing and returns false with problem left untouched.
    if (!layer)
        return false;

    HandOffProblem found;
    // The details are copied to *problem only when a step fails.
    const auto fail = [&](const std::string& path, int error) {
        found.path = path;
        found.error = error;
        found.set = true;
        if (problem)
            *problem = found;
        return false;
    };
    const zvos::TempFolder folder = pluginOs().tempFolder();
    if (!folder.ok()) {
        found.folder = folder.check;
        return fail(folder.path, folder.check.error);
    }
    const std::string path = transferFileIn(folder.path);
    errno = 0;
    // Any earlier transfer file is removed first; a failed removal ends the export with its errno.
    if (!pluginOs().deleteFile(path))
        return fail(path, errno);
    errno = 0;
    const int fd = pluginOs().createNewFile(path);
    if (fd < 0)
        return fail(path, errno);

    bool complete = false;
    TransferOutput out(fd);
    // Declared after out, so it runs before out's destructor. On an exception or a failed finish,
    // it closes the file and deletes the partial output.
    ScopeExit removeIncomplete([&] {
        if (!complete) {
            out.finish();
            pluginOs().deleteFile(path);
        }
    });

    out.line("Zolvane Daten von AI.");
    out.line("ZVSeite");
    // The page line is always 210 297, whatever the document's size.
    out.line("210 297");

    while (layer) {
        AIBoolean visible = 0;
        AIBoolean editable = 0;
        // A failed query counts as hidden or not editable.
        if (sAILayer->getLayerVisible(layer, &visible) != kNoErr)
            visible = 0;
        if (sAILayer->getLayerEditable(layer, &editable) != kNoErr)
            editable = 0;
        if (visible) {
            AIArtHandle group = nullptr;
            if (sAIArt->getFirstArtOfLayer(layer, &group) != kNoErr)
                group = nullptr;
            if (group) {
                // The layer is made current and editable while its art is written; the guard puts
                // back the queried editable state when this iteration ends, also on an exception.
                sAILayer->setCurrentLayer(layer);
                sAILayer->setLayerEditable(layer, 1);
                ScopeExit restore([&] { sAILayer->setLayerEditable(layer, editable); });
                out.line("ZVEbene");
                ai::UnicodeString title;
                char text[kNameCapacity] = "";
                if (sAILayer->getLayerTitle(layer, title.out()) == kNoErr)
                    hostStringText(title.get(), text, sizeof text);
                KeepOnOneLine(text);
                out.line(text);
                WriteLayerArt(group, out);
            }
        }
        layer = NextLayer(layer);
    }
    complete = out.finish();
    if (!complete)
        return fail(path, out.error());
    return true;
}

int WriteLayerArt(AIArtHandle parent, TransferOutput& out)
{
    for (AIArtHandle child = FirstChildArt(parent); child; child = NextSiblingArt(child)) {
        const ASInt16 type = ArtType(child);
        // Groups and compound paths are walked recursively, so each compound part becomes a record
        // of its own; any other art type is skipped.
        if (type == kGroupArt || type == kCompoundPathArt) {
            WriteLayerArt(child, out);
        } else if (type == kPathArt) {
            // A plain path is its own box and style art.
            WritePathRecord(child, child, child, out, true);
        } else if (type == kTextFrameArt) {
            bool withHeader = true;
            AIArtHandle copy = nullptr;
            // The copy is placed below the original. The guard disposes the outline and then the
            // copy on every exit, so the document ends without either.
            if (sAIArt->duplicateArt(child, kPlaceBelow, child, &copy) != kNoErr)
                copy = nullptr;
            AIArtHandle outline = nullptr;
            ScopeExit dispose([&] {
                if (outline)
                    sAIArt->disposeArt(outline);
                if (copy)
                    sAIArt->disposeArt(copy);
            });
            if (copy && sAITextFrame->createOutline(copy, &outline) != kNoErr)
                outline = nullptr;
            for (AIArtHandle glyph = outline ? FirstChildArt(outline) : nullptr; glyph;
                 glyph = NextSiblingArt(glyph)) {
                if (ArtType(glyph) == kCompoundPathArt) {
                    for (AIArtHandle contour = FirstChildArt(glyph); contour; contour = NextSiblingArt(contour)) {
                        // The frame's box and the glyph's style go into a header only until the
                        // first contour record is written. A frame outlined into two compound
                        // glyphs of 2 and 1 contours gives one header and three segment blocks.
                        if (WritePathRecord(contour, child, glyph, out, withHeader) == 0)
                            withHeader = false;
                    }
                } else {
                    WritePathRecord(glyph, child, glyph, out, withHeader);
                }
            }
        }
    }
    return 0;
}

int WritePathRecord(AIArtHandle path, AIArtHandle boxArt, AIArtHandle styleArt, TransferOutput& out,
                    bool withHeader)
{
    AIBoolean hasLength = 0;
    // A path without length is skipped with -1, which the text loop reads as "no record written".
    if (sAIPath->hasLength(path, &hasLength) != kNoErr || !hasLength)
        return -1;

    if (withHeader) {
        const bool stroked = sAIArt->artHasStroke(path) != 0;
        // The plain bounds are checked first, then the visible bounds, which include the stroke
        // when the path has one.
        if (isDegenerate(bounds(boxArt, 0)))
            return -1;
        const AIRealRect box = bounds(boxArt, stroked ? kBoundsVisibleWithStroke : kBoundsVisible);
        if (isDegenerate(box))
            return -1;
        AIBoolean selected = 0;
        if (sAIArt->getArtSelected(boxArt, &selected) != kNoErr)
            selected = 0;
        out.line("ZVObjekt");
        out.line("ZVAuswahl");
        out.line(selected ? "ja" : "nein");
        out.line("ZVKoordinaten");
        // A float coordinate in millimetres takes at most about 44 characters, so four of them
        // with three spaces need under 180 bytes.
        char text[200];
        char* p = text;
        char* end = text + sizeof text;
        p = appendMillimetres(p, end, box.left);
        *p++ = ' ';
        p = appendMillimetres(p, end, box.top);
        *p++ = ' ';
        p = appendMillimetres(p, end, box.right);
        *p++ = ' ';
        p = appendMillimetres(p, end, box.bottom);
        out.line(text, static_cast<std::size_t>(p - text));
        out.line("ZVFuellfarbe");
        writeFill(out, styleArt);
    }

    AIBoolean closed = 0;
    if (sAIPath->getPathClosed(path, &closed) != kNoErr)
        closed = 0;
    ASInt16 count = 0;
    if (sAIPath->getPathSegmentCount(path, &count) != kNoErr)
        count = 0;
    out.line("ZVStart");
    out.line("ZVGeschlossen");
    out.line(closed ? "ja" : "nein");
    for (ASInt16 i = 0; i < count; ++i) {
        AIPathSegment segment;
        std::memset(&segment, 0, sizeof segment);
        // A segment that cannot be read is written as all zero, so the written count still
        // matches.
        if (sAIPath->getPathSegments(path, i, 1, &segment) != kNoErr)
            std::memset(&segment, 0, sizeof segment);
        // The letter and six values of at most about 45 characters each, with their spaces, stay
        // under 280 bytes.
        char text[320];
        char* p = text;
        char* end = text + sizeof text;
        *p++ = segment.corner ? 'C' : 'S';
        const AIReal values[6] = {segment.p.h, segment.p.v, segment.in.h, segment.in.v,
                                  segment.out.h, segment.out.v};
        for (AIReal v : values) {
            *p++ = ' ';
            p = appendMillimetres(p, end, v);
        }
        out.line(text, static_cast<std::size_t>(p - text));
    }
    out.line("ZVEnde");
    return 0;
}
