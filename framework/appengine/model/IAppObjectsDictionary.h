#pragma once

#include "framework/core/core/IMessageLog.h"
#include "framework/core/runtime/IDynamicObjectsDictionary.h"

namespace Vesk::AppEngine {

// The read face of the skin engine's one dictionary type: identifier to dynamic object, matched
// exactly and case-sensitively. Used on the thread of the model that holds it, without lock.
class IConstAppObjectsDictionary : public virtual Runtime::IConstDynamicObjectsDictionary {
public:
    // The log that hears of refused identifiers, or null.
    virtual Core::IMessageLog* GetMessageLog() const = 0;
};

// The writable face. Add refuses a taken identifier: the first registration wins, the refused
// object is destroyed when it was handed over (owned) and the error goes to the message log.
class IAppObjectsDictionary : public virtual IConstAppObjectsDictionary, public virtual Runtime::IDynamicObjectsDictionary {
public:
    // Replaces the log (not owned; null for none) and answers the previous one.
    virtual Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) = 0;
};

} // namespace Vesk::AppEngine
