#pragma once
// A drag under way between views of the native layer. It carries the drag's pasteboard and the
// operations the source allows, follows the pointer over the source's window and every window of
// the current back end connection (the topmost window under the pointer wins), and calls the
// dragging-destination operations of the view under the pointer: the deepest view there whose
// registered dragged types meet the pasteboard's. A drop asks that view to prepare and perform.
// The drag's image, when it has one, shows in a window of its own that follows the pointer.
// One drag at a time in a process. Main thread.
#include "framework/graphics/native/CBitmapContext.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/NativeDragging.h"
#include <memory>

namespace Vesk::GUI::Native {

class CNativeWindow;

class CDragSession {
public:
    // Retains the pasteboard; becomes the current drag.
    CDragSession(Platform::AppKit::CPasteboard* pasteboard, uint64_t operationMask, CNativeWindow& sourceWindow);
    // A destination still under the pointer hears the drag leave.
    ~CDragSession();
    CDragSession(const CDragSession&) = delete;
    CDragSession& operator=(const CDragSession&) = delete;

    // The drag under way, null for none.
    [[nodiscard]] static CDragSession* GetCurrent();
    // A view is going away: it stops being the destination.
    static void ForgetView(const CNativeView* view);

    // The pointer moved to the point of the source window (base coordinates, points).
    void Update(double x, double y);
    // The button went up there: the destination prepares and performs the drop. Answers the
    // operation performed (a DragOperation value; kNone when nothing took the drop).
    [[nodiscard]] uint64_t Drop(double x, double y);
    [[nodiscard]] CNativeView* GetDestination() const { return m_destination; }
    [[nodiscard]] const NativeDraggingInfo& GetInfo() const { return m_info; }

    // What the drag shows: an image whose top-left corner stays at that offset from the pointer
    // (points); none by default. The image's window shows from the next pointer move on.
    void SetImage(std::unique_ptr<Graphics::CBitmapContext> image, double offsetX, double offsetY);
    [[nodiscard]] const Graphics::CBitmapContext* GetImage() const { return m_image.get(); }
    // The window showing the image; null without an image.
    [[nodiscard]] CNativeWindow* GetImageWindow() const { return m_imageWindow.get(); }

    // Drag images float above every window, popup menus included.
    static constexpr int kDraggingLevel = 102;

private:
    class CImageView;
    // The pointer on the screen (top-left origin) for a point of the source window.
    void ToScreen(double x, double y, double& screenX, double& screenY) const;
    void MoveImage(double screenX, double screenY);
    void ShowImageWindow();
    void HideImageWindow();
    // The destination view under the source window's point, with the point in its window.
    [[nodiscard]] CNativeView* DestinationAt(double x, double y, double& windowX, double& windowY) const;
    [[nodiscard]] bool Accepts(const CNativeView& view) const;

    NativeDraggingInfo m_info;
    CNativeWindow& m_sourceWindow;
    CNativeView* m_destination = nullptr;
    uint64_t m_lastAnswer = 0;
    std::unique_ptr<Graphics::CBitmapContext> m_image;
    double m_imageOffsetX = 0.0;
    double m_imageOffsetY = 0.0;
    std::unique_ptr<CImageView> m_imageView;
    std::unique_ptr<CNativeWindow> m_imageWindow;
    class CBackendWindows* m_backendWindows = nullptr;
    NativeWindowId m_backendWindow = 0;
};

} // namespace Vesk::GUI::Native
