#pragma once

namespace Vesk::GUI::Dialogs {

class CColorPanel;
class CFilePanel;

// Answers the system panels instead of a person: each panel hands itself over once its modal run
// has started, and the script chooses, changes or closes it as a user would. Main thread.
class ISystemPanelScript {
public:
    virtual void RunFilePanel(CFilePanel& panel) = 0;
    virtual void RunColorPanel(CColorPanel& panel) = 0;
    virtual ~ISystemPanelScript() = default;
};

// The script the panels hand themselves to (null: a person answers them). Main thread.
void SetSystemPanelScript(ISystemPanelScript* script);
[[nodiscard]] ISystemPanelScript* GetSystemPanelScript();

} // namespace Vesk::GUI::Dialogs
