// The window's default button: the registered button whose focus changed last, or the one set;
// switching moves the default state from one button to the other.
#include "framework/gui/IButton.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/windows/CDefaultButtonManager.h"
#include "framework/gui/windows/CGenericWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI;

namespace {

class CFakeButton : public TestSupport::CFilledWidget, public IButton {
public:
    CFakeButton() { SetFocusable(true); }
    void SetDefault(bool value) override { isDefault = value; }
    void Click() override {}
    bool isDefault = false;
};

// Two focusable buttons side by side in a window's content view.
class DefaultButtonManager : public ::testing::Test {
protected:
    DefaultButtonManager() : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, 200, 50});
        m_first.SetSize({80, 25});
        m_second.SetPosition({100, 0});
        m_second.SetSize({80, 25});
        EXPECT_TRUE(m_first.CreateIn(m_content));
        EXPECT_TRUE(m_second.CreateIn(m_content));
    }
    Native::CNativeView m_content;
    Native::CNativeWindow m_window;
    CFakeButton m_first;
    CFakeButton m_second;
    CDefaultButtonManager m_manager;
};

} // namespace

TEST_F(DefaultButtonManager, TheButtonWhoseFocusChangedLastIsTheDefault)
{
    m_manager.AddButton(&m_first);
    m_manager.AddButton(&m_second);
    m_first.SetFocus(true);
    EXPECT_EQ(m_manager.GetDefaultButton(), &m_first);
    EXPECT_TRUE(m_first.isDefault);
    m_second.SetFocus(true); // the first loses the focus first, then the second gains it
    EXPECT_EQ(m_manager.GetDefaultButton(), &m_second);
    EXPECT_FALSE(m_first.isDefault);
    EXPECT_TRUE(m_second.isDefault);

    // Null only forgets the default; after RemoveAllButtons focus changes decide nothing.
    m_manager.SetDefaultButton(nullptr);
    EXPECT_EQ(m_manager.GetDefaultButton(), nullptr);
    EXPECT_TRUE(m_second.isDefault);
    m_manager.RemoveAllButtons();
    m_first.SetFocus(true);
    EXPECT_EQ(m_manager.GetDefaultButton(), nullptr);
}

TEST_F(DefaultButtonManager, SettingAnUnknownButtonRegistersIt)
{
    m_manager.SetDefaultButton(&m_first);
    EXPECT_TRUE(m_first.isDefault);
    m_manager.SetDefaultButton(&m_second);
    EXPECT_FALSE(m_first.isDefault);
    m_first.SetFocus(true);
    EXPECT_EQ(m_manager.GetDefaultButton(), &m_first);
    EXPECT_FALSE(m_second.isDefault);
}

TEST_F(DefaultButtonManager, AWindowHandsItsDefaultBackAtCreation)
{
    CGenericWindow window;
    window.GetDefaultButtonManager().SetDefaultButton(&m_first);
    m_first.isDefault = false;
    ASSERT_TRUE(window.CreateNative(nullptr));
    EXPECT_TRUE(m_first.isDefault);
    window.GetDefaultButtonManager().RemoveAllButtons();
}
