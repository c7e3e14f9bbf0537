#pragma once

#include <memory>
#include <vector>

#include "audio/dsp/core/CAudioInitInfo.h"
#include "audio/plugin/CCustomPropertyDelayLoadHandler.h"
#include "framework/core/runtime/INamedObjectsFactory.h"
#include "framework/core/system/ILock.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"

namespace Vesk::Audio::Plugin {

// What the reader of the input custom properties uses for one read: it initialises every value
// created during the read, keeps the state lock of each row's hosted object until the state
// change ends, and registers the row's delay-load handler with values that finish loading later.
// The thread of the state change; lives for one read.
class CCustomPropertyValuePostCreateCallback {
public:
    static constexpr const char* kStateLockId = "{6F363D38-016B-4C39-9FB4-A18240CE86B9}";
    using CHandlers = std::vector<std::unique_ptr<CCustomPropertyDelayLoadHandler>>;

    // The handlers and the held locks (one entry per input custom property) belong to the
    // internals; named objects and init may be null.
    CCustomPropertyValuePostCreateCallback(const Runtime::INamedObjectsFactory* namedObjects, const DSP::CAudioInitInfo* init,
                                           CHandlers& handlers, std::vector<Core::ILock*>& heldLocks);

    // Before each row: the row's information record.
    void Connect(const DataModel::Objects::IConstCustomPropertyInfo* info) { m_info = info; }
    // A value created during the read (null: nothing).
    void Execute(DataModel::Objects::IDynamicPropertyValue* value);
    // The row's value is in place: a delay-loaded one will call the row's handler.
    void OnValueCreated(int row, DataModel::Objects::IDynamicPropertyValue* value);
    // Locks the state of the row's hosted object and keeps it until the state change ends; an
    // earlier lock of the row is given back.
    void LockValueState(int row, DataModel::Objects::IDynamicPropertyValue* value);
    void UnlockValueState(int row);

private:
    [[nodiscard]] bool IsRow(int row) const;

    const Runtime::INamedObjectsFactory* m_namedObjects;
    const DSP::CAudioInitInfo* m_init;
    const DataModel::Objects::IConstCustomPropertyInfo* m_info = nullptr;
    CHandlers& m_handlers;
    std::vector<Core::ILock*>& m_heldLocks;
};

} // namespace Vesk::Audio::Plugin
