/*
 * Lays out and draws the axis labels through one shared traversal, VisitLabels, which formats each
 * value into a single text drawer and hands its corner to a callback. Draw paints at that corner,
 * while LayOutLabels records it with the text, so both yield the same labels in the same order.
 * Changes to the axis mapping or to a setting invalidate the picture.
 */
#include "framework/appengine/widgets/CGUIRulerGraphics.h"

#include <cmath>

#include "framework/graphics/IDrawSurface.h"

namespace Vesk::DataModel::GUIWidgets {

CGUIRulerGraphics::CGUIRulerGraphics(Controls::CParamViewerConfig& config)
    : m_config(config), m_textViewer(&m_label), m_textDrawer(m_textViewer, false)
{
    m_textDrawer.SetTransparent(true);
    m_listeners.Add(config.GetMappingChangedEvent(), [this] { InvalidateAll(); });
}

CGUIRulerGraphics::~CGUIRulerGraphics() = default;

template <class T>
void CGUIRulerGraphics::Store(T& field, T value)
{
    if (field == value)
        return;
    field = value;
    InvalidateAll();
}

void CGUIRulerGraphics::SetColor(const Core::CColor& color)
{
    m_textDrawer.SetTextColor(color);
    InvalidateAll();
}

void CGUIRulerGraphics::SetFont(const Graphics::IFont& font)
{
    m_textDrawer.SetFont(font);
    InvalidateAll();
}

void CGUIRulerGraphics::SetVertical(bool vertical)
{
    Store(m_vertical, vertical ? 1 : 0);
}

void CGUIRulerGraphics::SetMargin(int margin)
{
    Store(m_margin, margin);
}

void CGUIRulerGraphics::SetCentred(bool centred)
{
    Store(m_centred, centred);
}

void CGUIRulerGraphics::FitHeightToText()
{
    const int height = m_textDrawer.GetTextBoxSize().height;
    // A zero text height leaves the present size alone, so the ruler does not collapse.
    if (height != 0)
        SetSize({GetSize().width, height});
}

template <class Visit>
bool CGUIRulerGraphics::VisitLabels(Visit visit)
{
    const Objects::IConstParamInfo* info = m_config.GetParamInfo();
    const Core::C2DSize size = GetSize();
    if (info == nullptr)
        return false;
    double count = m_config.GetVisiblePositionsCount();
    if (count < 0.0)
        count = size.width;
    // One position would make the step below divide by zero; the negated test turns away NaN as
    // well.
    if (!(count > 1.0))
        return false;
    const double step = 1.0 / (count - 1.0);
    m_label.GetInfoRecord().CopyFrom(*info);
    const bool vertical = m_vertical != 0;
    // Only the side along the axis follows the text; the other side is pinned to the widget's
    // size.
    m_textDrawer.SetAutoSize(!vertical, vertical);
    if (vertical)
        m_textDrawer.SetSize({size.width, m_textDrawer.GetSize().height});
    else
        m_textDrawer.SetSize({m_textDrawer.GetSize().width, size.height});
    // Pixels from the first position to the last: a width of 121 with margin 10 gives 100, so
    // position 0.25 lands at 25 + 10 = 35.
    const int length = (vertical ? size.height : size.width) - 2 * m_margin - 1;
    const double origin = m_config.GetDefaultPosition(false);
    int shift = -1;
    const auto label = [&](double position) {
        m_label.SetValue(m_config.PositionToValue(position));
        m_textViewer.UpdateText();
        const int along = static_cast<int>(std::trunc(position * length + 0.5)) + m_margin;
        if (vertical) {
            // Half the text height, measured at the first label.
            if (shift < 0)
                shift = m_centred ? m_textDrawer.GetSize().height / 2 : 0;
            // Positions grow upwards while y grows downwards, hence the subtraction from the
            // height.
            visit(0, size.height - along - shift);
        } else {
            visit(along - (m_centred ? m_textDrawer.GetSize().width / 2 : 0), 0);
        }
    };
    // With five positions and an origin of 0.5 the order is 0.5, 0.75, 1, 0.25, 0. The half-step
    // tolerance in both loops keeps an end label that rounding has pushed slightly past 0 or 1.
    label(origin);
    for (int k = 1; origin + k * step <= 1.0 + step / 2.0; ++k)
        label(origin + k * step);
    for (int k = 1; origin - k * step >= -step / 2.0; ++k)
        label(origin - k * step);
    return true;
}

std::vector<CGUIRulerGraphics::SLabel> CGUIRulerGraphics::LayOutLabels()
{
    std::vector<SLabel> labels;
    (void)VisitLabels([&](int x, int y) { labels.push_back({x, y, m_textViewer.GetValue()}); });
    return labels;
}

void CGUIRulerGraphics::Draw(Graphics::IDrawSurface& surface)
{
    (void)VisitLabels([&](int x, int y) {
        surface.SaveState();
        surface.GetTransform().Translate(x, y);
        m_textDrawer.Draw(surface);
        surface.RestoreState();
    });
}

} // namespace Vesk::DataModel::GUIWidgets
