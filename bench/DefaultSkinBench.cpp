// Loading the mixer's default skin as the program does: the product's mixer plug-in opens its
// editor on the default skin of its data folder (copied beside this program) in an offscreen view,
// over empty user folders. A change to skin loading is measured by running this program built
// before and after it, one run after the other in the same session.
#include <benchmark/benchmark.h>

#include <memory>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

using namespace Vesk;

namespace {

void BM_OpenMixerEditorOnItsDefaultSkin(benchmark::State& state)
{
    TestSupport::CTempFolder folder;
    TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str());
    TestSupport::CScopedEnvironment config("XDG_CONFIG_HOME", folder.Sub("config").c_str());
    if (!ProductEntry::RegisterProductFactory()) {
        state.SkipWithError("the product did not register");
        return;
    }
    std::unique_ptr<Audio::Plugin::IAudioPlugin> plugin(static_cast<Audio::Plugin::IAudioPlugin*>(
        Runtime::CreateObject(ProductEntry::kClassId, Audio::Plugin::IAudioPlugin::InterfaceId)));
    if (plugin == nullptr || plugin->GetEditor() == nullptr) {
        state.SkipWithError("no mixer plug-in with an editor (is its data folder beside the program?)");
        return;
    }
    auto& internals = static_cast<Audio::Plugin::CAudioPluginFromCore&>(*plugin).GetInternals();
    auto& editor = static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*internals.GetCustomGUI());
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    content.SetFrame({0, 0, 1630, 800});
    bool opened = true;
    for (auto _ : state) {
        // A fresh connection unloads the skin, so that every Open loads it again.
        state.PauseTiming();
        editor.SetConnections(&internals.GetGUIConnections());
        state.ResumeTiming();
        opened = plugin->GetEditor()->Open(&content) && opened;
        plugin->GetEditor()->Close();
    }
    if (!opened || editor.GetLoadCount() == 0)
        state.SkipWithError("the editor did not open");
}
BENCHMARK(BM_OpenMixerEditorOnItsDefaultSkin)->Unit(benchmark::kMillisecond);

} // namespace
