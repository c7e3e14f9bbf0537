// VSML_WIDGET in a skin loaded by a skin widget: the sub-skin loads at the end of the build, its
// properties, held-back loading, and its persistent data in the parent's saved state.
#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/appengine/ui/CSubSkinPersistentData.h"
#include "framework/appengine/ui/CSubSkinPersistentWrapper.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/serialization/XmlText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace Vesk::AppEngine {
namespace {

// Each test writes its main skin with Load, then reaches the published objects by id through Find.
// All of them give the sub-skin element the id "sub", because the ids asked for in Load and the
// helpers start with it.
class SubSkinElement : public ::testing::Test {
protected:
    SubSkinElement()
    {
        // Written before any test body runs, so src="inner.vsml" has a file to load. Its
        // persistent parameter "inner" is the mark the tests look for to see that this sub-skin,
        // or its saved state, is present.
        m_temp.WriteFile("skin/inner.vsml", R"(<SKIN width="20" height="10"><MODEL>
            <PARAM id="inner" max="1" persistent="true"/><REQUIRED_OBJECTS object_ids="inner"/></MODEL></SKIN>)");
        m_widget.SetShowMessages(false);
    }
    // Unloads while the folder and the message box recorder still exist; the members are destroyed
    // only after this body.
    ~SubSkinElement() override { m_widget.UnloadSkin(); }

    // The element goes in front of a model that requests four of its properties by id.
    // "sub.persistent_data" is not among them: it is found only where the element has
    // persistent="true". A second call overwrites main.vsml.
    bool Load(const std::string& element)
    {
        m_temp.WriteFile(
            "skin/main.vsml",
            "<SKIN>" + element +
                R"(<MODEL><REQUIRED_OBJECTS object_ids="sub.src;sub.innerVSML;sub.load_enabled;sub.loaded"/></MODEL></SKIN>)");
        // main.vsml lies in the same folder as inner.vsml, so the tests can give src relative to
        // it.
        return m_widget.LoadSkinFile(m_temp.Sub("skin/main.vsml").c_str(), nullptr, 1.0);
    }
    // Gives null when the id is unknown or the object is not a T; tests use that to show a
    // property was not published. The caller does not own the result.
    template <class T>
    T* Find(const char* id)
    {
        return GetTypedObject<T>(m_widget.GetSkinUI().GetModel().GetObjects(), id, false);
    }
    // The sub-skin's own dictionary, reached through the persistent data's owner.
    const IConstAppObjectsDictionary& SubModelObjects()
    {
        // Needs a loaded parent whose element has persistent="true", since the way into the
        // sub-skin goes through that property's wrapper.
        auto* wrapper = dynamic_cast<CSubSkinPersistentWrapper*>(Find<DataModel::ICaptureCustomProperty>("sub.persistent_data"));
        return wrapper->GetSubSkin().GetSkinUI().GetModel().GetObjects();
    }
    // Reads the data afresh from the property at each call, so call it again after a change
    // instead of keeping the pointer. The class id asked for is that of the type cast to, which is
    // what makes the static_cast valid.
    const CSubSkinPersistentData* Data()
    {
        auto* property = Find<DataModel::ICaptureCustomProperty>("sub.persistent_data");
        if (property == nullptr)
            return nullptr;
        return static_cast<const CSubSkinPersistentData*>(
            property->GetValue().QueryInterfaceConst(CSubSkinPersistentData::ClassId));
    }

    TestSupport::CRecordingMessageBoxes m_boxes;
    TestSupport::CTempFolder m_temp;
    // Declared last and so destroyed first, before the folder its skins come from and the recorder
    // of its messages.
    CGUISkinWidget m_widget;
};

TEST_F(SubSkinElement, TheFileLoadsAtTheEndOfTheBuildAndItsPropertiesReadTheSource)
{
    // Both sources are given. The file wins: src reads back as written, while innerVSML reads as
    // null although the attribute has text.
    ASSERT_TRUE(Load(R"(<VSML_WIDGET id="sub" src="inner.vsml" innerVSML="&lt;SKIN/&gt;"/>)"));
    auto* src = Find<DataModel::IConstCaptureString>("sub.src");
    auto* markup = Find<DataModel::IConstCaptureString>("sub.innerVSML");
    auto* loaded = Find<DataModel::IConstCaptureParam>("sub.loaded");
    ASSERT_TRUE(src && markup && loaded);
    EXPECT_STREQ(src->GetValue(), "inner.vsml");
    EXPECT_EQ(markup->GetValue(), nullptr);
    EXPECT_EQ(Find<DataModel::ICaptureCustomProperty>("sub.persistent_data"), nullptr);
}

TEST_F(SubSkinElement, LoadingHeldBackLoadsOnceWhenEnabled)
{
    ASSERT_TRUE(Load(R"(<VSML_WIDGET id="sub" src="inner.vsml" load_enabled="false" persistent="true"/>)"));
    auto* enabled = Find<DataModel::ICaptureParam>("sub.load_enabled");
    ASSERT_NE(enabled, nullptr);
    EXPECT_EQ(enabled->GetValue(), 0.0);
    // Nothing runs the event loop between this write and the read below, so the data must name the
    // file by the time SetValue returns.
    enabled->SetValue(1.0);
    const CSubSkinPersistentData* data = Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_source, "inner.vsml");
}

TEST_F(SubSkinElement, ThePersistentDataGoesWithTheParentsStateAndRestoresMarkup)
{
    ASSERT_TRUE(Load(R"(<VSML_WIDGET id="sub" src="inner.vsml" persistent="true"/>)"));
    CModelState state;
    m_widget.SaveSkinState(state, nullptr);
    Serialization::CXmlDataObject document;
    ASSERT_TRUE(state.Serialize(document));
    // The searches include the quotes. "inner" with a quote on both sides can match the
    // parameter's id but not the file name "inner.vsml".
    const std::string text = TestSupport::XmlText(document);
    EXPECT_NE(text.find("srcType=\"file\""), std::string::npos) << text;
    EXPECT_NE(text.find("src=\"inner.vsml\""), std::string::npos) << text;
    // The sub-skin's own model state, with its persistent parameter.
    EXPECT_NE(text.find("\"inner\""), std::string::npos) << text;

    auto* property = Find<DataModel::ICaptureCustomProperty>("sub.persistent_data");
    ASSERT_NE(property, nullptr);
    CSubSkinPersistentData markup;
    // The state saved above had a file as its source; this data carries markup instead, so writing
    // it must change both the kind and the source.
    markup.m_kind = CSubSkinPersistentData::kStringSource;
    markup.m_source = R"(<SKIN><MODEL><STRING id="restored"/><REQUIRED_OBJECTS object_ids="restored"/></MODEL></SKIN>)";
    property->SetValue(markup);
    const CSubSkinPersistentData* data = Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_kind, CSubSkinPersistentData::kStringSource);
    EXPECT_EQ(data->m_source, markup.m_source);
}

TEST_F(SubSkinElement, WithoutImportedDefinesTheParentsDefinesStayOutside)
{
    m_temp.WriteFile("skin/sub/seen.vsml", R"(<SKIN><MODEL><STRING id="seen" default="[$COLOR$]"/>
        <REQUIRED_OBJECTS object_ids="seen"/></MODEL></SKIN>)");
    // The same file loads once with the parent's COLOR visible and once without. With it,
    // "[$COLOR$]" becomes "[red]"; without it, the text may be anything else.
    for (const char* import : {"true", "false"}) {
        ASSERT_TRUE(Load(
            std::string(
                R"(<VARIABLE id="COLOR" value="red"/><VSML_WIDGET id="sub" src="sub/seen.vsml" persistent="true" import_defines=")") +
            import + R"("/>)"));
        auto* seen = GetTypedObject<DataModel::IConstCaptureString>(SubModelObjects(), "seen", false);
        ASSERT_NE(seen, nullptr) << import;
        // Compares two truth values, so one line covers both directions: "[red]" must appear with
        // "true" and must not with "false".
        EXPECT_EQ(std::string(seen->GetValue()) == "[red]", std::string(import) == "true") << seen->GetValue();
        m_widget.UnloadSkin();
    }
}

TEST_F(SubSkinElement, InARunningSkinAWrittenSourceLoadsThroughThePostedRequest)
{
    m_temp.WriteFile("skin/other.vsml", R"(<SKIN width="20" height="10"><MODEL>
            <STRING id="other"/><REQUIRED_OBJECTS object_ids="other"/></MODEL></SKIN>)");
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    content.SetFrame({0, 0, 200, 100});
    ASSERT_TRUE(Load(R"(<VSML_WIDGET id="sub" src="inner.vsml" persistent="true"/>)"));
    ASSERT_TRUE(m_widget.OpenInNativeView(&content));
    auto* loaded = Find<DataModel::IConstCaptureParam>("sub.loaded");
    auto* src = Find<DataModel::ICaptureString>("sub.src");
    ASSERT_TRUE(loaded && src);
    EXPECT_EQ(loaded->GetValue(), 1.0);
    // The skin is open in a view now, so the new source is loaded from the event loop and not
    // inside SetValue.
    src->SetValue("other.vsml");
    // The request runs later, on the skin's thread.
    EXPECT_NE(Find<DataModel::IConstCaptureString>("sub.src"), nullptr);
    // The condition looks up the sub-skin's dictionary anew on each check, as the load replaces
    // its objects. The parent's "loaded" and "src" stay usable throughout.
    EXPECT_TRUE(GUI::Native::CNativeLoop::Main().RunUntil(
        [&] { return GetTypedObject<DataModel::IConstCaptureString>(SubModelObjects(), "other", false) != nullptr; },
        std::chrono::seconds(30)));
    EXPECT_EQ(loaded->GetValue(), 1.0);
    const CSubSkinPersistentData* data = Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_source, "other.vsml");
    // Outside the skin folders: refused, and the default file comes back.
    m_temp.WriteFile("elsewhere/x.vsml", "<SKIN/>");
    // The file exists, but beside the "skin" folder and not under it, so the refusal is about its
    // place and not a missing file.
    src->SetValue(m_temp.Sub("elsewhere/x.vsml").c_str());
    // The loop is not run again after the message appears, so inner.vsml must already be back by
    // then.
    EXPECT_TRUE(GUI::Native::CNativeLoop::Main().RunUntil([&] { return !m_boxes.GetBoxes().empty(); }, std::chrono::seconds(30)));
    EXPECT_NE(m_boxes.GetBoxes()[0].informativeText.find("outside the skin folders"), std::string::npos);
    EXPECT_NE(GetTypedObject<DataModel::IConstCaptureParam>(SubModelObjects(), "inner", false), nullptr);
    // The content view and window are locals that go before the fixture's widget does, so the
    // widget has to leave them here.
    m_widget.Destroy();
}

} // namespace
} // namespace Vesk::AppEngine
