#pragma once
// The pre-parse pass of a skin file run on a thread of its own, ahead of the editor's first open,
// by a skin widget of its own that no window shows. The pass's result goes among the shared
// pre-parses of the process (CSharedPreParses), which the editor's own pass then takes when it
// pre-parses the same file from the same inputs; this object holds the result while it lives.
//
// The pass reports nothing itself: a pass that logged anything of its own is never shared, so
// the editor's pass then parses the file again and reports what it finds where it always did.
//
// Main thread: made, waited for and destroyed there; the widget is only used by the pass's thread
// in between.
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace Vesk::AppEngine {
class CGUISkinWidget;
}

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::Plugin {

class CSkinPreParseAhead {
public:
    // Starts the pass of widget (configured as the editor's widget is for its first load) over path:
    // posted to runner when one is given and takes it (a thread that is already there), else on a
    // thread of its own.
    CSkinPreParseAhead(std::unique_ptr<AppEngine::CGUISkinWidget> widget, std::string path,
                       System::IThreadInvoker* runner = nullptr);
    // Waits for the pass.
    ~CSkinPreParseAhead();
    CSkinPreParseAhead(const CSkinPreParseAhead&) = delete;
    CSkinPreParseAhead& operator=(const CSkinPreParseAhead&) = delete;

    // Waits for the pass to end (or for the runner to drop it); its result (when shared) stays
    // found while this object lives.
    void Wait();
    [[nodiscard]] const std::string& GetPath() const { return m_path; }

private:
    class CPostedPass;

    void Run();
    // The posted pass ran or was dropped. Any thread.
    void MarkPostedDone();

    std::unique_ptr<AppEngine::CGUISkinWidget> m_widget;
    std::string m_path;
    std::thread m_thread;
    std::mutex m_lock;
    std::condition_variable m_postedDone;
    bool m_posted = false;
    bool m_postedEnded = false;
};

} // namespace Vesk::Audio::Plugin
