/*
 * Runs two start-up loads side by side and turns the second thread into a task queue once its load
 * is done. Post adds to the queue under the lock, the reader's loop takes tasks out in order and
 * runs them without it, and the destructor sets the closing flag and joins both threads. An owned
 * command is deleted after it runs or when it is refused.
 */
#include "apps/standalone/CStartPreloads.h"

#include "framework/appengine/xmlreader/XmlReaderModule.h"
#include "framework/graphics/Fonts.h"

namespace VeskExt::StandAlonePlugin {

// Both threads begin before either loads anything.
CStartPreloads::CStartPreloads()
    : m_fontThread(&CStartPreloads::LoadFont), m_readerThread(&CStartPreloads::LoadReaderAndRunTasks, this)
{
}

CStartPreloads::~CStartPreloads()
{
    {
        // Set under the lock, so that the reader cannot check the flag, miss the change and then
        // sleep through the notification.
        const std::lock_guard<std::mutex> hold(m_lock);
        m_closing = true;
    }
    m_posted.notify_all();
    m_readerThread.join();
    m_fontThread.join();
}

bool CStartPreloads::Post(Vesk::Core::ICommand* command, bool owned)
{
    if (command == nullptr)
        return false;
    {
        const std::lock_guard<std::mutex> hold(m_lock);
        if (!m_closing) {
            m_tasks.push_back({command, owned});
            m_posted.notify_one();
            return true;
        }
    }
    Drop({command, owned});
    return false;
}

bool CStartPreloads::Invoke(Vesk::Core::ICommand* command, bool owned)
{
    if (command == nullptr || !IsInvokerThread()) {
        if (command != nullptr)
            Drop({command, owned});
        return false;
    }
    Run({command, owned});
    return true;
}

bool CStartPreloads::IsInvokerThread()
{
    return std::this_thread::get_id() == m_readerThread.get_id();
}

void CStartPreloads::LoadFont()
{
    // The splash screen's text and the skin's first pass ask for the system font first.
    (void)Vesk::Graphics::GetDefaultFontDescription();
}

void CStartPreloads::LoadReaderAndRunTasks()
{
    Vesk::AppEngine::SetUpXmlReaderLibrary();
    STask task;
    while (WaitForTask(task))
        Run(task);
}

bool CStartPreloads::WaitForTask(STask& task)
{
    std::unique_lock<std::mutex> hold(m_lock);
    m_posted.wait(hold, [this] { return m_closing || !m_tasks.empty(); });
    // Closing alone does not end the loop: with two tasks still queued, both run before this
    // returns false.
    if (m_tasks.empty())
        return false;
    task = m_tasks.front();
    m_tasks.pop_front();
    return true;
}

void CStartPreloads::Run(const STask& task)
{
    task.command->Execute();
    Drop(task);
}

void CStartPreloads::Drop(const STask& task)
{
    if (task.owned)
        delete task.command;
}

} // namespace VeskExt::StandAlonePlugin
