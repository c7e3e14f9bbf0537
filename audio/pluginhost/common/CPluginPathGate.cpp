#include "audio/pluginhost/common/CPluginPathGate.h"

#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/IPluginPathQuestion.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

// One question, on the main thread; nothing when the gate has dropped its question meanwhile.
class CPluginPathGate::CAskCommand : public Core::ICommand {
public:
    CAskCommand(std::shared_ptr<SShared> shared, IPluginPathQuestion* question, std::string formatName, std::string path)
        : m_shared(std::move(shared)), m_question(question), m_formatName(std::move(formatName)), m_path(std::move(path))
    {
    }
    void Execute() override
    {
        {
            std::lock_guard<std::mutex> guard(m_shared->lock);
            if (m_shared->question != m_question)
                return;
        }
        m_question->AskAboutPlugin(m_formatName.c_str(), m_path.c_str());
    }

private:
    std::shared_ptr<SShared> m_shared;
    IPluginPathQuestion* m_question;
    std::string m_formatName;
    std::string m_path;
};

CPluginPathGate::CPluginPathGate(const CPluginPathRule& rule, IPluginPathQuestion* question, System::IThreadInvoker* mainInvoker)
    : m_rule(rule), m_invoker(mainInvoker)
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

bool CPluginPathGate::Admit(const char* formatName, const char* path)
{
    const std::string format = formatName != nullptr ? formatName : "";
    const std::string named = path != nullptr ? path : "";
    if (m_rule.IsAllowed(format, named))
        return true;
    Ask(format, named);
    return false;
}

void CPluginPathGate::Ask(const std::string& formatName, const std::string& path)
{
    IPluginPathQuestion* question = nullptr;
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        if (!m_shared->asked.emplace(formatName, path).second || m_shared->question == nullptr || m_invoker == nullptr)
            return;
        question = m_shared->question;
    }
    auto* command = new CAskCommand(m_shared, question, formatName, path);
    if (!m_invoker->Post(command, true))
        delete command;
}

} // namespace Vesk::Audio::PluginHost
