/*
 * Checks the choice among the plug-ins that one shell file offers. SelectShellPlugin walks an
 * iterator of factories, asks the chooser only when there are several, and returns an object that
 * the caller must delete. Shell supplies the entries and their iterator, the recording chooser
 * gives a fixed answer, and a shared live count shows whether clones of unchosen entries were left
 * behind.
 */
#include "audio/pluginhost/common/SelectShellPlugin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/IShellPluginChooser.h"

namespace {

using namespace Vesk;
using Audio::PluginHost::IAudioPluginPropertyValueFactory;

// One shell entry; counts the live entries so the test sees that the unchosen ones are deleted.
class CEntry : public IAudioPluginPropertyValueFactory {
public:
    CEntry(std::string name, int* live) : m_name(std::move(name)), m_live(live) { ++*m_live; }
    // Copies count too, so a clone raises the live count until it is deleted.
    CEntry(const CEntry& other) : m_name(other.m_name), m_live(other.m_live) { ++*m_live; }
    ~CEntry() override { --*m_live; }
    const char* GetVendor() const override { return "Maker"; }
    const char* GetName() const override { return m_name.c_str(); }
    const char* GetIdText() const override { return m_name.c_str(); }
    const char* GetPathText() const override { return "/shell.vst"; }
    Audio::PluginHost::IAudioPluginPropertyValue* CreateValue(bool) const override { return nullptr; }
    IAudioPluginPropertyValueFactory* Clone() const override { return new CEntry(*this); }

private:
    std::string m_name;
    int* m_live;
};

// Walks the entries without owning them, so their owner must outlive it. GetValue has no bounds
// check and may be called only while IsEnd is false.
class CEntries : public Audio::PluginHost::PluginFactoriesIterator {
public:
    explicit CEntries(std::vector<IAudioPluginPropertyValueFactory*> entries) : m_entries(std::move(entries)) {}
    bool IsEnd() const override { return m_index >= m_entries.size(); }
    // Moves to the end, not to the start: after Reset the iterator reads as finished until First
    // is called.
    void Reset() override { m_index = m_entries.size(); }
    void First() override { m_index = 0; }
    void Next() override { ++m_index; }
    IAudioPluginPropertyValueFactory* const& GetValue() const override { return m_entries[m_index]; }

private:
    std::vector<IAudioPluginPropertyValueFactory*> m_entries;
    size_t m_index = 0;
};

class CRecordingChooser : public Audio::PluginHost::IShellPluginChooser {
public:
    explicit CRecordingChooser(int32_t answer) : m_answer(answer) {}
    int32_t Choose(void*, const char* chosenTitle, const char* chosenPrompt, const char* const* lines, int32_t count) override
    {
        ++asked;
        title = chosenTitle;
        prompt = chosenPrompt;
        // Copies the count names into strings, because the array belongs to the caller and need
        // not last beyond this call.
        names.assign(lines, lines + count);
        return m_answer;
    }
    int asked = 0;
    std::string title;
    std::string prompt;
    std::vector<std::string> names;

private:
    int32_t m_answer;
};

// Owns the entries and the iterator over them. The order of the fields matters: live is declared
// first and so destroyed last, because each entry's destructor still decrements it.
struct Shell {
    explicit Shell(int count)
    {
        for (int i = 0; i < count; ++i)
            owned.push_back(std::make_unique<CEntry>("Synth " + std::to_string(i + 1), &live));
        std::vector<IAudioPluginPropertyValueFactory*> entries;
        for (auto& entry : owned)
            entries.push_back(entry.get());
        iterator = std::make_unique<CEntries>(entries);
    }
    int live = 0;
    std::vector<std::unique_ptr<CEntry>> owned;
    std::unique_ptr<CEntries> iterator;
};

TEST(SelectShellPluginTest, NoneOrOneNeedsNoQuestion)
{
    // An answer of 0 would pick the first entry, so only the asked count proves that no question
    // was put.
    CRecordingChooser chooser(0);
    Shell empty(0);
    EXPECT_EQ(SelectShellPlugin(chooser, nullptr, *empty.iterator, "Empty.vst"), nullptr);
    Shell single(1);
    std::unique_ptr<IAudioPluginPropertyValueFactory> chosen(SelectShellPlugin(chooser, nullptr, *single.iterator, "Single.vst"));
    ASSERT_NE(chosen, nullptr);
    EXPECT_STREQ(chosen->GetName(), "Synth 1");
    EXPECT_EQ(chooser.asked, 0);
}

TEST(SelectShellPluginTest, SeveralAreOfferedAndOnlyTheChosenOneSurvives)
{
    struct Case {
        int32_t answer;
        const char* chosen; // null: nothing
    };
    // With three entries the valid answers are 0 to 2, so 1 gives "Synth 2". Both -1 and 7 fall
    // outside and must select nothing.
    for (const Case c : {Case{1, "Synth 2"}, Case{-1, nullptr}, Case{7, nullptr}}) {
        Shell shell(3);
        CRecordingChooser chooser(c.answer);
        std::unique_ptr<IAudioPluginPropertyValueFactory> chosen(
            SelectShellPlugin(chooser, nullptr, *shell.iterator, "Bundle.vst"));
        EXPECT_EQ(chooser.title, "Bundle.vst Plug-In Shell - Select");
        EXPECT_EQ(chooser.prompt, "Please select the plug-in to insert:");
        EXPECT_EQ(chooser.names, (std::vector<std::string>{"Synth 1", "Synth 2", "Synth 3"}));
        if (c.chosen == nullptr) {
            EXPECT_EQ(chosen, nullptr);
            EXPECT_EQ(shell.live, 3); // only the iterator's own entries remain
        } else {
            ASSERT_NE(chosen, nullptr);
            EXPECT_STREQ(chosen->GetName(), c.chosen);
            // The shell's own three entries plus the returned clone; a fifth would be a leaked
            // copy of an unchosen entry.
            EXPECT_EQ(shell.live, 4);
        }
    }
}

} // namespace
