#include "framework/gui/light/CTextLightWidget.h"
#include "framework/gui/native/GUIUtilities.h"

namespace Vesk::GUI::LightWidgets {

namespace {

constexpr int kTextColor = 0;
constexpr int kControlBackgroundColor = 3;

Core::CColor SystemColor(int index)
{
    const uint32_t packed = GetSystemColor(index);
    return {static_cast<uint8_t>(packed & 0xFF), static_cast<uint8_t>((packed >> 8) & 0xFF),
            static_cast<uint8_t>((packed >> 16) & 0xFF)};
}

} // namespace

CTextLightWidget::CTextLightWidget(bool transparent, bool automaticSize) : m_drawer(m_text, automaticSize)
{
    m_drawer.SetTransparent(transparent);
    m_drawer.SetBackgroundColor(SystemColor(kControlBackgroundColor));
    m_drawer.SetTextColor(SystemColor(kTextColor));
    ConnectGraphics();
}

CTextLightWidget::~CTextLightWidget()
{
    DisconnectGraphics();
}

} // namespace Vesk::GUI::LightWidgets
