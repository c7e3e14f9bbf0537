#include "framework/gui/native/COSXDragDropBridge.h"
#include "framework/core/system/CClipboard.h"
#include "framework/graphics/CAdaptedCairoSurface.h"
#include "framework/graphics/I2DGraphics.h"
#include "framework/gui/input/IDragDropSource.h"
#include "framework/gui/input/IDragDropTarget.h"
#include "framework/gui/native/CNativeWindow.h"
#include "framework/gui/native/COSXDropMouseEvent.h"
#include <cmath>
#include <cstdlib>
#include <memory>

namespace Vesk::GUI {

using namespace Native::DragOperation;

namespace {

// The pointer must move further than this from the press, in x or in y, to start a drag.
constexpr int kDragThreshold = 2;

std::vector<std::string> PasteboardTypes(Containers::IConstValueIterator<const char*>* iterator)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> owned(iterator);
    std::vector<std::string> types;
    if (!owned)
        return types;
    for (owned->First(); !owned->IsEnd(); owned->Next()) {
        if (const char* name = owned->GetValue())
            types.push_back(System::CClipboard::FormatToPasteboardType(name));
    }
    return types;
}

uint64_t MaskOf(int allowed)
{
    uint64_t mask = 0;
    mask |= (allowed & DragDrop::kCopy) ? kCopy : 0;
    mask |= (allowed & DragDrop::kLink) ? kLink : 0;
    mask |= (allowed & DragDrop::kMove) ? (kMove | kDelete) : 0;
    if ((allowed & (DragDrop::kCopy | DragDrop::kMove | DragDrop::kLink)) ==
        (DragDrop::kCopy | DragDrop::kMove | DragDrop::kLink))
        mask |= kGeneric;
    return mask;
}

int AllowedOf(uint64_t mask)
{
    if (mask & kGeneric)
        return DragDrop::kCopy | DragDrop::kMove | DragDrop::kLink;
    return ((mask & kCopy) ? DragDrop::kCopy : 0) | ((mask & kLink) ? DragDrop::kLink : 0) |
           ((mask & (kMove | kDelete)) ? DragDrop::kMove : 0);
}

uint64_t AnswerOf(DragDropOperation operation)
{
    switch (operation) {
    case DragDrop::kCopy: return kCopy;
    case DragDrop::kMove: return kMove;
    case DragDrop::kLink: return kLink;
    default: return kNone;
    }
}

} // namespace

COSXDragDropBridge::CSession::~CSession()
{
    drag.reset();
    if (info.pasteboard) {
        info.pasteboard->SetDataProvider(nullptr, {});
        Platform::CF::Release(info.pasteboard);
    }
}

void COSXDragDropBridge::CSourceDataProvider::ProvidePasteboardData(Platform::AppKit::CPasteboard& pasteboard,
                                                                    const std::string& type)
{
    std::unique_ptr<char[]> format(System::PasteboardTypeToFormat(type.c_str()));
    System::CClipboard clipboard(&pasteboard);
    (void)m_source.ProvideData(clipboard, format ? format.get() : type.c_str());
}

COSXDragDropBridge::~COSXDragDropBridge() = default;

void COSXDragDropBridge::SetView(Native::CNativeView* view)
{
    if (view == m_view)
        return;
    m_view = view;
    RegisterDraggedTypes();
}

void COSXDragDropBridge::RegisterDraggedTypes()
{
    if (!m_view)
        return;
    for (IDragDropTarget* target : m_registry.GetDropTargets())
        m_view->RegisterForDraggedTypes(PasteboardTypes(target->BuildSupportedTypesIterator()));
}

bool COSXDragDropBridge::AddDropTarget(IDragDropTarget* target)
{
    (void)m_registry.AddDropTarget(target);
    if (m_view && target)
        m_view->RegisterForDraggedTypes(PasteboardTypes(target->BuildSupportedTypesIterator()));
    return true;
}

bool COSXDragDropBridge::RemoveDropTarget(IDragDropTarget* target)
{
    const bool removed = m_registry.RemoveDropTarget(target);
    if (m_current == target)
        m_current = nullptr;
    if (m_view) {
        // Types another target also takes come back with the re-registration.
        m_view->UnregisterDraggedTypes();
        RegisterDraggedTypes();
    }
    return removed;
}

bool COSXDragDropBridge::OnLeftMouseDown(const IMouseEvent& event)
{
    bool armed = false;
    if (m_registry.HasDragSources() && event.IsButtonDown(0)) {
        m_armed = m_registry.FindDragSource(event.GetPosition());
        armed = m_armed != nullptr;
    }
    m_mouseDown = event.GetPosition();
    return armed;
}

bool COSXDragDropBridge::TryStartDrag(const IMouseEvent& event)
{
    if (!m_view || !m_armed || !event.IsButtonDown(0) || m_session)
        return false;
    const Core::C2DPoint point = event.GetPosition();
    if (std::abs(point.x - m_mouseDown.x) <= kDragThreshold && std::abs(point.y - m_mouseDown.y) <= kDragThreshold)
        return false;
    const int allowed = m_armed->BeginDrag(m_mouseDown, event);
    if (allowed == 0)
        return false;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> types(m_armed->CreateTypesIterator());
    if (!types)
        return false;
    auto session = std::make_unique<CSession>(*m_armed);
    session->info.pasteboard = new Platform::AppKit::CPasteboard;
    session->info.sourceOperationMask = MaskOf(allowed);
    // The drag's own pasteboard declares the types; each one's data is written when first read.
    std::vector<std::string> pasteboardTypes;
    for (types->First(); !types->IsEnd(); types->Next()) {
        if (const char* type = types->GetValue())
            pasteboardTypes.push_back(System::CClipboard::FormatToPasteboardType(type));
    }
    session->info.pasteboard->SetDataProvider(&session->provider, pasteboardTypes);
    if (Native::CNativeWindow* window = m_view->GetWindow()) {
        session->drag =
            std::make_unique<Native::CDragSession>(session->info.pasteboard, session->info.sourceOperationMask, *window);
        MakeDragImage(*m_armed, *session->drag);
    }
    m_session = std::move(session);
    return true;
}

void COSXDragDropBridge::MakeDragImage(IDragDropSource& source, Native::CDragSession& drag) const
{
    Graphics::I2DGraphics* graphics = source.GetDragGraphics();
    if (!graphics)
        return;
    const Core::C2DSize size = graphics->GetSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    std::unique_ptr<Graphics::CBitmapContext> image(Graphics::CBitmapContext::Create(size.width, size.height, 32));
    if (!image)
        return;
    std::unique_ptr<Graphics::IAdaptedDrawSurface> surface{
        Graphics::CreateAdaptedDrawSurface(image.get(), size.width, size.height, 1.0)};
    if (!surface)
        return;
    graphics->Draw(*surface);
    (void)surface->Detach();
    // The image keeps its place relative to the pointer: where it lies in the view, from the press.
    const Core::C2DPoint offset = source.GetDragImageOffset();
    drag.SetImage(std::move(image), offset.x - m_mouseDown.x, offset.y - m_mouseDown.y);
}

bool COSXDragDropBridge::ContinueDrag(double windowX, double windowY)
{
    if (!m_session || !m_session->drag)
        return false;
    m_session->drag->Update(windowX, windowY);
    return true;
}

bool COSXDragDropBridge::FinishDrag(double windowX, double windowY)
{
    if (!m_session || !m_session->drag)
        return false;
    EndDragSession(m_session->drag->Drop(windowX, windowY));
    return true;
}

void COSXDragDropBridge::EndDragSession(uint64_t operation)
{
    DragDropOperation result = DragDrop::kNone;
    if (operation == kCopy)
        result = DragDrop::kCopy;
    else if (operation == kLink)
        result = DragDrop::kLink;
    else if (operation == kMove || operation == kDelete)
        result = DragDrop::kMove;
    if (IDragDropSource* source = m_armed) {
        m_armed = nullptr;
        source->EndDrag(result);
    }
    m_session.reset();
}

IDragDropTarget* COSXDragDropBridge::TargetAt(const NativeDraggingInfo&, const IMouseEvent& event) const
{
    return m_registry.FindDropTarget(event.GetPosition());
}

// Makes the target current (the old one leaves, the new one enters) or tells it the drag moved.
void COSXDragDropBridge::MakeCurrent(IDragDropTarget* target, System::IClipboard& clipboard, const IMouseEvent& event,
                                     int allowed, DragDropOperation& answer)
{
    if (target != m_current) {
        if (m_current)
            m_current->OnDragLeave();
        m_current = target;
        answer = target ? target->OnDragEnter(clipboard, event, allowed) : DragDrop::kNone;
    } else {
        answer = target ? target->OnDragOver(clipboard, event, allowed) : DragDrop::kNone;
    }
}

uint64_t COSXDragDropBridge::DraggingEntered(const NativeDraggingInfo& info)
{
    if (!m_view || !info.pasteboard)
        return kNone;
    const Private::COSXDropMouseEvent event(info, *m_view);
    IDragDropTarget* target = TargetAt(info, event);
    if (!target)
        return kNone;
    System::CClipboard clipboard(info.pasteboard);
    if (m_current && m_current != target)
        m_current->OnDragLeave();
    m_current = target;
    return AnswerOf(target->OnDragEnter(clipboard, event, AllowedOf(info.sourceOperationMask)));
}

uint64_t COSXDragDropBridge::DraggingUpdated(const NativeDraggingInfo& info)
{
    if (!m_view || !info.pasteboard)
        return kNone;
    const Private::COSXDropMouseEvent event(info, *m_view);
    System::CClipboard clipboard(info.pasteboard);
    DragDropOperation answer = DragDrop::kNone;
    MakeCurrent(TargetAt(info, event), clipboard, event, AllowedOf(info.sourceOperationMask), answer);
    return AnswerOf(answer);
}

void COSXDragDropBridge::DraggingExited()
{
    if (IDragDropTarget* target = m_current) {
        m_current = nullptr;
        target->OnDragLeave();
    }
}

std::optional<DragDropOperation> COSXDragDropBridge::HandOverDrop(const NativeDraggingInfo& info, bool perform)
{
    if (!m_view || !info.pasteboard)
        return std::nullopt;
    const Private::COSXDropMouseEvent event(info, *m_view);
    IDragDropTarget* target = TargetAt(info, event);
    if (!target)
        return std::nullopt;
    System::CClipboard clipboard(info.pasteboard);
    const int allowed = AllowedOf(info.sourceOperationMask);
    if (target != m_current) {
        DragDropOperation ignored = DragDrop::kNone;
        MakeCurrent(target, clipboard, event, allowed, ignored);
    }
    return perform ? target->Drop(clipboard, event, allowed) : target->PrepareDrop(clipboard, event, allowed);
}

bool COSXDragDropBridge::PrepareForDragOperation(const NativeDraggingInfo& info)
{
    const std::optional<DragDropOperation> result = HandOverDrop(info, false);
    if (!result)
        return false;
    if (*result == DragDrop::kNone)
        m_current = nullptr;
    return *result != DragDrop::kNone;
}

bool COSXDragDropBridge::PerformDragOperation(const NativeDraggingInfo& info)
{
    const std::optional<DragDropOperation> result = HandOverDrop(info, true);
    if (!result)
        return false;
    m_current = nullptr;
    return *result != DragDrop::kNone;
}

} // namespace Vesk::GUI
