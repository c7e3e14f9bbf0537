#pragma once
#include "framework/appengine/parser/CDefineParser.h"
#include "framework/appengine/parser/CTemplateParser.h"
#include "framework/core/containers/CNamedAttributes.h"

#include <string>
#include <unordered_map>

namespace Vesk::AppEngine {

// What a parser knows of a document beyond its handlers: element definitions, templates, defines,
// skin folder and current file. A snapshot of it is restored into another parser when a sub-skin or
// a collection item is built later; snapshots share nothing with their parser. Main thread.
class CSkinParserContext {
public:
    // The parts a snapshot copies (combinable).
    static constexpr int kFiles = 1;
    static constexpr int kDefines = 2;
    static constexpr int kTemplates = 4;
    static constexpr int kDefinitions = 8;

    explicit CSkinParserContext(Core::IMessageLog* log = nullptr)
        : m_definitions(log), m_templates("TEMPLATE", "TEMPLATE_INNER_CONTENT", log)
    {
    }

    CDefineParser m_definitions;
    CTemplateParser m_templates;
    Containers::CNamedAttributes m_defines;
    std::string m_skinFolder;
    std::string m_currentFile;
    // For a trusted skin: the defines (VARIABLE values) and the element definitions whose text came
    // from a file outside the skin's own folder, with that file (copied with the defines and the
    // definitions): script text they bring in has that file's trust.
    std::unordered_map<std::string, std::string> m_outsideDefines;
    std::unordered_map<std::string, std::string> m_outsideDefinitions;
};

} // namespace Vesk::AppEngine
