/*
 * Ties a borderless window and its content view to a child window on the shared X connection.
 * Embed takes a hold on the connection, creates the child and registers it for events; Unembed
 * undoes this, and a nonzero m_id marks the time between.
 */
#include "framework/gui/native/CEmbeddedWindow.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CEmbeddingConnection.h"
#include "framework/gui/native/CX11Backend.h"
#include <algorithm>

namespace Vesk::GUI::Native {

CEmbeddedWindow::CEmbeddedWindow()
{
    m_content.SetFlipped(true);
    m_content.SetFrame({0, 0, 1, 1});
    m_window.SetStyleMask(WindowStyleMask::kBorderless);
}

CEmbeddedWindow::~CEmbeddedWindow()
{
    Unembed();
}

bool CEmbeddedWindow::Embed(NativeWindowId hostWindow, int width, int height)
{
    // Any earlier embedding ends first, so a failure below leaves the window unembedded.
    Unembed();
    m_connection = CEmbeddingConnection::Acquire();
    if (m_connection == nullptr)
        return false;
    // Sizes below 1 are raised: 0 x -5 becomes 1 x 1.
    width = std::max(width, 1);
    height = std::max(height, 1);
    m_window.SetContentSize(width, height);
    m_id = m_connection->GetBackend().CreateEmbeddedWindow(hostWindow, width, height);
    if (m_id == 0) {
        m_connection.reset();
        return false;
    }
    m_window.BindBackend(&m_connection->GetWindows().GetBackend(), m_id);
    m_connection->GetWindows().GetDispatcher().AddWindow(m_id, &m_window);
    m_window.SetShown(true);
    m_window.MakeKeyWindow();
    m_content.SetNeedsDisplay(true);
    return true;
}

void CEmbeddedWindow::Unembed()
{
    // Removal needs the connection, so the hold is released last. The m_id test makes repeated
    // calls harmless.
    if (m_id != 0) {
        m_window.SetShown(false);
        m_connection->GetWindows().RemoveWindow(m_window, m_id);
        m_window.ResignKeyWindow();
        m_id = 0;
    }
    m_connection.reset();
}

void CEmbeddedWindow::SetSize(int width, int height)
{
    m_window.SetContentSize(std::max(width, 1), std::max(height, 1));
}

} // namespace Vesk::GUI::Native
