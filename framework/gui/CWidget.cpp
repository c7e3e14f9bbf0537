/*
 * Gives a widget its native view and carries events between the two. The creation calls all lead
 * to CreateNativeView, which builds the view from the widget's stored state, attaches it and asks
 * the events target whether to accept it. While the view exists, frame changes go to the target
 * and draw requests go to the widget's graphics through a temporary surface. Destruction tells the
 * target and clears the mouse state.
 */
#include "framework/gui/CWidget.h"
#include "framework/graphics/CAdaptedCairoSurface.h"
#include "framework/gui/CCursor.h"
#include "framework/gui/CWidgetView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXWidgetEvents.h"
#include "framework/gui/windows/IWindow.h"
#include <memory>

namespace Vesk::GUI {

using Native::CNativeView;

CWidget::CWidget()
{
    if (std::unique_ptr<ICursor> arrow{CreateSystemCursor(0)})
        SetCursor(arrow.get());
}

CWidget::~CWidget()
{
    if (GetView())
        Destroy();
}

// The first answer counts: an opacity below 1, then the graphics' own word, and the view only when
// there are no graphics. With neither graphics nor a view the widget is opaque.
bool CWidget::IsTransparent() const
{
    if (GetOpacity() < 1.0F)
        return true;
    if (Graphics::I2DGraphics* graphics = GetGraphics())
        return graphics->IsTransparent();
    return GetView() && !GetView()->IsOpaque();
}

bool CWidget::HasMouseCapture() const
{
    // The pointer is tracked and a button is held: a press keeps the mouse until its release.
    return m_tracking && (m_buttons[0] || m_buttons[1] || m_buttons[2]);
}

void CWidget::SetButtonDown(int button, bool down)
{
    // Other button numbers are ignored, which keeps the index inside the array.
    if (button >= 0 && button < 3)
        m_buttons[button] = down;
}

void CWidget::SetSize(const Core::C2DSize& size)
{
    // Only a widget without a view passes the size to its graphics here.
    if (Graphics::I2DGraphics* graphics = GetGraphics(); graphics && !GetView())
        graphics->SetSize(size);
    CWidgetBase::SetSize(size);
}

bool CWidget::AcceptsMouseAt(const Core::C2DPoint& point)
{
    if (!IsMouseSensitive())
        return false;
    Graphics::I2DDrawer* drawer = GetDrawer();
    // A transparent widget takes the mouse only where its drawer reports a hit; an opaque one, or
    // one without a drawer, takes it everywhere.
    if (IsTransparent() && drawer)
        return drawer->HitTest(point);
    return true;
}

bool CWidget::CreateInLightWidget(IWidgetBase* parent)
{
    // Without a parent or a host nothing changes, and the light parent stays as it was.
    IWidget* host = parent ? parent->GetHostWidget() : nullptr;
    if (!host)
        return false;
    SetLightWidgetParent(parent);
    return CreateInWidget(host);
}

bool CWidget::CreateInWindow(IWindow* window)
{
    auto* native = window ? static_cast<Native::CNativeWindow*>(window->GetNativeHandle()) : nullptr;
    bool created = false;
    if (native) {
        (void)SetPosition({0, 0});
        created = CreateNativeView(native->GetContentView());
    }
    // The widget becomes the window's content even when it could not be made: the window takes
    // its size now and follows it from then on. A window placing its own content calls in here
    // with itself as content already.
    if (window && window->GetContent() != this)
        window->SetContent(this, false);
    return created;
}

bool CWidget::OnCreated(const IWindowCreateEvent& event)
{
    // With no target there is nobody to refuse, so creation is accepted.
    IWidgetEventsTarget* target = GetEventsTarget();
    return !target || target->OnCreate(event);
}

bool CWidget::CreatePlainView(IWidget* parent)
{
    return CreateNativeView(parent ? static_cast<CNativeView*>(parent->GetNativeHandle()) : nullptr);
}

bool CWidget::CreateNativeView(CNativeView* parent)
{
    // The old view goes first, even when the new parent is null, so a failed call leaves the
    // widget without a view.
    if (GetView())
        Destroy();
    if (!parent)
        return false;
    const Core::C2DPoint position = GetPositionInHost();
    const Core::C2DSize size = GetSize();
    auto* view = new CWidgetView(this);
    // An unflipped parent counts y from its bottom edge: in a parent 100 high, a widget at y 10
    // with height 20 goes to 100 - 10 - 20 = 70.
    const double y = parent->IsFlipped() ? position.y : parent->GetFrame().height - position.y - size.height;
    view->SetFrame({static_cast<double>(position.x), y, static_cast<double>(size.width), static_cast<double>(size.height)});
    view->SetHidden(!IsShown());
    view->SetAlpha(GetOpacity());
    view->SetEnabled(IsEnabled());
    parent->AddSubview(view);
    // Adopted before the events go out, so that their handlers find the view and a refusal can be
    // undone by Destroy.
    AdoptView(view);
    view->SetNeedsDisplay(true);
    Private::COSXOpenEvent event({position.x, position.y, size.width, size.height});
    const bool accepted = OnCreated(event);
    FireCreated();
    if (!accepted)
        Destroy();
    // Asked anew, since a handler may have destroyed the view although creation was accepted.
    return GetView() != nullptr;
}

void CWidget::OnDestroy()
{
    if (IWidgetEventsTarget* target = GetEventsTarget()) {
        Private::CDummyEvent event;
        target->OnDestroy(event);
    }
    // A button held at this moment gets no release here, so it is forgotten; HasMouseCapture is
    // false from now on.
    m_buttons[0] = m_buttons[1] = m_buttons[2] = false;
    m_tracking = false;
}

void CWidget::OnFrameChanged()
{
    IWidgetEventsTarget* target = GetEventsTarget();
    if (!target)
        return;
    // Both events go out for any frame change, size before position, even if only one of them
    // differs.
    target->OnSize(Private::COSXSizeEvent(GetSize()));
    target->OnMove(Private::COSXPositionEvent(GetPosition()));
}

void CWidget::OnDraw(const Native::ViewDrawContext& context)
{
    Graphics::I2DGraphics* graphics = GetGraphics();
    if (!graphics || !context.backing)
        return;
    // The backing counts device pixels: 400 of them at scale 2 make a surface 200 units wide.
    const int width = static_cast<int>(context.backing->GetWidth() / context.scale);
    const int height = static_cast<int>(context.backing->GetHeight() / context.scale);
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface{
        Graphics::CreateAdaptedDrawSurface(context.backing, width, height, context.scale)};
    if (!surface)
        return;
    // From here on coordinates count from the context's origin, including those of the dirty
    // rectangle.
    surface->GetTransform().Translate(context.originX, context.originY);
    const Native::NativeRect& dirty = context.dirty;
    surface->GetPath().Clear();
    surface->GetPath().Rectangle(dirty.x, dirty.y, dirty.width, dirty.height);
    surface->ClipWithPath();
    // An opaque widget starts on black, so no old pixels show where its graphics leave gaps; a
    // transparent one keeps what lies beneath.
    if (!IsTransparent()) {
        surface->GetSource().SetRGB(0.0, 0.0, 0.0);
        surface->GetPath().Rectangle(dirty.x, dirty.y, dirty.width, dirty.height);
        surface->FillPath();
    }
    // The graphics start with an empty path, not with the rectangle used for clipping and filling.
    surface->GetPath().Clear();
    (void)graphics->SetOpacity(GetOpacity());
    graphics->Draw(*surface);
    (void)surface->Detach();
}

} // namespace Vesk::GUI
