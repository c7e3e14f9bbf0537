/*
 * Lets the base parser handle each tag first and then notes, in one list of lines, the tags it
 * left unhandled, so a test can compare that list with an expected sequence. A separate helper
 * turns a memory log into strings that can be compared in the same way.
 */
#pragma once
// A bare parser that records every element no handler claims, as "+NAME a=1 b=2" (attributes
// sorted by name) and "-NAME", in dispatch order. Directives still run.
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/coreutilities/CMemMessageLog.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Vesk::AppEngine::Test {

class CRecordingSkinParser : public CSkinParser {
public:
    // With these reports off, the made-up elements a test feeds in add no entries of their own to
    // the log.
    explicit CRecordingSkinParser(Core::IMessageLog* log) : CSkinParser(log) { SetReportUnknownElements(false); }

    std::vector<std::string> m_trace;

protected:
    bool HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled) override
    {
        // The base call comes first because it sets handled. Its result goes back unchanged, so
        // recording does not alter the parse.
        const bool result = CSkinParser::HandleStartElement(name, attributes, handled);
        if (!handled) {
            // Names and values come from two iterators that must advance together. The map sorts
            // by name, so b=2 a=1 on X gives "+X a=1 b=2"; a null value is written as empty text.
            std::map<std::string, std::string> sorted;
            std::unique_ptr<Containers::IConstValueIterator<const char*>> names(attributes.NewNamesIterator());
            std::unique_ptr<Containers::IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
            for (names->First(), values->First(); !names->IsEnd(); names->Next(), values->Next())
                sorted[names->GetValue()] = values->GetValue() != nullptr ? values->GetValue() : "";
            std::string line = std::string("+") + name;
            for (const auto& [key, value] : sorted)
                line += " " + key + "=" + value;
            m_trace.push_back(line);
        }
        return result;
    }
    bool HandleEndElement(const char* name, bool& handled) override
    {
        const bool result = CSkinParser::HandleEndElement(name, handled);
        if (!handled)
            m_trace.push_back(std::string("-") + name);
        return result;
    }
};

// The log's entries as "type:text".
inline std::vector<std::string> Messages(const CoreUtilities::CMemMessageLog& log)
{
    std::vector<std::string> messages;
    for (int32_t i = 0; i < log.CountMessages(); ++i)
        messages.push_back(std::to_string(log.GetMessageType(i)) + ":" + log.GetMessageText(i));
    return messages;
}

} // namespace Vesk::AppEngine::Test
