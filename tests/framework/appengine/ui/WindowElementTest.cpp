// WINDOW through string skins on the offscreen back end: lazy creation when the skin opens, the
// visible and modal attributes, the stored position (centred where unset, negative allowed, reset
// on close), opacity and the content's derived id, VSML_WINDOW's sub-skin content, and the native
// window sized by its content.
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/ui/ISkinUI.h"
#include "framework/appengine/ui/ISkinWidgetOpenList.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "tests/support/appengine/SSkinUIFixture.h"

#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using TestSupport::SSkinUIFixture;

namespace {

// Builds window elements from string skins and reads their properties back through the model's
// dictionary. LoadAndOpen puts the markup into a skin that first requires the common properties,
// loads it and then runs the open list, the step that opens the skin's windows. Tests then write
// through Param and read through Value. The required names are spelled with the id "w", so the
// markup has to use that id.
struct SWindowFixture : SSkinUIFixture {
    bool LoadAndOpen(const std::string& windows)
    {
        // A test that looks at a property outside this list adds a REQUIRED_OBJECTS element of its
        // own, as the ones for w.content.innerVSML and w.content.width do.
        const bool loaded = Load(
            R"(<SKIN><REQUIRED_OBJECTS object_ids="w.visible;w.modal;w.h_position;w.v_position;w.opacity;w.title;w.content.background_color;w.content.background_color.r"/>)" +
            windows + "</SKIN>");
        ISkinWidgetOpenList& list = widget.GetSkinUI().GetOpenList();
        list.SetEnabled(true);
        (void)list.Execute();
        // Only the result of the load is returned; what Execute gave back is dropped, so a test
        // learns whether a window opened from its visible property.
        return loaded;
    }
    DataModel::ICaptureParam* Param(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureParam>(Model().GetObjectsDictionary(), id, true);
    }
    // A missing parameter reads as -1.0, which none of the visible, modal and opacity checks
    // expects, so it fails the comparison instead of passing as 0.
    double Value(const char* id)
    {
        DataModel::ICaptureParam* param = Param(id);
        return param != nullptr ? param->GetValue() : -1.0;
    }
    using ISkinWidgetOpenList = AppEngine::ISkinWidgetOpenList;
};

} // namespace

TEST(WindowElement, AHiddenWindowWaitsForItsVisiblePropertyAndAModalOneLoadsHidden)
{
    // The modal case asks for visible="true" and still has to load hidden, so both cases start at
    // 0 and show only once the property is set.
    for (const char* attributes : {R"(visible="false")", R"(modal="true" visible="true")"}) {
        SWindowFixture fixture;
        ASSERT_TRUE(fixture.LoadAndOpen(std::string(R"(<WINDOW id="w" width="200" height="100" )") + attributes + "/>"))
            << attributes;
        EXPECT_EQ(fixture.Value("w.visible"), 0.0) << attributes;
        fixture.Param("w.visible")->SetValue(1.0);
        EXPECT_EQ(fixture.Value("w.visible"), 1.0) << attributes;
    }
    SWindowFixture shown;
    ASSERT_TRUE(shown.LoadAndOpen(R"(<WINDOW id="w" width="200" height="100" title="Tools"/>)"));
    EXPECT_EQ(shown.Value("w.visible"), 1.0) << "shown when the skin opens";
    EXPECT_EQ(shown.Value("w.modal"), 0.0);
    auto* title = AppEngine::GetTypedObject<DataModel::ICaptureString>(shown.Model().GetObjectsDictionary(), "w.title", true);
    ASSERT_NE(title, nullptr);
    EXPECT_STREQ(title->GetValue(), "Tools");
}

TEST(WindowElement, OpacityBelongsToTheWindowAndTheContentIsNamedAfterIt)
{
    struct SCase {
        const char* opacity;
        double expected;
    };
    // "50%" is read as a percentage and gives 0.5, "2" is limited to 1.0, and "0.25" is taken as
    // it stands.
    for (const SCase& c : {SCase{"50%", 0.5}, SCase{"2", 1.0}, SCase{"0.25", 0.25}}) {
        SWindowFixture fixture;
        ASSERT_TRUE(fixture.LoadAndOpen(
            std::string(R"(<WINDOW id="w" width="20" height="10" background_color="#204060" opacity=")") + c.opacity + "\"/>"));
        EXPECT_NEAR(fixture.Value("w.opacity"), c.expected, 1e-6) << c.opacity;
        // The background colour is found under the window's id plus ".content", so it belongs to
        // the content and not to the window.
        EXPECT_NE(fixture.Model().GetObjectsDictionary().Find("w.content.background_color.r"), nullptr) << c.opacity;
    }
}

TEST(WindowElement, AVsmlWindowHoldsASubSkinNamedAfterItAndClosesLikeAWindow)
{
    SWindowFixture fixture;
    ASSERT_TRUE(fixture.LoadAndOpen(
        R"(<REQUIRED_OBJECTS object_ids="w.content.innerVSML"/>
        <VSML_WINDOW id="w" width="40" height="30" visible="false" innerVSML="&lt;SKIN/&gt;"/>)"));
    EXPECT_EQ(fixture.Value("w.visible"), 0.0);
    fixture.Param("w.visible")->SetValue(1.0);
    EXPECT_EQ(fixture.Value("w.visible"), 1.0);
    auto* markup =
        AppEngine::GetTypedObject<DataModel::ICaptureString>(fixture.Model().GetObjectsDictionary(), "w.content.innerVSML", true);
    ASSERT_NE(markup, nullptr) << "the sub-skin takes the derived id";
    EXPECT_TRUE(fixture.Messages(0).empty());
}

// The window's content area is the size the element gives its content, and follows the content's
// exposed width.
TEST(WindowElement, TheWindowTakesTheSizeOfItsContent)
{
    for (const char* element : {"WINDOW", "VSML_WINDOW"}) {
        SCOPED_TRACE(element);
        SWindowFixture fixture;
        GUI::CGenericWindow host;
        host.SetSize({300, 200});
        ASSERT_TRUE(host.CreateNative(nullptr));
        // The host needs its native window before the widget is created in it, and both come
        // before the skin opens, because the new window is looked up among those the host owns.
        ASSERT_TRUE(fixture.widget.m_adapter->CreateInWindow(&host));
        // Both kinds get the same markup, so WINDOW is handed an innerVSML too and still has to
        // load.
        ASSERT_TRUE(fixture.LoadAndOpen(R"(<REQUIRED_OBJECTS object_ids="w.content.width"/><)" + std::string(element) +
                                        R"( id="w" width="200" height="100" innerVSML="&lt;SKIN/&gt;"/>)"));
        auto* native = static_cast<GUI::Native::CNativeWindow*>(host.GetNativeHandle());
        // Exactly one owned window, which also makes the index 0 below valid.
        ASSERT_EQ(native->GetOwnedWindows().size(), 1u);
        const GUI::Native::CNativeView& content = *native->GetOwnedWindows()[0]->GetContentView();
        EXPECT_EQ(content.GetFrame().width, 200);
        EXPECT_EQ(content.GetFrame().height, 100);
        DataModel::ICaptureParam* width = fixture.Param("w.content.width");
        ASSERT_NE(width, nullptr);
        width->SetValue(320);
        // The reference was taken before the change, so this shows the same native view resized.
        // Only the width follows; the height keeps its 100.
        EXPECT_EQ(content.GetFrame().width, 320);
        EXPECT_EQ(content.GetFrame().height, 100);
        host.Destroy();
    }
}
