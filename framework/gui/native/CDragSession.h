#pragma once
// A drag under way between views of the native layer. It carries the drag's pasteboard and the
// operations the source allows, follows the pointer over the source's window and every window of
// the current back end connection (the topmost window under the pointer wins), and calls the
// dragging-destination operations of the view under the pointer: the deepest view there whose
// registered dragged types meet the pasteboard's. A drop asks that view to prepare and perform.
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

    // What the drag shows under the pointer: an image and its frame in the source view
    // (top-left origin); none by default.
    void SetImage(std::unique_ptr<Graphics::CBitmapContext> image, const NativeRect& frame);
    [[nodiscard]] const Graphics::CBitmapContext* GetImage() const { return m_image.get(); }
    [[nodiscard]] const NativeRect& GetImageFrame() const { return m_imageFrame; }

private:
    // The destination view under the source window's point, with the point in its window.
    [[nodiscard]] CNativeView* DestinationAt(double x, double y, double& windowX, double& windowY) const;
    [[nodiscard]] bool Accepts(const CNativeView& view) const;

    NativeDraggingInfo m_info;
    CNativeWindow& m_sourceWindow;
    CNativeView* m_destination = nullptr;
    uint64_t m_lastAnswer = 0;
    std::unique_ptr<Graphics::CBitmapContext> m_image;
    NativeRect m_imageFrame;
};

} // namespace Vesk::GUI::Native
