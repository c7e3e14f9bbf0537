#pragma once
// What the layout cells of native widgets and of light widgets share: the rectangle the layout
// gives the cell becomes the widget's position and size, the cell shows and hides the widget, and
// changes of the widget's own size come back into the layout (a resizable cell takes them as its
// fixed size). Being a group, the cell may hold further cells, laid out in the widget's coordinates.
// The widget is not owned: it must outlive the cell, or the cell must go first. Main thread.
#include "framework/core/events/TCommand.h"
#include "framework/gui/IObject.h"
#include "framework/gui/layout/CGroupLayoutCell.h"

namespace Vesk::GUI {

class CWidgetLayoutCellBase : public Layout::CGroupLayoutCell {
public:
    // The explicit size starts as initialSize; automatic width and height start off.
    CWidgetLayoutCellBase(IObject* widget, const Core::C2DSize& initialSize, int hMargin, int vMargin, int spacing,
                          Layout::ELayoutType type);
    ~CWidgetLayoutCellBase() override;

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

protected:
    void SetPositionManaged(bool managed) { m_positionManaged = managed; }
    void SetVisibilityManaged(bool managed) { m_visibilityManaged = managed; }
    // What the widget adds around its content (a native widget's frame); none by default.
    [[nodiscard]] virtual Core::C2DSize GetDecoration() const { return {0, 0}; }
    // Called after the widget's own size changed the explicit size of a cell that is not resizable.
    virtual void OnExplicitSizeFollowed() {}
    void SetWidgetSize(const Core::C2DSize& size);
    [[nodiscard]] bool IsSettingWidgetSize() const { return m_settingWidgetSize; }

private:
    void OnWidgetSizeChanged();
    void ShowWidget(bool show);

    IObject* m_widget;
    bool m_resizable = false;
    bool m_positionManaged = true;
    bool m_visibilityManaged = true;
    bool m_widgetVisible;
    bool m_explicitWidthSet = false;
    bool m_explicitHeightSet = false;
    // Listens to the widget's size while automatic layout is on.
    Core::TCommand<CWidgetLayoutCellBase> m_sizeListener{this, &CWidgetLayoutCellBase::OnWidgetSizeChanged};
    bool m_listening = false;
    bool m_settingWidgetSize = false;
};

} // namespace Vesk::GUI
