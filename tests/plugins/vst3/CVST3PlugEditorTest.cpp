/*
 * Drives the plug-in's editor view as an X11 host would, with a fake editor behind it and a fake
 * frame in front. The view is created, given a frame, attached to a window, removed and released,
 * in that order; the fakes record what reaches them on the way. Timer ticks and size changes are
 * triggered by hand, so no event loop has to run. The view's timer belongs to the single view,
 * while the watch on the X11 connection is shared by the views of the process and has to move when
 * its holder closes.
 */
#include <gtest/gtest.h>

#include <vector>

#include "audio/pluginhost/vst3/TVST3Object.h"
#include "framework/core/events/CEventProvider.h"
#include "plugins/vst3/CVST3PlugEditor.h"
#include "tests/plugins/vst3/VST3PlugTestFixture.h"

// Last: Xlib's macros would clash with the headers above.
#include "tests/support/gui/CX11HostWindowTest.h"

namespace VeskExt::VST3Plugin {
namespace {

using namespace Steinberg;
using Vesk::Audio::VST3Host::TVST3Object;

// Stands in for a product's editor and records how the view treats it. The tests keep it on the
// stack and hand it to the view by reference, so the view has to be released before the test
// returns.
class CFakeEditor : public Vesk::Audio::Plugin::IPluginEditor {
public:
    Vesk::Audio::Plugin::ICustomPluginGUI::CSize GetSize() const override { return size; }
    Vesk::Core::IEventProvider& GetSizeEvents() override { return sizeEvents; }
    bool Open(void* parentView) override
    {
        // Kept so that the tests can tell that the editor was opened, and that its parent was not
        // the host's own window.
        parent = parentView;
        return opens;
    }
    void Close() override { ++closes; }
    void SetZoom(double) override {}
    void Idle() override { ++idles; }
    [[nodiscard]] bool WantsIdle() const override { return true; }

    // The tests change this before they notify sizeEvents, because the notification itself carries
    // no size.
    Vesk::Audio::Plugin::ICustomPluginGUI::CSize size{300, 200};
    Vesk::Core::CEventProvider sizeEvents;
    void* parent = nullptr;
    bool opens = true;
    int closes = 0;
    int idles = 0;
};

// A host frame with a run loop: the timer and descriptor handler it was given and the resizes it
// was asked for.
class CFakeFrame : public TVST3Object<IPlugFrame, Linux::IRunLoop> {
public:
    tresult resizeView(IPlugView*, ViewRect* rect) override
    {
        // The rectangle is copied, as the pointer need not outlive the call. The view gets no
        // onSize in return.
        resizes.push_back(*rect);
        return kResultOk;
    }
    tresult registerEventHandler(Linux::IEventHandler* added, Linux::FileDescriptor fd) override
    {
        // One slot without a reference count: a second registration would replace the first, and
        // the frame does not keep the handler alive.
        handler = added;
        descriptor = fd;
        return kResultOk;
    }
    tresult unregisterEventHandler(Linux::IEventHandler* removed) override
    {
        // Only the handler held here empties the slot, so a null afterwards proves that the view
        // took out the same object it had put in. The descriptor keeps its last value.
        if (handler == removed)
            handler = nullptr;
        return kResultOk;
    }
    tresult registerTimer(Linux::ITimerHandler* handler, Linux::TimerInterval) override
    {
        timer = handler;
        return kResultOk;
    }
    tresult unregisterTimer(Linux::ITimerHandler* handler) override
    {
        // The same rule as for the event handler: a foreign timer leaves the slot filled.
        if (timer == handler)
            timer = nullptr;
        return kResultOk;
    }

    std::vector<ViewRect> resizes;
    Linux::ITimerHandler* timer = nullptr;
    Linux::IEventHandler* handler = nullptr;
    Linux::FileDescriptor descriptor = -1;
};

TEST(CVST3PlugEditorTest, TheSizeIsTheEditorsBeforeTheViewIsAttached)
{
    Testing::CPlugFixture fixture;
    CFakeEditor editor;
    auto* view = new CVST3PlugEditor(editor, *fixture.plug);
    EXPECT_EQ(view->isPlatformTypeSupported("X11EmbedWindowID"), kResultOk);
    EXPECT_EQ(view->isPlatformTypeSupported("NSView"), kInvalidArgument);
    // The handle is no real window, but the type alone decides here: kInvalidArgument, where a bad
    // window under the supported type gives kResultFalse.
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(0x1234), "HWND"), kInvalidArgument);
    ViewRect rect{};
    ASSERT_EQ(view->getSize(&rect), kResultOk);
    // The rectangle starts at 0, 0, so right and bottom equal the editor's width and height.
    EXPECT_EQ(rect.right, 300);
    EXPECT_EQ(rect.bottom, 200);
    EXPECT_NE(editor.parent, nullptr) << "opened hidden to know its size";
    EXPECT_EQ(view->getSize(nullptr), kResultFalse);
    view->release();
    // The view was never attached, so this one close balances the hidden opening that getSize
    // caused.
    EXPECT_EQ(editor.closes, 1);
}

using CVST3PlugEditorInHostWindow = Vesk::TestSupport::CX11HostWindowTest;

TEST_F(CVST3PlugEditorInHostWindow, TheViewOpensInsideTheHostsWindowAndIsServedByItsRunLoop)
{
    Testing::CPlugFixture fixture;
    CFakeEditor editor;
    auto* view = new CVST3PlugEditor(editor, *fixture.plug);
    auto* frame = new CFakeFrame;
    ASSERT_EQ(view->setFrame(frame), kResultOk);
    // The frame alone starts nothing; the timer and the descriptor are registered once the view is
    // attached.
    EXPECT_EQ(frame->timer, nullptr);
    // An id that is no window of the server fails cleanly, leaving nothing registered.
    EXPECT_EQ(view->attached(reinterpret_cast<void*>(0x7FFFFF), "X11EmbedWindowID"), kResultFalse);
    EXPECT_EQ(frame->timer, nullptr);
    EXPECT_EQ(frame->handler, nullptr);

    void* const hostWindow = GetHostWindow();
    ASSERT_EQ(view->attached(hostWindow, "X11EmbedWindowID"), kResultOk);
    EXPECT_NE(editor.parent, hostWindow) << "the host's id is never taken for a view of ours";
    ASSERT_NE(frame->timer, nullptr);
    ASSERT_NE(frame->handler, nullptr) << "the connection's descriptor is watched by the host's loop";
    EXPECT_GE(frame->descriptor, 0);
    // One tick by hand must give one idle call, no more.
    frame->timer->onTimer();
    EXPECT_EQ(editor.idles, 1);
    editor.size = {640, 480};
    editor.sizeEvents.Notify();
    // The editor's own change of size reaches the host as one resize request, not one for each
    // dimension.
    ASSERT_EQ(frame->resizes.size(), 1u);
    EXPECT_EQ(frame->resizes[0].right, 640);
    EXPECT_EQ(frame->resizes[0].bottom, 480);
    EXPECT_EQ(view->removed(), kResultOk);
    EXPECT_EQ(frame->timer, nullptr);
    EXPECT_EQ(frame->handler, nullptr);
    // A lower bound: how often the view closes the editor over the failed and the successful
    // attach is left open.
    EXPECT_GE(editor.closes, 1);
    // The view lets go of the frame first, since the frame is released after it.
    view->setFrame(nullptr);
    view->release();
    frame->release();
}

// Two instances' views in two windows of the host: one connection, watched by one loop at a time.
TEST_F(CVST3PlugEditorInHostWindow, TheEditorsConnectionIsWatchedOnceAndMovesToTheLoopOfAnEditorStillOpen)
{
    const auto secondWindow = m_host.GetBackend().CreateWindow(400, 300, "second");
    ASSERT_NE(secondWindow, 0u);
    Testing::CPlugFixture fixture;
    CFakeEditor firstEditor;
    CFakeEditor secondEditor;
    auto* first = new CVST3PlugEditor(firstEditor, *fixture.plug);
    auto* second = new CVST3PlugEditor(secondEditor, *fixture.plug);
    auto* firstFrame = new CFakeFrame;
    auto* secondFrame = new CFakeFrame;
    ASSERT_EQ(first->setFrame(firstFrame), kResultOk);
    ASSERT_EQ(second->setFrame(secondFrame), kResultOk);
    ASSERT_EQ(first->attached(GetHostWindow(), "X11EmbedWindowID"), kResultOk);
    ASSERT_EQ(second->attached(AsHandle(secondWindow), "X11EmbedWindowID"), kResultOk);
    ASSERT_NE(firstFrame->handler, nullptr);
    EXPECT_EQ(secondFrame->handler, nullptr) << "one registration for the process";
    // Noted before the first view closes, to show later that the second loop watches the same
    // connection and not a new one.
    const Linux::FileDescriptor descriptor = firstFrame->descriptor;
    ASSERT_NE(secondFrame->timer, nullptr) << "each view has its own timer";
    // The view that holds the registration goes first; closing the other one would not force a
    // move.
    EXPECT_EQ(first->removed(), kResultOk);
    EXPECT_EQ(firstFrame->handler, nullptr);
    ASSERT_NE(secondFrame->handler, nullptr) << "the descriptor moves to the loop of the editor still open";
    EXPECT_EQ(secondFrame->descriptor, descriptor) << "the same connection";
    // With the last view gone no loop may keep watching the descriptor.
    EXPECT_EQ(second->removed(), kResultOk);
    EXPECT_EQ(secondFrame->handler, nullptr);
    for (CVST3PlugEditor* view : {first, second}) {
        view->setFrame(nullptr);
        view->release();
    }
    firstFrame->release();
    secondFrame->release();
}

// The fixture's product has no interface of its own, which is why the tests above construct the
// view directly around a fake editor.
TEST(CVST3PlugEditorTest, AProductWithoutAnInterfaceGivesNoView)
{
    Testing::CPlugFixture fixture;
    // "editor" is the view name VST3 hosts ask for, so the null here comes from the product and
    // not from an unknown name.
    EXPECT_EQ(fixture.controller->createView("editor"), nullptr);
    EXPECT_EQ(fixture.controller->createView("other"), nullptr);
}

} // namespace
} // namespace VeskExt::VST3Plugin
