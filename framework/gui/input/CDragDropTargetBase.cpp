/*
 * Turns a drag over a widget into one operation and hands dropped data to receivers. Enter, over
 * and prepare all go through Track, which asks the receivers what they can read and publishes the
 * choice. Drop delivers the clipboard and then resets the state, as OnDragLeave does without
 * delivering. Listeners are told only when a stored value changes.
 */
#include "framework/gui/input/CDragDropTargetBase.h"
#include "framework/gui/input/CTypeNamesIterator.h"
#include <memory>

namespace Vesk::GUI {

namespace {

constexpr int kOptionModifier = 0;
constexpr int kControlModifier = 3;

} // namespace

Containers::IConstValueIterator<const char*>* CDragDropTargetBase::BuildSupportedTypesIterator()
{
    return new CTypeNamesIterator(std::vector<std::string>(m_acceptedTypes.begin(), m_acceptedTypes.end()));
}

bool CDragDropTargetBase::AddDataReceiver(IClipboardDataReceiver* receiver, int operations)
{
    // A null receiver is stored too, which is why the loops over the list test for null.
    m_receivers.emplace_back(receiver, operations);
    if (!receiver)
        return true;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> types(receiver->CreateTypesIterator());
    if (types)
        for (types->First(); !types->IsEnd(); types->Next())
            if (const char* type = types->GetValue())
                m_acceptedTypes.insert(type);
    return true;
}

DragDropOperation CDragDropTargetBase::ChooseOperation(int usable, const IMouseEvent& event)
{
    // Copy is tested before link, so with both modifiers down and both usable, copy wins. A
    // modifier whose operation is not usable is ignored: Control with only move and copy usable
    // gives move.
    if ((usable & DragDrop::kCopy) && event.IsModifierDown(kOptionModifier))
        return DragDrop::kCopy;
    if ((usable & DragDrop::kLink) && event.IsModifierDown(kControlModifier))
        return DragDrop::kLink;
    for (DragDropOperation operation : {DragDrop::kMove, DragDrop::kCopy, DragDrop::kLink})
        if (usable & operation)
            return operation;
    return DragDrop::kNone;
}

void CDragDropTargetBase::StoreOperation(DragDropOperation operation)
{
    if (operation == m_operation)
        return;
    m_operation = operation;
    m_operationChanged.Notify();
}

void CDragDropTargetBase::StoreDragOver(bool dragOver)
{
    if (dragOver == m_dragOver)
        return;
    m_dragOver = dragOver;
    m_dragOverChanged.Notify();
}

DragDropOperation CDragDropTargetBase::Track(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    // Only receivers able to read this clipboard count. If copy and move are allowed, and the one
    // able receiver takes copy while another, unable, takes move, the result is copy.
    int receivable = 0;
    for (auto const& [receiver, operations] : m_receivers)
        if (receiver && receiver->CanReceive(clipboard))
            receivable |= operations;
    DragDropOperation const result = ChooseOperation(allowed & receivable, event);
    // Stored ahead of the drag-over flag, so a drag-over listener already reads the new operation.
    StoreOperation(result);
    if (result != DragDrop::kNone)
        StoreDragOver(true);
    return result;
}

DragDropOperation CDragDropTargetBase::OnDragEnter(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    return Track(clipboard, event, allowed);
}

DragDropOperation CDragDropTargetBase::OnDragOver(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    return Track(clipboard, event, allowed);
}

DragDropOperation CDragDropTargetBase::PrepareDrop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    return Track(clipboard, event, allowed);
}

void CDragDropTargetBase::OnDragLeave()
{
    StoreOperation(DragDrop::kNone);
    StoreDragOver(false);
}

DragDropOperation CDragDropTargetBase::Drop(System::IClipboard& clipboard, const IMouseEvent& event, int allowed)
{
    DragDropOperation const operation = ChooseOperation(allowed, event);
    StoreOperation(operation);
    // Dropped listeners run before the receivers read the clipboard, with the chosen operation
    // already stored.
    m_dropped.Notify();
    bool received = false;
    auto const receivers = m_receivers; // a receiver may add another
    for (auto const& [receiver, operations] : receivers)
        if (receiver && receiver->CanReceive(clipboard))
            received = receiver->Receive(clipboard) || received;
    DragDropOperation const result = received ? operation : DragDrop::kNone;
    // The outcome is published while drag-over is still set, and the operation is cleared last.
    // The caller gets the local result because m_operation is back to kNone by then.
    StoreOperation(result);
    StoreDragOver(false);
    StoreOperation(DragDrop::kNone);
    return result;
}

} // namespace Vesk::GUI
