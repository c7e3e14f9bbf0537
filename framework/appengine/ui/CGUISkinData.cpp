#include "framework/appengine/ui/CGUISkinData.h"

#include <algorithm>

#include "framework/graphics/Fonts.h"
#include "framework/gui/light/IInputManager.h"

namespace Vesk::AppEngine {

CGUISkinData::CGUISkinData(System::ITimerProvider* timerProvider, System::IThreadInvoker* threadInvoker, ISkinUI* parent,
                           DataModel::Objects::ICustomPropertyInitFactory* propertyFactory, Core::IMessageLog* log)
    : m_model(timerProvider, threadInvoker, propertyFactory, log), m_parent(parent)
{
    if (m_parent != nullptr) {
        m_parent->GetLoadedChangedEventProvider().AddListenerRef(m_parentLoadedRelay);
        m_parent->AddStopListener(&m_parentStopRelay);
        m_guiInvoker = m_parent->GetThreadInvoker();
    }
}

CGUISkinData::~CGUISkinData()
{
    if (m_parent != nullptr) {
        m_parent->GetLoadedChangedEventProvider().RemoveListenerRef(m_parentLoadedRelay);
        m_parent->RemoveStopListener(&m_parentStopRelay);
    }
    Clear();
}

// Capture counting --------------------------------------------------------------------------------

void CGUISkinData::BeginCapture()
{
    if (++m_captureCount == 1)
        m_captureBegin.Notify();
}

void CGUISkinData::EndCapture()
{
    if (m_captureCount <= 0)
        return;
    if (--m_captureCount == 0)
        m_captureEnd.Notify();
}

void CGUISkinData::AddCaptureSource(const Core::IConstCapture* source)
{
    WatchCaptureBegin(source);
    WatchCaptureEnd(source);
}

void CGUISkinData::WatchCaptureBegin(const Core::IConstCapture* source)
{
    if (source == nullptr)
        return;
    m_captureSources.push_back({source, true, false});
    source->GetBeginCaptureEventProvider().AddListenerRef(m_captureBeginCounter);
}

void CGUISkinData::WatchCaptureEnd(const Core::IConstCapture* source)
{
    if (source == nullptr)
        return;
    m_captureSources.push_back({source, false, true});
    source->GetEndCaptureEventProvider().AddListenerRef(m_captureEndCounter);
}

void CGUISkinData::StopListening(const SCaptureSource& entry)
{
    // One listener entry was added per watch; each removal takes one away.
    if (entry.begin)
        entry.source->GetBeginCaptureEventProvider().RemoveListenerRef(m_captureBeginCounter);
    if (entry.end)
        entry.source->GetEndCaptureEventProvider().RemoveListenerRef(m_captureEndCounter);
}

void CGUISkinData::RemoveCaptureSource(const Core::IConstCapture* source)
{
    const auto removed = std::remove_if(m_captureSources.begin(), m_captureSources.end(), [&](const SCaptureSource& entry) {
        if (entry.source != source)
            return false;
        StopListening(entry);
        return true;
    });
    m_captureSources.erase(removed, m_captureSources.end());
}

// Registration ------------------------------------------------------------------------------------

void CGUISkinData::AddFontFile(const char* path)
{
    if (path != nullptr)
        m_fontFiles.emplace_back(path);
}

void CGUISkinData::AddDisconnectable(Core::IDisconnect* object)
{
    if (object != nullptr)
        m_disconnectables.emplace_back(object);
}

void CGUISkinData::AddSystemObject(GUI::ISystemObjectDestroy* object)
{
    if (object != nullptr)
        m_systemObjects.emplace_back(object);
}

void CGUISkinData::AddNativeWidget(GUI::IWidget* widget)
{
    if (widget != nullptr)
        m_nativeWidgets.emplace_back(widget);
}

void CGUISkinData::AddLightWidget(GUI::ILightWidget* widget)
{
    if (widget != nullptr)
        m_lightWidgets.emplace_back(widget);
}

void CGUISkinData::AddLayoutCell(Layout::ILayoutCell* cell)
{
    if (cell != nullptr)
        m_layoutCells.emplace_back(cell);
}

Layout::ILayoutCell* CGUISkinData::GetTopLayoutCell() const
{
    if (m_layoutCells.empty())
        return nullptr;
    Layout::ILayoutCell* top = m_layoutCells.front().get();
    while (Layout::ILayoutCell* parent = top->GetParentCell())
        top = parent;
    return top;
}

void CGUISkinData::AddTableRow(Layout::ITableLayoutRow* row)
{
    if (row != nullptr)
        m_tableRows.push_back(row);
}

void CGUISkinData::AddUnloadCommand(Core::ICommand* command)
{
    if (command != nullptr)
        m_unloadSteps.push_back({std::unique_ptr<Core::ICommand>(command), nullptr});
}

void CGUISkinData::AddUnloadDisconnect(Core::IDisconnect* object)
{
    if (object != nullptr)
        m_unloadSteps.push_back({nullptr, object});
}

void CGUISkinData::AddStopListener(Core::ICommand* command)
{
    if (command != nullptr)
        m_stopListeners.push_back(command);
}

void CGUISkinData::RemoveStopListener(Core::ICommand* command)
{
    m_stopListeners.erase(std::remove(m_stopListeners.begin(), m_stopListeners.end(), command), m_stopListeners.end());
}

// Open list ---------------------------------------------------------------------------------------

void CGUISkinData::SetParentOpenList(ISkinWidgetOpenList* list)
{
    if (list != nullptr) {
        // SetEnabled hands the flag to every child list of the open list as well.
        m_openList.SetEnabled(list->IsEnabled());
        m_parentOpenList = list;
        list->AddChildList(&m_openList);
        return;
    }
    m_parentOpenList = nullptr;
    if (m_openList.IsEnabled())
        (void)m_openList.ExecutePending();
}

// Loaded state ------------------------------------------------------------------------------------

bool CGUISkinData::IsLoaded() const
{
    return m_loaded && (m_parent == nullptr || m_parent->IsLoaded());
}

void CGUISkinData::SetLoaded(bool loaded)
{
    if (loaded == m_loaded)
        return;
    const bool wasLoaded = IsLoaded();
    m_loaded = loaded;
    if (IsLoaded() != wasLoaded)
        m_loadedChanged.Notify();
}

void CGUISkinData::OnParentLoadedChanged()
{
    // The effective state follows the parent's only while this skin's own flag is set.
    if (m_loaded)
        m_loadedChanged.Notify();
}

// Stop, disconnect, clear -------------------------------------------------------------------------

void CGUISkinData::SendStopSignal()
{
    for (const auto& object : m_disconnectables)
        object->Disconnect();
    for (const auto& widget : m_nativeWidgets)
        widget->Destroy();
    for (const auto& object : m_systemObjects)
        object->Destroy();
    // A listener may remove itself (or another) while the listeners run.
    const std::vector<Core::ICommand*> listeners = m_stopListeners;
    for (Core::ICommand* listener : listeners) {
        if (std::find(m_stopListeners.begin(), m_stopListeners.end(), listener) != m_stopListeners.end())
            listener->Execute();
    }
}

void CGUISkinData::DetachLayoutCells()
{
    if (m_layoutCells.empty())
        return;
    for (const auto& cell : m_layoutCells)
        cell->SetAutoLayout(false, false);
    Layout::ILayoutCell* host = m_layoutCells.front()->GetParentCell();
    const bool hostAutoLayout = host != nullptr && host->IsAutoLayout();
    if (host != nullptr)
        host->SetAutoLayout(false, false);
    for (const auto& cell : m_layoutCells)
        cell->Detach();
    // Lays the host out once without the skin's cells.
    if (hostAutoLayout)
        host->SetAutoLayout(true, true);
}

void CGUISkinData::DetachLightWidgets()
{
    for (const auto& widget : m_lightWidgets) {
        if (GUI::IInputManager* input = widget->GetInputManager())
            input->ForgetWidget(widget.get());
        widget->SetParent(nullptr, 0, nullptr);
    }
}

void CGUISkinData::RunUnloadCommands()
{
    // A command may register further unload commands; they run in this pass too.
    while (!m_unloadSteps.empty()) {
        std::vector<SUnloadStep> steps;
        steps.swap(m_unloadSteps);
        for (const SUnloadStep& step : steps) {
            if (step.command != nullptr)
                step.command->Execute();
            else
                step.disconnect->Disconnect();
        }
    }
}

void CGUISkinData::Disconnect()
{
    for (const SCaptureSource& entry : m_captureSources)
        StopListening(entry);
    m_captureSources.clear();
    if (m_parentOpenList != nullptr) {
        m_parentOpenList->RemoveChildList(&m_openList);
        m_parentOpenList = nullptr;
    }
    m_openList.DestroyEntries();
    m_model.Disconnect();
    SetLoaded(false);
    DetachLayoutCells();
    DetachLightWidgets();
    RunUnloadCommands();
}

void CGUISkinData::DestroyRegistered()
{
    // The rows go first: a table destroys its rows with itself, and a row removes itself through
    // its table.
    for (Layout::ITableLayoutRow* row : m_tableRows)
        row->Remove();
    m_tableRows.clear();
    m_layoutCells.clear();
    m_disconnectables.clear();
    m_systemObjects.clear();
    m_nativeWidgets.clear();
    m_lightWidgets.clear();
}

void CGUISkinData::Clear()
{
    SendStopSignal();
    Disconnect();
    m_model.Clear();
    DestroyRegistered();
    for (const std::string& path : m_fontFiles)
        Graphics::UnregisterFontFile(path.c_str());
    m_fontFiles.clear();
}

} // namespace Vesk::AppEngine
