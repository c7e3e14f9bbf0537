#pragma once
// The layout cell of a native widget. Besides what every widget cell does, its creator may leave
// the widget's position or visibility to others, and an automatic cell grows by the widget's
// decoration (what lies outside its client rectangle) around its content. Main thread.
#include "framework/gui/IWidget.h"
#include "framework/gui/layout/CWidgetLayoutCellBase.h"

namespace Vesk::GUI {

class CWidgetLayoutCell : public CWidgetLayoutCellBase {
public:
    CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);
    ~CWidgetLayoutCell() override = default;

    // Set by the creator before the first layout.
    using CWidgetLayoutCellBase::SetPositionManaged;
    using CWidgetLayoutCellBase::SetVisibilityManaged;
    // Kept for the creator; the cell never uses it.
    void SetUserData(void* data) { m_userData = data; }
    [[nodiscard]] void* GetUserData() const { return m_userData; }
    [[nodiscard]] IWidget* GetWidget() const { return m_widget; }

protected:
    [[nodiscard]] Core::C2DSize GetDecoration() const override;

private:
    IWidget* m_widget;
    void* m_userData = nullptr;
};

} // namespace Vesk::GUI
