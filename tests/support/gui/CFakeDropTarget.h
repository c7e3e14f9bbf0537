/*
 * Builds one string of events that a test can compare in a single step. The four calls that carry
 * a mouse event go through Log, which appends an entry and answers with a copy operation;
 * OnDragLeave has no event and appends a shorter entry itself. Nothing here clears the string, so
 * entries pile up in call order until the test resets it.
 */
#pragma once
// A drop target over a fixed list of type names that logs the drop calls it hears (with the
// event position).
#include "framework/core/containers/TStdConstValueIterator.h"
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
        // CText turns each stored string into the const char* that the iterator has to yield.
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
        // With the default name, an enter at integer position (10, 20) adds "t.enter@10,20;".
        log += m_name + "." + what + "@" + std::to_string(p.x) + "," + std::to_string(p.y) + ";";
        return GUI::DragDrop::kCopy;
    }

    std::vector<std::string> m_types;
    std::string m_name;
};

} // namespace Vesk::TestSupport
