// Loading a skin of 2,000 coloured WIDGET elements in nested rows and columns through the skin
// widget (pre-parse pass, build pass, model link, layout, unload), against the reference in the
// same run: the parser's pre-processor pass alone over the same document, every element counted
// and none handled.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/coreutilities/CMemMessageLog.h"

using namespace Vesk;

namespace {

constexpr int kColumns = 20;
constexpr int kRowsPerColumn = 10;
constexpr int kWidgetsPerRow = 10;

// The shape of the skin: layout cells (COLUMN and ROW) around 2,000 sibling widgets, or the same
// columns and rows as WIDGET containers (layout_type), so that no widget has more than 20
// children; each widget with an id when asked (ids make every element look its properties up
// among the skin's requests).
enum ESkinShape { kCells = 0, kWidgetContainers = 1 };

std::string MakeSkin(ESkinShape shape, bool ids)
{
    const bool cells = shape == kCells;
    std::string skin = "<SKIN width=\"1200\" height=\"800\"><ROW spacing=\"2\">\n";
    int count = 0;
    for (int c = 0; c < kColumns; ++c) {
        skin +=
            cells ? "<COLUMN spacing=\"1\">\n" : "<WIDGET layout_type=\"column\" spacing=\"1\" background_color=\"#202020\">\n";
        for (int r = 0; r < kRowsPerColumn; ++r) {
            skin += cells ? "<ROW>" : "<WIDGET layout_type=\"row\">";
            for (int w = 0; w < kWidgetsPerRow; ++w, ++count) {
                char color[8];
                std::snprintf(color, sizeof(color), "#%02x%02x%02x", (c * 12) & 0xFF, (r * 25) & 0xFF, (w * 25) & 0xFF);
                skin += "<WIDGET" + (ids ? " id=\"w" + std::to_string(count) + "\"" : std::string()) +
                        " width=\"5\" height=\"5\" background_color=\"" + color + "\"/>";
            }
            skin += cells ? "</ROW>\n" : "</WIDGET>\n";
        }
        skin += cells ? "</COLUMN>\n" : "</WIDGET>\n";
    }
    skin += "</ROW></SKIN>\n";
    return skin;
}

const std::string& Skin(ESkinShape shape, bool ids)
{
    static const std::string skins[2][2] = {{MakeSkin(kCells, false), MakeSkin(kCells, true)},
                                            {MakeSkin(kWidgetContainers, false), MakeSkin(kWidgetContainers, true)}};
    return skins[shape][ids ? 1 : 0];
}

class CCountingParser : public AppEngine::CSkinParser {
public:
    using CSkinParser::CSkinParser;
    long long m_count = 0;

protected:
    bool HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled) override
    {
        const bool result = CSkinParser::HandleStartElement(name, attributes, handled);
        if (!handled)
            ++m_count;
        handled = true;
        return result;
    }
};

void BM_LoadSkinOf2000Widgets(benchmark::State& state)
{
    AppEngine::CGUISkinWidget widget;
    const auto shape = static_cast<ESkinShape>(state.range(0));
    const bool ids = state.range(1) != 0;
    bool loaded = false;
    for (auto _ : state) {
        loaded = widget.LoadSkinString(Skin(shape, ids).c_str(), nullptr, 1.0);
        widget.UnloadSkin();
    }
    if (!loaded)
        state.SkipWithError("the skin did not load");
    state.counters["widgets"] = kColumns * kRowsPerColumn * kWidgetsPerRow;
}
BENCHMARK(BM_LoadSkinOf2000Widgets)
    ->ArgNames({"containers", "ids"})
    ->Args({kCells, 0})
    ->Args({kCells, 1})
    ->Args({kWidgetContainers, 0})
    ->Args({kWidgetContainers, 1})
    ->Unit(benchmark::kMillisecond);

void BM_ReferencePreprocessorPassOverTheSameSkin(benchmark::State& state)
{
    const auto shape = static_cast<ESkinShape>(state.range(0));
    CoreUtilities::CMemMessageLog log;
    CCountingParser parser(&log);
    parser.SetReportUnknownElements(false);
    parser.SetRootElementName("SKIN");
    long long elements = 0;
    for (auto _ : state) {
        parser.m_count = 0;
        benchmark::DoNotOptimize(parser.ParseString(Skin(shape, false).c_str()));
        elements = parser.m_count;
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_ReferencePreprocessorPassOverTheSameSkin)
    ->ArgName("containers")
    ->Arg(kCells)
    ->Arg(kWidgetContainers)
    ->Unit(benchmark::kMillisecond);

} // namespace
