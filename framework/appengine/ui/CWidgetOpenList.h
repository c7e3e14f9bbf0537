#pragma once
// The plain open list (see ISkinWidgetOpenList): entries in the order they were added, each an
// open command or a child list with its opened flag. Main thread.
#include <cstddef>
#include <vector>

#include "framework/appengine/ui/ISkinWidgetOpenList.h"

namespace Vesk::AppEngine {

class CWidgetOpenList : public ISkinWidgetOpenList {
public:
    explicit CWidgetOpenList(bool enabled = true) : m_enabled(enabled) {}
    ~CWidgetOpenList() override = default;
    CWidgetOpenList(const CWidgetOpenList&) = delete;
    CWidgetOpenList& operator=(const CWidgetOpenList&) = delete;

    bool Execute() override;
    void AddCommand(Core::TIReturnCommand<bool>* command) override;
    void AddChildList(ISkinWidgetOpenList* list) override;
    void RemoveChildList(ISkinWidgetOpenList* list) override;
    void Reset() override;
    [[nodiscard]] bool IsEnabled() const override { return m_enabled; }
    void SetEnabled(bool enabled) override;

    // False when disabled; else runs the first entry not opened yet and answers its result; true
    // when every entry is opened.
    bool ExecuteNext();
    // Runs every entry not opened yet regardless of the enabled flag (what a list does when the
    // list that drove it lets it go); answers whether all are open.
    bool ExecutePending();
    // Destroys every open command (the owner hands them over here) and empties the list; child
    // lists are only forgotten.
    void DestroyEntries();
    [[nodiscard]] std::size_t GetEntryCount() const { return m_entries.size(); }

private:
    struct SEntry {
        Core::TIReturnCommand<bool>* command = nullptr;
        ISkinWidgetOpenList* childList = nullptr;
        bool opened = false;
    };

    // An entry with neither a command nor a list counts as failed.
    static bool Run(const SEntry& entry);
    bool RunAt(std::size_t index);

    std::vector<SEntry> m_entries;
    bool m_enabled;
};

} // namespace Vesk::AppEngine
