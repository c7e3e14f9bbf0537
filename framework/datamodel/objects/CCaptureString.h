#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/TCaptureObject.h"
#include "framework/datamodel/objects/CStringInfo.h"

namespace Vesk::DataModel::Objects {

// The single-thread string object: an owned copy of its text (null allowed, distinct from the
// empty text), notified only on a real change.
class CCaptureString : public TCaptureObject<IConstStringInfo, CStringInfo, Core::CEventProvider> {
public:
    // Starts from the blank record's default (""), then stores text (null gives "").
    explicit CCaptureString(const char* text = nullptr);
    ~CCaptureString() override;

protected:
    bool DoSetValue(const char* text) override;
    // Stores a text that differs from the current one; answers whether it stored. Derived objects
    // that follow the text override it.
    virtual bool StoreValue(const char* text);
};

} // namespace Vesk::DataModel::Objects
