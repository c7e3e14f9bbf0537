/*
 * Plays the host's side of the plug-in window: it hands the GUI a parameters object and view
 * containers, and watches a fake skin. The GUI gets the skin by asking the parameters object for
 * custom data, opens it in the hidden parent or in the container's view, and passes size changes
 * on to the container. The fake counts opens and closes and notes the parents, so the tests can
 * tell whether windows are opened twice or left open.
 */
#include "plugins/aax/CAAXPluginGUI.h"

#include <gtest/gtest.h>

#include <cstring>

#include "framework/core/events/CEventProvider.h"
#include "tests/support/aax/AaxFakes.h"

namespace VeskExt::AAXPlugin {
namespace {

using Vesk::Audio::Plugin::ICustomPluginGUI;
using Vesk::TestSupport::Aax::CFakeViewContainer;
namespace Aax = Vesk::Platform::Aax;

// A skin that records where it was opened.
class CFakeSkin : public ICustomPluginGUI {
public:
    bool Open(void* parent) override
    {
        parents.push_back(parent);
        ++opens;
        return true;
    }
    void Show(bool visible) override { shown = visible; }
    void Close() override { ++closes; }
    bool SetZoom(double) override { return true; }
    CSize GetSize() const override { return size; }
    Vesk::Core::IEventProvider& GetSizeEvents() override { return events; }
    void SetConnections(const Vesk::Audio::Plugin::CGUIConnections*) override {}
    void BeginStateChange() override {}
    void EndStateChange() override {}
    bool Serialize(Vesk::Serialization::IWriteDataStream&) override { return true; }
    bool DeSerialize(const Vesk::Serialization::IReadDataStream&) override { return true; }

    void Resize(int width, int height)
    {
        // The size is stored before the listeners run, so one that asks GetSize gets the new
        // value.
        size = {width, height};
        events.Notify();
    }

    CSize size{640, 360};
    Vesk::Core::CEventProvider events;
    std::vector<void*> parents;
    int opens = 0;
    int closes = 0;
    bool shown = false;
};

// A parameters object that answers the skin request as the plug-in's does.
class CSkinParameters : public Aax::CAaxEffectParameters {
public:
    Aax::Result GetCustomData(uint32_t id, uint32_t size, void* data, uint32_t& sizeOut) const override
    {
        // The buffer has to be exactly one pointer long, and a missing skin is answered as an
        // error and not as a null pointer.
        if (id != Aax::FourCC("igui") || size != sizeof skin || skin == nullptr) {
            sizeOut = 0;
            return Aax::kErrorNullObject;
        }
        // What is copied is the pointer, not the skin; the fixture goes on owning the skin.
        std::memcpy(data, &skin, sizeof skin);
        sizeOut = sizeof skin;
        return Aax::kSuccess;
    }
    ICustomPluginGUI* skin = nullptr;
};

class CAAXPluginGUITest : public testing::Test {
protected:
    // The GUI itself knows nothing of the skin until a test calls SetEffectParameters.
    CAAXPluginGUITest() { parameters.skin = &skin; }

    CFakeSkin skin;
    CSkinParameters parameters;
    // Only its address matters: it stands for the hidden parent window.
    int hidden = 0;
    // Declared last and so destroyed first, while the skin and the parameters it points to still
    // exist.
    CAAXPluginGUI gui{&hidden};
};

TEST_F(CAAXPluginGUITest, SizeIsKnownBeforeTheHostGivesAView)
{
    gui.SetEffectParameters(&parameters);
    EXPECT_EQ(gui.GetViewSize(nullptr), Aax::kErrorNullObject);
    CAAXPluginGUI::CPoint point;
    ASSERT_EQ(gui.GetViewSize(&point), Aax::kSuccess);
    // The vertical part is the height: a skin of 640 by 360 gives vert 360 and horz 640.
    EXPECT_EQ(point.vert, 360.0f);
    EXPECT_EQ(point.horz, 640.0f);
    ASSERT_EQ(skin.parents.size(), 1u);
    EXPECT_EQ(skin.parents[0], &hidden);
    // Once open, it is not opened again.
    ASSERT_EQ(gui.GetViewSize(&point), Aax::kSuccess);
    EXPECT_EQ(skin.opens, 1);
}

TEST_F(CAAXPluginGUITest, WithoutSkinTheSizeIsZero)
{
    // Preset to 5 so that the zeros below prove the call wrote them.
    CAAXPluginGUI::CPoint point{5.0f, 5.0f};
    ASSERT_EQ(gui.GetViewSize(&point), Aax::kSuccess);
    EXPECT_EQ(point.vert, 0.0f);
    EXPECT_EQ(point.horz, 0.0f);
    // Here the parameters object is present but refuses the request, which must leave the
    // container without a skin.
    parameters.skin = nullptr;
    gui.SetEffectParameters(&parameters);
    CFakeViewContainer container;
    gui.CreateViewContainer(&container);
    EXPECT_EQ(skin.opens, 0);
}

TEST_F(CAAXPluginGUITest, ReopenedWindowsFollowTheSkinWithOneListener)
{
    gui.SetEffectParameters(&parameters);
    CFakeViewContainer first;
    // Two full open and close rounds on one container would leave listeners behind if closing did
    // not remove them.
    for (int round = 0; round < 2; ++round) {
        gui.CreateViewContainer(&first);
        EXPECT_TRUE(skin.shown);
        EXPECT_EQ(skin.parents.back(), first.GetPtr());
        ASSERT_EQ(gui.DeleteViewContainer(), Aax::kSuccess);
    }
    CFakeViewContainer second;
    gui.CreateViewContainer(&second);
    // Giving the same container again must not add a second listener; the single entry in
    // second.sizes below shows it.
    gui.CreateViewContainer(&second);
    skin.Resize(800, 450);
    EXPECT_TRUE(first.sizes.empty());
    ASSERT_EQ(second.sizes.size(), 1u);
    // Container sizes are height first, then width.
    EXPECT_EQ(second.sizes[0], std::make_pair(450.0f, 800.0f));
    ASSERT_EQ(gui.DeleteViewContainer(), Aax::kSuccess);
    skin.Resize(100, 100);
    EXPECT_EQ(second.sizes.size(), 1u);
    // Reopening closes what was open before, so the counts match at the end.
    EXPECT_EQ(skin.opens, skin.closes);
}

TEST_F(CAAXPluginGUITest, OtherContainersGetNothing)
{
    gui.SetEffectParameters(&parameters);
    // The argument makes the container differ from the default kind used above; the GUI must
    // neither open the skin in it nor send it sizes.
    CFakeViewContainer other(2);
    gui.CreateViewContainer(&other);
    skin.Resize(10, 10);
    EXPECT_EQ(skin.opens, 0);
    EXPECT_TRUE(other.sizes.empty());
}

} // namespace
} // namespace VeskExt::AAXPlugin
