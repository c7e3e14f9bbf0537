#pragma once
// The base of every action a skin creates by name: the message log the skin gives it while it
// connects, no done event, and the one way an action resolves an identifier attribute. Main
// thread (the thread that builds and runs the skin model).

#include <string>

#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/appengine/model/ICustomAction.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/runtime/IDynamicObject.h"

namespace Vesk::AppEngine {

// Resolves one identifier attribute: an empty (or null) identifier is satisfied with nothing looked up;
// otherwise the model is asked, and an absent object or one without the interface I leaves out
// null and is reported to the log (when there is one) with the attribute's kind word. True when
// the identifier is empty or resolved. The model is asked even when an earlier lookup failed, so
// a pre-processing pass sees every identifier.
template <class I>
bool ConnectIdentifier(IAppModelConnect& model, const char* identifier, const char* word, Core::IMessageLog* log, I*& out)
{
    out = nullptr;
    if (identifier == nullptr || *identifier == '\0')
        return true;
    Runtime::IDynamicObject* object = model.GetObject(identifier);
    if (object == nullptr) {
        ReportLookupFailure(log, identifier, false, word);
        return false;
    }
    out = static_cast<I*>(object->GetMember(TTypedObjectKind<I>::Id()));
    if (out == nullptr) {
        ReportLookupFailure(log, identifier, true, word);
        return false;
    }
    return true;
}

// Any object: only its existence is checked (no kind word).
template <>
inline bool ConnectIdentifier<Runtime::IDynamicObject>(IAppModelConnect& model, const char* identifier, const char*,
                                                       Core::IMessageLog* log, Runtime::IDynamicObject*& out)
{
    out = nullptr;
    if (identifier == nullptr || *identifier == '\0')
        return true;
    out = model.GetObject(identifier);
    if (out == nullptr)
        ReportLookupFailure(log, identifier, false, nullptr);
    return out != nullptr;
}

// The same for an identifier held in a string.
template <class I>
bool ConnectIdentifier(IAppModelConnect& model, const std::string& identifier, const char* word, Core::IMessageLog* log, I*& out)
{
    return ConnectIdentifier<I>(model, identifier.c_str(), word, log, out);
}

// The same lookup without any message (the optional hooks an action uses when they exist).
template <class I>
I* FindQuietly(IAppModelConnect& model, const char* identifier)
{
    I* out = nullptr;
    (void)ConnectIdentifier<I>(model, identifier, nullptr, nullptr, out);
    return out;
}

class CBaseCustomAction : public virtual ICustomAction {
public:
    CBaseCustomAction() = default;
    CBaseCustomAction(const CBaseCustomAction&) = delete;
    CBaseCustomAction& operator=(const CBaseCustomAction&) = delete;

    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override;
    Core::IEventProvider* GetDoneEvent() override { return nullptr; }

protected:
    [[nodiscard]] Core::IMessageLog* GetMessageLog() const { return m_log; }
    // ConnectIdentifier with the action's log.
    template <class I>
    bool ConnectId(IAppModelConnect& model, const std::string& identifier, const char* word, I*& out) const
    {
        return ConnectIdentifier<I>(model, identifier.c_str(), word, m_log, out);
    }
    template <class I>
    bool ConnectId(IAppModelConnect& model, const char* identifier, const char* word, I*& out) const
    {
        return ConnectIdentifier<I>(model, identifier, word, m_log, out);
    }
    // An error of level 0 to the action's log, when it has one.
    void LogError(const char* text) const;

private:
    Core::IMessageLog* m_log = nullptr;
};

} // namespace Vesk::AppEngine
