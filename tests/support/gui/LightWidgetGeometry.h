#pragma once
// The geometry of a light widget tree as text, for tests that compare two layouts of a tree.
// Main thread.
#include <memory>
#include <string>

#include "framework/core/containers/I2WaysIterator.h"
#include "framework/core/core/C2DPoint.h"
#include "framework/core/core/C2DSize.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::TestSupport {

// Every light widget under the root, depth first: its place in the host and its size, a line each;
// a hidden widget is one line "hidden" (what it last had stays until it is shown and laid out).
inline void AppendGeometry(GUI::ILightWidget& widget, std::string& text)
{
    if (!widget.IsShown()) {
        text += "hidden\n";
        return;
    }
    const Core::C2DPoint at = widget.GetPositionInHost();
    const Core::C2DSize size = widget.GetConstGraphics().GetSize();
    text += std::to_string(at.x) + "," + std::to_string(at.y) + " " + std::to_string(size.width) + "x" +
            std::to_string(size.height) + "\n";
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(widget.CreateChildIterator());
    for (children->First(); !children->IsEnd(); children->Next())
        AppendGeometry(children->GetValue(), text);
}

} // namespace Vesk::TestSupport
