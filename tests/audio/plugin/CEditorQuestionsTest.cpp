// Questions about what documents asked for: asked on the main thread only while an editor is
// open, each key once, the ones posted while none is open when the next one opens, and a question
// posted while a box is up after it.
#include "audio/plugin/CEditorQuestions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/CQueueInvoker.h"

namespace Vesk::Audio::Plugin {
namespace {

TEST(CEditorQuestionsTest, QuestionsWaitForAnOpenEditorAndAreAskedOnceEachOnTheMainThread)
{
    TestSupport::CQueueInvoker mainThread;
    CEditorQuestions questions(mainThread);
    std::vector<std::string> asked;
    auto ask = [&](const char* key) { questions.Post(key, [&asked, key] { asked.emplace_back(key); }); };

    ask("a");
    ask("a");
    EXPECT_EQ(mainThread.RunPending(), 0) << "no editor is open";
    questions.EditorOpened();
    questions.EditorOpened();
    questions.EditorClosed();
    EXPECT_TRUE(asked.empty()) << "never on the posting thread";
    EXPECT_EQ(mainThread.RunPending(), 1);
    EXPECT_EQ(asked, std::vector<std::string>{"a"});

    // A question posted while a box is up is asked after it, in the same run.
    questions.Post("b", [&] {
        asked.emplace_back("b");
        ask("c");
        EXPECT_EQ(mainThread.RunPending(), 1) << "the nested run leaves c to the one asking";
    });
    EXPECT_EQ(mainThread.RunPending(), 1);
    EXPECT_EQ(asked, (std::vector<std::string>{"a", "b", "c"}));

    // Closed before its run, the editor asks nothing more; the next one that opens does.
    ask("d");
    questions.EditorClosed();
    EXPECT_EQ(mainThread.RunPending(), 1);
    EXPECT_EQ(questions.CountWaiting(), 1u);
    questions.EditorOpened();
    EXPECT_EQ(mainThread.RunPending(), 1);
    EXPECT_EQ(asked.back(), "d");
    EXPECT_EQ(questions.CountWaiting(), 0u);
}

} // namespace
} // namespace Vesk::Audio::Plugin
