#include <gtest/gtest.h>

#include <memory>

#include "framework/appengine/actions/CCopyObjectAction.h"
#include "framework/appengine/actions/CPasteObjectAction.h"
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "tests/support/appengine/SCustomActionFixture.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

namespace Vesk::AppEngine::GUIActions {
namespace {

using Testing::SCustomActionFixture;

constexpr const char* kCurveClipboardType =
    "_TarnwickAudio_-[Shape]-{A94BDC9F-2AAA-4E3B-B357-9653AF2678CC}{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}";

struct SClipboardFixture : SCustomActionFixture {
    SClipboardFixture()
    {
        (void)System::GetClipboard().Clear();
        gain = &PublishParam("gain", 0.25, 0.0, 1.0);
        (void)PublishParam("alive", 1.0, 0.0, 1.0);
        text = &PublishString("text", "hello");
        (void)model->AddCurve("curve", new DataModel::Objects::CCaptureCurve, nullptr, 1);
        (void)model->AddCurve("other_curve", new DataModel::Objects::CCaptureCurve, nullptr, 1);
        log.Clear();
    }
    ~SClipboardFixture() { (void)System::GetClipboard().Clear(); }

    void Copy(const char* id, const char* type)
    {
        CCopyObjectAction copy(Attributes({{"object_id", id}, {"applicative_type", type}}));
        EXPECT_TRUE(Connect(copy));
        copy.Execute();
    }
    std::unique_ptr<CPasteObjectAction> Paste(std::initializer_list<std::pair<const char*, std::string>> pairs)
    {
        auto paste = std::make_unique<CPasteObjectAction>(Attributes(pairs));
        EXPECT_TRUE(Connect(*paste)) << ::testing::PrintToString(Errors());
        return paste;
    }
    static std::string ClipboardText()
    {
        char* raw = nullptr;
        (void)System::GetText(&raw);
        const std::unique_ptr<char[]> owned(raw);
        return raw != nullptr ? raw : "";
    }

    TestSupport::CRecordingMessageBoxes boxes;
    DataModel::Objects::CCaptureParam* gain;
    DataModel::Objects::CCaptureString* text;
};

TEST(CCopyObjectActionTest, TextCopiesAStringOrAParametersText)
{
    SClipboardFixture f;
    f.Copy("text", "system::text");
    EXPECT_EQ(SClipboardFixture::ClipboardText(), "hello");
    f.Copy("gain", "system::text");
    const std::unique_ptr<char[]> expected(f.gain->GetValueText());
    EXPECT_EQ(SClipboardFixture::ClipboardText(), expected.get());
}

TEST(CCopyObjectActionTest, AnObjectTravelsUnderThePrivateTypeOfItsDataTypeAndName)
{
    SClipboardFixture f;
    f.Copy("curve", "Shape");
    EXPECT_TRUE(System::GetClipboard().HasFormat(kCurveClipboardType));

    auto intoCurve = f.Paste({{"object_id", "other_curve"}, {"applicative_type", "Shape"}});
    intoCurve->Execute();
    auto intoOtherName = f.Paste({{"object_id", "other_curve"}, {"applicative_type", "Form"}});
    intoOtherName->Execute();
    auto intoParam = f.Paste({{"object_id", "gain"}, {"applicative_type", "Shape"}});
    intoParam->Execute();
    ASSERT_EQ(f.boxes.GetBoxes().size(), 2u);
    EXPECT_EQ(f.boxes.GetBoxes()[0].messageText, "Paste Error");
    EXPECT_EQ(f.boxes.GetBoxes()[0].informativeText, "Could not paste data from clipboard.");
}

TEST(CPasteObjectActionTest, TextThatTheParameterCannotReadShowsThePasteError)
{
    SClipboardFixture f;
    ASSERT_TRUE(System::SetText("0.5"));
    auto paste = f.Paste({{"object_id", "gain"}, {"applicative_type", "system::text"}});
    paste->Execute();
    EXPECT_EQ(f.gain->GetValue(), 0.5);
    EXPECT_TRUE(f.boxes.GetBoxes().empty());
    ASSERT_TRUE(System::SetText("loud"));
    paste->Execute();
    EXPECT_EQ(f.gain->GetValue(), 0.5);
    ASSERT_EQ(f.boxes.GetBoxes().size(), 1u);
    EXPECT_EQ(f.boxes.GetBoxes()[0].messageText, "Paste Error");
}

TEST(CPasteObjectActionTest, ClipboardTextIsReadNoFurtherThanItsByteCount)
{
    SClipboardFixture f;
    const char bytes[] = {'a', 'b', 'c', 'X', 'Y'};
    ASSERT_TRUE(System::GetClipboard().SetData(bytes, 3, System::GetTextFormat()));
    auto paste = f.Paste({{"object_id", "text"}, {"applicative_type", "system::text"}});
    paste->Execute();
    EXPECT_STREQ(f.text->GetValue(), "abc");
}

TEST(CPasteObjectActionTest, TheEnableParameterChangesOnlyAfterTheClipboardChanged)
{
    SClipboardFixture f;
    DataModel::Objects::CCaptureParam& enabled = f.PublishParam("paste.enabled", 0.5, 0.0, 1.0);
    auto paste = f.Paste({{"id", "paste"}, {"object_id", "text"}, {"applicative_type", "system::text"}});
    EXPECT_EQ(f.timers.GetTimerCount(), 1);
    EXPECT_EQ(enabled.GetValue(), 0.0); // checked at once: no text yet
    enabled.SetValue(1.0);
    f.timers.Tick();
    EXPECT_EQ(enabled.GetValue(), 1.0); // the count did not move
    enabled.SetValue(0.0);
    ASSERT_TRUE(System::SetText("x"));
    f.timers.Tick();
    EXPECT_EQ(enabled.GetValue(), 1.0);
    EXPECT_FALSE(enabled.IsCapturing());
    paste->Disconnect();
    EXPECT_EQ(f.timers.GetTimerCount(), 0);
}

TEST(CPasteObjectActionTest, WithoutAnIdThereIsNoEnableCheck)
{
    SClipboardFixture f;
    (void)f.PublishParam(".enabled", 0.5, 0.0, 1.0);
    auto paste = f.Paste({{"object_id", "text"}, {"applicative_type", "system::text"}});
    EXPECT_EQ(f.timers.GetTimerCount(), 0);
    EXPECT_EQ(f.Face<DataModel::ICaptureParam>(".enabled")->GetValue(), 0.5);
}

TEST(CPasteObjectActionTest, ConnectNeedsTheObjectAndAlive)
{
    SCustomActionFixture f;
    CPasteObjectAction paste(SCustomActionFixture::Attributes({{"object_id", "missing"}}));
    EXPECT_FALSE(f.Connect(paste));
    EXPECT_EQ(f.Errors(), (std::vector<std::string>{"missing: Unknown identifier (object does not exist).",
                                                    "alive: Unknown identifier (object does not exist)."}));
}

} // namespace
} // namespace Vesk::AppEngine::GUIActions
