#include "ModelProxyFixture.h"

#include "framework/datamodel/objects/CCaptureString.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;
using DataModel::Objects::CCaptureString;

// The writable string s and the read-only label c in one pool; gone and lost (a read-only and a
// writable string) in a pool whose objects have gone.
class StringProxyTest : public ModelProxyTest {
protected:
    void SetUp() override
    {
        ModelProxyTest::SetUp();
        Publish<CASCaptureStringProxy>("Vs::String s", &m_text);
        Publish<CASConstCaptureStringProxy>("Vs::ConstString c", &m_label);
        m_gone = PublishGone<CASConstCaptureStringProxy>("Vs::ConstString gone", &m_lostText);
        PublishGone<CASCaptureStringProxy>("Vs::String lost", &m_lostText);
        Build();
        m_deadPool->InvalidateAll();
    }

    CCaptureString m_text{"x"};
    CCaptureString m_label{"gain"};
    CCaptureString m_lostText{"old"};
    TestSupport::CRecordingListener m_changes{m_text.GetValueChangedEventProvider()};
    TestSupport::CRecordingListener m_lostChanges{m_lostText.GetValueChangedEventProvider()};
    CASConstCaptureStringProxy* m_gone = nullptr;
};

TEST_F(StringProxyTest, EveryWritingFormBuildsTheWholeTextAndWritesOnce)
{
    struct SCase {
        const char* start;
        const char* code;
        const char* expected;
    };
    for (const SCase& test :
         {SCase{"", "s += \"abc\";", "abc"}, SCase{"x", "s += c;", "xgain"}, SCase{"x", "s = \"new\";", "new"},
          SCase{"x", "s = c;", "gain"}, SCase{"x", "s = c + \" dB\";", "gain dB"}}) {
        m_text.SetValue(test.start);
        m_changes.Reset();
        ASSERT_TRUE(Run(test.code)) << test.code << "\n" << m_log.AllText();
        EXPECT_STREQ(m_text.GetValue(), test.expected) << test.code;
        EXPECT_EQ(m_changes.GetCount(), 1) << test.code;
    }
}

TEST_F(StringProxyTest, ReadingAndConcatenatingLeaveTheModelsAlone)
{
    EXPECT_EQ(EvaluateString("c + s"), "gainx");
    EXPECT_EQ(EvaluateString("c + \"!\""), "gain!");
    std::string text;
    ASSERT_TRUE(Evaluate("string t = c; return t;", "string", text));
    EXPECT_EQ(text, "gain");
    m_label.SetValue(nullptr);
    EXPECT_EQ(EvaluateString("s + c"), "x");
    EXPECT_STREQ(m_text.GetValue(), "x");
    EXPECT_EQ(m_changes.GetCount(), 0);
}

TEST_F(StringProxyTest, AWritableStringPassesAsReadOnlyButNotTheReverse)
{
    std::string text;
    EXPECT_TRUE(Evaluate("Vs::ConstString@ r = s; Vs::Object@ o = s; return r + \"\";", "string", text));
    EXPECT_FALSE(Run("Vs::String@ w = c;"));
}

TEST_F(StringProxyTest, GoneStringsRaiseAndComputeWithTheEmptyText)
{
    struct SCase {
        const char* code;
        const char* text; // of s afterwards
        int changes;      // of s
    };
    for (const SCase& test : {SCase{"s = gone;", "", 1}, SCase{"s += gone;", "x", 0}, SCase{"string t = gone + \"a\";", "x", 0},
                              SCase{"lost = \"a\";", "x", 0}, SCase{"lost += \"a\";", "x", 0}, SCase{"lost = c;", "x", 0},
                              SCase{"lost += c;", "x", 0}}) {
        m_text.SetValue("x");
        m_changes.Reset();
        EXPECT_EQ(Caught(test.code), kDeadObjectText) << test.code;
        EXPECT_STREQ(m_text.GetValue(), test.text) << test.code;
        EXPECT_EQ(m_changes.GetCount(), test.changes) << test.code;
    }
    EXPECT_STREQ(m_lostText.GetValue(), "old");
    EXPECT_EQ(m_lostChanges.GetCount(), 0);
    // Outside a script nothing is raised: gone strings concatenate to the empty text.
    EXPECT_EQ(m_gone->AddToObject(*m_gone), "");
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
