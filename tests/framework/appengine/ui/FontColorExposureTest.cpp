#include "framework/appengine/ui/FontColorExposure.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/graphics/CSharedFont.h"
#include "framework/graphics/Fonts.h"
#include "tests/support/appengine/AttributeSets.h"

#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using TestSupport::MakeAttributes;

namespace {

// A widget with a font and a colour (the colour read by reference, as text drawers have it).
class CStyledTarget {
public:
    CStyledTarget() : m_font(std::make_unique<Graphics::CSharedFont>(Graphics::GetFontManager())) {}
    const Graphics::IFont& GetFont() const { return *m_font; }
    void SetFont(const Graphics::IFont& font) { m_font->CopyFrom(font); }
    const Core::CColor& GetColor() const { return m_color; }
    void SetColor(const Core::CColor& color) { m_color = color; }
    Graphics::IFontDescription& Font() { return m_font->GetDescription(); }

private:
    std::unique_ptr<Graphics::CSharedFont> m_font;
    Core::CColor m_color{10, 20, 30};
};

class FontColorExposure : public ::testing::Test {
protected:
    void Request(const char* name) { m_factory.GetRequiredSet().Add(name); }
    DataModel::ICaptureParam* Param(const char* name)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureParam>(m_skinData.GetModel().GetObjects(), name, false);
    }

    CoreUtilities::CMemMessageLog m_log;
    AppEngine::CSkinParser m_parser{&m_log};
    AppEngine::CGUISkinData m_skinData{nullptr, nullptr, nullptr, nullptr, &m_log};
    AppEngine::CSkinModelFactory m_factory{&m_log, &m_parser, &m_skinData.GetModel()};
    CStyledTarget m_target;
};

} // namespace

TEST_F(FontColorExposure, FontSizeIsInSkinUnitsAndWeightIsBoldFrom700)
{
    for (const char* name : {"t.font_size", "t.font_weight", "t.font_style", "t.font_face"})
        Request(name);
    m_target.Font().SetSize(24, Graphics::kFontSizeInPoints);
    m_target.Font().SetWeight(650);
    m_target.Font().SetFaceName("DejaVu Sans");
    ASSERT_TRUE(
        AppEngine::ExposeFontProperties(m_factory, MakeAttributes({{"id", "t"}, {"font_size.max", "72"}}), m_target, 2.0));

    DataModel::ICaptureParam* size = Param("t.font_size");
    ASSERT_NE(size, nullptr);
    EXPECT_DOUBLE_EQ(size->GetValue(), 12);
    EXPECT_DOUBLE_EQ(size->GetInfo().GetMax(), 72);
    EXPECT_DOUBLE_EQ(size->GetInfo().GetDefault(), 12);
    size->SetValue(13);
    EXPECT_EQ(m_target.Font().GetSize(), 26);

    DataModel::ICaptureParam* weight = Param("t.font_weight");
    ASSERT_NE(weight, nullptr);
    EXPECT_DOUBLE_EQ(weight->GetValue(), 0);
    m_target.Font().SetWeight(700);
    EXPECT_DOUBLE_EQ(weight->GetValue(), 1);
    weight->SetValue(0);
    EXPECT_EQ(m_target.Font().GetWeight(), 400);
    weight->SetValue(1);
    EXPECT_EQ(m_target.Font().GetWeight(), 700);

    DataModel::ICaptureParam* style = Param("t.font_style");
    ASSERT_NE(style, nullptr);
    style->SetValue(1);
    EXPECT_TRUE(m_target.Font().IsItalic());

    auto* face = AppEngine::GetTypedObject<DataModel::ICaptureString>(m_skinData.GetModel().GetObjects(), "t.font_face", false);
    ASSERT_NE(face, nullptr);
    EXPECT_STREQ(face->GetValue(), "DejaVu Sans");
    face->SetValue("Serif");
    EXPECT_STREQ(m_target.Font().GetFaceName(), "Serif");
}

TEST_F(FontColorExposure, WithoutAnIdNothingIsPublished)
{
    Request(".font_size");
    EXPECT_TRUE(AppEngine::ExposeFontProperties(m_factory, MakeAttributes({}), m_target, 1.0));
    EXPECT_EQ(Param(".font_size"), nullptr);
}

TEST_F(FontColorExposure, ColourChannelsAreMadeOneByOneAndWriteClampedRoundedBytes)
{
    const auto attributes = MakeAttributes({{"id", "t"}, {"r.max", "0.5"}});
    ASSERT_TRUE(AppEngine::ExposeColorProperties(m_factory, "text_color", attributes, m_target, &CStyledTarget::GetColor,
                                                 &CStyledTarget::SetColor));
    EXPECT_EQ(Param("t.text_color.r"), nullptr);

    Request("t.text_color.r");
    ASSERT_TRUE(AppEngine::ExposeColorProperties(m_factory, "text_color", attributes, m_target, &CStyledTarget::GetColor,
                                                 &CStyledTarget::SetColor));
    DataModel::ICaptureParam* red = Param("t.text_color.r");
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(Param("t.text_color.g"), nullptr);
    EXPECT_STREQ(red->GetObjectInfo().GetName(), "r");
    EXPECT_DOUBLE_EQ(red->GetInfo().GetMax(), 0.5);
    EXPECT_NEAR(red->GetValue(), 10 / 255.0, 1e-9);
    red->SetValue(0.5);
    EXPECT_EQ(m_target.GetColor().r, 128);
    EXPECT_EQ(m_target.GetColor().g, 20);
    red->SetValue(1.2);
    EXPECT_EQ(m_target.GetColor().r, 255);
    red->SetValue(-1);
    EXPECT_EQ(m_target.GetColor().r, 0);
}
