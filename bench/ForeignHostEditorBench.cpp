// The VST 2 editor's opening in a host of our own that knows nothing of our toolkit: plain Xlib on
// a private Xvfb server, the module loaded with dlopen, the editor opened in a top-level window of
// the host's own connection and served by effEditIdle. LumbraVST of this build, and, with
// LUMBRA_REFERENCE_VST2 naming another build's LumbraVST.so (a build from before a change, say),
// that module measured the same way in the same run and process, as "Reference".
//
// - BM_EditorOpen: a new instance's editor: the rectangle the host asks first (the editor reads its
//   skin), the opening in the host's window and the host's loop until our window is viewable in
//   it. The instance's creation, the close and the instance's end are not timed.
// - BM_EditorReopen: closing the same instance's editor and opening it again, up to our window
//   being viewable again.
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <poll.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

#include "platform/vst2/Vst2Interface.h"
#include "tests/support/CXvfbServer.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/plugins/foreignhost/CForeignHostWindow.h"

namespace {

using namespace Vesk::Platform::Vst2;
using Vesk::TestSupport::CXvfbServer;
using Vesk::TestSupport::ForeignHost::CForeignHostWindow;
using Clock = std::chrono::steady_clock;

VstIntPtr HostCallback(AEffect*, int32_t opcode, int32_t, VstIntPtr, void*, float)
{
    return opcode == audioMasterVersion ? 2400 : opcode == audioMasterSizeWindow ? 1 : 0;
}

VstIntPtr Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
}

// The private server, started once for the whole run; DISPLAY names it for the modules.
struct SServer {
    CXvfbServer server;
    bool running = false;
};
SServer& Server()
{
    static SServer shared;
    static const bool started = [] {
        shared.server.SetScreenSize(1920, 1200);
        shared.running = shared.server.Start();
        if (shared.running)
            setenv("DISPLAY", shared.server.GetDisplayName().c_str(), 1);
        return shared.running;
    }();
    (void)started;
    return shared;
}

// A module's entry, loaded once per path.
EntryProc LoadEntry(const std::string& path, std::string& failure)
{
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        failure = dlerror();
        return nullptr;
    }
    auto entry = reinterpret_cast<EntryProc>(dlsym(module, "VSTPluginMain"));
    if (entry == nullptr)
        failure = "no VSTPluginMain in " + path;
    return entry;
}

// One instance and the host's window sized from its editor's rectangle.
class CHostedEditor {
public:
    explicit CHostedEditor(EntryProc entry) : m_effect(entry(&HostCallback))
    {
        if (m_effect != nullptr)
            (void)Dispatch(m_effect, effOpen);
    }
    ~CHostedEditor()
    {
        if (m_effect != nullptr)
            (void)Dispatch(m_effect, effClose);
    }
    CHostedEditor(const CHostedEditor&) = delete;
    CHostedEditor& operator=(const CHostedEditor&) = delete;

    [[nodiscard]] bool IsValid() const { return m_effect != nullptr && (m_effect->flags & effFlagsHasEditor) != 0; }
    // The host's first question, then its window of that size (made once).
    bool AskRectangle()
    {
        ERect* rect = nullptr;
        if (Dispatch(m_effect, effEditGetRect, 0, 0, &rect) != 1 || rect == nullptr)
            return false;
        if (m_window == nullptr)
            m_window = std::make_unique<CForeignHostWindow>(Server().server.GetDisplayName().c_str(), rect->right - rect->left,
                                                            rect->bottom - rect->top);
        return m_window->IsOpen();
    }
    // Opens the editor and runs the host's loop until our window is viewable in the host's.
    bool Open()
    {
        if (Dispatch(m_effect, effEditOpen, 0, 0, m_window->GetHandle()) != 1)
            return false;
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end) {
            const auto children = m_window->GetChildren();
            XWindowAttributes attributes{};
            if (children.size() == 1 && XGetWindowAttributes(m_window->GetDisplay(), children[0], &attributes) != 0 &&
                attributes.map_state == IsViewable)
                return true;
            pollfd descriptor{m_window->GetFileDescriptor(), POLLIN, 0};
            (void)poll(&descriptor, 1, 1);
            m_window->DrainEvents();
            (void)Dispatch(m_effect, effEditIdle);
        }
        return false;
    }
    void Close() { (void)Dispatch(m_effect, effEditClose); }

private:
    AEffect* m_effect;
    std::unique_ptr<CForeignHostWindow> m_window;
};

double Seconds(Clock::time_point from)
{
    return std::chrono::duration<double>(Clock::now() - from).count();
}

// The module's entry once the server runs; null (the benchmark skipped with the reason) otherwise.
EntryProc Prepare(benchmark::State& state, const std::string& path)
{
    if (!Server().running) {
        state.SkipWithError(Server().server.GetFailure().c_str());
        return nullptr;
    }
    std::string failure;
    const EntryProc entry = LoadEntry(path, failure);
    if (entry == nullptr)
        state.SkipWithError(failure.c_str());
    return entry;
}

void EditorOpen(benchmark::State& state, const std::string& path)
{
    const EntryProc entry = Prepare(state, path);
    if (entry == nullptr)
        return;
    for (auto _ : state) {
        CHostedEditor editor(entry);
        if (!editor.IsValid()) {
            state.SkipWithError("no editor");
            return;
        }
        const auto start = Clock::now();
        const bool opened = editor.AskRectangle() && editor.Open();
        state.SetIterationTime(Seconds(start));
        if (!opened) {
            state.SkipWithError("the editor did not open");
            return;
        }
        editor.Close();
    }
}

void EditorReopen(benchmark::State& state, const std::string& path)
{
    const EntryProc entry = Prepare(state, path);
    if (entry == nullptr)
        return;
    CHostedEditor editor(entry);
    if (!editor.IsValid() || !editor.AskRectangle() || !editor.Open()) {
        state.SkipWithError("the editor did not open");
        return;
    }
    for (auto _ : state) {
        const auto start = Clock::now();
        editor.Close();
        const bool opened = editor.Open();
        state.SetIterationTime(Seconds(start));
        if (!opened) {
            state.SkipWithError("the editor did not open again");
            return;
        }
    }
    editor.Close();
}

void RegisterModule(const char* label, const std::string& path)
{
    benchmark::RegisterBenchmark((std::string("BM_EditorOpen/") + label).c_str(), EditorOpen, path)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark((std::string("BM_EditorReopen/") + label).c_str(), EditorReopen, path)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond);
}

const bool kRegistered = [] {
    RegisterModule("LumbraVST", std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so");
    if (const char* reference = std::getenv("LUMBRA_REFERENCE_VST2"); reference != nullptr && *reference != '\0')
        RegisterModule("Reference", reference);
    return true;
}();

} // namespace
