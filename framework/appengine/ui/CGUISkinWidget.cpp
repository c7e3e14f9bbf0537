#include "framework/appengine/ui/CGUISkinWidget.h"

#include <cstdint>

#include "framework/core/serialization/IHistoryManager.h"
#include "framework/datamodel/objects/IAction.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/resources/CResourcesManager.h"

namespace Vesk::AppEngine {

namespace {

// The window alpha of a skin opacity: a fully transparent skin keeps its window at 35/255.
constexpr double kAlphaPerOpacity = 220.0 / 255.0;
constexpr double kAlphaFloor = 35.0 / 255.0;
// The inverse, as GetOpacity reads the window back.
constexpr double kOpacityPerAlpha = 1.159090909090909;
constexpr double kOpacityOffset = -0.1590909090909091;

GUI::Native::CNativeWindow* OwnerWindow(GUI::IObject& object)
{
    return static_cast<GUI::Native::CNativeWindow*>(object.GetOwnerWindow());
}

} // namespace

std::string CGUISkinWidget::Text(const char* text)
{
    return text != nullptr ? std::string(text) : std::string();
}

// Construction -------------------------------------------------------------------------------------

CGUISkinWidget::CGUISkinWidget(DataModel::Objects::ICustomPropertyInitFactory* propertyFactory)
    : GUI::CLightWidgetAdapter(&m_rootLightWidget, 0), m_resources(GUI::CResourcesManager::GetInstance()),
      m_invokerSerializer(&GetThreadInvoker(), nullptr, kInvokerRefreshTimeMs), m_threadedTimer(&m_invokerSerializer, false),
      m_timerSerializer(&GetTimerProvider(), false),
      m_skinData(&m_timerSerializer, &m_invokerSerializer, nullptr, propertyFactory, &m_log), m_parser(&m_log),
      m_uiFactory(&m_log, &m_parser, this, &m_resources)
{
    m_skinData.SetThreadInvoker(&GetThreadInvoker());
    m_skinData.GetBeginCaptureEventProvider().AddListenerRef(m_changeCountReset);
    m_skinData.GetEndCaptureEventProvider().AddListenerRef(m_gestureEnd);
}

CGUISkinWidget::~CGUISkinWidget()
{
    // The view goes first, while everything it stops is still here.
    if (IsCreated())
        Destroy();
    m_skinData.GetBeginCaptureEventProvider().RemoveListenerRef(m_changeCountReset);
    m_skinData.GetEndCaptureEventProvider().RemoveListenerRef(m_gestureEnd);
    DropSkin();
    m_rootLightWidget.GetBackground().SetInner(nullptr);
}

// Settings -----------------------------------------------------------------------------------------

void CGUISkinWidget::SetAuthor(const char* author)
{
    m_settings.author = Text(author);
}

void CGUISkinWidget::SetComment(const char* comment)
{
    m_settings.comment = Text(comment);
}

void CGUISkinWidget::SetName(const char* name)
{
    m_settings.name = Text(name);
}

void CGUISkinWidget::SetLanguageVersion(const char* version)
{
    m_settings.languageVersion = Text(version);
}

void CGUISkinWidget::SetEngineVersion(const char* version)
{
    m_settings.engineVersion = Text(version);
}

void CGUISkinWidget::SetLogFilePath(const char* path)
{
    m_settings.logFilePath = Text(path);
}

void CGUISkinWidget::SetModelPropertyFactory(DataModel::Objects::ICustomPropertyInitFactory* factory)
{
    (void)m_skinData.GetModel().SetPropertyFactory(factory);
}

// Refresh priority ---------------------------------------------------------------------------------

void CGUISkinWidget::UseTimerBaseFor(int priority)
{
    System::ITimerProvider* base =
        UsesThreadedTimer(priority) ? static_cast<System::ITimerProvider*>(&m_threadedTimer) : &GetTimerProvider();
    if (m_timerSerializer.GetTimerProvider() != base)
        m_timerSerializer.SetTimerProvider(base);
}

void CGUISkinWidget::SetRefreshPriority(int priority)
{
    m_skinData.SetRefreshPriority(priority);
    // Compared with the base in use, so that a priority stored in the skin data first still moves it.
    UseTimerBaseFor(priority);
    // A running skin's tick thread runs exactly while its timers use it.
    if (IsStarted())
        m_threadedTimer.SetEnabled(UsesThreadedTimer(priority) && m_timerSerializer.IsEnabled());
}

void CGUISkinWidget::SetTimersRunning(bool running)
{
    m_threadedTimer.SetEnabled(running && UsesThreadedTimer(m_skinData.GetRefreshPriority()));
    m_timerSerializer.SetEnabled(running);
}

void CGUISkinWidget::FollowOwnerWindow()
{
    GUI::Native::CNativeWindow* window = OwnerWindow(*this);
    if (window != m_followedWindow) {
        StopFollowingWindow();
        if (window != nullptr)
            window->GetOnScreenChangedEvent().AddListenerRef(m_onScreenListener);
        m_followedWindow = window;
    }
}

bool CGUISkinWidget::IsOwnerWindowOnScreen() const
{
    return m_followedWindow == nullptr || m_followedWindow->IsOnScreen();
}

void CGUISkinWidget::StopFollowingWindow()
{
    if (m_followedWindow != nullptr)
        m_followedWindow->GetOnScreenChangedEvent().RemoveListenerRef(m_onScreenListener);
    m_followedWindow = nullptr;
}

void CGUISkinWidget::OnOnScreenChanged()
{
    // A window that goes before its content (a dialog's) takes its event with it.
    if (m_followedWindow != nullptr && m_followedWindow->IsGoing()) {
        m_followedWindow = nullptr;
        SetTimersRunning(false);
        return;
    }
    // Values that changed while the window was away show at the first tick after it is back.
    if (IsStarted())
        SetTimersRunning(IsOwnerWindowOnScreen());
}

// Background, opacity, right click -------------------------------------------------------------------

void CGUISkinWidget::SetBackgroundGraphics(Graphics::I2DGraphics* graphics)
{
    m_rootLightWidget.GetBackground().SetInner(graphics);
    if (graphics != nullptr)
        graphics->SetSize(GetSize());
}

bool CGUISkinWidget::GetBackgroundColor(Core::CColor& color)
{
    const auto* drawer = dynamic_cast<const Graphics::CColorDrawer*>(m_rootLightWidget.GetBackground().GetInner());
    if (drawer == nullptr)
        return false;
    color = drawer->GetColor();
    return true;
}

void CGUISkinWidget::ApplyOpacityToWindow()
{
    if (GUI::Native::CNativeWindow* window = OwnerWindow(*this))
        window->SetAlphaValue(m_opacity * kAlphaPerOpacity + kAlphaFloor);
}

void CGUISkinWidget::TakeOverWindowAlpha()
{
    GUI::Native::CNativeWindow* window = OwnerWindow(*this);
    if (window == nullptr)
        return;
    m_savedWindowAlpha = static_cast<float>(window->GetAlphaValue());
    ApplyOpacityToWindow();
}

void CGUISkinWidget::RestoreWindowAlpha()
{
    if (GUI::Native::CNativeWindow* window = OwnerWindow(*this))
        window->SetAlphaValue(m_savedWindowAlpha);
}

void CGUISkinWidget::SetOpacity(double opacity)
{
    const double previous = m_opacity;
    m_opacity = opacity;
    ApplyOpacityToWindow();
    if (opacity != previous)
        m_opacityChanged.Notify();
}

double CGUISkinWidget::GetOpacity()
{
    if (GUI::Native::CNativeWindow* window = OwnerWindow(*this)) {
        // The window keeps its alpha in single precision.
        const float alpha = static_cast<float>(window->GetAlphaValue());
        m_opacity = kOpacityPerAlpha * alpha + kOpacityOffset;
    }
    return m_opacity;
}

void CGUISkinWidget::SetRightClickAction(Core::ICommand* action, bool owned)
{
    GetSkinMouseTarget().SetRightClickAction(action, owned);
}

void CGUISkinWidget::ConnectRightClickAction(DataModel::Objects::IConstAction* action)
{
    SetRightClickAction(action, false);
}

Core::ICommand* CGUISkinWidget::GetRightClickAction()
{
    CSkinWidgetMouseTarget& target = GetSkinMouseTarget();
    return target.GetRightClickAction() != nullptr ? target.GetRightClickAction() : target.GetFallbackCommand();
}

// Native view ----------------------------------------------------------------------------------------

bool CGUISkinWidget::Open(GUI::IWidget* parent)
{
    return CreateInWidget(parent);
}

bool CGUISkinWidget::OpenInNativeView(void* nativeParentView)
{
    return CreateNativeView(GUI::Native::CBackendWindows::ParentViewFor(nativeParentView));
}

CGUISkinWidget::CSkinEventsTarget::CSkinEventsTarget(CGUISkinWidget& owner)
    : GUI::CWidgetEventsTarget(static_cast<GUI::CLightWidgetAdapter&>(owner)), m_owner(owner)
{
}

bool CGUISkinWidget::CSkinEventsTarget::OnCreate(const GUI::IWindowCreateEvent& event)
{
    m_owner.TakeOverWindowAlpha();
    const bool accepted = GUI::CWidgetEventsTarget::OnCreate(event);
    if (accepted)
        m_owner.StartSkin();
    return accepted;
}

void CGUISkinWidget::Destroy()
{
    // The view leaves its window before the close handler runs.
    if (IsCreated())
        RestoreWindowAlpha();
    GUI::CLightWidgetAdapter::Destroy();
}

void CGUISkinWidget::CSkinEventsTarget::OnDestroy(const GUI::IEvent& event)
{
    m_owner.StopSkin();
    m_owner.RestoreWindowAlpha();
    GUI::CWidgetEventsTarget::OnDestroy(event);
}

void CGUISkinWidget::CSkinEventsTarget::OnWindowChanged(const GUI::IEvent& event)
{
    GUI::CWidgetEventsTarget::OnWindowChanged(event);
    if (m_owner.IsStarted()) {
        m_owner.FollowOwnerWindow();
        m_owner.SetTimersRunning(m_owner.IsOwnerWindowOnScreen());
    }
    if (OwnerWindow(m_owner) == nullptr)
        return;
    m_owner.TakeOverWindowAlpha();
    (void)m_owner.m_skinData.GetOpenList().Execute();
}

// Model changes and gestures ---------------------------------------------------------------------------

void CGUISkinWidget::AttachModelCommands()
{
    if (m_modelCommandsAttached)
        return;
    m_skinData.GetModel().GetValueChangedEventProvider().AddListenerRef(m_modelChangedRelay);
    m_skinData.GetModel().GetStateChangedEventProvider().AddListenerRef(m_changeCounting);
    m_modelCommandsAttached = true;
}

void CGUISkinWidget::DetachModelCommands()
{
    if (!m_modelCommandsAttached)
        return;
    m_skinData.GetModel().GetValueChangedEventProvider().RemoveListenerRef(m_modelChangedRelay);
    m_skinData.GetModel().GetStateChangedEventProvider().RemoveListenerRef(m_changeCounting);
    m_modelCommandsAttached = false;
}

void CGUISkinWidget::OnModelValueChanged()
{
    if (!IsCreated())
        return;
    if (GetThreadInvoker().IsInvokerThread())
        FireModelChanged();
    else
        (void)GetThreadInvoker().Post(new Core::TCommand<CGUISkinWidget>(this, &CGUISkinWidget::FireModelChanged), true);
}

void CGUISkinWidget::OnGestureEnd()
{
    if (m_pendingChangeCount.load() != 0 && m_historyTarget != nullptr && !m_historyTarget->IsApplying()) {
        m_gestureCommitted.Notify();
        m_historyTarget->AddStep();
    }
    m_pendingChangeCount.store(0);
}

void CGUISkinWidget::SaveSkinState(CModelState& state, const Containers::IConstNamedAttributes* context) const
{
    m_skinData.GetModel().SaveState(state, context);
}

void CGUISkinWidget::LoadSkinState(CModelState& state)
{
    const bool counting = m_modelCommandsAttached;
    if (counting)
        m_skinData.GetModel().GetStateChangedEventProvider().RemoveListenerRef(m_changeCounting);
    m_skinData.GetModel().LoadState(state);
    if (counting)
        m_skinData.GetModel().GetStateChangedEventProvider().AddListenerRef(m_changeCounting);
}

} // namespace Vesk::AppEngine
