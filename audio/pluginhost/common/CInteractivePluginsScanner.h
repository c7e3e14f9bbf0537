#pragma once
// The scan as a scan process runs it: the scanner on its own thread, a small progress window
// ("Scanning Plug-ins") that shows the latest message and offers Cancel, and a log file that
// keeps every message of the run. Main thread.

#include <memory>
#include <mutex>
#include <string>

#include "audio/pluginhost/common/CPluginsScanner.h"
#include "framework/core/coreutilities/CAggregateMessageLog.h"
#include "framework/core/coreutilities/CFileMessageLog.h"
#include "framework/core/events/TCommand.h"
#include "framework/gui/dialogs/CMiniProgressDialog.h"

namespace Vesk::GUI::Native {
class CNativeWindow;
}

namespace Vesk::Audio::PluginHost {

class CInteractivePluginsScanner {
public:
    static constexpr const char* kTitle = "Scanning Plug-ins";

    CInteractivePluginsScanner();
    ~CInteractivePluginsScanner();
    CInteractivePluginsScanner(const CInteractivePluginsScanner&) = delete;
    CInteractivePluginsScanner& operator=(const CInteractivePluginsScanner&) = delete;

    void SetOutputFolder(const char* folder) { m_scanner.SetOutputFolder(folder); }
    void SetVSTPaths(const char* paths) { m_scanner.SetVSTPaths(paths); }
    // Every message goes to the file too (created and truncated at the first one, flushed after
    // each); empty or null: no file.
    void SetLogFile(const char* path);
    // Shows the window, scans, and returns when the scan has ended and the window is closed.
    void RunModal(GUI::Native::CNativeWindow* parent);

    [[nodiscard]] CPluginsScanner& GetScanner() { return m_scanner; }
    [[nodiscard]] GUI::Dialogs::CMiniProgressDialog& GetDialog() { return m_dialog; }

private:
    // Shows the last level-0 message in the window's message line, from a 10 ms timer of the
    // window's thread; Log may be called on any thread.
    class CMiniProgressDialogMessageLog : public Core::IMessageLog {
    public:
        explicit CMiniProgressDialogMessageLog(GUI::Dialogs::CMiniProgressDialog& dialog);
        ~CMiniProgressDialogMessageLog() override;
        CMiniProgressDialogMessageLog(const CMiniProgressDialogMessageLog&) = delete;
        CMiniProgressDialogMessageLog& operator=(const CMiniProgressDialogMessageLog&) = delete;

        void Log(int32_t type, const char* text, uint32_t level) override;

    private:
        void Refresh();

        GUI::Dialogs::CMiniProgressDialog& m_dialog;
        Core::TCommand<CMiniProgressDialogMessageLog> m_refresh{this, &CMiniProgressDialogMessageLog::Refresh};
        std::mutex m_lock;
        std::string m_text;
        bool m_changed = false;
    };

    void OnCancel() { m_scanner.Cancel(); }
    void OnDone() { m_dialog.Destroy(); }

    CPluginsScanner m_scanner;
    GUI::Dialogs::CMiniProgressDialog m_dialog;
    CoreUtilities::CAggregateMessageLog m_log;
    CMiniProgressDialogMessageLog m_dialogLog{m_dialog};
    std::unique_ptr<CoreUtilities::CFileMessageLog> m_fileLog;
    Core::TCommand<CInteractivePluginsScanner> m_cancel{this, &CInteractivePluginsScanner::OnCancel};
    Core::TCommand<CInteractivePluginsScanner> m_done{this, &CInteractivePluginsScanner::OnDone};
};

} // namespace Vesk::Audio::PluginHost
