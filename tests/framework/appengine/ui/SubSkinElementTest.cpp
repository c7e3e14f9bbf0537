// VSML_WIDGET in a skin loaded by a skin widget: the sub-skin loads at the end of the build, its
// properties, held-back loading, and its persistent data in the parent's saved state.
#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/appengine/ui/CSubSkinPersistentData.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"
#include "tests/support/serialization/XmlText.h"

#include <gtest/gtest.h>

#include <string>

namespace Vesk::AppEngine {
namespace {

class SubSkinElement : public ::testing::Test {
protected:
    SubSkinElement()
    {
        m_temp.WriteFile("skin/inner.vsml", R"(<SKIN width="20" height="10"><MODEL>
            <PARAM id="inner" max="1" persistent="true"/><REQUIRED_OBJECTS object_ids="inner"/></MODEL></SKIN>)");
        m_widget.SetShowMessages(false);
    }
    ~SubSkinElement() override { m_widget.UnloadSkin(); }

    bool Load(const std::string& element)
    {
        m_temp.WriteFile(
            "skin/main.vsml",
            "<SKIN>" + element +
                R"(<MODEL><REQUIRED_OBJECTS object_ids="sub.src;sub.innerVSML;sub.load_enabled;sub.loaded"/></MODEL></SKIN>)");
        return m_widget.LoadSkinFile(m_temp.Sub("skin/main.vsml").c_str(), nullptr, 1.0);
    }
    template <class T>
    T* Find(const char* id)
    {
        return GetTypedObject<T>(m_widget.GetSkinUI().GetModel().GetObjects(), id, false);
    }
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
    CGUISkinWidget m_widget;
};

TEST_F(SubSkinElement, TheFileLoadsAtTheEndOfTheBuildAndItsPropertiesReadTheSource)
{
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
    const std::string text = TestSupport::XmlText(document);
    EXPECT_NE(text.find("srcType=\"file\""), std::string::npos) << text;
    EXPECT_NE(text.find("src=\"inner.vsml\""), std::string::npos) << text;
    // The sub-skin's own model state, with its persistent parameter.
    EXPECT_NE(text.find("\"inner\""), std::string::npos) << text;

    auto* property = Find<DataModel::ICaptureCustomProperty>("sub.persistent_data");
    ASSERT_NE(property, nullptr);
    CSubSkinPersistentData markup;
    markup.m_kind = CSubSkinPersistentData::kStringSource;
    markup.m_source = R"(<SKIN><MODEL><STRING id="restored"/><REQUIRED_OBJECTS object_ids="restored"/></MODEL></SKIN>)";
    property->SetValue(markup);
    const CSubSkinPersistentData* data = Data();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(data->m_kind, CSubSkinPersistentData::kStringSource);
    EXPECT_EQ(data->m_source, markup.m_source);
}

} // namespace
} // namespace Vesk::AppEngine
