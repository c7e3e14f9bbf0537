// The editor's share of the plug-in state: written and read under the state lock from any thread;
// what touches the skin runs on the view's thread.
#include <cmath>
#include <functional>
#include <memory>

#include "audio/plugin/paths/DataFolders.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUIParts.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::Plugin {

// What a read from a host thread carries to the view's thread.
struct CAudioPluginSkinGUI::CTempState {
    CSkinStateValues values;
    CSkinStateReadChanges changes;
    AppEngine::CModelState state;
    bool hasState = false;
};

namespace {

// Runs the controller's apply of one carried state on the view's thread; owns the state.
class CApplyTempState : public Core::ICommand {
public:
    CApplyTempState(std::function<void(CAudioPluginSkinGUI::CTempState&)> apply,
                    std::unique_ptr<CAudioPluginSkinGUI::CTempState> state)
        : m_apply(std::move(apply)), m_state(std::move(state))
    {
    }
    void Execute() override { m_apply(*m_state); }

private:
    std::function<void(CAudioPluginSkinGUI::CTempState&)> m_apply;
    std::unique_ptr<CAudioPluginSkinGUI::CTempState> m_state;
};

} // namespace

CSkinStateValues CAudioPluginSkinGUI::GetStateValues() const
{
    CSkinStateValues values;
    values.useDefault = m_useDefault;
    values.skinFile = m_skinFile;
    values.skinZoom = m_skinZoom;
    values.followHostZoom = m_followHostZoom;
    values.changedSincePresetLoaded = m_changedSincePresetLoaded;
    return values;
}

CSkinStateFolders CAudioPluginSkinGUI::GetStateFolders() const
{
    const Core::CCharString moduleData = GetModuleDataFolder();
    return CSkinStateFolders::From(m_connections.paths, moduleData.GetString() != nullptr ? moduleData.GetString() : "");
}

bool CAudioPluginSkinGUI::Serialize(Serialization::IWriteDataStream& stream)
{
    // The skin model is saved on its own thread first, before the lock is taken: a host thread
    // never waits for the view's thread while it holds the lock.
    if (HasView()) {
        const Containers::IConstNamedAttributes* context = stream.GetContext();
        CSaveCurrentState save(*this, context);
        (void)InvokeCommand(&save, false);
    }
    CStateLock::CGuard guard(*m_stateLock);
    (void)WriteSkinStateDocument(stream, GetStateValues(), m_hostZoomForced, GetStateFolders(), m_storedSkinStates);
    return true;
}

Core::ILock* CAudioPluginSkinGUI::GetStateLock()
{
    return m_stateLock.get();
}

void CAudioPluginSkinGUI::SaveCurrentState(const Containers::IConstNamedAttributes* context)
{
    CStateLock::CGuard guard(*m_stateLock);
    if (HasView())
        KeepLastStateAndSave(context);
}

bool CAudioPluginSkinGUI::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CStateLock::CGuard guard(*m_stateLock);
    auto temp = std::make_unique<CTempState>();
    temp->values = GetStateValues();
    temp->changes =
        CSkinStateDocument::ReadValues(stream, temp->values, m_hostZoomForced, GetStateFolders(), GetGlobalOrDefaultSkinFile());
    CSkinStateSerializer serializer(temp->state);
    temp->hasState = stream.ReadObject(SkinStateKeys::kSkin, serializer);
    if (!HasView() || IsGUIThread()) {
        ApplyTempState(*temp);
        return true;
    }
    // A host thread with the view open: the skin is touched only on the view's thread.
    auto* command = new CApplyTempState([this](CTempState& state) { ApplyTempState(state); }, std::move(temp));
    (void)m_skinWidget.GetThreadInvoker().Post(command, true);
    return true;
}

void CAudioPluginSkinGUI::ApplyTempState(CTempState& temp)
{
    CStateLock::CGuard guard(*m_stateLock);
    const double previousZoom = GetEffectiveZoom();
    // Whether the view is up as the lock's holders see it: a host thread may run this while the
    // view is being taken down on its own thread.
    const bool hadView = HasView();
    m_useDefault = temp.values.useDefault;
    m_skinFile = temp.values.skinFile;
    m_skinZoom = temp.values.skinZoom;
    m_followHostZoom = temp.values.followHostZoom;
    m_changedSincePresetLoaded = temp.values.changedSincePresetLoaded;
    if (temp.changes.skinZoom) {
        m_skinZoomEvents.Notify();
        m_zoomEvents.Notify();
    }
    if (temp.changes.followHostZoom) {
        m_followHostZoomEvents.Notify();
        m_zoomEvents.Notify();
    }
    if (temp.changes.changedSincePresetLoaded)
        m_modifiedEvents.Notify();
    if (temp.hasState)
        CStoredSkinStates::Copy(m_storedSkinStates.Last(), temp.state);
    const bool zoomChanged = std::round(GetEffectiveZoom() * 100.0) != std::round(previousZoom * 100.0);
    if (hadView && (temp.changes.useDefaultOrSkinFile || zoomChanged))
        (void)LoadSkin(true);
    else if (hadView)
        ApplyStoredSkinStates();
    else
        RunStateHooks();
}

} // namespace Vesk::Audio::Plugin
