/*
 * Runs one skin file's pre-parse in the background, as a task posted to a runner or, when there is
 * no runner or it refuses the task, on a new thread. The constructor starts the pass and the
 * destructor waits for it, so the widget and the path outlive their use by the pass.
 */
#include "audio/plugin/skingui/CSkinPreParseAhead.h"

#include <utility>

#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::Audio::Plugin {

// The pass as a runner's task: it tells its end when the runner deletes it, whether it ran or not.
class CSkinPreParseAhead::CPostedPass : public Core::ICommand {
public:
    explicit CPostedPass(CSkinPreParseAhead& owner) : m_owner(owner) {}
    ~CPostedPass() override { m_owner.MarkPostedDone(); }
    CPostedPass(const CPostedPass&) = delete;
    CPostedPass& operator=(const CPostedPass&) = delete;

    void Execute() override { m_owner.Run(); }

private:
    CSkinPreParseAhead& m_owner;
};

CSkinPreParseAhead::CSkinPreParseAhead(std::unique_ptr<AppEngine::CGUISkinWidget> widget, std::string path,
                                       System::IThreadInvoker* runner)
    : m_widget(std::move(widget)), m_path(std::move(path))
{
    // Nobody sees this widget's reports.
    m_widget->SetShowMessages(false);
    m_widget->SetLogFilePath("");
    m_widget->OnSettingsApplied();
    // Starting comes after the widget's setup because the pass may begin at once on the other
    // thread.
    m_posted = runner != nullptr && runner->Post(new CPostedPass(*this), true);
    if (!m_posted)
        m_thread = std::thread([this] { Run(); });
}

CSkinPreParseAhead::~CSkinPreParseAhead()
{
    Wait();
}

void CSkinPreParseAhead::Wait()
{
    // A joined thread is no longer joinable, so a second Wait passes straight through.
    if (m_thread.joinable())
        m_thread.join();
    if (m_posted) {
        std::unique_lock<std::mutex> hold(m_lock);
        // The predicate covers a task that ended before this wait began, whose notification would
        // otherwise be missed.
        m_postedDone.wait(hold, [this] { return m_postedEnded; });
    }
}

void CSkinPreParseAhead::Run()
{
    (void)m_widget->PreParseSkinFile(m_path.c_str());
}

void CSkinPreParseAhead::MarkPostedDone()
{
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        m_postedEnded = true;
    }
    m_postedDone.notify_all();
}

} // namespace Vesk::Audio::Plugin
