// A small dialog laid out and painted offscreen: a header of light widgets (a text and a colour
// swatch) in a hosted light tree, a table of native fields with a flexible column, and a row of
// buttons pushed to the right. The picture is written as "layout-dialog.png" into the test
// temporary folder so that a person can look at it; the test checks the pixels that prove the placement.
#include <cairo.h>

#include <gtest/gtest.h>

#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/light/CTextLightWidget.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/gui/CTestLightWidget.h"

using namespace Vesk;
using namespace Vesk::Layout;
using GUI::CLightWidgetAdapter;
using GUI::CLightWidgetLayoutCell;
using GUI::CWidgetLayoutCell;
using GUI::LightWidgets::CTextLightWidget;
using TestSupport::CFilledWidget;
using TestSupport::CTestLightWidget;

namespace {

constexpr Core::CColor kDialog{70, 74, 82};
constexpr Core::CColor kPanel{225, 228, 232};
constexpr Core::CColor kSwatch{240, 140, 30};
constexpr Core::CColor kField{40, 160, 90};
constexpr Core::CColor kWideField{60, 110, 200};
constexpr Core::CColor kButton{200, 200, 205};

// The light tree of the header and the widget that hosts it.
struct CHeader {
    CHeader()
    {
        title.GetTextValue().SetValue("Output level");
        panel.AddChild(&title, 0, nullptr);
        panel.AddChild(&swatch, 0, nullptr);
    }
    ~CHeader() { panel.RemoveAllChildren(); }

    CTestLightWidget panel{{10, 10}, kPanel};
    CTextLightWidget title{true, true};
    CTestLightWidget swatch{{24, 24}, kSwatch};
    CLightWidgetAdapter adapter{&panel, 0};
};

class DialogLayoutTest : public ::testing::Test {
protected:
    DialogLayoutTest() : m_window(&m_content)
    {
        m_content.SetFrame({0, 0, 320, 200});
        m_content.SetFlipped(true);
    }

    [[nodiscard]] uint32_t Pixel(int x, int y) const
    {
        const Graphics::CBitmapContext* backing = m_window.GetBacking();
        const auto* row = backing->GetData() + static_cast<size_t>(y) * backing->GetBytesPerRow();
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFFu;
    }
    [[nodiscard]] static uint32_t Packed(const Core::CColor& color)
    {
        return (uint32_t{color.r} << 16) | (uint32_t{color.g} << 8) | color.b;
    }
    void WritePNG(const char* path) const
    {
        Graphics::CBitmapContext* backing = m_window.GetBacking();
        cairo_surface_t* surface = cairo_image_surface_create_for_data(
            backing->GetData(), CAIRO_FORMAT_RGB24, backing->GetWidth(), backing->GetHeight(), backing->GetBytesPerRow());
        EXPECT_EQ(cairo_surface_write_to_png(surface, path), CAIRO_STATUS_SUCCESS);
        cairo_surface_destroy(surface);
    }

    GUI::Native::CNativeView m_content;
    GUI::Native::CNativeWindow m_window;
};

TEST_F(DialogLayoutTest, LaysOutAndPaintsLightAndNativeWidgetsInGroupsAndATable)
{
    CFilledWidget dialog(kDialog);
    CHeader header;
    CFilledWidget field(kField);
    CFilledWidget wide(kWideField);
    CFilledWidget stretched(kField);
    CFilledWidget cancel(kButton);
    CFilledWidget ok(kButton);
    field.SetSize({60, 20});
    wide.SetSize({140, 20});
    stretched.SetSize({30, 20});
    cancel.SetSize({64, 24});
    ok.SetSize({64, 24});
    ASSERT_TRUE(dialog.CreateIn(m_content));
    for (GUI::CWidget* widget :
         {static_cast<GUI::CWidget*>(&header.adapter), static_cast<GUI::CWidget*>(&field), static_cast<GUI::CWidget*>(&wide),
          static_cast<GUI::CWidget*>(&stretched), static_cast<GUI::CWidget*>(&cancel), static_cast<GUI::CWidget*>(&ok)})
        ASSERT_TRUE(widget->CreateInWidget(&dialog));

    // dialog: a column; its header hosts a row of light widgets.
    CWidgetLayoutCell root(&dialog, 12, 12, 10, kVertical);
    root.SetAutoSize(true);
    auto* headerCell = new CWidgetLayoutCell(&header.adapter, 0, 0, 0, kStack);
    headerCell->SetAutoSize(true);
    auto* panelCell = new CLightWidgetLayoutCell(&header.panel, 8, 6, 12, kHorizontal);
    panelCell->SetAutoSize(true);
    panelCell->InsertChild(new CLightWidgetLayoutCell(&header.title, 0, 0, 0, kVertical), CLayoutOptions(), 1);
    panelCell->InsertChild(new CLightWidgetLayoutCell(&header.swatch, 0, 0, 0, kVertical), CLayoutOptions(), 1);
    // The adapter follows its root light widget: the panel fills the header's width by flex.
    CLayoutOptions filling;
    filling.SetFlex(1.0);
    headerCell->InsertChild(panelCell, filling, 1);
    CLayoutOptions fill;
    fill.SetRelativeWidth(1.0);
    root.InsertChild(headerCell, fill, 1);

    // A table: the second row's field stretches to fill its column.
    auto* table = new CTableLayoutCell(0, 0, 0, 0, 8, 6);
    table->AddRow(CTableLayoutCell::CRowOptions());
    CLayoutOptions left;
    left.SetHAlign(Core::Align::kLeft);
    table->InsertChild(new CWidgetLayoutCell(&field, 0, 0, 0, kVertical), left, 1);
    table->InsertChild(new CWidgetLayoutCell(&wide, 0, 0, 0, kVertical), left, 1);
    table->AddRow(CTableLayoutCell::CRowOptions());
    CLayoutOptions stretch;
    stretch.SetFlex(1.0);
    table->InsertChild(new CWidgetLayoutCell(&stretched, 0, 0, 0, kVertical), stretch, 1);
    root.InsertChild(table, CLayoutOptions(), 1);

    // Buttons at the right end of a full-width row.
    auto* buttons = new CGroupLayoutCell(0, 0, 0, 0, 8, kHorizontal);
    buttons->SetInternalHAlign(Core::Align::kRight);
    buttons->InsertChild(new CWidgetLayoutCell(&cancel, 0, 0, 0, kVertical), CLayoutOptions(), 1);
    buttons->InsertChild(new CWidgetLayoutCell(&ok, 0, 0, 0, kVertical), CLayoutOptions(), 1);
    root.InsertChild(buttons, fill, 1);

    root.Place({0.0, 0.0});
    m_window.DisplayIfNeeded();
    WritePNG((testing::TempDir() + "layout-dialog.png").c_str());

    // The dialog wraps its content: the table is 60 + 8 + 140 wide, plus the margins.
    EXPECT_EQ(dialog.GetSize().width, 12 + 208 + 12);
    const Core::C2DSize titleSize = header.title.GetSize();
    ASSERT_GT(titleSize.width, 0);
    EXPECT_EQ(header.adapter.GetSize().width, 208);
    EXPECT_EQ(header.adapter.GetSize().height, 6 + std::max(titleSize.height, 24) + 6);
    const int tableTop = 12 + header.adapter.GetSize().height + 10;
    EXPECT_EQ(field.GetPosition().y, tableTop);
    EXPECT_EQ(wide.GetPosition().x, 12 + 60 + 8);
    EXPECT_EQ(stretched.GetPosition().y, tableTop + 20 + 6);
    EXPECT_EQ(stretched.GetSize().width, 60);
    const int buttonsTop = tableTop + 20 + 6 + 20 + 10;
    EXPECT_EQ(ok.GetPosition().x, 12 + 208 - 64);
    EXPECT_EQ(cancel.GetPosition().x, 12 + 208 - 64 - 8 - 64);
    EXPECT_EQ(ok.GetPosition().y, buttonsTop);

    // Pixels: the swatch sits after the title inside the panel, fields and buttons where placed.
    const int swatchX = 12 + 8 + titleSize.width + 12;
    EXPECT_EQ(Pixel(swatchX + 2, 12 + header.adapter.GetSize().height / 2), Packed(kSwatch));
    EXPECT_EQ(Pixel(12 + 2, 12 + 2), Packed(kPanel));
    EXPECT_EQ(Pixel(12 + 60 + 8 + 2, tableTop + 2), Packed(kWideField));
    EXPECT_EQ(Pixel(12 + 60 + 2, tableTop + 2), Packed(kDialog)); // the column gap
    EXPECT_EQ(Pixel(12 + 208 - 2, buttonsTop + 2), Packed(kButton));
    EXPECT_EQ(Pixel(12 + 2, buttonsTop + 2), Packed(kDialog));
}

} // namespace
