#include "framework/appengine/parser/CTemplateNode.h"

#include "framework/appengine/parser/FlatAttributes.h"
#include "framework/appengine/parser/IParserElementHandler.h"

#include "framework/appengine/parser/CSerializableNamedItem.h"
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/core/VeskAssert.h"
#include "framework/core/serialization/CNamedAttributesDeSerializer.h"
#include "framework/core/serialization/CNamedAttributesSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <cstring>
#include <utility>

namespace Vesk::AppEngine {

CTemplateNode::CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes, bool contentNode)
    : m_name(name != nullptr ? name : ""), m_contentNode(contentNode)
{
    if (attributes != nullptr)
        m_attributes = *attributes;
    NoteDelimiters();
}

CTemplateNode::CTemplateNode(const CTemplateNode& other)
    : m_name(other.m_name), m_attributes(other.m_attributes), m_contentNode(other.m_contentNode), m_plan(other.m_plan)
{
    for (const CTemplateNode* child = other.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        AppendChild(std::make_unique<CTemplateNode>(*child));
}

CTemplateNode::~CTemplateNode()
{
    ReleaseChain(std::move(m_firstChild));
    ReleaseChain(std::move(m_nextSibling));
}

void CTemplateNode::ReleaseChain(std::unique_ptr<CTemplateNode> node)
{
    while (node != nullptr)
        node = std::move(node->m_nextSibling);
}

void CTemplateNode::AppendChild(std::unique_ptr<CTemplateNode> child)
{
    VESK_ASSERT(child != nullptr && child->m_nextSibling == nullptr);
    CTemplateNode* added = child.get();
    if (m_lastChild != nullptr)
        m_lastChild->m_nextSibling = std::move(child);
    else
        m_firstChild = std::move(child);
    m_lastChild = added;
    ++m_childCount;
}

void CTemplateNode::TakeChildren(CTemplateNode& from)
{
    ReleaseChain(std::move(m_firstChild));
    m_firstChild = std::move(from.m_firstChild);
    m_lastChild = std::exchange(from.m_lastChild, nullptr);
    m_childCount = std::exchange(from.m_childCount, 0);
}

void CTemplateNode::NoteDelimiters()
{
    m_plan = Containers::CSubstitutionPlan(m_attributes, '$');
}

namespace {

// Reads one child object into a node, one level deeper than its parent.
class CChildReader : public virtual Serialization::IDeSerialize {
public:
    CChildReader(CTemplateNode& node, std::size_t depth) : m_node(&node), m_depth(depth) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_node->DeSerializeAt(stream, m_depth); }

private:
    CTemplateNode* m_node;
    std::size_t m_depth;
};

// The count and the bytes of the names and values of the parser's own attribute sets (none for
// others): the room an instance's parameters keep for the values given over the template's
// defaults and for the names it does not declare.
struct SGivenSize {
    std::size_t entries = 0;
    std::size_t bytes = 0;
};

SGivenSize GivenSize(const Containers::IConstNamedAttributes& parameters)
{
    const auto* flat = AsFlatAttributes(parameters);
    if (flat == nullptr)
        return {};
    SGivenSize size{flat->GetEntries().size(), 0};
    for (const Containers::CNamedAttributes::SEntry& entry : flat->GetEntries())
        size.bytes += std::strlen(entry.first) + 1 + (entry.second != nullptr ? std::strlen(entry.second) + 1 : 0);
    return size;
}

} // namespace

bool CTemplateNode::Serialize(Serialization::IWriteDataStream& stream) const
{
    const bool nameWritten = stream.WriteString("name", m_name.c_str());
    const bool flagWritten = stream.WriteBool("contentNode", m_contentNode);
    const bool attributesWritten = stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(m_attributes));
    const bool countWritten = stream.WriteInt("childrenCount", static_cast<std::int32_t>(m_childCount));
    bool childrenWritten = true;
    std::size_t i = 0;
    for (const CTemplateNode* child = GetFirstChild(); child != nullptr; child = child->GetNextSibling(), ++i)
        childrenWritten = stream.WriteObject(SerializedItemName("child", i).c_str(), *child) && childrenWritten;
    return nameWritten && flagWritten && attributesWritten && countWritten && childrenWritten;
}

bool CTemplateNode::DeSerialize(const Serialization::IReadDataStream& stream)
{
    return DeSerializeAt(stream, 0);
}

bool CTemplateNode::DeSerializeAt(const Serialization::IReadDataStream& stream, std::size_t depth)
{
    if (depth >= kMaxRecordedDepth)
        return false;
    char* name = nullptr;
    const bool nameRead = stream.ReadString("name", name) && name != nullptr;
    std::string readName = nameRead ? name : "";
    delete[] name;
    bool contentNode = false;
    Containers::CNamedAttributes attributes;
    Serialization::CNamedAttributesDeSerializer attributesReader(attributes);
    std::int32_t childrenCount = 0;
    const bool flagRead = stream.ReadBool("contentNode", contentNode);
    const bool attributesRead = stream.ReadObject("attributes", attributesReader);
    const bool countRead = stream.ReadInt("childrenCount", childrenCount);
    if (!nameRead || !flagRead || !attributesRead || !countRead || childrenCount < 0 || childrenCount > kMaxSerializedItems)
        return false;

    CTemplateNode children("", nullptr, false);
    for (std::int32_t i = 0; i < childrenCount; ++i) {
        auto child = std::make_unique<CTemplateNode>("", nullptr, false);
        CChildReader reader(*child, depth + 1);
        if (!stream.ReadObject(SerializedItemName("child", static_cast<std::size_t>(i)).c_str(), reader))
            return false;
        children.AppendChild(std::move(child));
    }
    m_name = std::move(readName);
    m_contentNode = contentNode;
    m_attributes = attributes;
    NoteDelimiters();
    TakeChildren(children);
    return true;
}

std::unique_ptr<CParsedTemplateNodeInstance> CTemplateNode::NewInstance(const Containers::CNamedAttributes& parameters,
                                                                        IParserElementHandler* handler) const
{
    if (m_contentNode)
        return std::make_unique<CParsedTemplateContentNodeInstance>(handler, this);
    // Most nodes replay to their end at once: only one that pauses needs storage of its own.
    CParsedTemplateNodeInstance instance(handler, this);
    if (instance.Continue(parameters))
        return nullptr;
    return std::make_unique<CParsedTemplateNodeInstance>(std::move(instance));
}

CTemplateRootNode::CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& attributes)
    : CTemplateNode(id, &attributes, false)
{
    EditAttributes().RemoveValue("id");
    NoteDelimiters();
}

CTemplateRootNode::CTemplateRootNode(const CTemplateRootNode& other)
    : CTemplateNode(other), IParsedTemplate(), m_sourceFile(other.m_sourceFile)
{
}

CTemplateRootNode::~CTemplateRootNode()
{
    VESK_ASSERT(m_instanceCount == 0);
    while (m_spareInstanceRoom != nullptr) {
        void* room = m_spareInstanceRoom;
        m_spareInstanceRoom = *static_cast<void**>(room);
        ::operator delete(room);
    }
}

// A spare room holds the link to the next one.
static_assert(sizeof(CParsedTemplateRootNodeInstance) >= sizeof(void*));

IParsedTemplateInstance* CTemplateRootNode::NewInstance(const Containers::IConstNamedAttributes& parameters,
                                                        IParserElementHandler* handler)
{
    if (m_spareInstanceRoom == nullptr)
        return ::new CParsedTemplateRootNodeInstance(this, parameters, handler);
    void* room = m_spareInstanceRoom;
    m_spareInstanceRoom = *static_cast<void**>(room);
    return ::new (room) CParsedTemplateRootNodeInstance(this, parameters, handler);
}

void CTemplateRootNode::GiveBackInstanceRoom(void* room)
{
    *static_cast<void**>(room) = m_spareInstanceRoom;
    m_spareInstanceRoom = room;
}

CParsedTemplateNodeInstance::~CParsedTemplateNodeInstance() = default;

bool CParsedTemplateNodeInstance::Continue(const Containers::CNamedAttributes& parameters)
{
    if (!m_pending && !m_started) {
        m_started = true;
        if (m_node->GetSubstitutionPlan().IsEmpty())
            (void)m_handler->OnStartElement(m_node->GetName().c_str(), m_node->GetAttributes(),
                                            m_node->GetSubstitutionPlan().GetSummary());
        else if (!StartSubstituted(parameters))
            return true; // left out, with its content
    }
    if (!ContinueChildren(parameters))
        return false;
    (void)m_handler->OnEndElement(m_node->GetName().c_str());
    return true;
}

// The start with the parameters substituted into the recorded attributes, which the substituted
// set refers to where nothing changed (and which go on as they are when nothing did); false when a
// value would be too long.
bool CParsedTemplateNodeInstance::StartSubstituted(const Containers::CNamedAttributes& parameters)
{
    Containers::CNamedAttributes::CElementRoom room;
    Containers::CNamedAttributes substituted(room);
    const Containers::CNamedAttributes& recorded = m_node->GetAttributes();
    Containers::SValuesSummary values;
    const Containers::ESubstitution result =
        m_node->GetSubstitutionPlan().Apply(parameters, recorded, substituted, nullptr, &values);
    if (result == Containers::ESubstitution::kTooLong) {
        m_handler->OnElementTooLong(m_node->GetName().c_str());
        return false;
    }
    if (result == Containers::ESubstitution::kReplaced)
        (void)m_handler->OnStartElement(m_node->GetName().c_str(), substituted, values);
    else
        (void)m_handler->OnStartElement(m_node->GetName().c_str(), recorded, values);
    return true;
}

bool CParsedTemplateNodeInstance::ContinueChildren(const Containers::CNamedAttributes& parameters)
{
    if (m_pending && m_pending->Continue(parameters))
        m_pending.reset();
    while (!m_pending && m_nextChild != nullptr) {
        const CTemplateNode* child = std::exchange(m_nextChild, m_nextChild->GetNextSibling());
        m_pending = child->NewInstance(parameters, m_handler);
    }
    return !m_pending;
}

CParsedTemplateRootNodeInstance::CParsedTemplateRootNodeInstance(CTemplateRootNode* root,
                                                                 const Containers::IConstNamedAttributes& parameters,
                                                                 IParserElementHandler* handler)
    : CParsedTemplateNodeInstance(handler, root), m_root(root)
{
    // The defaults are the root's texts, which stay as they are while the root lives (longer than
    // its instances): only the values given over them take room of the instance's.
    const SGivenSize given = GivenSize(parameters);
    m_parameters.ShareEntries(root->GetAttributes(), given.bytes, given.entries);
    // The parser hands its own attribute sets, walked in place; others through their iterators.
    if (const auto* flat = AsFlatAttributes(parameters)) {
        for (const Containers::CNamedAttributes::SEntry& entry : flat->GetEntries())
            m_parameters.SetValue(entry.first, entry.second);
    } else {
        std::unique_ptr<Containers::IConstValueIterator<const char*>> names(parameters.NewNamesIterator());
        std::unique_ptr<Containers::IConstValueIterator<const char*>> values(parameters.NewValuesIterator());
        for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
            m_parameters.SetValue(names->GetValue(), values->GetValue());
    }
    m_started = true;
    root->AcquireInstance();
}

CParsedTemplateRootNodeInstance::~CParsedTemplateRootNodeInstance()
{
    m_pending.reset();
    m_root->ReleaseInstance();
}

void CParsedTemplateRootNodeInstance::operator delete(CParsedTemplateRootNodeInstance* instance, std::destroying_delete_t)
{
    CTemplateRootNode* root = instance->m_root;
    instance->~CParsedTemplateRootNodeInstance();
    root->GiveBackInstanceRoom(instance);
}

void CParsedTemplateRootNodeInstance::ContinueToTopLevel()
{
    // The element open at the pause holds the only inner content marker: it replays to its end.
    if (IsPausedInsideElement() && m_pending->Continue(m_parameters))
        m_pending.reset();
}

void CParsedTemplateRootNodeInstance::ExpandText(const char* text, char*& out) const
{
    // A result past the substitution cap leaves the text as it was.
    Core::CCharString expanded(text);
    (void)Containers::SubstituteNames(m_parameters, expanded, '$');
    out = expanded.Duplicate();
}

} // namespace Vesk::AppEngine
