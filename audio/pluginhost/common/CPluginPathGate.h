#pragma once

#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

#include "framework/core/events/ICommand.h"

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::PluginHost {

class CPluginPathRule;
class IPluginPathQuestion;

// What the loaders call before they load a binary that outside data named: the path rule's
// answer, and, for a refused binary, one question to the user per binary, always asked on the
// main thread (posted to its invoker, so a loader on any thread never shows anything itself).
// The loader keeps the slot's state as it was read, so the slot stays missing and saves back
// unchanged. Admit: any thread; the rest: main thread.
class CPluginPathGate {
public:
    // None owned; the question and the invoker may be null (nobody is asked). Questions still
    // posted when the gate goes are dropped.
    CPluginPathGate(const CPluginPathRule& rule, IPluginPathQuestion* question, System::IThreadInvoker* mainInvoker);
    ~CPluginPathGate();
    CPluginPathGate(const CPluginPathGate&) = delete;
    CPluginPathGate& operator=(const CPluginPathGate&) = delete;

    // True when the binary may load. Otherwise false, and the first refusal of that binary
    // posts its question. Any thread.
    [[nodiscard]] bool Admit(const char* formatName, const char* path);

    // Questions posted and not asked yet are dropped. Main thread.
    void SetQuestion(IPluginPathQuestion* question);

private:
    class CAskCommand;

    void Ask(const std::string& formatName, const std::string& path);

    // What posted questions share with the gate: they ask only while it still names a question.
    struct SShared {
        std::mutex lock;
        IPluginPathQuestion* question = nullptr;
        std::set<std::pair<std::string, std::string>> asked;
    };

    const CPluginPathRule& m_rule;
    System::IThreadInvoker* m_invoker;
    std::shared_ptr<SShared> m_shared = std::make_shared<SShared>();
};

} // namespace Vesk::Audio::PluginHost
