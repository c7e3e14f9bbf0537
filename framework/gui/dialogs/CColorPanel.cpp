#include "framework/gui/dialogs/CColorPanel.h"
#include "framework/gui/dialogs/ISystemPanelScript.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLayoutOptions.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include <cstdio>
#include <cstring>

namespace Vesk::GUI::Dialogs {

namespace {
constexpr int kRight = 2;
constexpr int kCentre = 1;

int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
} // namespace

bool ParseHexColor(const char* text, Core::CColor& color)
{
    if (!text)
        return false;
    if (*text == '#')
        ++text;
    if (std::strlen(text) != 6)
        return false;
    int channels[3] = {};
    for (int i = 0; i < 3; ++i) {
        const int high = HexDigit(text[2 * i]);
        const int low = HexDigit(text[2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        channels[i] = high * 16 + low;
    }
    color = Core::CColor(static_cast<uint8_t>(channels[0]), static_cast<uint8_t>(channels[1]), static_cast<uint8_t>(channels[2]));
    return true;
}

CColorPanel::CColorPanel()
{
    m_swatch.SetSize({64, 48});
    m_hexBox.SetSize({100, m_hexBox.GetSize().height});
    m_closeButton.SetText("Close");
    m_hexBox.GetReturnEvent().AddListenerRef(m_applyCommand);
    m_closeButton.GetClickEvent().AddListenerRef(m_closeCommand);
    ShowColor();
}

CColorPanel::~CColorPanel()
{
    Destroy();
    m_hexBox.GetReturnEvent().RemoveListenerRef(m_applyCommand);
    m_closeButton.GetClickEvent().RemoveListenerRef(m_closeCommand);
}

void CColorPanel::SetColor(const Core::CColor& color)
{
    m_color = color;
    ShowColor();
    m_colorChanged.Notify();
}

void CColorPanel::ShowColor()
{
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", m_color.r, m_color.g, m_color.b);
    m_hexValue.SetValue(text);
    m_swatch.SetColor(m_color);
}

void CColorPanel::ApplyTypedColor()
{
    Core::CColor typed;
    if (ParseHexColor(m_hexValue.GetValue(), typed))
        SetColor(typed);
    else
        ShowColor();
}

bool CColorPanel::OnCreate(const IWindowCreateEvent& /*event*/)
{
    IWidget* content = PrepareContent();
    if (!content)
        return false;
    for (CWidget* child : std::initializer_list<CWidget*>{&m_swatch, &m_hexBox, &m_closeButton})
        (void)child->CreateInWidget(content);
    LayOut(*content);
    m_hexBox.SetFocus(true);
    CenterOnScreen();
    return true;
}

void CColorPanel::LayOut(IWidget& content)
{
    CWidgetLayoutCell root(&content, 12, 12, 10, Layout::kVertical);
    auto* row = new Layout::CGroupLayoutCell(0, 0, 0, 0, 10, Layout::kHorizontal);
    Layout::CLayoutOptions centred;
    centred.SetVAlign(kCentre);
    (void)row->InsertChild(new CWidgetLayoutCell(&m_swatch, 0, 0, 0, Layout::kVertical), centred, 1);
    (void)row->InsertChild(new CWidgetLayoutCell(&m_hexBox, 0, 0, 0, Layout::kVertical), centred, 1);
    (void)root.InsertChild(row, Layout::CLayoutOptions(), 1);
    Layout::CLayoutOptions right;
    right.SetHAlign(kRight);
    (void)root.InsertChild(new CWidgetLayoutCell(&m_closeButton, 0, 0, 0, Layout::kVertical), right, 1);
    root.SetAutoWidth(true);
    root.SetAutoHeight(true);
    root.UpdateSize();
    root.Arrange({0.0, 0.0}, {0, 0});
}

void CColorPanel::RunModalForWindow()
{
    m_closeAnnounced = false;
    (void)RunPanelModal();
}

void CColorPanel::HandToScript(ISystemPanelScript& script)
{
    script.RunColorPanel(*this);
}

void CColorPanel::OnWillCloseHook()
{
    if (!m_closeAnnounced) {
        m_closeAnnounced = true;
        m_willClose.Notify();
    }
}

} // namespace Vesk::GUI::Dialogs
