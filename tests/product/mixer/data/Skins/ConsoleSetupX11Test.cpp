// The console under Xvfb, driven through XTest, beyond the inserts: every text of the console is
// shown whole, or its tooltip shows it whole where its box cuts it.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "framework/graphics/CTextDrawer.h"
#include "tests/support/mixer/CConsoleX11.h"

using namespace Vesk;
using namespace std::chrono_literals;

namespace {

class ConsoleSetupX11 : public TestSupport::CConsoleX11 {};

// Every text drawn under the root and shown on the screen, with its drawer.
void CollectTexts(GUI::ILightWidget& widget, std::vector<std::pair<GUI::ILightWidget*, Graphics::CTextDrawer*>>& texts,
                  int depth = 0)
{
    if (!widget.IsVisibleOnScreen() || depth > 64)
        return;
    if (auto* drawer = dynamic_cast<Graphics::CTextDrawer*>(&widget.GetGraphics()))
        texts.emplace_back(&widget, drawer);
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(widget.CreateChildIterator());
    if (children == nullptr)
        return;
    for (children->First(); !children->IsEnd(); children->Next())
        CollectTexts(children->GetValue(), texts, depth + 1);
}

} // namespace

// A text the console cuts at its box (shortened, or wider than the box) has a tooltip at its place
// that holds the whole text; every other text is drawn whole. Checked with every strip and bus
// shown; a picture is written (console-texts-x11.png).
TEST_F(ConsoleSetupX11, EveryTextIsWholeOrItsTooltipShowsItWhole)
{
    m_mixer.SetInput("Inputs", 8.0);
    m_mixer.SetInput("Busses", 8.0);
    for (const char* cell : {"input_strip_8.display", "bus_strip_7.display"}) {
        auto* display = m_mixer.Find<DataModel::ICaptureParam>(cell);
        ASSERT_NE(display, nullptr) << cell;
        EXPECT_TRUE(m_loop.RunUntil([&] { return display->GetValue() == 1.0; }, 10s)) << cell;
    }
    (void)m_loop.RunUntil([] { return false; }, 500ms); // laid out and painted
    std::vector<std::pair<GUI::ILightWidget*, Graphics::CTextDrawer*>> texts;
    CollectTexts(ConsoleRoot(), texts);
    ASSERT_GT(texts.size(), 100u);
    std::string cut;
    int checked = 0;
    for (const auto& [widget, drawer] : texts) {
        const std::string text = drawer->GetText();
        if (text.empty() || !drawer->WasCut())
            continue;
        ++checked;
        const Core::C2DPoint centre = TestSupport::ScreenCentre(*widget);
        const char* tip = TestSupport::ToolTipAtScreen(*Native().GetContentView(), centre.x, centre.y);
        if (tip == nullptr || std::string(tip).find(text) == std::string::npos)
            cut += "\"" + text + "\" at " + std::to_string(centre.x) + "," + std::to_string(centre.y) +
                   " (tooltip: " + (tip != nullptr ? tip : "none") + ")\n";
    }
    WriteScreen("console-texts-x11.png");
    EXPECT_TRUE(cut.empty()) << "cut without their whole text in a tooltip (" << checked << " cut in all):\n" << cut;
}
