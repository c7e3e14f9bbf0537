// Tooltips: the rectangles a tooltip registers with its host's view follow moves, resizes and
// hides of their widgets; the text is read at each request; a second area shows its own text.
#include "framework/datamodel/CCaptureText.h"
#include "framework/gui/controls/CTooltipBase.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/NativeEvent.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/CTestLightWidget.h"
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI;
using namespace Vesk::GUI::Widgets;
using Native::NativeRect;
using TestSupport::CTestLightWidget;

namespace {

// The one rectangle registered with the view (an empty one when there is none or several).
NativeRect OnlyRect(Native::CNativeView& view, const CTooltipBase& tooltip)
{
    // Both checks are needed: front() must not be called on an empty list, and with several
    // rectangles one of them could pass for the only one.
    if (view.GetToolTipCount() != 1 || tooltip.GetAreas().empty())
        return {};
    const NativeRect* rect = view.GetToolTipRect(tooltip.GetAreas().front()->GetTag());
    return rect ? *rect : NativeRect{};
}

// A missing text becomes a visible word, because a std::string must not be built from a null
// pointer.
std::string TextAt(Native::CNativeView& view, double x, double y)
{
    const char* text = view.ToolTipAt(x, y);
    return text ? text : "(none)";
}

// The content view is declared before the window that takes its address, so it also outlives it.
class Tooltip : public ::testing::Test {
protected:
    Tooltip() : m_window(&m_content) { m_content.SetFrame({0, 0, 300, 200}); }
    Native::CNativeView m_content;
    Native::CNativeWindow m_window;
    DataModel::CCaptureText m_text{"first"};
};

} // namespace

TEST_F(Tooltip, AWidgetsTooltipCoversItsWholeViewAndFollowsItsSize)
{
    TestSupport::CFilledWidget host;
    host.SetSize({200, 100});
    ASSERT_TRUE(host.CreateIn(m_content));
    // The host's native handle is the view the tooltip registers with, so the rectangles are read
    // from there.
    auto& view = *static_cast<Native::CNativeView*>(host.GetNativeHandle());
    CTooltipBase tooltip(&m_text, false, false);
    ASSERT_TRUE(tooltip.CreateInWidget(&host));
    EXPECT_EQ(OnlyRect(view, tooltip), (NativeRect{0, 0, 200, 100}));

    EXPECT_EQ(TextAt(view, 10, 10), "first");
    m_text.SetValue("second");
    const int64_t tag = tooltip.GetAreas().front()->GetTag();
    EXPECT_EQ(TextAt(view, 10, 10), "second") << "no re-registration needed";
    EXPECT_EQ(tooltip.GetAreas().front()->GetTag(), tag);

    host.SetSize({120, 40});
    EXPECT_EQ(OnlyRect(view, tooltip), (NativeRect{0, 0, 120, 40}));
    host.SetSize({0, 0});
    EXPECT_EQ(view.GetToolTipCount(), 0u) << "an empty widget has no rectangle";
    // Growing again from nothing brings the rectangle back without another call on the tooltip.
    host.SetSize({50, 30});
    EXPECT_EQ(OnlyRect(view, tooltip), (NativeRect{0, 0, 50, 30}));
    host.Show(false);
    // The point lies inside the last size of 50 x 30, so only the hiding can explain the missing
    // text.
    EXPECT_EQ(TextAt(view, 5, 5), "(none)") << "a hidden widget shows no tooltip";

    tooltip.Destroy();
    EXPECT_EQ(view.GetToolTipCount(), 0u);
    EXPECT_EQ(tooltip.GetHost(), nullptr);
    EXPECT_EQ(tooltip.GetAreas().size(), 1u) << "areas survive Destroy";
}

TEST_F(Tooltip, LightWidgetAreasFollowMovesAndHidesAndKeepTheirOwnTexts)
{
    CTestLightWidget root({200, 100});
    CTestLightWidget first({50, 20});
    CTestLightWidget second({30, 30});
    (void)first.SetPosition({10, 10});
    (void)second.SetPosition({100, 50});
    root.AddChild(&first, 0, nullptr);
    root.AddChild(&second, 0, nullptr);
    CTooltipBase tooltip(&m_text, false, false);
    // The root is in no adapter yet, so there is no view to register with. The call fails but
    // still leaves an area behind, which the later call takes up again.
    EXPECT_FALSE(tooltip.CreateInLightWidget(&first)) << "no host widget yet";
    {
        CLightWidgetAdapter adapter(&root, 0);
        adapter.SetSize({200, 100});
        ASSERT_TRUE(adapter.CreateNativeView(&m_content));
        auto& view = *static_cast<Native::CNativeView*>(adapter.GetNativeHandle());
        ASSERT_TRUE(tooltip.CreateInLightWidget(&first));
        ASSERT_EQ(tooltip.GetAreas().size(), 1u) << "the earlier area is reused";
        // Light widgets count y from the top, the native view from the bottom: 100 - 10 - 20 gives
        // 70 for the lower edge.
        EXPECT_EQ(OnlyRect(view, tooltip), (NativeRect{10, 100 - 10 - 20, 50, 20}));

        (void)first.SetPosition({20, 40});
        EXPECT_EQ(OnlyRect(view, tooltip), (NativeRect{20, 100 - 40 - 20, 50, 20}));
        root.Show(false);
        EXPECT_EQ(view.GetToolTipCount(), 0u) << "a hidden ancestor removes the rectangle";
        root.Show(true);
        EXPECT_EQ(view.GetToolTipCount(), 1u);

        DataModel::CCaptureText own("own");
        ASSERT_TRUE(tooltip.AddArea(&second, &own, false));
        EXPECT_EQ(view.GetToolTipCount(), 2u);
        // 45 from the top falls within the first widget's 40 to 60; on the next line, 60 falls
        // within the second one's 50 to 80.
        EXPECT_EQ(TextAt(view, 25, 100 - 45), "first");
        EXPECT_EQ(TextAt(view, 110, 100 - 60), "own");
        EXPECT_EQ(TextAt(view, 150, 5), "(none)");
        second.Fill().hits = false;
        EXPECT_EQ(TextAt(view, 110, 100 - 60), "(none)") << "a point the widget does not claim";
        // The tooltip outlives this block, so it is taken off while the adapter and its view still
        // exist.
        tooltip.Destroy();
        EXPECT_EQ(view.GetToolTipCount(), 0u);
    }
    // The children are declared after the root and destroyed before it, so the root must let go of
    // them first.
    root.RemoveAllChildren();
}

TEST_F(Tooltip, OwnedTextsGoWithTheTooltip)
{
    TestSupport::CFilledWidget host;
    host.SetSize({40, 40});
    ASSERT_TRUE(host.CreateIn(m_content));
    CTestLightWidget light({10, 10});
    // Both texts come from new and are handed over with true; nothing in this test deletes them.
    auto* own = new DataModel::CCaptureText("mine");
    {
        CTooltipBase tooltip(new DataModel::CCaptureText("owned"), true, true);
        ASSERT_TRUE(tooltip.CreateInWidget(&host));
        ASSERT_TRUE(tooltip.AddArea(&light, own, true));
    } // leak checking proves both texts were deleted
    // No Destroy was called: the destructor alone has to take the rectangle off the view.
    EXPECT_EQ(static_cast<Native::CNativeView*>(host.GetNativeHandle())->GetToolTipCount(), 0u);
}
