#include "framework/gui/dialogs/CLogTextDrawer.h"
#include "framework/graphics/Fonts.h"
#include "framework/graphics/IDrawSurface.h"
#include "framework/graphics/TextMeasurement.h"
#include "framework/gui/native/GUIUtilities.h"
#include <algorithm>
#include <cmath>

namespace Vesk::GUI::Dialogs {

namespace {
constexpr double kMargin = 5.0;
constexpr int kEmptySize = 10;
} // namespace

CLogTextDrawer::CLogTextDrawer() : CLogTextDrawer(Graphics::GetDefaultFont()) {}

CLogTextDrawer::CLogTextDrawer(const Graphics::IFont& font) : m_font(font.Clone())
{
    UpdateSize();
}

CLogTextDrawer::~CLogTextDrawer() = default;

bool CLogTextDrawer::SetOpacity(double opacity)
{
    m_opacity = opacity;
    return true;
}

void CLogTextDrawer::SetBackingScaleFactor(double scale)
{
    m_backingScale = scale;
    UpdateSize();
}

void CLogTextDrawer::AddLine(const char* line)
{
    if (!line)
        return;
    m_lines.emplace_back(line);
    UpdateSize();
}

void CLogTextDrawer::RemoveAllLines()
{
    m_lines.clear();
    UpdateSize();
}

Core::CCharString CLogTextDrawer::GetText() const
{
    Core::CCharString text;
    text.Reserve(1024);
    for (const Core::CCharString& line : m_lines) {
        text.AppendString(line);
        text.Append("\n");
    }
    return text;
}

double CLogTextDrawer::GetLineHeight() const
{
    return 1.5 * m_font->GetSizeIn(nullptr);
}

void CLogTextDrawer::UpdateSize()
{
    if (m_lines.empty()) {
        SetSize({kEmptySize, kEmptySize});
        return;
    }
    int widest = 0;
    for (const Core::CCharString& line : m_lines)
        widest = std::max(widest, Graphics::MeasureTextSize(line.GetString(), m_font.get(), nullptr, m_backingScale).width);
    const double height = 2.0 * kMargin + static_cast<double>(m_lines.size()) * GetLineHeight();
    SetSize({static_cast<int>(std::lround(widest + 2.0 * kMargin)), static_cast<int>(std::lround(height))});
}

void CLogTextDrawer::Draw(Graphics::IDrawSurface& surface)
{
    surface.SaveState();
    surface.GetFont().SetFont(m_font.get());
    const double lineHeight = GetLineHeight();
    double y = m_font->GetSizeIn(nullptr) + kMargin;
    const uint32_t color = GetSystemColor(0);
    surface.GetSource().SetRGBA((color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0, ((color >> 16) & 0xFF) / 255.0, m_opacity);
    for (const Core::CCharString& line : m_lines) {
        double x = kMargin;
        double lineY = y;
        surface.SnapToDevicePixel(x, lineY);
        surface.GetPath().MoveTo(x, lineY);
        surface.WriteText(line.GetString());
        y += lineHeight;
    }
    surface.RestoreState();
}

} // namespace Vesk::GUI::Dialogs
