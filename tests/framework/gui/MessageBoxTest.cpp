// Message boxes: which button answers, at most four buttons, Return presses the default, the
// timeout answers -1, and the styles.
#include "framework/gui/native/MessageBox.h"
#include "framework/gui/native/CAlertWindow.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include <chrono>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::CAlertWindow;
using Native::ENativeEventType;

namespace {

class MessageBoxes : public ::testing::Test {
protected:
    // Once the box shows: a click on the button at the index among count buttons, or Return.
    void PressWhenShown(int index, int count, bool withReturn = false)
    {
        m_loop.Post([this, index, count, withReturn] {
            Native::NativeEvent event;
            event.window = m_backend.GetNewestWindow();
            if (withReturn) {
                event.type = ENativeEventType::KeyDown;
                event.characters[0] = '\r';
            } else {
                const Native::NativeRect frame = CAlertWindow::ButtonFrame(index, count);
                event.type = ENativeEventType::LeftMouseDown;
                event.clickCount = 1;
                event.locationX = frame.x + frame.width / 2;
                event.locationY = CAlertWindow::kHeight - 1 - (frame.y + frame.height / 2);
                m_backend.PostEvent(event);
                event.type = ENativeEventType::LeftMouseUp;
            }
            m_backend.PostEvent(event);
        });
    }

    Native::CNativeLoop& m_loop = Native::CNativeLoop::Main();
    Native::COffscreenBackend m_backend;
    Native::CBackendWindows m_windows{m_backend, m_loop};
};

} // namespace

TEST_F(MessageBoxes, ThePressedButtonAnswersItsIndex)
{
    const char* titles[] = {"One", "Two", "Three", "Four"};
    struct Case {
        const char* name;
        int count;
        int press;
        bool withReturn;
        int answer;
    };
    const Case cases[] = {
        {"six asked, four shown: the fourth", 6, 3, false, 3},
        {"the first of two", 2, 0, false, 0},
        {"Return presses the first", 3, 0, true, 0},
        {"no buttons: the default OK", 0, 0, false, 0},
        {"a click beside the buttons does nothing; then the second", 2, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MessageBoxDescription box;
        box.messageText = "Save changes?";
        box.informativeText = nullptr;
        for (int index = 0; index < 4; ++index)
            box.buttonTitles[index] = titles[index];
        box.buttonCount = c.count;
        box.timeoutSeconds = 20; // a lost click fails the case instead of hanging
        if (c.press == 1)
            PressWhenShown(3, 4); // no fourth button here
        PressWhenShown(c.press, c.count, c.withReturn);
        EXPECT_EQ(ShowMessageBox(box), c.answer);
        EXPECT_EQ(m_backend.GetWindowCount(), 0u);
    }
}

TEST_F(MessageBoxes, ATimeoutAnswersMinusOne)
{
    MessageBoxDescription box;
    box.messageText = "Connection lost";
    box.buttonTitles[0] = "Retry";
    box.buttonCount = 1;
    box.timeoutSeconds = 1;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(ShowMessageBox(box), -1);
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(MessageBoxes, ClosingTheWindowAnswersMinusOne)
{
    m_loop.Post([this] {
        Native::NativeEvent event;
        event.type = ENativeEventType::WindowCloseRequest;
        event.window = m_backend.GetNewestWindow();
        m_backend.PostEvent(event);
    });
    MessageBoxDescription box;
    box.buttonCount = 2;
    EXPECT_EQ(ShowMessageBox(box), -1);
}

TEST(MessageBoxStyle, EachStyleHasItsAlertStyle)
{
    EXPECT_EQ(GetAlertStyle(kMessageBoxNone), CAlertWindow::kInformationalStyle);
    EXPECT_EQ(GetAlertStyle(kMessageBoxInfo), CAlertWindow::kInformationalStyle);
    EXPECT_EQ(GetAlertStyle(kMessageBoxError), CAlertWindow::kCriticalStyle);
    EXPECT_EQ(GetAlertStyle(kMessageBoxWarning), CAlertWindow::kWarningStyle);
    EXPECT_EQ(GetAlertStyle(7), CAlertWindow::kInformationalStyle);
}

TEST_F(MessageBoxes, AnInstalledRecorderTakesEveryBoxUntilRemoved)
{
    {
        TestSupport::CRecordingMessageBoxes recorder(2);
        MessageBoxDescription box;
        box.messageText = "Title";
        box.informativeText = "Body";
        box.buttonTitles[0] = "A";
        box.buttonTitles[1] = "B";
        box.buttonTitles[2] = "C";
        box.buttonCount = 3;
        box.timeoutSeconds = 5;
        box.style = kMessageBoxWarning;
        EXPECT_EQ(ShowMessageBox(box), 2);
        ShowInfoMessage(nullptr, "i", "I");
        ShowWarningMessage(nullptr, "w", "W");
        ShowErrorMessage(nullptr, nullptr, "E");
        EXPECT_EQ(m_backend.GetNewestWindow(), 0u); // nothing reached the screen

        const auto& boxes = recorder.GetBoxes();
        ASSERT_EQ(boxes.size(), 4u);
        EXPECT_EQ(boxes[0].messageText, "Title");
        EXPECT_EQ(boxes[0].informativeText, "Body");
        EXPECT_EQ(boxes[0].buttonTitles, (std::vector<std::string>{"A", "B", "C"}));
        EXPECT_EQ(boxes[0].timeoutSeconds, 5);
        EXPECT_EQ(boxes[0].style, kMessageBoxWarning);
        const struct {
            const char* informative;
            const char* message;
            int style;
        } oneButton[] = {{"i", "I", kMessageBoxInfo}, {"w", "W", kMessageBoxWarning}, {"", "E", kMessageBoxError}};
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes[i + 1].informativeText, oneButton[i].informative);
            EXPECT_EQ(boxes[i + 1].messageText, oneButton[i].message);
            EXPECT_EQ(boxes[i + 1].style, oneButton[i].style);
            EXPECT_TRUE(boxes[i + 1].buttonTitles.empty());
        }
    }
    // Removed: real boxes again, answered by a click.
    MessageBoxDescription box;
    box.buttonCount = 1;
    PressWhenShown(0, 1);
    EXPECT_EQ(ShowMessageBox(box), 0);
}
