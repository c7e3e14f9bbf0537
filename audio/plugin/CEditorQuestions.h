#pragma once
// Questions the engine has for its user about what a document asked for (a bus that should send to
// another computer, say): each is asked at most once per key, in a message box on the main thread
// (posted to its invoker, so the thread that posts a question never shows anything itself), and
// only while an editor of this process is open (the program's main window holds one). A question
// posted while none is open waits for the next editor that opens.
//
// Post and CountWaiting: any thread. EditorOpened and EditorClosed: the main thread.
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <utility>

namespace Vesk::System {
class IThreadInvoker;
}

namespace Vesk::Audio::Plugin {

class CEditorQuestions {
public:
    // Shows the question and applies the answer; runs on the main thread.
    using Ask = std::function<void()>;

    // The questions of the process, on the toolkit's main thread: the product's editors say when
    // they open and close.
    static CEditorQuestions& Get();

    // mainThread (not owned) runs the questions.
    explicit CEditorQuestions(System::IThreadInvoker& mainThread) : m_mainThread(mainThread) {}
    CEditorQuestions(const CEditorQuestions&) = delete;
    CEditorQuestions& operator=(const CEditorQuestions&) = delete;

    // Asks unless a question of that key was posted before.
    void Post(const std::string& key, Ask ask);
    void EditorOpened();
    void EditorClosed();
    // Questions posted and not asked yet.
    [[nodiscard]] std::size_t CountWaiting() const;

private:
    class CAskCommand;

    // What the posted runs share with the questions (they may outlive them).
    struct SShared {
        mutable std::mutex lock;
        int openEditors = 0;
        std::deque<Ask> waiting;
        std::set<std::string> keys;
        bool scheduled = false;
        bool asking = false;
    };
    // Posts one run of the waiting questions when one is due and none is on its way.
    void Schedule();
    static void AskWaiting(const std::shared_ptr<SShared>& shared);

    System::IThreadInvoker& m_mainThread;
    std::shared_ptr<SShared> m_shared = std::make_shared<SShared>();
};

} // namespace Vesk::Audio::Plugin
