/*
 * Runs a plug-in scan behind a modal progress dialog. The scanner logs into m_log, which feeds the
 * dialog's log and an optional file log; the dialog's log only stores the text, and a timer puts
 * it into the window. Once the scan has started, RunModal returns only after it has ended.
 */
#include "audio/pluginhost/common/CInteractivePluginsScanner.h"

#include <chrono>

#include "framework/core/system/ITimerProvider.h"
#include "framework/gui/native/CNativeLoop.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr int kRefreshPeriodMs = 10;

} // namespace

CInteractivePluginsScanner::CMiniProgressDialogMessageLog::CMiniProgressDialogMessageLog(
    GUI::Dialogs::CMiniProgressDialog& dialog)
    : m_dialog(dialog)
{
    m_dialog.GetTimerProvider().AddTimer(kRefreshPeriodMs, &m_refresh);
}

CInteractivePluginsScanner::CMiniProgressDialogMessageLog::~CMiniProgressDialogMessageLog()
{
    m_dialog.GetTimerProvider().RemoveTimer(&m_refresh, false);
}

void CInteractivePluginsScanner::CMiniProgressDialogMessageLog::Log(int32_t, const char* text, uint32_t level)
{
    if (level != 0)
        return;
    // The lock covers m_text and m_changed, which Refresh reads from the timer. Messages logged
    // between two ticks replace each other, so only the last one is shown.
    std::lock_guard guard(m_lock);
    m_text = text != nullptr ? text : "";
    m_changed = true;
}

void CInteractivePluginsScanner::CMiniProgressDialogMessageLog::Refresh()
{
    std::string text;
    {
        std::lock_guard guard(m_lock);
        if (!m_changed)
            return;
        m_changed = false;
        text = m_text;
    }
    m_dialog.SetMessage(text.c_str());
}

CInteractivePluginsScanner::CInteractivePluginsScanner()
{
    m_dialog.SetCancelCommand(&m_cancel, false);
    m_dialog.SetTitle(kTitle);
    m_log.Add(&m_dialogLog);
}

CInteractivePluginsScanner::~CInteractivePluginsScanner()
{
    // The scan uses m_log and m_done, so it must have ended before the members are destroyed.
    m_scanner.Cancel();
    m_scanner.Wait();
}

void CInteractivePluginsScanner::SetLogFile(const char* path)
{
    if (m_fileLog) {
        // Taken out of m_log before it is deleted, because m_log was given a plain pointer.
        m_log.Remove(m_fileLog.get());
        m_fileLog.reset();
    }
    if (path == nullptr || *path == '\0')
        return;
    m_fileLog = std::make_unique<CoreUtilities::CFileMessageLog>(path);
    m_fileLog->SetAutoFlush(true);
    m_log.Add(m_fileLog.get());
}

void CInteractivePluginsScanner::RunModal(GUI::Native::CNativeWindow* parent)
{
    const bool shown = m_dialog.CreateNative(parent);
    if (!m_scanner.Start(&m_log, &m_dialog.GetThreadInvoker(), &m_done))
        return;
    // Without a window the scan still runs, and the loop below alone waits for it.
    if (shown)
        m_dialog.RunModal();
    // The window may have gone (closed by the user) while the scan still opens a file on this
    // thread: serve it until the scan has ended.
    GUI::Native::CNativeLoop& loop = GUI::Native::CNativeLoop::Main();
    while (!m_scanner.HasFinished())
        (void)loop.RunOnce(std::chrono::milliseconds(10));
    m_scanner.Wait();
    m_dialog.Destroy();
}

} // namespace Vesk::Audio::PluginHost
