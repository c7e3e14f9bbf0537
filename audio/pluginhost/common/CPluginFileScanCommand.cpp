#include "audio/pluginhost/common/CPluginFileScanCommand.h"

#include "audio/pluginhost/common/IAudioPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/PlugDataSaver.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kInformation = 2;

} // namespace

// Describes the next plug-in of a file. One that is dropped without having run still finishes
// the file, so the scan thread is never left waiting.
class CPluginFileScanCommand::CPluginItemCommand : public Core::ICommand {
public:
    CPluginItemCommand(CPluginFileScanCommand& file, std::unique_ptr<IPluginFileIterator> iterator)
        : m_file(file), m_iterator(std::move(iterator))
    {
    }
    ~CPluginItemCommand() override
    {
        if (!m_handled) {
            m_iterator.reset();
            m_file.SetDone();
        }
    }

    void Execute() override
    {
        m_handled = true;
        if (!m_iterator)
            return;
        if (!m_file.DescribeCurrent(*m_iterator)) {
            m_iterator.reset();
            m_file.SetDone();
            return;
        }
        m_file.Continue(std::move(m_iterator));
    }

private:
    CPluginFileScanCommand& m_file;
    std::unique_ptr<IPluginFileIterator> m_iterator;
    bool m_handled = false;
};

CPluginFileScanCommand::CPluginFileScanCommand(std::string path, const SPluginFormat& format, PlugDataSaver& saver,
                                               const SScanContext& context)
    : m_path(std::move(path)), m_format(format), m_saver(saver), m_context(context)
{
}

void CPluginFileScanCommand::Log(int32_t type, const std::string& text) const
{
    m_context.log.Log(type, text.c_str(), 0);
}

void CPluginFileScanCommand::Execute()
{
    Log(kInformation, "Scanning " + m_path);
    std::unique_ptr<IPluginFileIterator> iterator;
    try {
        if (m_format.openFile)
            iterator = m_format.openFile(m_path);
        if (!iterator)
            throw 0;
        iterator->First();
    } catch (...) {
        Log(kInformation, "Loading Failed: " + m_path);
        SetDone();
        return;
    }
    if (m_context.running.load() && !iterator->IsEnd()) {
        CPluginItemCommand(*this, std::move(iterator)).Execute();
        return;
    }
    iterator.reset();
    SetDone();
}

bool CPluginFileScanCommand::DescribeCurrent(IPluginFileIterator& iterator)
{
    try {
        if (iterator.IsEnd() || !m_context.running.load())
            return false;
        const IAudioPluginPropertyValueFactory& plugin = iterator.GetValue();
        Log(kInformation, std::string("Adding ") + (plugin.GetName() != nullptr ? plugin.GetName() : ""));
        if (m_saver.Describe(plugin) == PlugDataSaver::EResult::kFailed) {
            m_failedExport = true;
            Log(kError, "Error, failed to write description: " + m_saver.GetLastPath());
        }
        iterator.Next();
        return m_context.running.load() && !iterator.IsEnd();
    } catch (...) {
        return false;
    }
}

void CPluginFileScanCommand::Continue(std::unique_ptr<IPluginFileIterator> iterator)
{
    if (m_context.invoker == nullptr) {
        while (DescribeCurrent(*iterator)) {
        }
        iterator.reset();
        SetDone();
        return;
    }
    // The invoker owns the command from here; one it drops finishes the file. A refused post
    // leaves the command with us.
    auto* next = new CPluginItemCommand(*this, std::move(iterator));
    if (!m_context.invoker->Post(next, true))
        delete next;
}

} // namespace Vesk::Audio::PluginHost
