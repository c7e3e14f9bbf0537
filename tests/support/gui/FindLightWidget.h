#pragma once
// Finding a light widget of a tree by its kind and a test of its own, depth first, for tests that
// point at a widget the way a user sees it (its place on the screen). Main thread.
#include <memory>

#include "framework/core/containers/I2WaysIterator.h"
#include "framework/core/core/C2DPoint.h"
#include "framework/gui/light/ILightWidget.h"

namespace Vesk::TestSupport {

// The first widget of the tree that is a T and passes the test; null for none.
template <class T, class Test>
T* FindLightWidget(GUI::ILightWidget& root, const Test& test, int depth = 0)
{
    if (auto* typed = dynamic_cast<T*>(&root); typed != nullptr && test(*typed))
        return typed;
    constexpr int kMaxDepth = 64;
    if (depth >= kMaxDepth)
        return nullptr;
    std::unique_ptr<Containers::I2WaysIterator<GUI::ILightWidget>> children(root.CreateChildIterator());
    if (children == nullptr)
        return nullptr;
    for (children->First(); !children->IsEnd(); children->Next()) {
        if (T* found = FindLightWidget<T>(children->GetValue(), test, depth + 1))
            return found;
    }
    return nullptr;
}

// The middle of the widget on the screen.
inline Core::C2DPoint ScreenCentre(GUI::ILightWidget& widget)
{
    const Core::C2DPoint origin = widget.GetScreenPosition();
    const Core::C2DSize size = widget.GetSize();
    return {origin.x + size.width / 2, origin.y + size.height / 2};
}

} // namespace Vesk::TestSupport
