#pragma once
// The element table of the skin model factory: for every MODEL element name, its handlers in the
// parse pass and in the pre-parse pass. Element groups add their handlers through one function
// each (AddModelElementGroups lists them); a name without a handler of a pass is left to the
// parser's unknown-element rule in that pass. Used on the thread that builds the model.

#include <string>
#include <utility>
#include <vector>

namespace Vesk::Containers {
class IConstNamedAttributes;
}

namespace Vesk::AppEngine {

class CSkinModelFactory;

// A start handler creates its object (or records what the document needs) and answers whether it
// succeeded; false fails the pass but never stops it.
using ModelStartHandler = bool (*)(CSkinModelFactory& factory, const Containers::IConstNamedAttributes& attributes);
using ModelEndHandler = bool (*)(CSkinModelFactory& factory);

struct SModelElementHandlers {
    ModelStartHandler parseStart = nullptr;
    ModelEndHandler parseEnd = nullptr;
    ModelStartHandler preParseStart = nullptr;
    ModelEndHandler preParseEnd = nullptr;
};

class CModelElementTable {
public:
    // The row of name, added at the end when new.
    SModelElementHandlers& Row(const char* name);
    void SetParseHandlers(const char* name, ModelStartHandler start, ModelEndHandler end = nullptr);
    void SetPreParseHandlers(const char* name, ModelStartHandler start, ModelEndHandler end = nullptr);
    // In the order the names were first added.
    [[nodiscard]] const std::vector<std::pair<std::string, SModelElementHandlers>>& GetRows() const { return m_rows; }

private:
    std::vector<std::pair<std::string, SModelElementHandlers>> m_rows;
};

// The factory's own rows (MODEL and the pre-parse handlers of every element), in the table's order.
void AddFactoryElements(CModelElementTable& table);

// Every element group: the factory's rows, then each group's own function (declared in the group's
// header: one line each here).
void AddModelElementGroups(CModelElementTable& table);

} // namespace Vesk::AppEngine
