// The keyboard, mouse and cursor functions of scripts, over the offscreen back end's input state,
// in both calling modes.
#include "framework/scripting/ScriptGUIAPI.h"
#include "framework/gui/native/CNativeCursor.h"
#include "framework/gui/native/COffscreenBackend.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/KeyTranslation.h"
#include "framework/scripting/CASAppScriptEngineFactory.h"
#include "framework/scripting/CASCursorHolder.h"
#include "framework/scripting/IAppScriptEngine.h"
#include "tests/framework/scripting/CBareScriptEngine.h"
#include "tests/framework/scripting/ScriptTestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace Vesk::AngelScriptEngine {
namespace {

using GUI::Native::ECursorShape;
using GUI::Native::ENativeEventType;
using GUI::Native::NativeEvent;

// Gives each test its own script engine, offscreen back end and 300 x 200 window. The helpers feed
// input in through the back end and read the answers out of script globals, so a test covers the
// whole way from a native event to a script's result.
class ScriptGUIAPITest : public ::testing::TestWithParam<EScriptCallingMode> {
protected:
    ScriptGUIAPITest()
    {
        RegisterGUIScriptAPI(m_script.Get(), GetParam());
        // The toolkit reaches the back end through a process-wide pointer, which now refers to a
        // member of this fixture.
        GUI::SetNativeBackend(&m_backend);
        m_window = m_backend.CreateWindow(300, 200, "script input");
        // The position is deliberately neither zero nor symmetric: the pointer tests add 100 to x
        // and 50 to y, so a missing offset or swapped axes would give wrong numbers.
        m_backend.MoveWindow(m_window, 100, 50);
    }
    // The destructor's body runs before the members are destroyed, so the global pointer is
    // cleared while m_backend still exists.
    ~ScriptGUIAPITest() override { GUI::SetNativeBackend(nullptr); }

    void Deliver(const NativeEvent& event)
    {
        // Posting and dispatching go together, so that the input state is up to date before the
        // next script asks for it.
        m_backend.PostEvent(event);
        m_backend.GetEventSource().DispatchPendingEvents();
    }

    void Mouse(ENativeEventType type, int button, double x, double y)
    {
        NativeEvent event;
        event.type = type;
        event.window = m_window;
        event.buttonNumber = button;
        event.locationX = x;
        event.locationY = y;
        Deliver(event);
    }

    void Key(uint32_t keysym, bool press)
    {
        m_backend.PostKey(m_window, keysym, 0, press);
        m_backend.GetEventSource().DispatchPendingEvents();
    }

    // The value of the bool expression, run in the script.
    bool Ask(const std::string& expression)
    {
        // An empty string from Run means that main finished. This is an EXPECT because the ASSERT
        // macros return without a value and cannot be used in a function returning bool.
        EXPECT_EQ(m_script.Run("bool result; void main() { result = " + expression + "; }"), "") << expression << "\n"
                                                                                                 << m_script.GetMessages();
        auto* result = static_cast<bool*>(m_script.GetGlobal("result"));
        // A missing global counts as false. A test expecting false still does not pass by accident
        // when the script failed, since the check above has already recorded the failure.
        return result && *result;
    }

    // The cursor held by the script's global c (declared by the code), or null.
    CASCursorHolder* Held()
    {
        // For a handle variable GetGlobal gives the address of the handle, hence the double
        // pointer. The holder is returned without an added reference, so the counts the tests
        // compare are not disturbed; it must be fetched again after another Run has replaced the
        // module.
        auto* handle = static_cast<CASCursorHolder**>(m_script.GetGlobal("c"));
        return handle ? *handle : nullptr;
    }

    TestSupport::CBareScriptEngine m_script;
    GUI::Native::COffscreenBackend m_backend;
    GUI::Native::NativeWindowId m_window = 0;
};

TEST_P(ScriptGUIAPITest, ModifierKeysReadTheCurrentKeyboardState)
{
    using namespace GUI::Native::Keysym;
    // Control answers to IsCmdKeyDown and Super to IsCtrlKeyDown, crosswise to what the key names
    // suggest.
    struct Case {
        uint32_t keysym;
        const char* query;
    } const cases[] = {
        {kAltL, "IsAltKeyDown"},     {kAltR, "IsAltKeyDown"},    {kShiftR, "IsShiftKeyDown"},
        {kControlL, "IsCmdKeyDown"}, {kSuperL, "IsCtrlKeyDown"},
    };
    const std::string all[] = {"IsAltKeyDown", "IsShiftKeyDown", "IsCmdKeyDown", "IsCtrlKeyDown"};
    for (auto const& c : cases) {
        Key(c.keysym, true);
        // All four queries are asked for each key, so a key that also set a second modifier would
        // be caught. The comparison with c.query is by text, as query is a std::string.
        for (const std::string& query : all)
            EXPECT_EQ(Ask("Vs::Keyboard::" + query + "()"), query == c.query) << c.keysym << " " << query;
        // Without the release, Alt would still be down when the Shift case asks IsAltKeyDown and
        // expects false.
        Key(c.keysym, false);
        EXPECT_FALSE(Ask(std::string("Vs::Keyboard::") + c.query + "()"));
    }
}

TEST_P(ScriptGUIAPITest, ButtonsAndPointerPositionComeFromTheToolkit)
{
    // Event positions count y from the bottom of the window, scripts count from the top of the
    // screen. With height 200 and the window at (100, 50), y = 199 becomes 50 + (199 - 199) = 50,
    // and y = 0 further down becomes 50 + 199 = 249.
    Mouse(ENativeEventType::LeftMouseDown, 0, 0, 199); // the window's top-left point
    EXPECT_TRUE(Ask("Vs::Mouse::IsButtonDown(0)"));
    EXPECT_TRUE(Ask("Vs::Mouse::IsButtonDown(32)")); // the same bit
    EXPECT_FALSE(Ask("Vs::Mouse::IsButtonDown(1)"));
    EXPECT_TRUE(Ask("Vs::Mouse::GetXPosition() == 100 && Vs::Mouse::GetYPosition() == 50"));
    Mouse(ENativeEventType::LeftMouseUp, 0, 20, 0);
    EXPECT_FALSE(Ask("Vs::Mouse::IsButtonDown(0)"));
    EXPECT_TRUE(Ask("Vs::Mouse::GetXPosition() == 120 && Vs::Mouse::GetYPosition() == 249"));
    Mouse(ENativeEventType::RightMouseDown, 1, 0, 0);
    EXPECT_TRUE(Ask("Vs::Mouse::IsButtonDown(1) && !Vs::Mouse::IsButtonDown(0)"));
}

TEST_P(ScriptGUIAPITest, SystemCursorNamesAreMatchedWholeAndCaseSensitively)
{
    // The rejected names each differ from a valid one in a single way: letter case, nothing after
    // the prefix, a trailing space, or text before the prefix. Their shape is left empty because
    // it is compared only when a cursor was loaded.
    struct Case {
        const char* name;
        bool loads;
        ECursorShape shape;
    } const cases[] = {
        {"system::Ibeam", true, ECursorShape::IBeam},
        {"system::open_hand", true, ECursorShape::OpenHand},
        {"system::size_v", true, ECursorShape::ResizeUpDown},
        {"system::normal", true, ECursorShape::Arrow},
        {"system::ibeam", false, {}},
        {"system::", false, {}},
        {"system::Ibeam ", false, {}},
        // Not at the start: a resource name, and this platform keeps no cursor resources.
        {"skin/system::hand", false, {}},
        {"", false, {}},
    };
    for (auto const& c : cases) {
        ASSERT_EQ(
            m_script.Run(std::string("Vs::Mouse::Cursor@ c; void main() { @c = Vs::Mouse::LoadCursor(\"") + c.name + "\"); }"),
            "")
            << m_script.GetMessages();
        CASCursorHolder* holder = Held();
        ASSERT_EQ(holder != nullptr, c.loads) << c.name;
        if (holder) {
            // Only the script's global refers to the holder; a count of 2 would mean that
            // LoadCursor's own reference was not given up.
            EXPECT_EQ(holder->GetRefCount(), 1) << c.name;
            EXPECT_EQ(holder->GetCursor()->GetNativeCursor()->GetShape(), c.shape) << c.name;
        }
    }
}

TEST_P(ScriptGUIAPITest, SettingOneCursorManyTimesKeepsOneReference)
{
    // A SetCursor that took a reference on each call without giving one back would leave a count
    // near 10000, where 2 is expected. The closing null call must leave the current cursor as it
    // is.
    ASSERT_EQ(m_script.Run("Vs::Mouse::Cursor@ c;\n"
                           "void main() {\n"
                           "  @c = Vs::Mouse::LoadCursor(\"system::Ibeam\");\n"
                           "  for (int i = 0; i < 10000; ++i) Vs::Mouse::SetCursor(c);\n"
                           "  Vs::Mouse::SetCursor(null);\n"
                           "}"),
              "")
        << m_script.GetMessages();
    CASCursorHolder* holder = Held();
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->GetRefCount(), 2); // the script's handle and the one kept for the process
    GUI::Native::CNativeCursor* native = holder->GetCursor()->GetNativeCursor();
    EXPECT_EQ(GUI::GetCurrentCursor(), native); // a null handle changed nothing
    EXPECT_EQ(m_backend.GetShownCursor(), native);
    EXPECT_EQ(native->GetRetainCount(), 2); // the holder's and the toolkit's
    // The script lets go: the cursor it made current stays alive.
    ASSERT_EQ(m_script.Run("void main() {}"), "");
    // Replacing the module dropped the script's handle, 2 - 1 = 1. The raw holder pointer may
    // still be read here only because the process keeps that last reference.
    EXPECT_EQ(holder->GetRefCount(), 1);
    EXPECT_TRUE(holder->IsKeptForProcess());
}

TEST_P(ScriptGUIAPITest, TheLastHandleOfACursorNeverSetFreesIt)
{
    ASSERT_EQ(m_script.Run("Vs::Mouse::Cursor@ c; void main() { @c = Vs::Mouse::LoadCursor(\"system::cross\"); }"), "");
    ASSERT_NE(Held(), nullptr);
    GUI::Native::CNativeCursor* native = Held()->GetCursor()->GetNativeCursor();
    // The test's own reference keeps the native cursor readable after its holder is gone: holder
    // and test make 2, and the freed holder leaves 1. If the holder leaked, the count would stay
    // at 2.
    native->Retain();
    ASSERT_EQ(m_script.Run("void main() {}"), ""); // the module with c is discarded
    EXPECT_EQ(native->GetRetainCount(), 1);
    native->Release();
}

INSTANTIATE_TEST_SUITE_P(CallingModes, ScriptGUIAPITest,
                         ::testing::Values(EScriptCallingMode::kNative, EScriptCallingMode::kGeneric),
                         [](const ::testing::TestParamInfo<EScriptCallingMode>& info) {
                             // The text becomes part of the test's name, where GoogleTest accepts
                             // only letters, digits and underscores.
                             return info.param == EScriptCallingMode::kNative ? "Native" : "Generic";
                         });

using ScriptGUINamespaceTest = Test::ScriptEngineTest;

TEST_F(ScriptGUINamespaceTest, AskingForVsGUIRegistersTheInterfaceOnceAndLeavesTheGlobalNamespace)
{
    // A foreign default namespace is set beforehand, so registration that relied on the current
    // one would put the functions under Elsewhere and the scripts below would not find them.
    m_engine.GetScriptEngine()->SetDefaultNamespace("Elsewhere");
    ASSERT_TRUE(m_engine.UseNamespace("Vs::GUI"));
    EXPECT_STREQ(m_engine.GetScriptEngine()->GetDefaultNamespace(), "");
    // The second request has to succeed without registering again: AngelScript reports a repeated
    // type as an error, which would also spoil the empty log checked at the end.
    ASSERT_TRUE(m_engine.UseNamespace("Vs::GUI"));
    EXPECT_FALSE(EvaluateBool("Vs::Mouse::LoadCursor(\"system::\") !is null"));
    EXPECT_TRUE(EvaluateBool("Vs::Mouse::LoadCursor(\"system::hand\") !is null"));
    EXPECT_EQ(m_log.AllText(), "");
}

TEST(ScriptGUIFactory, ASkinEngineFromTheFactoryHasTheGUIInterface)
{
    AppEngineAngelScript::CASAppScriptEngineFactory factory;
    std::unique_ptr<AppEngine::IAppScriptEngine> engine(factory.CreateScriptEngine(nullptr));
    ASSERT_NE(engine, nullptr);
    AngelScriptEngine::Test::CRecordingLog log;
    // The function is compiled but not called, so no back end has to be set. An engine lacking the
    // interface would already fail to build, as the name could not be resolved.
    ASSERT_TRUE(engine->AddScriptSection("gui", "bool Held() { return Vs::Keyboard::IsShiftKeyDown(); }", &log, 0));
    EXPECT_TRUE(engine->Build(&log)) << log.AllText();
    engine->Disconnect();
}

} // namespace
} // namespace Vesk::AngelScriptEngine
