/*
 * Serves a drag from a map of type name to provider and publishes the drag's progress. Providers
 * are registered first; during a drag, data requests are looked up by type and handed to the
 * provider found. BeginDrag, SetDragOperation and EndDrag move the shared operation and dragging
 * state, which notifies listeners only on a real change.
 */
#include "framework/gui/input/CDragDropSourceBase.h"
#include "framework/gui/input/CTypeNamesIterator.h"
#include <memory>

namespace Vesk::GUI {

Containers::IConstValueIterator<const char*>* CDragDropSourceBase::CreateTypesIterator()
{
    std::vector<std::string> names;
    for (auto const& [type, provider] : m_providers)
        names.push_back(type);
    return new CTypeNamesIterator(std::move(names));
}

bool CDragDropSourceBase::HasDataType(const char* type)
{
    // The lookup builds a std::string from the pointer, which must not be null.
    if (!type)
        return false;
    auto found = m_providers.find(type);
    return found != m_providers.end() && found->second;
}

bool CDragDropSourceBase::ProvideData(System::IClipboard& clipboard, const char* type)
{
    if (!type)
        return false;
    auto found = m_providers.find(type);
    return found != m_providers.end() && found->second && found->second->ProvideData(clipboard, type);
}

bool CDragDropSourceBase::AddDataProvider(IClipboardDataProvider* provider)
{
    if (!provider)
        return false;
    // The iterator is owned here and deleted on return; the map keeps its own copies of the names.
    std::unique_ptr<Containers::IConstValueIterator<const char*>> types(provider->CreateTypesIterator());
    if (!types)
        return false;
    bool added = false;
    for (types->First(); !types->IsEnd(); types->Next())
        if (const char* type = types->GetValue())
            added = m_providers.emplace(type, provider).second || added;
    return added;
}

void CDragDropSourceBase::StoreOperation(DragDropOperation operation)
{
    if (operation == m_operation)
        return;
    // Stored before notifying, so a listener that reads the getter sees the new value.
    m_operation = operation;
    m_operationChanged.Notify();
}

void CDragDropSourceBase::StoreDragging(bool dragging)
{
    if (dragging == m_dragging)
        return;
    m_dragging = dragging;
    m_draggingChanged.Notify();
}

int CDragDropSourceBase::BeginDrag(Core::C2DPoint, const IMouseEvent&)
{
    StoreOperation(DragDrop::kNone);
    StoreDragging(true);
    return m_allowedOperations;
}

bool CDragDropSourceBase::SetDragOperation(DragDropOperation operation)
{
    StoreOperation(operation);
    return false;
}

void CDragDropSourceBase::EndDrag(DragDropOperation operation)
{
    StoreOperation(operation);
    // Commands run while IsDragging is still true and the operation is still kMove; a move outside
    // the allowed set runs none.
    if (operation == DragDrop::kMove && (m_allowedOperations & DragDrop::kMove)) {
        auto const commands = m_movedCommands; // a command may add another
        for (Core::ICommand* command : commands)
            if (command)
                command->Execute();
    }
    StoreDragging(false);
    StoreOperation(DragDrop::kNone);
}

} // namespace Vesk::GUI
