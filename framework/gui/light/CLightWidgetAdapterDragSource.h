#pragma once
// The drag source of a light widget adapter: finds the light widget with a drag source under the
// press and passes the drag on to that source, in the widget's coordinates. Main thread.
#include "framework/gui/input/IDragDropSource.h"

namespace Vesk::GUI {
class ILightWidget;
}

class CLightWidgetAdapterDragSource : public Vesk::GUI::IDragDropSource {
public:
    explicit CLightWidgetAdapterDragSource(Vesk::GUI::ILightWidget& root) : m_root(root) {}

    [[nodiscard]] Vesk::Containers::IConstValueIterator<const char*>* CreateTypesIterator() override;
    bool ProvideData(Vesk::System::IClipboard& clipboard, const char* type) override;
    [[nodiscard]] bool CanDragFrom(Vesk::Core::C2DPoint point) override;
    [[nodiscard]] Vesk::Graphics::I2DGraphics* GetDragGraphics() override;
    [[nodiscard]] Vesk::Core::C2DPoint GetDragImageOffset() override;
    [[nodiscard]] bool HasDataType(const char* type) override;
    int BeginDrag(Vesk::Core::C2DPoint mouseDownPoint, const Vesk::GUI::IMouseEvent& event) override;
    bool SetDragOperation(Vesk::GUI::DragDropOperation operation) override;
    void EndDrag(Vesk::GUI::DragDropOperation operation) override;

    // Drops the current drag when its widget is widget or one of its descendants.
    void ForgetWidget(Vesk::GUI::ILightWidget* widget);
    [[nodiscard]] Vesk::GUI::ILightWidget* GetCurrentWidget() const { return m_widget; }

private:
    Vesk::GUI::IDragDropSource* m_source = nullptr;
    Vesk::GUI::ILightWidget* m_widget = nullptr;
    Vesk::GUI::ILightWidget& m_root;
};
