/*
 * Holds element definitions as owned copies of their attributes, keyed by name. Define and
 * DeSerialize add entries through AddDefinition, which checks the base type and refuses loops;
 * CopyFrom copies entries that have already passed. Because of that check, LeadsTo can follow base
 * types without counting steps. ApplyDefinition resolves a single step of a chain, so a caller
 * goes on by passing the returned base type in again until it gets null.
 */
#include "framework/appengine/parser/CDefineParser.h"

#include "framework/appengine/parser/CSerializableNamedItem.h"
#include "framework/core/serialization/CNamedAttributesDeSerializer.h"
#include "framework/core/serialization/CNamedAttributesSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include <memory>

namespace Vesk::AppEngine {

namespace {

// An XML name: a letter, '_' or ':' (or any byte of a multi-byte character) first, then also
// digits, '-' and '.'.
bool IsElementName(std::string_view text)
{
    // Setting bit 0x20 folds upper case onto lower case: 'A' (0x41) becomes 'a' (0x61), while '['
    // (0x5B) becomes '{' (0x7B), just past 'z', and is refused. The parameter is unsigned so that
    // bytes of multi-byte characters compare as 0x80 and above.
    const auto isStart = [](unsigned char c) {
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z' ? true : c == '_' || c == ':' || c >= 0x80;
    };
    const auto isPart = [&](unsigned char c) { return isStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.'; };
    // The emptiness test must come first, as text[0] is read next. "my-gauge.2" passes, "2gauge"
    // fails on its first character.
    return !text.empty() && isStart(static_cast<unsigned char>(text[0])) &&
           std::all_of(text.begin() + 1, text.end(), [&](char c) { return isPart(static_cast<unsigned char>(c)); });
}

} // namespace

CDefineParser::CDefineParser(Core::IMessageLog* log) : m_log(log) {}

CDefineParser::~CDefineParser() = default;

void CDefineParser::LogError(const char* name, const char* text) const
{
    if (m_log != nullptr)
        m_log->Log(0, (std::string(name) + text).c_str(), 0);
}

const Containers::CNamedAttributes* CDefineParser::Find(const char* name) const
{
    // Every element's name is looked for, mostly in a skin that defines nothing: no hash then.
    if (name == nullptr || m_definitions.empty())
        return nullptr;
    // The map's transparent hash and comparison let the view be looked up without building a
    // std::string.
    const auto found = m_definitions.find(std::string_view(name));
    // The pointer refers to the attributes owned by the map entry. It survives the adding of other
    // names, but not the removal or replacement of this one.
    return found != m_definitions.end() ? found->second.get() : nullptr;
}

void CDefineParser::Define(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return;
    const bool existed = Undefine(name);
    (void)AddDefinition(name, attributes);
    if (existed && m_log != nullptr)
        m_log->Log(1,
                   (std::string(name) + ": this element has already been defined. The new definition overrides the "
                                        "previous one.")
                       .c_str(),
                   0);
}

// Walks from base through the stored definitions. With A based on B already stored, defining B on
// A asks LeadsTo("A", "B"): A is not B, its base type is B, so the answer is true and the
// definition is refused. A name without a definition ends the walk with false.
bool CDefineParser::LeadsTo(const char* base, const char* name) const
{
    // Stored chains never loop, so this walk ends within the number of definitions.
    for (const char* type = base; type != nullptr; type = GetBaseType(type)) {
        if (std::string_view(type) == name)
            return true;
    }
    return false;
}

bool CDefineParser::AddDefinition(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    if (name == nullptr)
        return false;
    const char* base = attributes.GetValue("base_type");
    if (base == nullptr) {
        LogError(name, ": invalid definition, the mandatory 'base_type' attribute is not defined");
        return false;
    }
    if (std::string_view(base) == name) {
        LogError(name, ": base_type cannot be the same as the defined element name.");
        return false;
    }
    if (*base == '\0')
        return false;
    // The base type becomes the element's name: the flattened text and every handler take it as one.
    if (!IsElementName(base)) {
        LogError(name, (std::string(": base_type '") + base + "' is not an element name, the definition is ignored.").c_str());
        return false;
    }
    // Runs before the insertion, so the stored definitions stay free of loops. A base that is not
    // defined yet is accepted; if it is defined later, its own check sees this entry.
    if (LeadsTo(base, name)) {
        LogError(name, ": base_type leads back to the defined element name.");
        return false;
    }
    m_definitions.insert_or_assign(name, std::make_unique<Containers::CNamedAttributes>(attributes));
    return true;
}

// Attributes already on the element win. For a definition with base_type "KNOB" and size "10", an
// element with size "20" keeps its size, gains base_type "KNOB", and "KNOB" is returned.
const char* CDefineParser::ApplyDefinition(const char* name, Containers::INamedAttributes& attributes) const
{
    const Containers::CNamedAttributes* definition = Find(name);
    if (definition == nullptr)
        return nullptr;
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(definition->NewNamesIterator());
    std::unique_ptr<Containers::IConstValueIterator<const char*>> values(definition->NewValuesIterator());
    // The two iterators advance together, so each name is paired with its own value.
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next()) {
        if (attributes.GetValue(names->GetValue()) == nullptr)
            attributes.SetValue(names->GetValue(), values->GetValue());
    }
    // Read from the definition and not from the element, which may already carry a base_type from
    // an earlier step of the chain.
    return definition->GetValue("base_type");
}

const char* CDefineParser::GetBaseType(const char* name) const
{
    const Containers::CNamedAttributes* definition = Find(name);
    return definition != nullptr ? definition->GetValue("base_type") : nullptr;
}

// True only when a definition was removed. Definitions based on the name stay, and their chains
// then end at it.
bool CDefineParser::Undefine(const char* name)
{
    if (name == nullptr)
        return false;
    const auto found = m_definitions.find(std::string_view(name));
    if (found == m_definitions.end())
        return false;
    m_definitions.erase(found);
    return true;
}

void CDefineParser::Clear()
{
    m_definitions.clear();
}

void CDefineParser::CopyFrom(const CDefineParser& other)
{
    Clear();
    // The map owns its attributes through unique_ptr, so each set is copied and the two parsers
    // share nothing.
    for (const auto& [name, definition] : other.m_definitions)
        m_definitions.emplace(name, std::make_unique<Containers::CNamedAttributes>(*definition));
}

bool CDefineParser::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Sorted by name so that equal definitions write equal streams.
    std::vector<const std::string*> names;
    names.reserve(m_definitions.size());
    // Pointers to the keys are enough, since the map does not change while this runs.
    for (const auto& entry : m_definitions)
        names.push_back(&entry.first);
    std::sort(names.begin(), names.end(), [](const std::string* a, const std::string* b) { return *a < *b; });

    if (!stream.WriteInt("itemsCount", static_cast<std::int32_t>(names.size())))
        return false;
    for (std::size_t i = 0; i < names.size(); ++i) {
        const Serialization::CNamedAttributesSerializer value(*m_definitions.find(*names[i])->second);
        const CSerializableNamedItem item(names[i]->c_str(), value);
        if (!stream.WriteObject(SerializedItemName("item", i).c_str(), item))
            return false;
    }
    return true;
}

bool CDefineParser::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int32_t count = 0;
    // The count is checked before any item is read, so a negative or oversized one ends the call
    // without a loop. A count of exactly kMaxSerializedItems is accepted.
    if (!stream.ReadInt("itemsCount", count) || count < 0 || count > kMaxSerializedItems)
        return false;
    // Read into a copy, so that a failure leaves these definitions as they were.
    CDefineParser read(m_log);
    read.CopyFrom(*this);
    for (std::int32_t i = 0; i < count; ++i) {
        Containers::CNamedAttributes attributes;
        Serialization::CNamedAttributesDeSerializer value(attributes);
        CSerializableNamedItem item(value);
        if (!stream.ReadObject(SerializedItemName("item", static_cast<std::size_t>(i)).c_str(), item))
            return false;
        // A name already present is skipped without being checked, so of two items with the same
        // name in the stream the first one stays. A new name goes through AddDefinition, and one
        // refusal fails the whole read.
        if (read.Find(item.GetName().c_str()) == nullptr && !read.AddDefinition(item.GetName().c_str(), attributes))
            return false;
    }
    // Reached only when all items were read; the swap replaces the map and leaves the log pointer
    // alone.
    m_definitions.swap(read.m_definitions);
    return true;
}

} // namespace Vesk::AppEngine
