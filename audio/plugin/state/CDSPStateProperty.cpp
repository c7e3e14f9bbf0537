/*
 * Moves a DSP core's state in and out of the property system through the document inside a
 * property value. A read has the state write itself into the value the base class holds; a store
 * has the state load from the incoming value first and then passes that value to the base class.
 */
#include "audio/plugin/state/CDSPStateProperty.h"

#include "audio/plugin/state/CDSPStatePropertyValue.h"
#include "framework/core/serialization/ISerializable.h"

namespace Vesk::Audio::Plugin {

namespace {
// Holds an optional lock until the scope ends, whichever way it is left. Copying is deleted
// because a second guard would unlock the same lock again.
class CLockGuard {
public:
    explicit CLockGuard(Core::ILock* lock) : m_lock(lock)
    {
        if (m_lock != nullptr)
            m_lock->Lock();
    }
    ~CLockGuard()
    {
        if (m_lock != nullptr)
            m_lock->Unlock();
    }
    CLockGuard(const CLockGuard&) = delete;
    CLockGuard& operator=(const CLockGuard&) = delete;

private:
    Core::ILock* m_lock;
};
} // namespace

CDSPStateProperty::CDSPStateProperty(DSP::IFilter& dspCore, Core::ILock* dspStateLock) : m_dsp(dspCore), m_lock(dspStateLock)
{
    // The property needs a state value from the start: GetCurrentValue looks for that value's
    // write stream and skips the serialisation when there is none.
    SetValue(CDSPStatePropertyValue());
}

const DataModel::Objects::IDynamicPropertyValue& CDSPStateProperty::GetCurrentValue() const
{
    // The reference returned at the end is this same object, refreshed in place.
    const DataModel::Objects::IDynamicPropertyValue& held = CCaptureCustomProperty::GetCurrentValue();
    CLockGuard guard(m_lock);
    Serialization::ISerializable* state = m_dsp.GetPersistentState();
    // The held value's document is the state's serialisation target.
    auto* stream = static_cast<Serialization::IWriteDataStream*>(
        const_cast<DataModel::Objects::IDynamicPropertyValue&>(held).GetMember(CDSPStatePropertyValue::WriteStreamId));
    if (state != nullptr && stream != nullptr)
        (void)state->Serialize(*stream);
    return held;
}

bool CDSPStateProperty::DoSetValue(const DataModel::Objects::IDynamicPropertyValue& value)
{
    {
        CLockGuard guard(m_lock);
        Serialization::ISerializable* state = m_dsp.GetPersistentState();
        const auto* stream =
            static_cast<const Serialization::IReadDataStream*>(value.GetMember(CDSPStatePropertyValue::ReadStreamId));
        // A value that exposes no read stream loads nothing into the DSP core but is still stored
        // below, after the lock is released.
        if (state != nullptr && stream != nullptr)
            (void)state->DeSerialize(*stream);
    }
    return CCaptureCustomProperty::DoSetValue(value);
}

} // namespace Vesk::Audio::Plugin
