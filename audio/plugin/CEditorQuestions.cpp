/*
 * Queues questions and runs them one after another on the main thread while at least one editor is
 * open. Post and EditorOpened both end in Schedule, which posts a command that leads to
 * AskWaiting. The queue, keys and flags sit in one shared block under one lock, and each command
 * co-owns that block.
 */
#include "audio/plugin/CEditorQuestions.h"

#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CMainThreadInvoker.h"

namespace Vesk::Audio::Plugin {

class CEditorQuestions::CAskCommand : public Core::ICommand {
public:
    explicit CAskCommand(std::shared_ptr<SShared> shared) : m_shared(std::move(shared)) {}
    void Execute() override { AskWaiting(m_shared); }

private:
    std::shared_ptr<SShared> m_shared;
};

CEditorQuestions& CEditorQuestions::Get()
{
    // Declared before the questions, which keep a reference to it: function statics are destroyed
    // in reverse order, so the invoker goes last.
    static GUI::CMainThreadInvoker mainThread;
    static CEditorQuestions questions(mainThread);
    return questions;
}

void CEditorQuestions::Post(const std::string& key, Ask ask)
{
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // Keys are never erased, so a repeated key is dropped even after its question has been
        // answered.
        if (!m_shared->keys.insert(key).second)
            return;
        m_shared->waiting.push_back(std::move(ask));
    }
    Schedule();
}

void CEditorQuestions::EditorOpened()
{
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        ++m_shared->openEditors;
    }
    Schedule();
}

void CEditorQuestions::EditorClosed()
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    if (m_shared->openEditors > 0)
        --m_shared->openEditors;
}

std::size_t CEditorQuestions::CountWaiting() const
{
    std::lock_guard<std::mutex> guard(m_shared->lock);
    return m_shared->waiting.size();
}

void CEditorQuestions::Schedule()
{
    {
        std::lock_guard<std::mutex> guard(m_shared->lock);
        // With an editor open, three quick posts lead to one run: the first sets the flag, the
        // other two only queue, and the run asks all three.
        if (m_shared->scheduled || m_shared->waiting.empty() || m_shared->openEditors == 0)
            return;
        m_shared->scheduled = true;
    }
    // Posted outside the lock: the invoker takes locks of its own.
    if (m_mainThread.Post(new CAskCommand(m_shared), true))
        return;
    // The post failed, so the flag is cleared and the next Post or EditorOpened can try again; the
    // questions stay queued.
    std::lock_guard<std::mutex> guard(m_shared->lock);
    m_shared->scheduled = false;
}

void CEditorQuestions::AskWaiting(const std::shared_ptr<SShared>& shared)
{
    std::unique_lock<std::mutex> lock(shared->lock);
    shared->scheduled = false;
    // A box runs the loop: a run that comes meanwhile finds this one asking and leaves the rest
    // to it.
    if (shared->asking)
        return;
    shared->asking = true;
    while (!shared->waiting.empty() && shared->openEditors > 0) {
        // Taken off the queue before the lock is released, so a question being shown is no longer
        // counted as waiting. The lock must be free during the call, since the question may itself
        // post or open and close editors.
        Ask ask = std::move(shared->waiting.front());
        shared->waiting.pop_front();
        lock.unlock();
        ask();
        lock.lock();
    }
    shared->asking = false;
}

} // namespace Vesk::Audio::Plugin
