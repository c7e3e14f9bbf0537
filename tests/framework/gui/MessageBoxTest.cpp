// Message boxes: which button answers, at most four buttons, Return presses the default, the
// timeout answers -1, and the styles.
#include "framework/gui/native/MessageBox.h"
#include "framework/graphics/CairoText.h"
#include "framework/graphics/native/CNativeFont.h"
#include "framework/gui/native/CAlertWindow.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include <algorithm>
#include <chrono>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using namespace Vesk::GUI;
using Native::CAlertWindow;
using Native::ENativeEventType;

namespace {

// Runs real message boxes against an offscreen backend, so the tests need no display. Showing a
// box blocks until it is answered, so each test posts its input to the loop first and then opens
// the box; the posted work runs once the box's own loop is turning.
class MessageBoxes : public ::testing::Test {
protected:
    // Once the box shows: a click on the button at the index among count buttons, or Return.
    void PressWhenShown(int index, int count, bool withReturn = false)
    {
        // Index, count and the Return flag are captured by value because this runs after the
        // helper has returned. The window is looked up inside the lambda for the same reason: when
        // the helper is called the box doesn't exist yet, and by the time the loop runs it is the
        // newest window.
        m_loop.Post([this, index, count, withReturn] {
            Native::NativeEvent event;
            event.window = m_backend.GetNewestWindow();
            if (withReturn) {
                event.type = ENativeEventType::KeyDown;
                event.characters[0] = '\r';
            } else {
                // The count matters as well as the index, since it is part of what ButtonFrame is
                // asked. This form takes no alert size, so together with kHeight below it suits
                // boxes of the smallest size; a larger alert needs its real frame passed in.
                const Native::NativeRect frame = CAlertWindow::ButtonFrame(index, count);
                event.type = ENativeEventType::LeftMouseDown;
                event.clickCount = 1;
                event.locationX = frame.x + frame.width / 2;
                // The button's frame is measured from the top and the event's location from the
                // bottom, so y is turned over. In an alert 130 high, a button whose middle is at
                // 100 would be clicked at 130 - 1 - 100 = 29.
                event.locationY = CAlertWindow::kHeight - 1 - (frame.y + frame.height / 2);
                m_backend.PostEvent(event);
                // Only the type changes: the release keeps the window, place and click count of
                // the press, and is sent by the PostEvent shared with the Return branch.
                event.type = ENativeEventType::LeftMouseUp;
            }
            m_backend.PostEvent(event);
        });
    }

    Native::CNativeLoop& m_loop = Native::CNativeLoop::Main();
    // The backend is declared before m_windows, which takes it by reference: members are built in
    // this order and destroyed in reverse, so the backend outlives its user.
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
    // The first row asks for more buttons than a box shows, and the fourth still answers 3. With a
    // count of 0 the box answers 0, just as if its first button had been pressed.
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
        // All four titles are filled in whatever the case's count, so the count alone decides how
        // many are used. The loop stops at four rather than at the count, because a count of 6
        // would run past the end of titles.
        for (int index = 0; index < 4; ++index)
            box.buttonTitles[index] = titles[index];
        box.buttonCount = c.count;
        box.timeoutSeconds = 20; // a lost click fails the case instead of hanging
        // Only the last case presses index 1. The stray click is posted first, so it reaches the
        // box before the real one; if it answered anything, the result would not be 1.
        if (c.press == 1)
            PressWhenShown(3, 4); // no fourth button here
        // Must come before ShowMessageBox, which doesn't return until the box is answered.
        PressWhenShown(c.press, c.count, c.withReturn);
        EXPECT_EQ(ShowMessageBox(box), c.answer);
        // The box's window has to be gone on return, so that the next case starts with none and
        // its newest window is its own box.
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
    // The bound is a little under the full second to allow for timer rounding. There is no upper
    // bound, so a slow machine doesn't fail the test.
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(900));
}

TEST_F(MessageBoxes, ClosingTheWindowAnswersMinusOne)
{
    // A close request gives the same -1 as a timeout, so a caller can't tell the two apart from
    // the answer alone.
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
    // A bare number in place of a named style still gets an answer, the informational one, which
    // none and info share.
    EXPECT_EQ(GetAlertStyle(7), CAlertWindow::kInformationalStyle);
}

TEST_F(MessageBoxes, AnInstalledRecorderTakesEveryBoxUntilRemoved)
{
    {
        // The recorder is in force from its construction to the end of this block. The 2 given
        // here is what ShowMessageBox answers below, without any button being pressed.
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
        // The informative text comes before the message in these helpers: "i" is recorded as the
        // informative text and "I" as the message.
        ShowInfoMessage(nullptr, "i", "I");
        ShowWarningMessage(nullptr, "w", "W");
        // The null informative text is recorded as an empty string, which the last row of the
        // table below expects.
        ShowErrorMessage(nullptr, nullptr, "E");
        EXPECT_EQ(m_backend.GetNewestWindow(), 0u); // nothing reached the screen

        const auto& boxes = recorder.GetBoxes();
        // One described box and three from the helpers make four. This is an assertion that stops
        // the test, because the lines below index up to boxes[3].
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
        // Row i belongs to box i + 1, since box 0 is the described one. The helpers name no
        // buttons, so the recorded titles are empty.
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(boxes[i + 1].informativeText, oneButton[i].informative);
            EXPECT_EQ(boxes[i + 1].messageText, oneButton[i].message);
            EXPECT_EQ(boxes[i + 1].style, oneButton[i].style);
            EXPECT_TRUE(boxes[i + 1].buttonTitles.empty());
        }
    }
    // Removed: real boxes again, answered by a click.
    MessageBoxDescription box;
    // The answer 0 shows that the recorder is gone, as it would have answered 2.
    box.buttonCount = 1;
    PressWhenShown(0, 1);
    EXPECT_EQ(ShowMessageBox(box), 0);
}

// A text wider or longer than the smallest alert makes the alert as large as it needs (the
// first-run question's second line was cut at the right edge of a fixed width), and its buttons
// still answer where they are drawn; short texts keep the smallest size. Each stands centred
// across the screen, a third of the room above it.
TEST_F(MessageBoxes, TheAlertIsAsLargeAsItsTextsAndItsButtonsAnswerThere)
{
    // Kept apart from the table because it is used again below, both to find the case that
    // contains it and to measure its width.
    const std::string longLine = "Do you want to open the audio preferences to set them up now?";
    struct Case {
        const char* name;
        const char* message;
        std::string informative;
        bool larger;
    };
    const Case cases[] = {
        {"short texts", "Save changes?", "Body", false},
        {"the first-run question", "Configure Audio Interface?",
         "The audio/MIDI interfaces have not been configured yet.\n" + longLine, true},
        {"many lines", "Missing plug-ins", "One\nTwo\nThree\nFour\nFive\nSix\nSeven", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CAlertWindow alert;
        alert.SetMessageText(c.message);
        alert.SetInformativeText(c.informative.c_str());
        alert.AddButton("Ok");
        alert.AddButton("Cancel");
        Native::NativeRect frame{};
        int surfaceWidth = 0;
        int surfaceHeight = 0;
        int x = -1;
        int y = -1;
        // Everything about the window is read here, while it is open, and checked after RunModal
        // returns. Capturing by reference works because these locals stay in scope for the whole
        // modal run.
        m_loop.Post([&] {
            m_backend.GetWindowPosition(m_backend.GetNewestWindow(), x, y);
            frame = alert.GetFrame();
            cairo_surface_t* surface = m_backend.GetWindowSurface(m_backend.GetNewestWindow());
            surfaceWidth = surface != nullptr ? cairo_image_surface_get_width(surface) : 0;
            surfaceHeight = surface != nullptr ? cairo_image_surface_get_height(surface) : 0;
            // The alert's real width and height are passed, so the click follows the button to
            // where it stands in a grown alert. The y below is turned over with the same height.
            const Native::NativeRect button = CAlertWindow::ButtonFrame(1, 2, frame.width, frame.height);
            Native::NativeEvent event;
            event.window = m_backend.GetNewestWindow();
            event.type = ENativeEventType::LeftMouseDown;
            event.clickCount = 1;
            event.locationX = button.x + button.width / 2;
            event.locationY = frame.height - 1 - (button.y + button.height / 2);
            m_backend.PostEvent(event);
            event.type = ENativeEventType::LeftMouseUp;
            m_backend.PostEvent(event);
        });
        // RunModal counts its answers from kFirstButtonReturn, unlike ShowMessageBox, which
        // answers a plain index from 0.
        EXPECT_EQ(alert.RunModal(m_loop, 20), CAlertWindow::kFirstButtonReturn + 1) << "the second button answers";
        EXPECT_EQ(surfaceWidth, static_cast<int>(frame.width)) << "the window has the alert's size";
        EXPECT_EQ(surfaceHeight, static_cast<int>(frame.height));
        int screenWidth = 0;
        int screenHeight = 0;
        m_backend.GetScreenSize(screenWidth, screenHeight);
        EXPECT_EQ(x, (screenWidth - static_cast<int>(frame.width)) / 2);
        // The room is the screen's height less the alert's: an alert 100 high on a screen 700 high
        // stands at 600 / 3 = 200.
        EXPECT_EQ(y, (screenHeight - static_cast<int>(frame.height)) / 3);
        if (!c.larger) {
            EXPECT_EQ(frame.width, CAlertWindow::kWidth);
            EXPECT_EQ(frame.height, CAlertWindow::kHeight);
            continue;
        }
        // Areas are compared because an alert may grow in one direction only, for instance just
        // taller for many short lines.
        EXPECT_GT(frame.width * frame.height, CAlertWindow::kWidth * CAlertWindow::kHeight);
        if (c.informative.find(longLine) == std::string::npos)
            continue;
        // Every line of the informative text fits between the icon's column and the right margin.
        cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
        cairo_t* cr = cairo_create(scratch);
        Graphics::CNativeFont* font = Graphics::CNativeFont::CreateUIFont();
        if (font != nullptr)
            cairo_set_font_face(cr, font->GetFace());
        // The measured width says something about the alert only if the face and size set here are
        // those it draws its informative text with.
        cairo_set_font_size(cr, 12.0);
        const double width = Graphics::GetTextLineExtents(cr, longLine.data(), longLine.size()).logical.width;
        // Released only after measuring. The cairo context holds its own reference to the face
        // until it is destroyed.
        if (font != nullptr)
            font->Release();
        cairo_destroy(cr);
        cairo_surface_destroy(scratch);
        EXPECT_LE(72.0 + width + 16.0, frame.width);
    }
}

// A box grows to fit its text: lines longer than the widest box wrap at blanks (a path longer than
// a line at its slashes) and the box grows taller; nothing of the text is lost.
TEST_F(MessageBoxes, LongTextsWrapAndTheBoxGrowsToFitThem)
{
    const std::string path = "/home/someone/Documents/Tarnwick Audio/Tarnwick's Lumbra/Recordings/a/rather/deep/folder/"
                             "that/goes/on/and/on/2026-12-31 10-00-00 Master.wav";
    const std::string sentence = "No JACK server could be started and the program runs without a sound device: nothing is "
                                 "heard and nothing is recorded until one runs, so start one and restart the engine.";
    CAlertWindow alert;
    alert.SetMessageText("A title that fits");
    alert.SetInformativeText((sentence + "\n\n" + path).c_str());
    // Closing the window ends the modal run without an answer, which is ignored here. The frame
    // and the shown texts are read from the alert afterwards.
    m_loop.Post([&] { alert.GetWindow().Close(); });
    (void)alert.RunModal(m_loop, 5.0);
    const Native::NativeRect frame = alert.GetFrame();
    EXPECT_LE(frame.width, CAlertWindow::kMaxWidth);
    const std::string shown = alert.GetShownInformative();
    // The text brings two line breaks of its own, the blank line between sentence and path, so
    // four or more means that wrapping added at least two.
    EXPECT_GE(std::count(shown.begin(), shown.end(), '\n'), 4) << shown;
    EXPECT_GT(frame.height, CAlertWindow::kHeight);
    // The same text once the breaks are taken out again (a break at a blank took the blank).
    std::string joined;
    for (const char c : shown)
        joined += c == '\n' ? '\x01' : c;
    std::string expected = sentence + "\n\n" + path;
    size_t at = 0;
    for (const char c : joined) {
        // A break uses up a blank or a line break of the original, and nothing where a path was
        // split after a slash. "a b" shown as "a\nb" skips the blank at 1 and matches b at 2;
        // "x/y" shown as "x/\ny" skips nothing. At the very end expected[at] reads the string's
        // terminating null, so nothing is skipped there either.
        if (c == '\x01') {
            if (expected[at] == ' ' || expected[at] == '\n')
                ++at;
            continue;
        }
        ASSERT_LT(at, expected.size());
        EXPECT_EQ(c, expected[at]) << "at " << at;
        ++at;
    }
    // Without this check a text cut off at its end would pass, since all the characters shown
    // would still match.
    EXPECT_EQ(at, expected.size());
    EXPECT_EQ(alert.GetShownMessage(), "A title that fits");
}
