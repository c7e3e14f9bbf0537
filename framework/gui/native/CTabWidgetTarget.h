#pragma once
// The delegate of a tab view: an instance of the module's run-time class
// "CTabWidget_COSXTabWidgetTarget" whose tab-selected call runs the stored command with the
// chosen item's index. Tab widgets own one. Main thread.
#include "framework/core/events/ICommand.h"
#include "framework/gui/native/CModuleClassRegistry.h"

namespace Vesk::GUI::Native {

class CTabWidgetTarget {
public:
    using Callback = Core::TIArgCommand<int>;
    // Null when the class cannot be built. The command is not owned.
    [[nodiscard]] static CTabWidgetTarget* Create(Callback* command);
    // The tab view selected the item at the index (nothing without a command).
    void TabViewDidSelectItem(int index);
    [[nodiscard]] RuntimeClass GetClass() const { return m_class; }

private:
    CTabWidgetTarget(RuntimeClass cls, Callback* command) : m_class(cls), m_callbackMember(command) {}

    RuntimeClass m_class;
    Callback* m_callbackMember;
};

} // namespace Vesk::GUI::Native
