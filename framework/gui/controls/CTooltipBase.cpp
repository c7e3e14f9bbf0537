/*
 * Registers tooltip rectangles with native views and answers their text requests. The list of
 * areas outlives hosting: the Create calls add an area where needed, then Host disconnects them
 * all, sets the host and connects them again. A connected area listens to its widgets and
 * registers its rectangle anew on each event. A request arrives at RequestText with the area as
 * user data, and TextFor tests the point before it gives a text.
 */
#include "framework/gui/controls/CTooltipBase.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/light/ILightWidget.h"
#include "framework/gui/light/LightWidgetGeometry.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/windows/IWindow.h"

namespace Vesk::GUI::Widgets {

namespace {

Native::CNativeView* ViewOf(IWidget* widget)
{
    return widget ? static_cast<Native::CNativeView*>(widget->GetNativeHandle()) : nullptr;
}

} // namespace

CTooltipBase::TTArea::TTArea(CTooltipBase& tooltip, ILightWidget* light, TextValue* text, bool owned)
    : Core::TOwnership<TextValue>(text, owned), m_lightWidget(light), m_owner(this, &CTooltipBase::RequestText),
      m_tooltip(tooltip)
{
}

CTooltipBase::TTArea::~TTArea()
{
    Disconnect(true);
}

Native::CNativeView* CTooltipBase::TTArea::FindView() const
{
    // A light widget's view comes from its own host widget, not from m_host.
    if (m_lightWidget)
        return ViewOf(m_lightWidget->GetHostWidget());
    return ViewOf(m_tooltip.m_host);
}

void CTooltipBase::TTArea::RemoveRect()
{
    // A tag of -1 means no rectangle is registered, so repeated removal does nothing.
    if (m_tag == -1)
        return;
    if (Native::CNativeView* view = FindView())
        view->RemoveToolTip(m_tag);
    m_tag = -1;
}

void CTooltipBase::TTArea::Listen(bool listen)
{
    // One lambda serves both directions, so the events left are the same as those joined, provided
    // m_host has not changed in between.
    auto apply = [&](Core::IEventProvider& event) {
        listen ? event.AddListenerRef(m_updateCommand) : event.RemoveListenerRef(m_updateCommand);
    };
    if (IWidget* host = m_tooltip.m_host) {
        apply(host->GetSizeChangedEvent());
        apply(host->GetPositionInHostChangedEvent());
    }
    if (m_lightWidget) {
        apply(m_lightWidget->GetSizeChangedEvent());
        apply(m_lightWidget->GetPositionInHostChangedEvent());
        apply(m_lightWidget->GetVisibilityChangedEvent());
    }
}

void CTooltipBase::TTArea::Connect()
{
    // Guards against adding the listeners twice; later changes of geometry run Update alone.
    if (m_connected)
        return;
    Listen(true);
    m_connected = true;
    Update();
}

void CTooltipBase::TTArea::Disconnect(bool deleteText)
{
    if (m_connected) {
        RemoveRect();
        Listen(false);
        m_connected = false;
    }
    // Destroy passes false, so the text is still there for the next Connect. The destructors pass
    // true, which clears it even in an area that was never connected.
    if (deleteText)
        Set(nullptr, false);
}

void CTooltipBase::TTArea::Update()
{
    // The old rectangle goes first, so a widget that is now hidden or empty leaves none behind.
    // The early returns below keep the area connected, and a later event can register it again.
    RemoveRect();
    Native::CNativeView* view = FindView();
    if (!view)
        return;
    Core::C2DRectangle rect;
    if (m_lightWidget) {
        rect = GetLightWidgetVisibleRect(*m_lightWidget);
    } else {
        // The view was found through m_host in this branch, so the host is not null.
        const Core::C2DSize size = m_tooltip.m_host->GetSize();
        rect = {0, 0, size.width, size.height};
    }
    if (rect.width < 1 || rect.height < 1)
        return;
    const double height = view->GetFrame().height;
    // An unflipped view counts y from the bottom: in a view 100 high, a rectangle at y 10 with
    // height 20 goes to 70.
    const double y = view->IsFlipped() ? rect.y : height - rect.y - rect.height;
    // The user data must be the TTArea pointer itself, since RequestText casts it straight back to
    // that type.
    m_tag =
        view->AddToolTipRect({static_cast<double>(rect.x), y, static_cast<double>(rect.width), static_cast<double>(rect.height)},
                             m_owner.IsBuilt() ? &m_owner : nullptr, this);
}

CTooltipBase::CTooltipBase(TextValue* text, bool, bool owned) : m_text(text, owned) {}

CTooltipBase::~CTooltipBase()
{
    // Disconnecting reads m_host through the area's reference to the tooltip, so it happens while
    // the tooltip's members still exist.
    for (auto& area : m_areas)
        area->Disconnect(true);
    m_areas.clear();
}

bool CTooltipBase::HasAreaFor(const ILightWidget* light) const
{
    for (const auto& area : m_areas) {
        if (area->m_lightWidget == light)
            return true;
    }
    return false;
}

void CTooltipBase::Host(IWidget* host)
{
    // Connect does nothing on a connected area, so hosting again, even in the same widget, has to
    // disconnect first.
    Destroy();
    m_host = host;
    for (auto& area : m_areas)
        area->Connect();
}

bool CTooltipBase::CreateInLightWidget(IWidgetBase* parent)
{
    auto* light = dynamic_cast<ILightWidget*>(parent);
    if (!light) {
        auto* widget = dynamic_cast<IWidget*>(parent);
        return widget && CreateInWidget(widget);
    }
    light->SetMouseSensitive(true);
    // An area without a light widget covers the whole host, so none is added beside it. The text
    // is passed as not owned because m_text holds it.
    if (!HasAreaFor(light) && !HasAreaFor(nullptr))
        m_areas.push_back(std::make_unique<TTArea>(*this, light, m_text.Get(), false));
    IWidget* host = light->GetHostWidget();
    if (!host)
        return false;
    Host(host);
    return true;
}

bool CTooltipBase::CreateInWidget(IWidget* widget)
{
    if (!widget)
        return false;
    widget->SetMouseSensitive(true);
    if (!HasAreaFor(nullptr))
        m_areas.push_back(std::make_unique<TTArea>(*this, nullptr, m_text.Get(), false));
    Host(widget);
    return true;
}

bool CTooltipBase::CreateInWindow(IWindow* window)
{
    IWidget* content = window ? window->GetContent() : nullptr;
    return content && CreateInWidget(content);
}

void CTooltipBase::Destroy()
{
    // The areas find the old view and events through m_host, so it is cleared only after they
    // disconnect.
    for (auto& area : m_areas)
        area->Disconnect(false);
    m_host = nullptr;
}

bool CTooltipBase::AddArea(ILightWidget* light, TextValue* text, bool owned)
{
    if (light)
        light->SetMouseSensitive(true);
    m_areas.push_back(std::make_unique<TTArea>(*this, light, text, owned));
    // Without a host the area waits in the list until Host connects it.
    if (m_host)
        m_areas.back()->Connect();
    return true;
}

const char* CTooltipBase::RequestText(void* area, Native::CNativeView* view, double x, double y)
{
    auto* tooltipArea = static_cast<TTArea*>(area);
    return tooltipArea->m_tooltip.TextFor(*tooltipArea, view, x, y);
}

const char* CTooltipBase::TextFor(TTArea& area, Native::CNativeView* view, double x, double y)
{
    // Framework coordinates: top-left origin.
    const Core::C2DPoint point{static_cast<int32_t>(x),
                               static_cast<int32_t>(view->IsFlipped() ? y : view->GetFrame().height - y)};
    if (ILightWidget* light = area.m_lightWidget) {
        const Core::C2DPoint origin = light->GetPositionInHost();
        const Core::C2DSize size = light->GetSize();
        // The far edges are outside: an origin of 10 and a width of 20 take x from 10 to 29. The
        // hit test then gets the point relative to the light widget.
        const bool inside =
            point.x >= origin.x && point.y >= origin.y && point.x < origin.x + size.width && point.y < origin.y + size.height;
        if (!inside || !light->IsVisibleOnScreen() || !light->HitTest({point.x - origin.x, point.y - origin.y}))
            return nullptr;
    } else if (!m_host || !m_host->HitTest(point) || !m_host->IsVisibleOnScreen()) {
        return nullptr;
    }
    const char* text = area.Get() ? area.Get()->GetValue() : nullptr;
    // The copy keeps the returned pointer valid until the next answer, as all areas of the tooltip
    // share this string. A hit with a null value gives an empty string, a miss gives null.
    m_cachedString = text ? text : "";
    return m_cachedString.c_str();
}

} // namespace Vesk::GUI::Widgets
