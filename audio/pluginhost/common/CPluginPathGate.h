#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/events/ICommand.h"

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::PluginHost {

class CPluginPathRule;
class IPluginAdmissionListener;
class IPluginPathQuestion;

// What the loaders call before they load a binary that outside data named: the path rule's
// answer, what the user loaded by hand in this session, and, for a refused binary, one question to
// the user per binary, always asked on the main thread (posted to its invoker, so a loader on any
// thread never shows anything itself). A question is asked only where there is a window to ask
// in: the program's (SetAskWithoutEditor) or an open editor, which registers an admission
// listener; a binary refused while there is none is asked about when one comes and refuses it
// again. The loader keeps the slot's state as it was read, so the slot stays missing and saves
// back unchanged. Admit and AdmitForSession: any thread; the rest: main thread.
class CPluginPathGate {
public:
    // Whether a binary may load by the program's rule (format name, path). Any thread.
    using AllowedCheck = std::function<bool(const std::string&, const std::string&)>;

    // None owned; the question and the invoker may be null (nobody is asked). Questions still
    // posted when the gate goes are dropped.
    CPluginPathGate(const CPluginPathRule& rule, IPluginPathQuestion* question, System::IThreadInvoker* mainInvoker);
    CPluginPathGate(AllowedCheck allowed, IPluginPathQuestion* question, System::IThreadInvoker* mainInvoker);
    ~CPluginPathGate();
    CPluginPathGate(const CPluginPathGate&) = delete;
    CPluginPathGate& operator=(const CPluginPathGate&) = delete;

    // True when the binary may load. Otherwise false, and the first refusal of that binary while
    // there is a window to ask in posts its question. Any thread.
    [[nodiscard]] bool Admit(const char* formatName, const char* path);
    // The same answer without a question: for binaries a search only looks at. Any thread.
    [[nodiscard]] bool Allows(const char* formatName, const char* path) const;
    // The binary (links resolved) loads from documents for the rest of this session: the user
    // loaded it by hand. Any thread.
    void AdmitForSession(const char* formatName, const char* path);
    // The user's answer "load it": admitted for the session, and every listener is told.
    void Grant(const char* formatName, const char* path);

    // Questions posted and not asked yet are dropped. Main thread.
    void SetQuestion(IPluginPathQuestion* question);
    // Whether the program has a window of its own to ask in, editor or not. Main thread.
    void SetAskWithoutEditor(bool ask);
    // Not owned; each must be removed before it goes. Main thread.
    void AddAdmissionListener(IPluginAdmissionListener* listener);
    void RemoveAdmissionListener(IPluginAdmissionListener* listener);

private:
    class CAskCommand;

    void Ask(const std::string& formatName, const std::string& path);
    [[nodiscard]] bool IsAdmittedForSession(const std::string& formatName, const std::string& path) const;

    // What posted questions share with the gate: they ask only while it still names a question
    // and has a window to ask in.
    struct SShared {
        std::mutex lock;
        IPluginPathQuestion* question = nullptr;
        bool askWithoutEditor = false;
        std::vector<IPluginAdmissionListener*> listeners;
        std::set<std::pair<std::string, std::string>> asked;
        // Format name and real path of what the user let load.
        std::set<std::pair<std::string, std::string>> admitted;

        [[nodiscard]] bool CanAsk() const { return question != nullptr && (askWithoutEditor || !listeners.empty()); }
    };

    AllowedCheck m_allowed;
    System::IThreadInvoker* m_invoker;
    std::shared_ptr<SShared> m_shared = std::make_shared<SShared>();
};

} // namespace Vesk::Audio::PluginHost
