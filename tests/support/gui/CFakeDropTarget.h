#pragma once
// A drop target over a fixed list of type names that logs the drop calls it hears (with the
// event position), and a drag source that takes every point.
#include "framework/core/containers/TStdConstValueIterator.h"
#include "framework/gui/input/IDragDropSource.h"
#include "framework/gui/input/IDragDropTarget.h"
#include <string>
#include <vector>

namespace Vesk::TestSupport {

class CFakeDropTarget : public GUI::IDragDropTarget {
public:
    explicit CFakeDropTarget(std::vector<std::string> types, std::string name = "t")
        : m_types(std::move(types)), m_name(std::move(name))
    {
    }
    bool AcceptsDropAt(Core::C2DPoint) override { return true; }
    Containers::IConstValueIterator<const char*>* BuildSupportedTypesIterator() override
    {
        return new Containers::TStdConstValueIterator<const char*, std::vector<std::string>, CText>(m_types);
    }
    GUI::DragDropOperation OnDragEnter(System::IClipboard&, const GUI::IMouseEvent& e, int) override { return Log("enter", e); }
    GUI::DragDropOperation OnDragOver(System::IClipboard&, const GUI::IMouseEvent& e, int) override { return Log("over", e); }
    void OnDragLeave() override { log += m_name + ".leave;"; }
    GUI::DragDropOperation PrepareDrop(System::IClipboard&, const GUI::IMouseEvent& e, int) override { return Log("prepare", e); }
    GUI::DragDropOperation Drop(System::IClipboard&, const GUI::IMouseEvent& e, int) override { return Log("drop", e); }

    std::string log;

private:
    struct CText {
        const char* operator()(const std::string& text) const { return text.c_str(); }
    };
    GUI::DragDropOperation Log(const char* what, const GUI::IMouseEvent& e)
    {
        const Core::C2DPoint p = e.GetPosition();
        log += m_name + "." + what + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + ";";
        return GUI::DragDrop::kCopy;
    }

    std::vector<std::string> m_types;
    std::string m_name;
};

class CFakeDragSource : public GUI::IDragDropSource {
public:
    Containers::IConstValueIterator<const char*>* CreateTypesIterator() override { return nullptr; }
    bool ProvideData(System::IClipboard&, const char*) override { return false; }
    bool CanDragFrom(Core::C2DPoint) override { return true; }
    Graphics::I2DGraphics* GetDragGraphics() override { return nullptr; }
    Core::C2DPoint GetDragImageOffset() override { return {}; }
    bool HasDataType(const char*) override { return false; }
    int BeginDrag(Core::C2DPoint point, const GUI::IMouseEvent&) override
    {
        begun = point;
        return GUI::DragDrop::kCopy;
    }
    bool SetDragOperation(GUI::DragDropOperation) override { return true; }
    void EndDrag(GUI::DragDropOperation) override { ++ended; }

    Core::C2DPoint begun{-1, -1};
    int ended = 0;
};

} // namespace Vesk::TestSupport
