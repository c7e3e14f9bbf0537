#pragma once
// The widgets and windows that a skin opens when it is shown: open commands and nested lists
// (a window's list is a child of its skin's list), each run until it succeeds once. Executing the
// list runs every entry not opened yet and answers whether all of them are open. Main thread.
#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

class ISkinWidgetOpenList : public Core::TIReturnCommand<bool> {
public:
    // False when disabled; else runs every entry that is not opened yet, keeps each result as the
    // entry's opened flag and answers true only when every run succeeded.
    bool Execute() override = 0;
    // Appends a command (not owned: it stays with the list's owner), not opened, not run.
    virtual void AddCommand(Core::TIReturnCommand<bool>* command) = 0;
    // Appends a child list (not owned); when this list is enabled the child is executed at once.
    virtual void AddChildList(ISkinWidgetOpenList* list) = 0;
    // Removes the first entry of that child list.
    virtual void RemoveChildList(ISkinWidgetOpenList* list) = 0;
    // Every entry becomes pending again; child lists are reset too.
    virtual void Reset() = 0;
    [[nodiscard]] virtual bool IsEnabled() const = 0;
    // Stores the flag and hands it to every child list.
    virtual void SetEnabled(bool enabled) = 0;
};

} // namespace Vesk::AppEngine
