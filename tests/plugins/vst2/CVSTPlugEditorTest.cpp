#include "plugins/vst2/CVSTPlugEditor.h"

#include <gtest/gtest.h>

#include "framework/core/events/CEventProvider.h"
#include "tests/plugins/vst2/VSTPlugTestFixture.h"

namespace VeskExt::VSTPlugin {
namespace {

class CFakeEditor : public Vesk::Audio::Plugin::IPluginEditor {
public:
    Vesk::Audio::Plugin::ICustomPluginGUI::CSize GetSize() const override { return size; }
    Vesk::Core::IEventProvider& GetSizeEvents() override { return sizeEvents; }
    bool Open(void* parentView) override
    {
        parent = parentView;
        return opens;
    }
    void Close() override { ++closes; }
    void SetZoom(double) override {}
    void Idle() override { ++idles; }

    Vesk::Audio::Plugin::ICustomPluginGUI::CSize size{300, 200};
    Vesk::Core::CEventProvider sizeEvents;
    void* parent = nullptr;
    bool opens = true;
    int closes = 0;
    int idles = 0;
};

TEST(CVSTPlugEditorTest, TheRectangleFollowsTheEditorAndResizesReachTheHostOnlyWhileOpen)
{
    Testing::CPlugFixture fixture;
    CFakeEditor fake;
    {
        CVSTPlugEditor editor(fake, *fixture.plug);
        const Vesk::Platform::Vst2::ERect* rect = editor.GetRect();
        EXPECT_EQ(rect->right, 300);
        EXPECT_EQ(rect->bottom, 200);
        fake.size = {400000, 10};
        EXPECT_EQ(editor.GetRect()->right, 32767) << "kept within the rectangle's 16 bits";
        fake.sizeEvents.Notify();
        EXPECT_TRUE(fixture.host.calls.empty());
        EXPECT_FALSE(editor.Open(nullptr));
        int window = 0;
        ASSERT_TRUE(editor.Open(&window));
        EXPECT_EQ(fake.parent, &window);
        fake.size = {320, 240};
        fake.sizeEvents.Notify();
        EXPECT_EQ(fixture.host.calls, std::vector<std::string>{"sizeWindow 320x240"});
        editor.Idle();
        EXPECT_EQ(fake.idles, 1);
        editor.Close();
        editor.Idle();
        EXPECT_EQ(fake.idles, 1);
        EXPECT_EQ(fake.closes, 1);
        ASSERT_TRUE(editor.Open(&window));
    }
    // Destroyed while open: closed once more.
    EXPECT_EQ(fake.closes, 2);
}

} // namespace
} // namespace VeskExt::VSTPlugin
