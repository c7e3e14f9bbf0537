/*
 * Grows trees of recorded nodes from a stream of element starts and ends, and keeps the finished
 * templates by name. BeginDefinition puts a root in the map and opens it on a stack; a start
 * appends a node to the one on top and opens it, an end closes it, and IsDefinitionEnd tells the
 * caller when EndDefinition is due. The map owns the roots and each node its children, while the
 * stack holds plain pointers into those trees, so removing a template must also drop its stack
 * entries.
 */
#include "framework/appengine/parser/CTemplateParser.h"

#include "framework/appengine/parser/CSerializableNamedItem.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <algorithm>
#include <vector>

#include <cstring>

namespace Vesk::AppEngine {

namespace {

constexpr int32_t kError = 0;
constexpr int32_t kWarning = 1;

void Log(Core::IMessageLog* log, int32_t type, const std::string& text)
{
    if (log != nullptr)
        log->Log(type, text.c_str(), 0);
}

} // namespace

CTemplateParser::CTemplateParser(const char* elementName, const char* contentName, Core::IMessageLog* log)
    : m_log(log), m_elementName(elementName != nullptr ? elementName : ""),
      m_contentName(contentName != nullptr ? contentName : "")
{
}

CTemplateParser::~CTemplateParser() = default;

bool CTemplateParser::BeginDefinition(const Containers::IConstNamedAttributes& attributes)
{
    const char* id = attributes.GetValue("id");
    if (id == nullptr) {
        Log(m_log, kError, "id attribute missing in template definition.");
        // Without a log the failure is not told to the caller, though no root was opened.
        return m_log == nullptr;
    }
    if (CreateTemplate(id, attributes))
        return true;
    if (m_log == nullptr)
        return true;
    Log(m_log, kError, std::string("'") + id + "': " + "template already defined.");
    return false;
}

bool CTemplateParser::EndDefinition()
{
    if (!m_openNodes.empty())
        m_openNodes.pop_back();
    m_contentSeen = false;
    return true;
}

bool CTemplateParser::CreateTemplate(const char* id, const Containers::IConstNamedAttributes& attributes)
{
    // The root goes on the stack before Add, whose answer is ignored, so the name must be known to
    // be free here: a refused root would be destroyed with the stack still pointing at it.
    if (m_templates.find(std::string_view(id)) != m_templates.end())
        return false;
    auto root = std::make_unique<CTemplateRootNode>(id, attributes);
    m_openNodes.push_back(root.get());
    (void)m_templates.Add(id, std::move(root));
    return true;
}

void CTemplateParser::RecordStartElement(const char* name, const Containers::IConstNamedAttributes& attributes)
{
    // Counted before the early return, so that directives nested in a failed definition still pair
    // with their own ends.
    if (m_elementName == name)
        ++m_nestedCount;
    if (m_openNodes.empty())
        return; // a failed definition swallows its content
    // The root is an entry too: a start is recorded with 256 nodes open and left out with 257,
    // which puts the deepest recorded element 256 levels below the root. Those left out are
    // counted, not pushed, so their ends pop no recorded node.
    if (m_droppedOpen > 0 || m_openNodes.size() > kMaxRecordedDepth) {
        ++m_droppedOpen;
        return;
    }
    bool content = false;
    // A marker inside a nested directive is recorded as an ordinary element. So is a second marker
    // when there is a log to warn in; without a log each one counts as a marker.
    if (!m_contentName.empty() && m_contentName == name && m_nestedCount == 0) {
        if (!m_contentSeen || m_log == nullptr) {
            content = true;
            m_contentSeen = true;
        } else {
            Log(m_log, kWarning, m_contentName + ": cannot be used multiple times within a TEMPLATE");
        }
    }
    auto node = std::make_unique<CTemplateNode>(name, &attributes, content);
    CTemplateNode* raw = node.get();
    m_openNodes.back()->AppendChild(std::move(node));
    m_openNodes.push_back(raw);
}

void CTemplateParser::RecordEndElement(const char* name)
{
    // Elements left out lie inside all the recorded ones still open, so their ends come first.
    if (m_droppedOpen > 0)
        --m_droppedOpen;
    else if (!m_openNodes.empty())
        m_openNodes.pop_back();
    if (m_elementName == name)
        --m_nestedCount;
}

// Ask before RecordEndElement sees the same end: recording a nested directive's end first can
// leave one open node and a count of 0, which reads as the definition's own end.
bool CTemplateParser::IsDefinitionEnd(const char* name) const
{
    // A failed definition (no id, or one in use) leaves the stack empty: its content is swallowed up
    // to the directive's own end, found by name.
    return (m_openNodes.size() == 1 && m_droppedOpen == 0) || (m_elementName == name && m_nestedCount <= 0);
}

void CTemplateParser::Reset()
{
    m_openNodes.clear();
    m_templates.Clear();
    m_nestedCount = 0;
    m_droppedOpen = 0;
    m_contentSeen = false;
}

void CTemplateParser::CopyFrom(const CTemplateParser& other)
{
    Reset();
    for (const auto& [name, root] : other.m_templates)
        (void)m_templates.Add(name, std::make_unique<CTemplateRootNode>(*root));
}

IParsedTemplate* CTemplateParser::Detach(const char* name)
{
    auto* root = static_cast<CTemplateRootNode*>(m_templates.Detach(name));
    if (root == nullptr)
        return nullptr;
    // A template detached while it is being recorded takes its root and all entries opened after
    // it off the stack, since the caller may now destroy the tree.
    for (auto it = m_openNodes.begin(); it != m_openNodes.end(); ++it) {
        if (*it == root) {
            m_openNodes.erase(it, m_openNodes.end());
            break;
        }
    }
    return root;
}

IParsedTemplate* CTemplateParser::CTemplatesMap::FindHeld(std::string_view name) const
{
    const auto found = find(name);
    return found != end() ? found->second.get() : nullptr;
}

bool CTemplateParser::CTemplatesMap::Add(std::string name, std::unique_ptr<CTemplateRootNode> root)
{
    // Taken before the name is moved away. Bit 200, for example, is bit 8 of word 3.
    const std::size_t bit = FilterBit(name);
    if (!emplace(std::move(name), std::move(root)).second)
        return false;
    m_nameFilter[bit / 64] |= std::uint64_t{1} << (bit % 64);
    return true;
}

void CTemplateParser::CTemplatesMap::Clear()
{
    clear();
    std::fill(std::begin(m_nameFilter), std::end(m_nameFilter), 0);
}

IParsedTemplate* CTemplateParser::CTemplatesMap::Detach(const char* name)
{
    if (name == nullptr)
        return nullptr;
    const auto found = find(std::string_view(name));
    if (found == end())
        return nullptr;
    CTemplateRootNode* root = found->second.release();
    // The filter bit stays set, because another held name may share it; a later Find of this name
    // merely goes on to the look-up.
    erase(found);
    return root;
}

bool CTemplateParser::CTemplatesMap::Serialize(Serialization::IWriteDataStream& stream) const
{
    // Sorted by name so that equal maps write equal streams.
    std::vector<const value_type*> entries;
    entries.reserve(size());
    for (const auto& entry : *this)
        entries.push_back(&entry);
    std::sort(entries.begin(), entries.end(), [](const value_type* a, const value_type* b) { return a->first < b->first; });

    if (!stream.WriteInt("itemsCount", static_cast<std::int32_t>(entries.size())))
        return false;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const CSerializableNamedItem item(entries[i]->first.c_str(), *entries[i]->second);
        if (!stream.WriteObject(SerializedItemName("item", i).c_str(), item))
            return false;
    }
    return true;
}

bool CTemplateParser::CTemplatesMap::DeSerialize(const Serialization::IReadDataStream& stream)
{
    std::int32_t count = 0;
    if (!stream.ReadInt("itemsCount", count) || count < 0 || count > kMaxSerializedItems)
        return false;
    // Read aside first, so that a failure at any item leaves the map as it was.
    std::vector<std::pair<std::string, std::unique_ptr<CTemplateRootNode>>> read;
    for (std::int32_t i = 0; i < count; ++i) {
        auto root = std::make_unique<CTemplateRootNode>("", Containers::CNamedAttributes());
        CSerializableNamedItem item(*root);
        if (!stream.ReadObject(SerializedItemName("item", static_cast<std::size_t>(i)).c_str(), item))
            return false;
        read.emplace_back(item.GetName(), std::move(root));
    }
    // Of two items with one name the first is kept, as Add refuses the second.
    for (auto& [name, root] : read)
        (void)Add(std::move(name), std::move(root));
    return true;
}

} // namespace Vesk::AppEngine
