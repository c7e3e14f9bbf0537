#include "framework/gui/windows/CWindowBase.h"
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/IChildCreate.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CDummyEvent.h"
#include "framework/gui/native/CNativeLoop.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXWidgetEvents.h"
#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

namespace Vesk::GUI {

using Native::CNativeView;
using Native::CNativeWindow;

CWindowBase::CWindowBase() : m_loop(&Native::CNativeLoop::Main()), m_invoker(std::make_unique<COSXThreadInvoker>()) {}

CWindowBase::~CWindowBase()
{
    *m_alive = false;
    StopModal();
    m_modal = false;
    if (m_native) {
        // No window event fires from here on: the object is going.
        m_native->SetDelegate(nullptr);
        m_native->Close();
        ReleaseNative();
    }
    m_invoker.reset();
    m_timers.SetRunLoop(nullptr);
    m_deleted.Notify();
    SetContent(nullptr, false);
}

Core::C2DSize CWindowBase::GetSize() const
{
    if (!m_native || !m_contentView)
        return m_size;
    const Native::NativeRect frame = m_contentView->GetFrame();
    return {static_cast<int32_t>(std::lround(frame.width)), static_cast<int32_t>(std::lround(frame.height))};
}

void CWindowBase::SetSize(const Core::C2DSize& size)
{
    m_size = size;
    if (m_native)
        m_native->SetContentSize(size.width, size.height);
}

void CWindowBase::Enable(bool enable)
{
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    m_enableChanged.Notify();
}

void* CWindowBase::GetOwnerWindow()
{
    return GetParentWindow();
}

void* CWindowBase::GetParentWindow() const
{
    if (m_owner)
        return m_owner;
    return m_native ? m_native->GetOwner() : nullptr;
}

void CWindowBase::Show(bool show)
{
    if (show == m_shown)
        return;
    m_shown = show;
    if (m_native)
        m_native->SetShown(show);
    m_showChanged.Notify();
}

bool CWindowBase::IsVisibleOnScreen() const
{
    return m_native && m_native->IsShown();
}

Core::C2DPoint CWindowBase::SetPosition(const Core::C2DPoint& position)
{
    m_position = position;
    if (m_native)
        m_native->MoveTo(position.x, position.y);
    return m_position;
}

void CWindowBase::Move(const Core::C2DPoint& delta)
{
    const Core::C2DPoint now = GetPosition();
    (void)SetPosition({now.x + delta.x, now.y + delta.y});
}

Core::C2DPoint CWindowBase::GetPosition() const
{
    if (!m_native)
        return m_position;
    double x = 0;
    double y = 0;
    m_native->GetScreenOrigin(x, y);
    return {static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y))};
}

void CWindowBase::BringToFront()
{
    if (!m_native)
        return;
    m_native->SetShown(true);
    m_native->MakeKeyWindow();
}

void CWindowBase::SetFocus(bool focus)
{
    if (focus && m_native && !m_native->IsKeyWindow()) {
        m_native->MakeKeyWindow();
        m_focusChanged.Notify();
    }
}

bool CWindowBase::HasFocus() const
{
    return m_native && m_native->IsKeyWindow();
}

void CWindowBase::SetOpacity(float opacity)
{
    opacity = std::clamp(opacity, 0.0F, 1.0F);
    if (opacity == m_opacity)
        return;
    m_opacity = opacity;
    if (m_contentView)
        m_contentView->SetAlpha(opacity);
    m_opacityChanged.Notify();
}

void CWindowBase::UpdateNow()
{
    if (m_native)
        (void)m_native->DisplayIfNeeded();
}

Core::C2DRectangle CWindowBase::GetClientRect() const
{
    return {GetPosition(), GetSize()};
}

double CWindowBase::GetBackingScaleFactor() const
{
    return m_native ? m_native->GetBackingScaleFactor() : 1.0;
}

void CWindowBase::VisitNativeHandle(INativeHandleVisitor& visitor)
{
    if (m_native)
        visitor.Visit(m_native.get());
}

void CWindowBase::SetContent(IWidget* widget, bool owned)
{
    if (m_content)
        m_content->GetSizeChangedEvent().RemoveListenerRef(m_contentSizeCommand);
    if (m_contentOwned && m_content != widget)
        delete m_content;
    m_content = widget;
    m_contentOwned = owned && widget;
    if (!m_content)
        return;
    PlaceContent();
    m_content->GetSizeChangedEvent().AddListenerRef(m_contentSizeCommand);
}

void CWindowBase::PlaceContent()
{
    if (!m_native || !m_content)
        return;
    if (!m_content->IsCreated()) {
        if (auto* creatable = dynamic_cast<IChildCreate*>(m_content))
            (void)creatable->CreateInWindow(this);
    }
    FitToContent();
}

void CWindowBase::FitToContent()
{
    if (m_content)
        SetSize(m_content->GetSize());
}

int CWindowBase::GetLevel() const
{
    return m_native ? m_native->GetLevel() : kNormalLevel;
}

void CWindowBase::ShowOnTop()
{
    if (!m_native)
        return;
    m_native->SetLevel(kTopLevel);
    BringToFront();
}

} // namespace Vesk::GUI
