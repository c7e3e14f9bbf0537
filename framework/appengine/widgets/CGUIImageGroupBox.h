#pragma once
// The image group box: a light widget framed by a nine-part image drawer that fills whatever size
// the layout gives it. It has no model connection and no input of its own and starts not mouse
// sensitive. Main thread.
#include "framework/appengine/widgets/CImageGroupBoxGraphics.h"
#include "framework/gui/light/CLightWidget.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUIImageGroupBox : public GUI::CLightWidget {
public:
    CGUIImageGroupBox();
    ~CGUIImageGroupBox() override;

    [[nodiscard]] CImageGroupBoxGraphics& GetGraphics() override { return m_graphics; }

private:
    CImageGroupBoxGraphics m_graphics;
};

} // namespace Vesk::DataModel::GUIWidgets
