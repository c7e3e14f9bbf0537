#pragma once
// A parameter text that edits its parameter with the invisible knob's gestures (drag along the
// orientation over the pixel range, wheel, keys, reset, fine-edit dialog), drawing the text in
// the colour of its pushable state. Main thread.
#include "framework/appengine/widgets/CParamKnobWidgetBase.h"
#include "framework/appengine/widgets/CTextControlGraphics.h"
#include "framework/datamodel/controls/CBaseParamTextViewer.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIParamTextControl : public CParamKnobWidgetBase {
public:
    // The parameter and the timer provider may be null.
    CGUIParamTextControl(ICaptureParam* parameter, System::ITimerProvider* timers, bool transparent, bool autoSize);
    ~CGUIParamTextControl() override;

    [[nodiscard]] CTextControlGraphics& GetGraphics() override { return m_graphics; }
    CParamKnobMouseControl& GetKnobMouseControl() override { return m_mouse; }
    CParamKnobKeyboardControl& GetKnobKeyboardControl() override { return m_keyboard; }
    [[nodiscard]] Controls::CParamTextViewer& GetViewer() { return m_viewer; }
    // The control and the text viewer (null disconnects both).
    void Connect(ICaptureParam* parameter);
    void SetOrientation(bool horizontal) { SetHorizontal(horizontal); }
    // Off by default: the widget keeps its opacity when disabled.
    void SetDimWhenDisabled(bool dim) { m_dimWhenDisabled = dim; }
    void Enable(bool enable) override;

private:
    Controls::CParamTextViewer m_viewer;
    CTextControlGraphics m_graphics;
    bool m_dimWhenDisabled = false;
    CParamKnobMouseControl m_mouse;
    CParamKnobKeyboardControl m_keyboard;
};

} // namespace Vesk::DataModel::GUIWidgets
