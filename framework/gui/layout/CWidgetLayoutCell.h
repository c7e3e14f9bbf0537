#pragma once
// A layout cell that places and sizes a native widget: the rectangle the layout gives the cell
// becomes the widget's position and size, the cell shows and hides the widget, and changes of the
// widget's own size come back into the layout (a resizable cell takes them as its fixed size).
// Being a group, the cell may hold further cells, laid out in the widget's coordinates. The widget
// is not owned: it must outlive the cell, or the cell must go first. Main thread.
#include <memory>

#include "framework/core/events/TCommand.h"
#include "framework/gui/IWidget.h"
#include "framework/gui/layout/CGroupLayoutCell.h"

namespace Vesk::GUI {

class CWidgetLayoutCell : public Layout::CGroupLayoutCell {
public:
    CWidgetLayoutCell(IWidget* widget, int hMargin, int vMargin, int spacing, Layout::ELayoutType type);
    ~CWidgetLayoutCell() override;

    void UpdateSize() override;
    void Arrange(const Core::C2DRealPoint& givenOrigin, const Core::C2DPoint& position) override;
    void ApplyVisibility(bool parentVisible) override;
    void SetAutoLayout(bool on, bool now) override;
    // An explicit dimension set here no longer follows the widget's size.
    void SetExplicitSize(const Core::C2DSize& size) override;
    void SetExplicitWidth(int width) override;
    void SetExplicitHeight(int height) override;

    virtual void SetWidgetVisible(bool visible);
    [[nodiscard]] virtual bool IsWidgetVisible() const { return m_widgetVisible; }

    // Set by the creator before the first layout.
    void SetResizable(bool resizable) { m_resizable = resizable; }
    void SetPositionManaged(bool managed) { m_positionManaged = managed; }
    void SetVisibilityManaged(bool managed) { m_visibilityManaged = managed; }
    // Kept for the creator; the cell never uses it.
    void SetUserData(void* data) { m_userData = data; }
    [[nodiscard]] void* GetUserData() const { return m_userData; }
    [[nodiscard]] IWidget* GetWidget() const { return m_widget; }

private:
    void OnWidgetSizeChanged();
    void SetWidgetSize(const Core::C2DSize& size);
    void ShowWidget(bool show);

    IWidget* m_widget;
    bool m_resizable = false;
    bool m_positionManaged = true;
    bool m_visibilityManaged = true;
    bool m_widgetVisible;
    bool m_explicitWidthSet = false;
    bool m_explicitHeightSet = false;
    std::unique_ptr<Core::TCommand<CWidgetLayoutCell>> m_sizeListener;
    bool m_settingWidgetSize = false;
    void* m_userData = nullptr;
};

} // namespace Vesk::GUI
