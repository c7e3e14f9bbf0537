// ZamComp's own editor embedded into an X11 window of ours under a private Xvfb server, with its
// timers and the X connection's descriptor served by our frame's run loop.

#include <gtest/gtest.h>
#include <unistd.h>
// GCC tells of AddressSanitizer with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define ZAM_TEST_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZAM_TEST_ADDRESS_SANITIZER 1
#endif
#endif

#if defined(ZAM_TEST_ADDRESS_SANITIZER)
#include <sanitizer/lsan_interface.h>
#endif

#include "audio/pluginhost/vst3/CVST3EditorAdapter.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3ShellIterator.h"
#include "tests/support/CFakeTimerProvider.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CXvfbServer.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

namespace Vesk::Audio::VST3Host {
namespace {

TEST(ZamCompEditorTest, OpensInOurWindowReportsItsSizeAndCloses)
{
    constexpr const char* kZamComp = "/usr/lib/vst3/ZamComp.vst3";
    if (access(kZamComp, F_OK) != 0)
        GTEST_SKIP() << "zam-plugins is not installed";
    TestSupport::CXvfbServer server;
    ASSERT_TRUE(server.Start()) << server.GetFailure();
    TestSupport::CScopedEnvironment display("DISPLAY", server.GetDisplayName().c_str());
    Display* connection = XOpenDisplay(server.GetDisplayName().c_str());
    ASSERT_NE(connection, nullptr);
    const Window window = XCreateSimpleWindow(connection, DefaultRootWindow(connection), 0, 0, 400, 300, 0, 0, 0);
    XMapWindow(connection, window);
    XSync(connection, False);

    TestSupport::CFakeTimerProvider mainLoop;
    {
        CVST3ShellIterator classes(kZamComp);
        classes.First();
        ASSERT_FALSE(classes.IsEnd());
        // The plug-in's toolkit keeps some allocations of its editor for the life of the process:
        // what this thread allocates while the plug-in lives is not counted as a leak (the leak
        // checker comes with the address sanitizer only).
#if defined(ZAM_TEST_ADDRESS_SANITIZER)
        __lsan::ScopedDisabler toolkitAllocations;
#endif
        auto adapter = CVST3PluginAdapter::Create(kZamComp, classes.GetClassId());
        ASSERT_NE(adapter, nullptr);
        adapter->SetEditorMainLoop(&mainLoop);
        auto* editor = dynamic_cast<CVST3EditorAdapter*>(adapter->GetEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_TRUE(editor->Open(reinterpret_cast<void*>(window)));
        EXPECT_GT(editor->GetSize().width, 0);
        EXPECT_GT(editor->GetSize().height, 0);
        // The editor runs on our loop: it registered its timers or descriptors with the frame.
        EXPECT_GT(mainLoop.GetTimerCount(), 0);
        mainLoop.Tick(20);
        editor->Close();
        EXPECT_EQ(editor->GetSize().width, 0);
        mainLoop.Tick(2);
        EXPECT_FALSE(editor->ApplyZoom(2.0)); // another maker's plug-in takes no zoom
    }
    EXPECT_EQ(mainLoop.GetTimerCount(), 0);
    XDestroyWindow(connection, window);
    XCloseDisplay(connection);
}

} // namespace
} // namespace Vesk::Audio::VST3Host
