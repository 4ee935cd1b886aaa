/*
 * Draws registration marks around the artwork of the current document as filled rectangles on a
 * new bottom layer. CollectArtworkBoxes measures the visible artwork. CreateArtworkMarks frames
 * its bounding box with corner angles and optional segment marks, while CreateFormatMarks fits a
 * frame of a named paper format, on the page when the artwork allows and otherwise centred on the
 * artwork. Both read sizes from the [Passermarks] section of the edition's INI file, do nothing
 * without a layer, and set the marks layer to not editable once every rectangle is added.
 * AddMarkRect gives each rectangle a fill colour derived from a small id.
 */
#include "plugin/marks.h"

#include <cmath>
#include <cstring>

#include "platform/pluginos/pluginos.h"
#include "plugin/editions.h"
#include "plugin/suites.h"

using zvos::pluginOs;

namespace {

constexpr const char* kSection = "Passermarks";
constexpr const char* kLayerTitle = "ZV-PassermarkenEbene";
// Shown when the language files have no text 388.
constexpr const char* kTooSmallFallback =
    "Das Motiv ist zu groß für das gewählte Papierformat. Es wurden keine Passermarken gesetzt.";
// Bound on the segment marks per direction, so that no artwork size can keep the loop going.
constexpr int kMaxSegmentSteps = 10000;

double mm(double value)
{
    return value * kMarkPointsPerMillimetre;
}

// True for an empty box, or for one that is flat in one direction while its extent in the other
// exceeds 15000.
bool degenerate(double w, double h)
{
    return (w == 0 && h == 0) || (w == 0 && std::fabs(h) > 15000) || (std::fabs(w) > 15000 && h == 0);
}

struct Parameters
{
    double len;  // arm length, points
    double tk;   // bar width, points
    double h;    // half the bar width
    double margin;
};

// Length and Margin are whole millimetres (defaults 25 and 5). Thickness is in tenths of a
// millimetre (default 1, a bar 0.1 mm wide). All three are converted to points.
Parameters readParameters(const std::string& ini)
{
    Parameters p;
    p.len = mm(pluginOs().profileInt(ini, kSection, "Length", 25));
    p.tk = pluginOs().profileInt(ini, kSection, "Thickness", 1) * kMarkPointsPerMillimetre / 10;
    p.h = p.tk / 2;
    p.margin = mm(pluginOs().profileInt(ini, kSection, "Margin", 5));
    return p;
}

// Inserts the marks layer below all others, editable and titled; null when the host refuses.
AILayerHandle insertMarksLayer()
{
    AILayerHandle layer = nullptr;
    // The layer goes in editable; both Create functions set it back to not editable after their
    // last rectangle.
    if (sAILayer->insertLayer(nullptr, kPlaceBelowAll, &layer) != kNoErr || !layer)
        return nullptr;
    sAILayer->setLayerEditable(layer, 1);
    AIUnicodeStringRef title = nullptr;
    if (sAIUnicodeString->fromPlatform(kLayerTitle, &title) == kNoErr && title) {
        sAILayer->setLayerTitle(layer, title);
        sAIUnicodeString->dispose(title);
    }
    return layer;
}

bool hasLayer()
{
    return FirstLayer() != nullptr;
}

} // namespace

ArtworkBoxes CollectArtworkBoxes(bool formatVariant)
{
    ArtworkBoxes result;
    AILayerHandle layer = FirstLayer();
    result.hasLayer = layer != nullptr;
    bool first = true;
    // Every layer is walked from the first. A layer whose visibility cannot be read counts as
    // hidden.
    while (layer) {
        AIBoolean visible = 0;
        if (sAILayer->getLayerVisible(layer, &visible) != kNoErr)
            visible = 0;
        AIArtHandle group = nullptr;
        if (visible && sAIArt->getFirstArtOfLayer(layer, &group) != kNoErr)
            group = nullptr;
        if (group) {
            // Only the children of each layer's first art object are measured. A first object
            // without children is measured itself, once.
            AIArtHandle art = FirstChildArt(group);
            if (!art)
                art = group;
            const bool groupItself = art == group;
            while (art) {
                const ASInt16 type = ArtType(art);
                if (type == kGroupArt || type == kCompoundPathArt || type == kPathArt
                    || type == kTextFrameArt) {
                    AIRealRect r{0, 0, 0, 0};
                    // Bounds that cannot be read become an empty box at the origin. That box still
                    // enters the union unless the path filter below drops it.
                    if (sAIArt->getArtBounds(art, nullptr, 0, &r) != kNoErr)
                        r = AIRealRect{0, 0, 0, 0};
                    const MarkBox b{r.left, r.top, r.right, r.bottom};
                    const double w = b.right - b.left;
                    const double h = b.top - b.bottom;
                    bool take = true;
                    // Path filter: unpainted paths that degenerate() rejects are dropped, and in
                    // the format variant so are paths larger than 15000 in both directions.
                    if (type == kPathArt) {
                        const bool painted = sAIArt->artHasFill(art) || sAIArt->artHasStroke(art);
                        if (!painted && degenerate(w, h))
                            take = false;
                        if (formatVariant && std::fabs(w) > 15000 && std::fabs(h) > 15000)
                            take = false;
                    }
                    if (take) {
                        result.objects.push_back(b);
                        // The first object taken seeds the union and later ones widen it, with top
                        // as the larger y and bottom as the smaller. When nothing is taken, box
                        // keeps its default value.
                        if (first) {
                            result.box = b;
                            first = false;
                        } else {
                            result.box.left = std::min(result.box.left, b.left);
                            result.box.right = std::max(result.box.right, b.right);
                            result.box.top = std::max(result.box.top, b.top);
                            result.box.bottom = std::min(result.box.bottom, b.bottom);
                        }
                    }
                }
                art = groupItself ? nullptr : NextSiblingArt(art);
            }
        }
        layer = NextLayer(layer);
    }
    return result;
}

void AddMarkRect(const MarkBox& rect, int id)
{
    AIArtHandle art = nullptr;
    if (sAIShapeConstruction->newRect(static_cast<AIReal>(rect.top), static_cast<AIReal>(rect.left),
                                      static_cast<AIReal>(rect.bottom), static_cast<AIReal>(rect.right),
                                      0, &art)
            != kNoErr
        || !art)
        return;
    AIPathStyle style;
    std::memset(&style, 0, sizeof style);
    if (sAIPathStyle->getPathStyle(art, &style) != kNoErr)
        std::memset(&style, 0, sizeof style);
    style.fillPaint = 1;
    style.strokePaint = 0;
    // The id is carried in the fill: red id/255 in RGB, black id/100 over full cyan, magenta and
    // yellow in CMYK, and grey id/100. Example: id 7 gives red 7/255 or black 0.07; id 0 gives RGB
    // black, or black 0 in CMYK.
    const AIReal red = static_cast<AIReal>(id) / 255.0f;
    const AIReal black = static_cast<AIReal>(id) / 100.0f;
    ASInt16 kind = style.fillColor.kind;
    // A fill that is neither RGB nor CMYK takes its kind from the document colour model. With an
    // unknown model, the path keeps the colour it was read with.
    if (kind != kAIThreeColor && kind != kAIFourColor) {
        ASInt16 model = -1;
        if (sAIDocument->getDocumentColorModel(&model) != kNoErr)
            model = -1;
        kind = model == kDocCMYKColorModel ? kAIFourColor
             : model == kDocRGBColorModel ? kAIThreeColor
             : model == kDocGrayColorModel ? kAIGrayColor
                                           : -1;
    }
    if (kind == kAIThreeColor) {
        style.fillColor.kind = kAIThreeColor;
        style.fillColor.c.rgb = AIThreeColorStyle{red, 0, 0};
    } else if (kind == kAIFourColor) {
        style.fillColor.kind = kAIFourColor;
        style.fillColor.c.f = AIFourColorStyle{1, 1, 1, black};
    } else if (kind == kAIGrayColor) {
        style.fillColor.kind = kAIGrayColor;
        style.fillColor.c.g = AIGrayColorStyle{black};
    }
    sAIPathStyle->setPathStyle(art, &style);
}

void CreateArtworkMarks(const std::string& iniPath)
{
    if (!hasLayer())
        return;
    const ArtworkBoxes artwork = CollectArtworkBoxes(false);
    const double L = artwork.box.left, T = artwork.box.top, R = artwork.box.right, B = artwork.box.bottom;
    const Parameters p = readParameters(iniPath);
    const bool useHor = pluginOs().profileInt(iniPath, kSection, "UseHorSegmentMarks", 0) != 0;
    const bool useVert = pluginOs().profileInt(iniPath, kSection, "UseVertSegmentMarks", 0) != 0;
    const int xStep = pluginOs().profileInt(iniPath, kSection, "XStep", 500);
    const int yStep = pluginOs().profileInt(iniPath, kSection, "YStep", 500);

    AILayerHandle layer = insertMarksLayer();
    if (!layer)
        return;

    const double len = p.len, h = p.h, d = mm(3);
    // The frame corners lie margin plus arm length outside the artwork box. Example: with margin 5
    // mm and length 25 mm, x0 is 30 mm left of L and y1 is 30 mm above T.
    const double x0 = L - p.margin - len, x1 = R + p.margin + len;
    const double y0 = B - p.margin - len, y1 = T + p.margin + len;

    // Each corner gets two arms of length len running along the frame edges, and the bottom-left
    // corner also gets two 3 mm stubs pointing outwards. MarkBox order is left, top, right,
    // bottom.
    AddMarkRect({x0 - d, y0 + h, x0, y0 - h}, 1);
    AddMarkRect({x0 - h, y0, x0 + h, y0 - d}, 2);
    AddMarkRect({x0, y0 + h, x0 + len, y0 - h}, 4);
    AddMarkRect({x0 - h, y0 + len, x0 + h, y0}, 3);
    AddMarkRect({x1 - len, y0 + h, x1, y0 - h}, 7);
    AddMarkRect({x1 - h, y0 + len, x1 + h, y0}, 0);
    AddMarkRect({x0, y1 + h, x0 + len, y1 - h}, 0);
    AddMarkRect({x0 - h, y1, x0 + h, y1 - len}, 8);
    AddMarkRect({x1 - len, y1 + h, x1, y1 - h}, 0);
    AddMarkRect({x1 - h, y1, x1 + h, y1 - len}, 10);

    // Steps below 1 mm give no segment marks; each loop counts its steps.
    const double ys = mm(yStep);
    // Example: height 1200 mm, YStep 500, margin 5 and length 25 give rows at B+470 mm and B+970
    // mm. The next row, B+1470 mm, passes the limit T+50-250 mm, which is B+1000 mm, so two rows
    // are drawn. Only the first left arm gets id 6.
    if (useVert && yStep >= 1 && ys < T - B) {
        const double limit = T + 2 * len - ys / 2;
        double y = y0 + ys;
        for (int i = 0; i < kMaxSegmentSteps && y < limit; ++i, y += ys) {
            AddMarkRect({x0, y + h, x0 + len, y - h}, i == 0 ? 6 : 0);
            AddMarkRect({x0 - h, y + len, x0 + h, y - len}, 0);
            AddMarkRect({x1 - len, y + h, x1, y - h}, 0);
            AddMarkRect({x1 - h, y + len, x1 + h, y - len}, 0);
        }
    }
    const double xs = mm(xStep);
    // Horizontal segment marks run leftwards from the right frame edge in XStep steps, mirroring
    // the vertical ones. Each step adds a bottom arm, a top arm and a bar twice len long across
    // each of those edges, and only the first arm gets id 5.
    if (useHor && xStep >= 1 && xs < R - L) {
        const double limit = L - 2 * len + xs / 2;
        double x = x1 - xs;
        for (int i = 0; i < kMaxSegmentSteps && x > limit; ++i, x -= xs) {
            AddMarkRect({x - h, y0 + len, x + h, y0}, i == 0 ? 5 : 0);
            AddMarkRect({x - len, y0 + h, x + len, y0 - h}, 0);
            AddMarkRect({x - h, y1, x + h, y1 - len}, 0);
            AddMarkRect({x - len, y1 + h, x + len, y1 - h}, 0);
        }
    }
    sAILayer->setLayerEditable(layer, 0);
}

bool FormatFrameSize(const std::string& value, int& widthMm, int& heightMm)
{
    struct Format
    {
        const char* texts[3];
        int width;
        int height;
    };
    static const Format formats[] = {
        {{"A4 hoch", "A4 Portrait", nullptr}, 188, 265},
        {{"A4 quer", "A4 Landscape", "A4 Paysage"}, 277, 187},
        {{"Letter hoch", "Letter Portrait", nullptr}, 194, 247},
        {{"Letter quer", "Letter Landscape", "Letter Paysage"}, 257, 184},
        {{"24", nullptr, nullptr}, 282, 576},
        {{"12", nullptr, nullptr}, 282, 272},
        {{"A3", nullptr, nullptr}, 275, 388},
        {{"Legal", nullptr, nullptr}, 194, 324},
        {{"A5 quer", "A5 Landscape", "A5 Paysage"}, 188, 116},
        {{"A5 hoch", "A5 Portrait", nullptr}, 126, 178},
    };
    // Table order decides: the first row with any label contained in value wins, so "A4 quer" is
    // matched before an "A3" in the same value. No match leaves widthMm and heightMm unchanged.
    for (const Format& f : formats) {
        for (const char* text : f.texts) {
            if (text && value.find(text) != std::string::npos) {
                widthMm = f.width;
                heightMm = f.height;
                return true;
            }
        }
    }
    return false;
}

void CreateFormatMarks(const std::string& iniPath, int language, const std::string& folder)
{
    if (!hasLayer())
        return;
    AIRealRect page{0, 0, 0, 0};
    if (sAIDocumentView->getPageRect(&page) != kNoErr)
        page = AIRealRect{0, 0, 0, 0};
    // Collected with the format filter, so paths over 15000 in both directions stay out of the
    // box.
    const ArtworkBoxes artwork = CollectArtworkBoxes(true);
    const double L = artwork.box.left, T = artwork.box.top, R = artwork.box.right, B = artwork.box.bottom;
    const double W = R - L, H = T - B;
    const Parameters p = readParameters(iniPath);
    const bool cameo = pluginOs().profileInt(iniPath, kSection, "IsCameo", 1) != 0;
    std::string format = pluginOs().profileString(iniPath, kSection, "Format", "A4 hoch");
    if (format.size() > 999)
        format.resize(999);

    int wfMm = 0, hfMm = 0;
    const bool listed = FormatFrameSize(format, wfMm, hfMm);
    const double wf = mm(wfMm), hf = mm(hfMm);
    // With a listed format, mh and mv are the slack on each side of the artwork, which makes the
    // frame exactly the format size; otherwise the INI margin is used. Example: A4 hoch is 188 mm
    // wide, so artwork 200 mm wide gives mh = -6 mm and the message below.
    const double mh = listed ? (wf - W) / 2 : p.margin;
    const double mv = listed ? (hf - H) / 2 : p.margin;
    // Written as !(> 0) so that a NaN slack is refused as well.
    if (!(mh > 0) || !(mv > 0)) {
        char text[kLongTextCapacity];
        if (!LoadLanguageString(text, sizeof text, 388, language, folder.c_str()))
            std::strcpy(text, kTooSmallFallback);
        pluginOs().stopMessageBox(text, "Zolvane");
        return;
    }

    const double len = p.len, h = p.h;
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool onPage = false;
    // A listed frame is first tried 10 mm in from the page's top-left corner. It is kept only if
    // it fits on the page and holds the whole artwork, and no object starts within 5 mm of its
    // left edge, reaches into the top-left or top-right corner bands, or lies wholly in the
    // bottom-left corner band.
    if (listed) {
        x0 = page.left + mm(10);
        y1 = page.top - mm(10);
        x1 = x0 + wf;
        y0 = y1 - hf;
        onPage = x1 <= page.right && y0 >= page.bottom && L >= x0 && R <= x1 && T <= y1 && B >= y0;
        for (const MarkBox& o : artwork.objects) {
            if (!onPage)
                break;
            if (!(o.left >= x0 + mm(5)) || (o.left < x0 + len && o.top > y1 - len)
                || (o.right > x1 - len && o.top > y1 - len) || (o.left < x0 + len && o.top < y0 + len))
                onPage = false;
        }
    }
    // Otherwise the frame is centred on the artwork box.
    if (!onPage) {
        x0 = L - mh;
        x1 = R + mh;
        y0 = B - mv;
        y1 = T + mv;
    }

    AILayerHandle layer = insertMarksLayer();
    if (!layer)
        return;
    AddMarkRect({x0, y0 + h, x0 + len, y0 - h}, 4);
    AddMarkRect({x0 - h, y0 + len, x0 + h, y0}, 3);
    AddMarkRect({x1 - len, y0 + h, x1, y0 - h}, 7);
    // The bottom-right vertical arm carries id 9 for a listed format and 13 otherwise.
    AddMarkRect({x1 - h, y0 + len, x1 + h, y0}, listed ? 9 : 13);
    if (!cameo) {
        AddMarkRect({x0, y1 + h, x0 + len, y1 - h}, 0);
        AddMarkRect({x0 - h, y1, x0 + h, y1 - len}, 8);
    } else {
        AddMarkRect({x0 - h, y1 + h, x0 + h + mm(5), y1 - h - mm(5)}, 8);
    }
    AddMarkRect({x1 - len, y1 + h, x1, y1 - h}, 0);
    AddMarkRect({x1 - h, y1, x1 + h, y1 - len}, 10);
    sAILayer->setLayerEditable(layer, 0);
}
