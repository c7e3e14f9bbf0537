/*
 * Prepares the values created while rows of input custom properties are read. Execute initialises
 * a value with the record last given to Connect, so Connect has to come first for each row. State
 * locks are stored by row in a borrowed vector, not in this object, so they stay held after it is
 * gone until they are unlocked through that vector.
 */
#include "audio/plugin/CCustomPropertyValuePostCreateCallback.h"

#include "audio/plugin/InitCustomPropertyValue.h"

namespace Vesk::Audio::Plugin {

CCustomPropertyValuePostCreateCallback::CCustomPropertyValuePostCreateCallback(const Runtime::INamedObjectsFactory* namedObjects,
                                                                               const DSP::CAudioInitInfo* init,
                                                                               CHandlers& handlers,
                                                                               std::vector<Core::ILock*>& heldLocks)
    : m_namedObjects(namedObjects), m_init(init), m_handlers(handlers), m_heldLocks(heldLocks)
{
}

bool CCustomPropertyValuePostCreateCallback::IsRow(int row) const
{
    // Both vectors must cover the row: with 3 handlers but 2 lock entries, row 2 is refused and
    // the calling method does nothing.
    return row >= 0 && static_cast<size_t>(row) < m_handlers.size() && static_cast<size_t>(row) < m_heldLocks.size();
}

void CCustomPropertyValuePostCreateCallback::Execute(DataModel::Objects::IDynamicPropertyValue* value)
{
    if (value != nullptr)
        InitCustomPropertyValue(*value, m_info, m_namedObjects, m_init);
}

void CCustomPropertyValuePostCreateCallback::OnValueCreated(int row, DataModel::Objects::IDynamicPropertyValue* value)
{
    if (IsRow(row))
        m_handlers[static_cast<size_t>(row)]->RegisterWith(value);
}

void CCustomPropertyValuePostCreateCallback::LockValueState(int row, DataModel::Objects::IDynamicPropertyValue* value)
{
    if (!IsRow(row) || value == nullptr)
        return;
    // A value without a state lock leaves the row's earlier lock in place and still held.
    auto* lock = static_cast<Core::ILock*>(value->GetMember(kStateLockId));
    if (lock == nullptr)
        return;
    // The new lock is taken before the old one is given back, so the row's entry never names a
    // lock that is not held.
    lock->Lock();
    Core::ILock*& held = m_heldLocks[static_cast<size_t>(row)];
    if (held != nullptr)
        held->Unlock();
    held = lock;
}

void CCustomPropertyValuePostCreateCallback::UnlockValueState(int row)
{
    if (!IsRow(row))
        return;
    Core::ILock*& held = m_heldLocks[static_cast<size_t>(row)];
    if (held != nullptr)
        held->Unlock();
    // Clearing the entry makes a second call for the row do nothing.
    held = nullptr;
}

} // namespace Vesk::Audio::Plugin
