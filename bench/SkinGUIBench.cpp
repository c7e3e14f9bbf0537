// Opening the plug-in editor on a skin of 500 coloured widgets (skin choice, defines, pre-parse,
// publication, build, view) against the reference in the same run: the same skin file loaded into
// a bare skin widget and opened in the same offscreen view. Both sides time the whole cycle: load,
// open, close and unload.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CFakeDataPaths.h"

using namespace Vesk;

namespace {

constexpr int kColumns = 10;
constexpr int kRowsPerColumn = 5;
constexpr int kWidgetsPerRow = 10;

std::string MakeSkin()
{
    std::string skin = "<SKIN width=\"800\" height=\"600\"><ROW spacing=\"2\">\n";
    for (int c = 0; c < kColumns; ++c) {
        skin += "<COLUMN spacing=\"1\">\n";
        for (int r = 0; r < kRowsPerColumn; ++r) {
            skin += "<ROW>";
            for (int w = 0; w < kWidgetsPerRow; ++w) {
                char color[8];
                std::snprintf(color, sizeof(color), "#%02x%02x%02x", (c * 25) & 0xFF, (r * 50) & 0xFF, (w * 25) & 0xFF);
                skin += std::string("<WIDGET width=\"5\" height=\"5\" background_color=\"") + color + "\"/>";
            }
            skin += "</ROW>\n";
        }
        skin += "</COLUMN>\n";
    }
    skin += "</ROW></SKIN>\n";
    return skin;
}

// A data folder whose factory default skin is the 500-widget skin, and an offscreen window.
struct SBenchSetup {
    SBenchSetup() : window(&content)
    {
        content.SetFrame({0, 0, 800, 600});
        folder.WriteFile("Skins/default.xml", MakeSkin());
        paths.skins = folder.Sub("Skins");
        paths.defaultSkin = folder.Sub("Skins/default.xml");
        settings = std::make_unique<Audio::Plugin::CAudioPluginDefaultSettings>(paths);
        connections.paths = &paths;
        connections.globalSettings = settings.get();
    }

    TestSupport::CTempFolder folder;
    TestSupport::CFakeDataPaths paths;
    std::unique_ptr<Audio::Plugin::CAudioPluginDefaultSettings> settings;
    Audio::Plugin::CGUIConnections connections;
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window;
};

void BM_OpenEditorOn500WidgetSkin(benchmark::State& state)
{
    SBenchSetup setup;
    Audio::Plugin::CAudioPluginSkinGUI editor;
    bool opened = true;
    for (auto _ : state) {
        state.PauseTiming();
        editor.SetConnections(&setup.connections);
        state.ResumeTiming();
        opened = editor.Open(&setup.content) && opened;
        editor.Close();
        // Dropping the connection unloads the skin (timed, as the reference's unload is), so
        // that every Open loads it again.
        editor.SetConnections(nullptr);
    }
    if (!opened || editor.GetLoadCount() == 0)
        state.SkipWithError("the editor did not open");
    state.counters["widgets"] = kColumns * kRowsPerColumn * kWidgetsPerRow;
}
BENCHMARK(BM_OpenEditorOn500WidgetSkin)->Unit(benchmark::kMillisecond);

void BM_ReferenceBareSkinWidgetOnTheSameSkin(benchmark::State& state)
{
    SBenchSetup setup;
    AppEngine::CGUISkinWidget widget;
    bool opened = true;
    for (auto _ : state) {
        opened = widget.LoadSkinFile(setup.paths.defaultSkin.c_str(), nullptr, 1.0) && opened;
        opened = widget.OpenInNativeView(&setup.content) && opened;
        widget.Destroy();
        widget.UnloadSkin();
    }
    if (!opened)
        state.SkipWithError("the skin widget did not open");
    state.counters["widgets"] = kColumns * kRowsPerColumn * kWidgetsPerRow;
}
BENCHMARK(BM_ReferenceBareSkinWidgetOnTheSameSkin)->Unit(benchmark::kMillisecond);

} // namespace
