/*
 * Runs one plug-in scan at a time on a thread of its own: Start stores the borrowed pointers and
 * starts the thread, Execute scans there and reports the end, Wait joins and forgets the pointers.
 * Execute reads those pointers, the formats and the output folder without a lock, so they must
 * stay unchanged from Start until Wait returns.
 */
#include "audio/pluginhost/common/CPluginsScanner.h"

#include "audio/pluginhost/common/PluginFormatScan.h"
#include "audio/pluginhost/vst2/CVSTPluginIterator.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/CCommandThread.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::PluginHost {

namespace {

// Drops every message: a scan started without a log.
class CSilentLog : public Core::IMessageLog {
public:
    void Log(int32_t, const char*, uint32_t) override {}
};

} // namespace

CPluginsScanner::CPluginsScanner() : m_formats{MakeAudioUnitFormat(), VSTHost::MakeVSTScanFormat(), MakeVST3Format()} {}

CPluginsScanner::~CPluginsScanner()
{
    // Without the Cancel, Wait would block until the scan had run its full course.
    Cancel();
    Wait();
}

void CPluginsScanner::SetVSTPaths(const char* paths)
{
    for (SPluginFormat& format : m_formats)
        if (format.folderName == kVSTFormatName)
            format.searchPaths = paths != nullptr ? paths : "";
}

bool CPluginsScanner::Start(Core::IMessageLog* log, System::IThreadInvoker* invoker, Core::ICommand* done)
{
    // A scan that has ended still holds its thread object, so Wait must come between two Starts.
    if (m_thread)
        return false;
    m_log = log;
    m_invoker = invoker;
    m_done = done;
    // Both flags are set before the thread starts, so a Cancel that follows Start is not
    // overwritten.
    m_running.store(true);
    m_finished.store(false);
    m_thread = std::make_unique<System::CCommandThread>(this, false, false);
    m_thread->Start(-1.0f);
    return true;
}

void CPluginsScanner::Wait()
{
    if (!m_thread)
        return;
    m_thread->Join();
    m_thread.reset();
    m_log = nullptr;
    m_invoker = nullptr;
    m_done = nullptr;
}

void CPluginsScanner::Execute()
{
    CSilentLog silent;
    const SScanContext context{m_log != nullptr ? *m_log : silent, m_invoker, m_running};
    (void)RunPluginsScan(m_outputFolder, m_formats, context);
    // Set before the done command, which therefore finds HasFinished true.
    m_finished.store(true);
    if (m_done == nullptr)
        return;
    if (m_invoker != nullptr)
        (void)m_invoker->Post(m_done, false);
    else
        m_done->Execute();
}

} // namespace Vesk::Audio::PluginHost
