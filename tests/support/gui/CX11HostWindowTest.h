#pragma once
// A test whose plug-in editor opens in a host's window: a window of the X11 back end on a
// connection of its own under a private Xvfb server, with DISPLAY naming that server while the
// test runs (the editor's connection finds the server there). Skips when Xvfb is not installed.
// Include it after the test framework's headers (Xlib's macros).
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>

#include "tests/support/CScopedEnvironment.h"
#include "tests/support/gui/CX11TestWindow.h"

namespace Vesk::TestSupport {

class CX11HostWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!m_host.Open(400, 300, "host")) {
            if (m_host.IsServerMissing())
                GTEST_SKIP() << m_host.GetFailure();
            FAIL() << m_host.GetFailure();
        }
        m_display = std::make_unique<CScopedEnvironment>("DISPLAY", m_host.GetDisplayName().c_str());
    }
    // A window id as the formats hand it to an editor.
    static void* AsHandle(GUI::Native::NativeWindowId id) { return reinterpret_cast<void*>(static_cast<uintptr_t>(id)); }
    [[nodiscard]] void* GetHostWindow() const { return AsHandle(m_host.GetId()); }

    CX11TestWindow m_host;
    std::unique_ptr<CScopedEnvironment> m_display;
};

} // namespace Vesk::TestSupport
