/*
 * Takes a CVSTPlugEditor through one life between a fake plug-in editor and a recording host: size
 * queries and refused opens first, then open, resize, idle, close, reopen and destruction while
 * still open. The fake counts the calls that reach it and keeps the parent it was given, while the
 * host fixture lists its calls as text. Both outlive the inner block, because the last check reads
 * the fake after the editor's destructor has run.
 */
#include "plugins/vst2/CVSTPlugEditor.h"

#include <gtest/gtest.h>

#include "framework/core/events/CEventProvider.h"
#include "tests/plugins/vst2/VSTPlugTestFixture.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/support/gui/CX11HostWindowTest.h"

namespace VeskExt::VSTPlugin {
namespace {

// Assigning size announces nothing by itself; a test calls sizeEvents.Notify() afterwards, so the
// query path and the resize path can be checked apart.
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
    [[nodiscard]] bool WantsIdle() const override { return true; }

    Vesk::Audio::Plugin::ICustomPluginGUI::CSize size{300, 200};
    Vesk::Core::CEventProvider sizeEvents;
    void* parent = nullptr;
    bool opens = true;
    int closes = 0;
    int idles = 0;
};

using CVSTPlugEditorTest = Vesk::TestSupport::CX11HostWindowTest;

TEST_F(CVSTPlugEditorTest, TheRectangleFollowsTheEditorAndResizesReachTheHostOnlyWhileOpen)
{
    Testing::CPlugFixture fixture;
    CFakeEditor fake;
    int closesWhileOpen = 0;
    {
        CVSTPlugEditor editor(fake, *fixture.plug);
        // Before the editor opens, it opens hidden so that the rectangle is its real size.
        const Vesk::Platform::Vst2::ERect* rect = editor.GetRect();
        EXPECT_EQ(rect->right, 300);
        EXPECT_EQ(rect->bottom, 200);
        // A plain cut to 16 bits would turn 400000 into 6784; the expected result is the limit
        // itself.
        fake.size = {400000, 10};
        EXPECT_EQ(editor.GetRect()->right, 32767) << "kept within the rectangle's 16 bits";
        fake.sizeEvents.Notify();
        EXPECT_TRUE(fixture.host.calls.empty());
        EXPECT_FALSE(editor.Open(nullptr));
        EXPECT_FALSE(editor.Open(reinterpret_cast<void*>(0x7FFFFF))) << "an id that is no window";
        fake.size = {300, 200};
        void* const window = GetHostWindow();
        ASSERT_TRUE(editor.Open(window));
        EXPECT_NE(fake.parent, window) << "the host's id is never taken for a view of ours";
        fake.size = {320, 240};
        fake.sizeEvents.Notify();
        EXPECT_EQ(fixture.host.calls, std::vector<std::string>{"sizeWindow 320x240"});
        editor.Idle();
        EXPECT_EQ(fake.idles, 1);
        // The count is compared with this starting value, since the size queries and refused opens
        // above may already have closed the fake.
        const int closes = fake.closes;
        editor.Close();
        editor.Idle();
        EXPECT_EQ(fake.idles, 1);
        EXPECT_EQ(fake.closes, closes + 1);
        ASSERT_TRUE(editor.Open(window));
        closesWhileOpen = fake.closes;
    }
    EXPECT_EQ(fake.closes, closesWhileOpen + 1) << "destroyed while open: closed once more";
}

} // namespace
} // namespace VeskExt::VSTPlugin
