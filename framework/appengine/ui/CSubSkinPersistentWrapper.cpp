/*
 * Keeps a cached copy of a sub-skin's source and model state. State events only mark the cache
 * dirty and GetValue refreshes it on request, while SetValue fills the cache and loads it into the
 * sub-skin. After Disconnect, GetValue returns the last cached value and SetValue does nothing.
 */
#include "framework/appengine/ui/CSubSkinPersistentWrapper.h"

namespace Vesk::AppEngine {

CSubSkinPersistentWrapper::CSubSkinPersistentWrapper(CGUISubSkinLightWidget& subSkin) : m_subSkin(&subSkin)
{
    subSkin.GetFileSourceChangedEvent().AddListenerRef(m_fileSourceListener);
    subSkin.GetStringSourceChangedEvent().AddListenerRef(m_stringSourceListener);
    subSkin.GetSkinUI().GetModel().GetStateChangedEventProvider().AddListenerRef(m_stateListener);
    m_listening = true;
    m_value.m_state.SetCapture(subSkin.GetSkinUI().GetModel().GetPropertyFactory());
}

CSubSkinPersistentWrapper::~CSubSkinPersistentWrapper()
{
    Disconnect();
}

void CSubSkinPersistentWrapper::Disconnect()
{
    // Makes a second call harmless, such as the destructor's after an explicit Disconnect, when
    // the sub-skin may already be gone.
    if (!m_listening)
        return;
    m_subSkin->GetFileSourceChangedEvent().RemoveListenerRef(m_fileSourceListener);
    m_subSkin->GetStringSourceChangedEvent().RemoveListenerRef(m_stringSourceListener);
    m_subSkin->GetSkinUI().GetModel().GetStateChangedEventProvider().RemoveListenerRef(m_stateListener);
    m_listening = false;
}

void CSubSkinPersistentWrapper::OnStateChanged()
{
    // State events raised while SetValue loads the sub-skin do not mark the cache dirty, because
    // it already holds the state being loaded. Listeners are told in either case.
    if (!m_setting)
        m_dirty = true;
    m_valueChanged.Notify();
}

const DataModel::Objects::IDynamicPropertyValue& CSubSkinPersistentWrapper::GetValue() const
{
    // Ten state changes between two reads cost one save here. The flag starts true, so the first
    // read saves as well.
    if (m_dirty && m_listening) {
        m_value.m_state.Clear();
        m_subSkin->SaveInnerState(m_value.m_state);
        m_dirty = false;
    }
    if (m_listening) {
        m_value.m_kind = m_subSkin->GetSourceKind();
        m_value.m_source = m_subSkin->GetSource();
    }
    // This is a reference to the cache, so a later GetValue or SetValue changes what the caller
    // sees through it.
    return m_value;
}

void CSubSkinPersistentWrapper::SetValue(const DataModel::Objects::IDynamicPropertyValue& value)
{
    if (!m_listening)
        return;
    m_setting = true;
    const auto* data = static_cast<const CSubSkinPersistentData*>(value.QueryInterfaceConst(CSubSkinPersistentData::ClassId));
    if (data != nullptr) {
        m_value.m_kind = data->m_kind;
        m_value.m_source = data->m_source;
        m_value.m_state = data->m_state;
    } else {
        m_value.m_kind = CSubSkinPersistentData::kFileSource;
        m_value.m_source = m_subSkin->GetDefaultSource();
        m_value.m_state.Clear();
    }
    m_value.m_state.SetCapture(m_subSkin->GetSkinUI().GetModel().GetPropertyFactory());
    // A file must lie in the skin folders and markup never reaches the machine: the sub-skin sees to
    // both whatever the state says.
    m_subSkin->SetSource(m_value.m_source.c_str(), m_value.m_kind, &m_value.m_state);
    // Without this, a flag left from an earlier change would make the next GetValue replace the
    // state just set with a fresh save.
    m_dirty = false;
    m_setting = false;
}

void CSubSkinPersistentWrapper::BeginCapture()
{
    // Captures do not nest: after two begins, a single end closes the capture, and each change of
    // the flag notifies once.
    if (m_captured)
        return;
    m_captured = true;
    m_captureBegan.Notify();
}

void CSubSkinPersistentWrapper::EndCapture()
{
    if (!m_captured)
        return;
    m_captured = false;
    m_captureEnded.Notify();
}

} // namespace Vesk::AppEngine
