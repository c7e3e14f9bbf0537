/*
 * Turns pointer positions in the source window into dragging calls on the views below. Each Update
 * converts the point to the screen, moves the image, looks for an accepting view and sends
 * entered, updated or exited calls; Drop runs one more Update and then finishes with the view in
 * m_destination. The constructor puts the session into a process-wide slot, through which
 * ForgetView reaches it. m_destination is cleared before a closing call goes out, so the same
 * visit is not ended twice.
 */
#include "framework/gui/native/CDragSession.h"
#include "framework/gui/native/CBackendWindows.h"
#include "framework/gui/native/CNativeWindow.h"
#include <algorithm>
#include <cairo.h>
#include <vector>

namespace Vesk::GUI::Native {

namespace {

CDragSession*& CurrentSlot()
{
    static CDragSession* current = nullptr;
    return current;
}

// The windows a drag may reach, topmost first (the drag image's own window is none of them).
std::vector<CNativeWindow*> CandidateWindows(CNativeWindow& source, const CNativeWindow* image)
{
    std::vector<CNativeWindow*> windows;
    if (CBackendWindows* connection = CBackendWindows::GetCurrent())
        windows = connection->GetDispatcher().GetWindows();
    windows.erase(std::remove(windows.begin(), windows.end(), image), windows.end());
    // Covers a source window the dispatcher doesn't list; without a connection it is the only
    // candidate.
    if (std::find(windows.begin(), windows.end(), &source) == windows.end())
        windows.push_back(&source);
    // The sort is stable, so windows of one level keep the dispatcher's order: levels 0, 101, 0
    // become 101, 0, 0 with the two zeros in their former order.
    std::stable_sort(windows.begin(), windows.end(),
                     [](const CNativeWindow* a, const CNativeWindow* b) { return a->GetLevel() > b->GetLevel(); });
    return windows;
}

} // namespace

// Shows the drag image.
class CDragSession::CImageView : public CNativeView {
public:
    explicit CImageView(const Graphics::CBitmapContext& image) : m_image(image) { SetFlipped(true); }
    CNativeView* HitTest(double, double) override { return nullptr; }
    void DrawRect(const ViewDrawContext& context) override
    {
        cairo_surface_t* target = context.backing ? context.backing->CreateCairoSurface() : nullptr;
        cairo_surface_t* source = const_cast<Graphics::CBitmapContext&>(m_image).CreateCairoSurface();
        if (target && source) {
            cairo_t* cr = cairo_create(target);
            cairo_scale(cr, context.scale, context.scale);
            cairo_set_source_surface(cr, source, context.originX, context.originY);
            // SOURCE replaces the target's pixels, alpha included, so clear parts of the image
            // stay clear instead of blending with what was there.
            cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
            cairo_paint(cr);
            cairo_destroy(cr);
        }
        if (source)
            cairo_surface_destroy(source);
        if (target)
            cairo_surface_destroy(target);
    }

private:
    const Graphics::CBitmapContext& m_image;
};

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
    HideImageWindow();
    if (CNativeView* destination = m_destination) {
        m_destination = nullptr;
        destination->DraggingExited();
    }
    // A session made later may hold the slot by now; its entry has to stay.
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
    // The view gets no exited call. Clearing the pointer keeps a later Update, Drop or the
    // destructor from calling into a view that is gone.
    if (CDragSession* session = CurrentSlot(); session && session->m_destination == view)
        session->m_destination = nullptr;
}

// True at the first type named on both sides; a view without registered types never matches.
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

void CDragSession::ToScreen(double x, double y, double& screenX, double& screenY) const
{
    double originX = 0.0;
    double originY = 0.0;
    m_sourceWindow.GetScreenOrigin(originX, originY);
    const CNativeView* sourceContent = m_sourceWindow.GetContentView();
    screenX = originX + x;
    // Base y grows upwards, screen y downwards. With a content height of 100 and an origin of 50,
    // y = 0 gives 50 + 100 - 1 - 0 = 149.
    screenY = originY + (sourceContent ? sourceContent->GetFrame().height - 1.0 - y : 0.0);
}

CNativeView* CDragSession::DestinationAt(double x, double y, double& windowX, double& windowY) const
{
    double screenX = 0.0;
    double screenY = 0.0;
    ToScreen(x, y, screenX, screenY);
    double originX = 0.0;
    double originY = 0.0;
    for (CNativeWindow* window : CandidateWindows(m_sourceWindow, m_imageWindow.get())) {
        CNativeView* content = window->GetContentView();
        if (!content || !window->IsShown() || window->IsClosed())
            continue;
        window->GetScreenOrigin(originX, originY);
        const NativeRect area{originX, originY, content->GetFrame().width, content->GetFrame().height};
        if (!area.Contains(screenX, screenY))
            continue;
        windowX = screenX - originX;
        // The inverse of ToScreen, for this window's own origin and height: 149 on the screen
        // gives 100 - 1 - (149 - 50) = 0.
        windowY = content->GetFrame().height - 1.0 - (screenY - originY);
        // HitTest gives the deepest view; the climb through its superviews lets a container take a
        // drop over a child that doesn't accept it.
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
    double screenX = 0.0;
    double screenY = 0.0;
    ToScreen(x, y, screenX, screenY);
    MoveImage(screenX, screenY);
    double windowX = 0.0;
    double windowY = 0.0;
    CNativeView* destination = DestinationAt(x, y, windowX, windowY);
    m_info.locationX = windowX;
    m_info.locationY = windowY;
    // On a change the old view hears the exit before the new one hears the entry. A null
    // destination resets the answer to kNone.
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
    // Brings destination, location and m_lastAnswer up to the release point, even if no move was
    // reported there.
    Update(x, y);
    HideImageWindow();
    CNativeView* destination = m_destination;
    if (!destination)
        return DragOperation::kNone;
    m_destination = nullptr;
    // The view refused at its last answer, so the drag leaves it as if the pointer had moved away.
    if (m_lastAnswer == DragOperation::kNone) {
        destination->DraggingExited();
        return DragOperation::kNone;
    }
    if (!destination->PrepareForDragOperation(m_info) || !destination->PerformDragOperation(m_info))
        return DragOperation::kNone;
    // Limits the view's answer to what the source allows: an answer of 3 with a mask of 1 gives 1.
    return m_lastAnswer & m_info.sourceOperationMask;
}

void CDragSession::SetImage(std::unique_ptr<Graphics::CBitmapContext> image, double offsetX, double offsetY)
{
    // The old image view refers to the bitmap in m_image, so it has to go before that bitmap is
    // replaced.
    HideImageWindow();
    m_image = std::move(image);
    m_imageOffsetX = offsetX;
    m_imageOffsetY = offsetY;
    if (m_image)
        ShowImageWindow();
}

void CDragSession::ShowImageWindow()
{
    const double width = m_image->GetWidth();
    const double height = m_image->GetHeight();
    m_imageView = std::make_unique<CImageView>(*m_image);
    m_imageView->SetFrame({0.0, 0.0, width, height});
    m_imageWindow = std::make_unique<CNativeWindow>(m_imageView.get());
    m_imageWindow->SetStyleMask(WindowStyleMask::kBorderless);
    m_imageWindow->SetLevel(kDraggingLevel);
    m_backendWindows = CBackendWindows::GetCurrent();
    if (m_backendWindows) {
        m_backendWindow = m_backendWindows->AddWindow(*m_imageWindow, m_image->GetWidth(), m_image->GetHeight(), "");
    }
}

void CDragSession::MoveImage(double screenX, double screenY)
{
    if (!m_imageWindow)
        return;
    // The window is placed before it is first shown, so it doesn't appear at a stale position.
    m_imageWindow->MoveTo(screenX + m_imageOffsetX, screenY + m_imageOffsetY);
    if (!m_imageWindow->IsShown()) {
        m_imageWindow->SetShown(true);
        m_imageView->SetNeedsDisplay(true);
    }
    (void)m_imageWindow->DisplayIfNeeded();
}

void CDragSession::HideImageWindow()
{
    if (!m_imageWindow)
        return;
    m_imageWindow->SetShown(false);
    // The stored connection is used only while it is still the current one; otherwise the pointer
    // may be stale and is merely dropped.
    if (m_backendWindows && m_backendWindow && CBackendWindows::GetCurrent() == m_backendWindows)
        m_backendWindows->RemoveWindow(*m_imageWindow, m_backendWindow);
    m_backendWindows = nullptr;
    m_backendWindow = 0;
    // The window was built on a raw pointer to the view, so it is destroyed first.
    m_imageWindow.reset();
    m_imageView.reset();
}

} // namespace Vesk::GUI::Native
