#include "framework/gui/native/CDragSession.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeWindow.h"
#include <algorithm>
#include <vector>

namespace Vesk::GUI::Native {

namespace {

CDragSession*& CurrentSlot()
{
    static CDragSession* current = nullptr;
    return current;
}

// The windows a drag may reach, topmost first.
std::vector<CNativeWindow*> CandidateWindows(CNativeWindow& source)
{
    std::vector<CNativeWindow*> windows;
    if (CBackendWindows* connection = CBackendWindows::GetCurrent())
        windows = connection->GetDispatcher().GetWindows();
    if (std::find(windows.begin(), windows.end(), &source) == windows.end())
        windows.push_back(&source);
    std::stable_sort(windows.begin(), windows.end(),
                     [](const CNativeWindow* a, const CNativeWindow* b) { return a->GetLevel() > b->GetLevel(); });
    return windows;
}

} // namespace

CDragSession::CDragSession(Platform::AppKit::CPasteboard* pasteboard, uint64_t operationMask, CNativeWindow& sourceWindow)
    : m_sourceWindow(sourceWindow)
{
    m_info.pasteboard = pasteboard;
    if (pasteboard)
        Platform::CF::Retain(pasteboard);
    m_info.sourceOperationMask = operationMask;
    CurrentSlot() = this;
}

CDragSession::~CDragSession()
{
    if (CNativeView* destination = m_destination) {
        m_destination = nullptr;
        destination->DraggingExited();
    }
    if (CurrentSlot() == this)
        CurrentSlot() = nullptr;
    if (m_info.pasteboard)
        Platform::CF::Release(m_info.pasteboard);
}

CDragSession* CDragSession::GetCurrent()
{
    return CurrentSlot();
}

void CDragSession::ForgetView(const CNativeView* view)
{
    if (CDragSession* session = CurrentSlot(); session && session->m_destination == view)
        session->m_destination = nullptr;
}

bool CDragSession::Accepts(const CNativeView& view) const
{
    if (!m_info.pasteboard)
        return false;
    const std::vector<std::string> carried = m_info.pasteboard->GetTypes();
    for (const std::string& type : view.GetRegisteredDraggedTypes()) {
        if (std::find(carried.begin(), carried.end(), type) != carried.end())
            return true;
    }
    return false;
}

CNativeView* CDragSession::DestinationAt(double x, double y, double& windowX, double& windowY) const
{
    // The source window's point on the screen (top-left origin).
    double originX = 0.0;
    double originY = 0.0;
    m_sourceWindow.GetScreenOrigin(originX, originY);
    const CNativeView* sourceContent = m_sourceWindow.GetContentView();
    const double screenX = originX + x;
    const double screenY = originY + (sourceContent ? sourceContent->GetFrame().height - 1.0 - y : 0.0);
    for (CNativeWindow* window : CandidateWindows(m_sourceWindow)) {
        CNativeView* content = window->GetContentView();
        if (!content || !window->IsShown() || window->IsClosed())
            continue;
        window->GetScreenOrigin(originX, originY);
        const NativeRect area{originX, originY, content->GetFrame().width, content->GetFrame().height};
        if (!area.Contains(screenX, screenY))
            continue;
        windowX = screenX - originX;
        windowY = content->GetFrame().height - 1.0 - (screenY - originY);
        for (CNativeView* view = content->HitTest(windowX, windowY); view; view = view->GetSuperview()) {
            if (Accepts(*view))
                return view;
        }
        return nullptr; // the topmost window under the pointer takes no drop there
    }
    return nullptr;
}

void CDragSession::Update(double x, double y)
{
    double windowX = 0.0;
    double windowY = 0.0;
    CNativeView* destination = DestinationAt(x, y, windowX, windowY);
    m_info.locationX = windowX;
    m_info.locationY = windowY;
    if (destination != m_destination) {
        if (CNativeView* previous = m_destination) {
            m_destination = nullptr;
            previous->DraggingExited();
        }
        m_destination = destination;
        m_lastAnswer = destination ? destination->DraggingEntered(m_info) : DragOperation::kNone;
    } else if (destination) {
        m_lastAnswer = destination->DraggingUpdated(m_info);
    }
}

uint64_t CDragSession::Drop(double x, double y)
{
    Update(x, y);
    CNativeView* destination = m_destination;
    if (!destination)
        return DragOperation::kNone;
    m_destination = nullptr;
    if (m_lastAnswer == DragOperation::kNone) {
        destination->DraggingExited();
        return DragOperation::kNone;
    }
    if (!destination->PrepareForDragOperation(m_info) || !destination->PerformDragOperation(m_info))
        return DragOperation::kNone;
    return m_lastAnswer & m_info.sourceOperationMask;
}

void CDragSession::SetImage(std::unique_ptr<Graphics::CBitmapContext> image, const NativeRect& frame)
{
    m_image = std::move(image);
    m_imageFrame = frame;
}

} // namespace Vesk::GUI::Native
