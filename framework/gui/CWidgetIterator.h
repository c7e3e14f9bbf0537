#pragma once
// Walks the child widgets of a widget's native view, reading the subviews again at every step.
// Foreign subviews are skipped, or answered through adapters the iterator owns. Main thread.
#include "framework/core/containers/IIterator.h"
#include "framework/gui/IWidget.h"
#include <memory>
#include <vector>

namespace Vesk::GUI {

class CWidgetAdapter;

class CWidgetIterator : public virtual Containers::IIterator<IWidget> {
public:
    CWidgetIterator(IWidget& widget, bool includeForeign);
    ~CWidgetIterator() override;
    CWidgetIterator(const CWidgetIterator&) = delete;
    CWidgetIterator& operator=(const CWidgetIterator&) = delete;

    [[nodiscard]] bool IsEnd() const override { return m_current == nullptr; }
    void Reset() override;
    void First() override { (void)MoveFrom(0, +1); }
    void Next() override { (void)MoveFrom(m_index + 1, +1); }
    // At the end a caller error, as for every iterator.
    [[nodiscard]] IWidget& GetValue() override { return *m_current; }
    [[nodiscard]] const IWidget& GetValue() const override { return *m_current; }
    // The new current widget, null at the end.
    IWidget* Last();
    IWidget* Previous() { return MoveFrom(m_index - 1, -1); }
    [[nodiscard]] IWidget* GetCurrent() const { return m_current; }

private:
    IWidget* MoveFrom(int index, int step);
    IWidget* AdapterFor(void* view);

    IWidget& m_widget;
    IWidget* m_current = nullptr;
    int m_index = -1;
    bool m_includeForeign;
    std::vector<std::unique_ptr<CWidgetAdapter>> m_adapters;
};

} // namespace Vesk::GUI
