/*
 * Answers whether a named plug-in binary may load and turns a first refusal into a question on the
 * main thread. Admit and Allows try the rule callback first and the session's admitted set second;
 * only Admit goes on to Ask, which posts a command through the invoker. The gate and its posted
 * commands share one state block behind a mutex, so a command that outlives the gate still has
 * valid state to look at and finds no question there. Grant records the user's consent in the same
 * state and then tells the listeners.
 */
#include "audio/pluginhost/common/CPluginPathGate.h"

#include <algorithm>

#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/IPluginAdmissionListener.h"
#include "audio/pluginhost/common/IPluginPathQuestion.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

// One question, on the main thread; nothing when the gate has dropped its question meanwhile.
class CPluginPathGate::CAskCommand : public Core::ICommand {
public:
    // Holds its own copies of the strings and a share of the state, because the caller's strings
    // and the gate itself may be gone when the invoker runs it.
    CAskCommand(std::shared_ptr<SShared> shared, IPluginPathQuestion* question, std::string formatName, std::string path)
        : m_shared(std::move(shared)), m_question(question), m_formatName(std::move(formatName)), m_path(std::move(path))
    {
    }
    void Execute() override
    {
        {
            std::lock_guard<std::mutex> guard(m_shared->lock);
            // Between posting and running, the question may have been replaced or cleared, or the
            // last listener removed. The stored pointer is only compared here, and called only if
            // it is still the current one.
            if (m_shared->question != m_question || !m_shared->CanAsk())
                return;
        }
        // Called with the lock released: an answer given inside the call can lead to Grant, which
        // takes the same non-recursive mutex.
        m_question->AskAboutPlugin(m_formatName.c_str(), m_path.c_str());
    }

private:
    std::shared_ptr<SShared> m_shared;
    IPluginPathQuestion* m_question;
    std::string m_formatName;
    std::string m_path;
};

// The rule is captured by reference, so it must outlive the gate.
CPluginPathGate::CPluginPathGate(const CPluginPathRule& rule, IPluginPathQuestion* question, System::IThreadInvoker* mainInvoker)
    : CPluginPathGate([&rule](const std::string& format, const std::string& path) { return rule.IsAllowed(format, path); },
                      question, mainInvoker)
{
}

CPluginPathGate::CPluginPathGate(AllowedCheck allowed, IPluginPathQuestion* question, System::IThreadInvoker* mainInvoker)
    : m_allowed(std::move(allowed)), m_invoker(mainInvoker)
{
    m_shared->question = question;
}

CPluginPathGate::~CPluginPathGate()
{
    SetQuestion(nullptr);
}

void CPluginPathGate::SetQuestion(IPluginPathQuestion* question)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->question = question;
}

void CPluginPathGate::SetAskWithoutEditor(bool ask)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->askWithoutEditor = ask;
}

void CPluginPathGate::AddAdmissionListener(IPluginAdmissionListener* listener)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    // A second entry would have Grant tell the listener twice, and a null one would make CanAsk
    // count a window that is not there.
    if (listener != nullptr &&
        std::find(m_shared->listeners.begin(), m_shared->listeners.end(), listener) == m_shared->listeners.end())
        m_shared->listeners.push_back(listener);
}

void CPluginPathGate::RemoveAdmissionListener(IPluginAdmissionListener* listener)
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->listeners.erase(std::remove(m_shared->listeners.begin(), m_shared->listeners.end(), listener),
                              m_shared->listeners.end());
}

void CPluginPathGate::AdmitForSession(const char* formatName, const char* path)
{
    std::string real;
    if (formatName == nullptr || path == nullptr || !ResolvePluginPath(path, real))
        return;
    std::lock_guard<std::mutex> guard(m_shared->lock);
    // The key is the resolved path, and the check resolves its path too, so a link and its target
    // count as the same binary.
    m_shared->admitted.emplace(formatName, real);
}

void CPluginPathGate::Grant(const char* formatName, const char* path)
{
    AdmitForSession(formatName, path);
    std::vector<IPluginAdmissionListener*> listeners;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // The listeners are called from a copy, without the lock, so that they can call back into
        // the gate.
        listeners = m_shared->listeners;
    }
    for (IPluginAdmissionListener* listener : listeners)
        listener->OnPluginAdmitted(formatName, path);
}

bool CPluginPathGate::IsAdmittedForSession(const std::string& formatName, const std::string& path) const
{
    std::string real;
    if (!ResolvePluginPath(path, real))
        return false;
    // The user may have admitted the bundle while a loader names the binary inside it, so both
    // paths are looked up.
    const std::string bundle = GetBundleOfBinary(real);
    std::lock_guard<std::mutex> guard(m_shared->lock);
    return m_shared->admitted.count({formatName, real}) != 0 || m_shared->admitted.count({formatName, bundle}) != 0;
}

bool CPluginPathGate::Allows(const char* formatName, const char* path) const
{
    // Null becomes empty text, since a std::string must not be built from a null pointer.
    const std::string format = formatName != nullptr ? formatName : "";
    const std::string named = path != nullptr ? path : "";
    return m_allowed(format, named) || IsAdmittedForSession(format, named);
}

bool CPluginPathGate::Admit(const char* formatName, const char* path)
{
    const std::string format = formatName != nullptr ? formatName : "";
    const std::string named = path != nullptr ? path : "";
    if (m_allowed(format, named) || IsAdmittedForSession(format, named))
        return true;
    Ask(format, named);
    return false;
}

void CPluginPathGate::Ask(const std::string& formatName, const std::string& path)
{
    IPluginPathQuestion* question = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // Without a window to ask in, the binary is not marked asked: an editor that opens later
        // asks when its slot refuses it again.
        if (!m_shared->CanAsk() || m_invoker == nullptr || !m_shared->asked.emplace(formatName, path).second)
            return;
        question = m_shared->question;
    }
    auto* command = new CAskCommand(m_shared, question, formatName, path);
    // A failed post leaves the command here, so it is deleted here.
    if (!m_invoker->Post(command, true))
        delete command;
}

} // namespace Vesk::Audio::PluginHost
