/*
 * Keeps a window's enabled flag and content widget and ties the widget's events to the window.
 * SetContent registers one command that refits the window when the widget's size changes and
 * another that clears the pointers when a toolkit widget is deleted elsewhere. Both are taken off
 * the old widget before it can be deleted or replaced.
 */
#include "framework/gui/windows/CWindowRoot.h"
#include "framework/gui/CWidgetRoot.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/native/CDummyEvent.h"

namespace Vesk::GUI {

CWindowRoot::~CWindowRoot()
{
    SetContent(nullptr, false);
}

void CWindowRoot::Enable(bool enable)
{
    if (enable == m_enabled)
        return;
    m_enabled = enable;
    m_enableChanged.Notify();
}

void CWindowRoot::SetContent(IWidget* widget, bool owned)
{
    if (m_content)
        m_content->GetSizeChangedEvent().RemoveListenerRef(m_contentSizeCommand);
    if (m_contentRoot)
        m_contentRoot->GetDeletedEvent().RemoveListenerRef(m_contentDeletedCommand);
    // Setting the current widget again does not delete it; just the ownership flag is renewed.
    if (m_contentOwned && m_content != widget)
        delete m_content;
    m_content = widget;
    m_contentOwned = owned && widget;
    m_contentRoot = dynamic_cast<CWidgetRoot*>(widget);
    if (!m_content)
        return;
    if (m_contentRoot)
        m_contentRoot->GetDeletedEvent().AddListenerRef(m_contentDeletedCommand);
    PlaceContent();
    // Added after PlaceContent, so size changes during placing do not reach FitToContent.
    m_content->GetSizeChangedEvent().AddListenerRef(m_contentSizeCommand);
}

void CWindowRoot::ForgetDeletedContent()
{
    m_content = nullptr;
    m_contentOwned = false;
    m_contentRoot = nullptr;
}

void CWindowRoot::FitToContent()
{
    if (m_content)
        SetSize(m_content->GetSize());
}

void CWindowRoot::NotifyWindowEvent()
{
    Private::CDummyEvent event;
    m_windowEvents.Notify(event);
}

} // namespace Vesk::GUI
