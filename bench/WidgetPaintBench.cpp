// Widget painting: a full repaint of a 1,000 x 700 window holding 200 widgets, and the repaint of
// one widget's damaged rectangle; on the offscreen back end and on the X11 back end (under a
// private Xvfb server, skipped when none can be started). Each pass ends with the pixels copied
// to the back end's window.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/CX11Backend.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/gui/CFilledWidget.h"

using namespace Vesk;
using namespace Vesk::GUI::Native;
using TestSupport::CFilledWidget;

namespace {

constexpr int kWidth = 1000;
constexpr int kHeight = 700;

// 200 widgets: a background and 199 tiles in rows, every tenth tile holding the next as a child.
class CTree {
public:
    CTree(INativeBackend& backend) : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, kWidth, kHeight});
        const NativeWindowId id = backend.CreateWindow(kWidth, kHeight, "Lumbra paint bench");
        m_window.BindBackend(&backend, id);
        m_widgets.push_back(std::make_unique<CFilledWidget>(Core::CColor{20, 20, 40}));
        m_widgets[0]->SetSize({kWidth, kHeight});
        (void)m_widgets[0]->CreateIn(m_content);
        for (int i = 1; i < 200; ++i) {
            auto widget = std::make_unique<CFilledWidget>(Core::CColor{static_cast<uint8_t>(i), 120, 200});
            widget->SetPosition({(i % 20) * 50 + 2, (i / 20) * 70 + 2});
            widget->SetSize({46, 66});
            (void)widget->CreateInWidget(m_widgets[0].get());
            m_widgets.push_back(std::move(widget));
        }
    }
    void RepaintAll()
    {
        m_content.SetNeedsDisplay(true);
        benchmark::DoNotOptimize(m_window.DisplayIfNeeded());
    }
    void RepaintOne()
    {
        m_widgets[77]->InvalidateAll();
        benchmark::DoNotOptimize(m_window.DisplayIfNeeded());
    }

private:
    CNativeView m_content;
    CNativeWindow m_window;
    std::vector<std::unique_ptr<CFilledWidget>> m_widgets;
};

template <void (CTree::*Pass)()>
void RunOffscreen(benchmark::State& state)
{
    COffscreenBackend backend;
    CTree tree(backend);
    tree.RepaintAll();
    for (auto _ : state)
        (tree.*Pass)();
}

template <void (CTree::*Pass)()>
void RunX11(benchmark::State& state)
{
    TestSupport::CXvfbServer server;
    CX11Backend backend;
    if (!server.Start() || !backend.Open(server.GetDisplayName().c_str())) {
        state.SkipWithError("no Xvfb server");
        return;
    }
    CTree tree(backend);
    tree.RepaintAll();
    for (auto _ : state)
        (tree.*Pass)();
}

void OffscreenFullRepaint(benchmark::State& state)
{
    RunOffscreen<&CTree::RepaintAll>(state);
}
void OffscreenDamagedRepaint(benchmark::State& state)
{
    RunOffscreen<&CTree::RepaintOne>(state);
}
void X11FullRepaint(benchmark::State& state)
{
    RunX11<&CTree::RepaintAll>(state);
}
void X11DamagedRepaint(benchmark::State& state)
{
    RunX11<&CTree::RepaintOne>(state);
}

} // namespace

BENCHMARK(OffscreenFullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(OffscreenDamagedRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(X11FullRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(X11DamagedRepaint)->Unit(benchmark::kMicrosecond);
