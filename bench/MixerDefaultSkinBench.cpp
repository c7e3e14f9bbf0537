// Loading the mixer's default skin (the data folder's Skins/default.xml, copied beside the program)
// through the editor of the product's real mixer plug-in, on the offscreen back end: pre-processing,
// model and UI build and the first view, as a user opening the editor gets it. Its reference is the
// same program built from the tree before a change, run in turn with this one: their ratio is the
// change's cost. The load itself is also timed alone (a load into the open view, without the view's
// opening and closing), and so is the console's repaint once every value of the mixer changed.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/CAudioPluginInternals.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/gui/CScriptedPanels.h"

using namespace Vesk;

namespace {

// Empty user folders for the whole run: the product keeps the folders it was first made with for
// the life of the process (and refuses others as outside its data folders).
struct SUserFolders {
    TestSupport::CTempFolder folder;
    TestSupport::CScopedEnvironment documents{"XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str()};
    TestSupport::CScopedEnvironment config{"XDG_CONFIG_HOME", folder.Sub("config").c_str()};

    static SUserFolders& Get()
    {
        static SUserFolders folders;
        return folders;
    }
};

// The product's mixer plug-in over empty user folders, and an offscreen window for its editor.
struct SMixerEditor {
    SMixerEditor() : window(&content)
    {
        (void)SUserFolders::Get();
        if (ProductEntry::RegisterProductFactory())
            plugin.reset(static_cast<Audio::Plugin::IAudioPlugin*>(
                Runtime::CreateObject(ProductEntry::kClassId, Audio::Plugin::IAudioPlugin::InterfaceId)));
        content.SetFrame({0, 0, 1630, 800});
        window.MakeKeyWindow();
    }
    Audio::Plugin::CAudioPluginSkinGUI* Editor()
    {
        if (!plugin || plugin->GetEditor() == nullptr)
            return nullptr;
        auto& internals = static_cast<Audio::Plugin::CAudioPluginFromCore&>(*plugin).GetInternals();
        return static_cast<Audio::Plugin::CAudioPluginSkinGUI*>(internals.GetCustomGUI());
    }

    TestSupport::CRecordingMessageBoxes boxes;
    // A failed load asks for another skin: the question is answered with cancel.
    TestSupport::CScriptedPanels panels;
    std::unique_ptr<Audio::Plugin::IAudioPlugin> plugin;
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window;
};

void BM_OpenTheEditorOnTheMixersDefaultSkin(benchmark::State& state)
{
    SMixerEditor setup;
    Audio::Plugin::CAudioPluginSkinGUI* editor = setup.Editor();
    if (editor == nullptr) {
        state.SkipWithError("no editor: the data folder holds no default skin");
        return;
    }
    bool opened = true;
    for (auto _ : state) {
        // Unloaded, so that every Open loads the skin again.
        state.PauseTiming();
        editor->GetSkinWidget().UnloadSkin();
        state.ResumeTiming();
        opened = setup.plugin->GetEditor()->Open(&setup.content) && opened;
        setup.plugin->GetEditor()->Close();
    }
    if (!opened || !setup.boxes.GetBoxes().empty())
        state.SkipWithError("the default skin did not load cleanly");
}
BENCHMARK(BM_OpenTheEditorOnTheMixersDefaultSkin)->Unit(benchmark::kMillisecond);

void BM_LoadTheMixersDefaultSkinIntoTheOpenEditor(benchmark::State& state)
{
    SMixerEditor setup;
    Audio::Plugin::CAudioPluginSkinGUI* editor = setup.Editor();
    if (editor == nullptr || !setup.plugin->GetEditor()->Open(&setup.content)) {
        state.SkipWithError(("no editor: the data folder holds no default skin " + setup.boxes.GetText()).c_str());
        return;
    }
    bool loaded = true;
    for (auto _ : state) {
        state.PauseTiming();
        editor->GetSkinWidget().UnloadSkin();
        state.ResumeTiming();
        loaded = editor->LoadSkin(false) && loaded;
    }
    setup.plugin->GetEditor()->Close();
    if (!loaded || !setup.boxes.GetBoxes().empty())
        state.SkipWithError("the default skin did not load cleanly");
}
BENCHMARK(BM_LoadTheMixersDefaultSkinIntoTheOpenEditor)->Unit(benchmark::kMillisecond);

// Every input parameter of the mixer that the skin shows ("dsp.input0" ...) moves between two
// values in turn; once the changes reached the console (the main loop ran what they posted), its
// repaint is timed.
void BM_RepaintTheConsoleAfterEveryValueChanged(benchmark::State& state)
{
    SMixerEditor setup;
    Audio::Plugin::CAudioPluginSkinGUI* editor = setup.Editor();
    if (editor == nullptr || !setup.plugin->GetEditor()->Open(&setup.content)) {
        state.SkipWithError("no editor: the data folder holds no default skin");
        return;
    }
    AppEngine::IAppObjectsDictionary& objects = editor->GetSkinWidget().GetSkinUI().GetModel().GetObjects();
    const auto* published =
        static_cast<Audio::Plugin::CAudioPluginFromCore&>(*setup.plugin).GetInternals().GetGUIConnections().GetInputParams();
    const int count = published != nullptr ? published->GetCount() : 0;
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    const auto settle = [&] { (void)loop.RunUntil([&] { return loop.GetQueuedCount() == 0; }, std::chrono::milliseconds(200)); };
    settle();
    (void)setup.window.DisplayIfNeeded();
    bool high = false;
    int changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        high = !high;
        changed = 0;
        for (int i = 0; i < count; ++i) {
            const std::string id = "dsp.input" + std::to_string(i);
            auto* param = AppEngine::GetTypedObject<DataModel::ICaptureParam>(objects, id.c_str(), false);
            if (param == nullptr)
                continue; // not shown by this skin
            const double low = param->GetInfo().GetMin();
            const double span = param->GetInfo().GetMax() - low;
            param->SetValue(low + span * (high ? 0.7 : 0.3));
            ++changed;
        }
        settle();
        state.ResumeTiming();
        benchmark::DoNotOptimize(setup.window.DisplayIfNeeded());
    }
    state.counters["params"] = changed;
    setup.plugin->GetEditor()->Close();
    if (!setup.boxes.GetBoxes().empty())
        state.SkipWithError("the default skin did not load cleanly");
}
// A fixed count: each turn's changes take the main loop's time outside the measure.
BENCHMARK(BM_RepaintTheConsoleAfterEveryValueChanged)->Unit(benchmark::kMillisecond)->Iterations(40);

} // namespace
