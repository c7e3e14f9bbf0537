#pragma once
// The recorded form of markup and its replay:
// - CTemplateNode: one recorded element (name, attributes untouched, children in document order),
//   or the inner-content marker of a template;
// - CTemplateRootNode: a whole template: its name, its parameters with their default values, and
//   the live count of its instances;
// - CParsedTemplateNodeInstance and its two derived classes: the replay of one node, of the inner
//   content marker (where a replay pauses) and of a whole template.
// Main thread.
#include "framework/appengine/parser/IParsedTemplate.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/containers/SubstituteNames.h"
#include "framework/core/serialization/ISerializable.h"

#include <memory>
#include <new>
#include <string>

namespace Vesk::AppEngine {

class CParsedTemplateNodeInstance;

// Replays recurse once per recorded level.
inline constexpr std::size_t kMaxRecordedDepth = 256;

// Serialized as String "name", Bool "contentNode", Object "attributes" (the named-attributes form),
// Int "childrenCount" and the Objects "child" + N. Reading accepts at most kMaxSerializedItems
// children per node and trees kMaxRecordedDepth deep; a failed read leaves the node unchanged.
class CTemplateNode : public virtual Serialization::ISerializable {
public:
    CTemplateNode(const char* name, const Containers::IConstNamedAttributes* attributes, bool contentNode);
    CTemplateNode(const CTemplateNode& other);
    CTemplateNode& operator=(const CTemplateNode&) = delete;
    virtual ~CTemplateNode();

    // The replay of this node at a child position of its parent: a content marker gives a paused
    // instance that is not run; an ordinary node is run at once and gives null when it finished.
    std::unique_ptr<CParsedTemplateNodeInstance> NewInstance(const Containers::CNamedAttributes& parameters,
                                                             IParserElementHandler* handler) const;

    void AppendChild(std::unique_ptr<CTemplateNode> child);
    const std::string& GetName() const { return m_name; }
    const Containers::CNamedAttributes& GetAttributes() const { return m_attributes; }
    // The children in document order: the first, then the next of each.
    const CTemplateNode* GetFirstChild() const { return m_firstChild.get(); }
    const CTemplateNode* GetNextSibling() const { return m_nextSibling.get(); }
    std::size_t GetChildCount() const { return m_childCount; }
    bool IsContentNode() const { return m_contentNode; }
    // Where the values may name a parameter ($NAME$): a replay hands the recorded attributes on as
    // they are, with no copy, when none does or when none of the names it looks for has a value.
    const Containers::CSubstitutionPlan& GetSubstitutionPlan() const { return m_plan; }

    bool Serialize(Serialization::IWriteDataStream& stream) const override;
    bool DeSerialize(const Serialization::IReadDataStream& stream) override;
    // Reads the node found depth levels below the tree's root.
    [[nodiscard]] bool DeSerializeAt(const Serialization::IReadDataStream& stream, std::size_t depth);

protected:
    // The attributes to change; NoteDelimiters follows every change.
    Containers::CNamedAttributes& EditAttributes() { return m_attributes; }
    void NoteDelimiters();

private:
    // Ends a chain of siblings one node after the other, not one inside the other: a wide tree
    // takes no deeper stack than a narrow one.
    static void ReleaseChain(std::unique_ptr<CTemplateNode> node);
    // The children of this node replaced by those of another, taken whole.
    void TakeChildren(CTemplateNode& from);

    std::string m_name;
    Containers::CNamedAttributes m_attributes;
    // The children, each holding the next: recording one adds it without growing a list.
    std::unique_ptr<CTemplateNode> m_firstChild;
    CTemplateNode* m_lastChild = nullptr;
    std::unique_ptr<CTemplateNode> m_nextSibling;
    std::size_t m_childCount = 0;
    bool m_contentNode = false;
    Containers::CSubstitutionPlan m_plan;
};

class CTemplateRootNode : public CTemplateNode, public IParsedTemplate {
public:
    // The attributes are the parameters' defaults; "id" is left out.
    CTemplateRootNode(const char* id, const Containers::IConstNamedAttributes& attributes);
    // A deep copy whose live instance count starts at 0.
    CTemplateRootNode(const CTemplateRootNode& other);
    ~CTemplateRootNode() override;

    IParsedTemplateInstance* NewInstance(const Containers::IConstNamedAttributes& parameters,
                                         IParserElementHandler* handler) override;
    int GetInstanceCount() const override { return m_instanceCount; }
    const std::string& GetSourceFile() const override { return m_sourceFile; }
    void SetSourceFile(std::string file) override { m_sourceFile = std::move(file); }
    void AcquireInstance() { ++m_instanceCount; }
    void ReleaseInstance() { --m_instanceCount; }
    // The room of an ended instance, taken again by a later one.
    void GiveBackInstanceRoom(void* room);

private:
    int m_instanceCount = 0;
    std::string m_sourceFile;
    // Instances of a template begin and end as a stack while a document is replayed (one inside
    // the other, or one after the other): the rooms of those that ended serve the next ones, and a
    // replay takes room from the heap only for more instances alive at once than ever before. The
    // spare rooms are chained through their first bytes, so keeping one takes nothing.
    void* m_spareInstanceRoom = nullptr;
};

class CParsedTemplateNodeInstance {
public:
    CParsedTemplateNodeInstance(IParserElementHandler* handler, const CTemplateNode* node)
        : m_handler(handler), m_node(node), m_nextChild(node->GetFirstChild())
    {
    }
    // A replay run in place moves to its own storage only when it pauses.
    CParsedTemplateNodeInstance(CParsedTemplateNodeInstance&&) = default;
    CParsedTemplateNodeInstance& operator=(CParsedTemplateNodeInstance&&) = delete;
    virtual ~CParsedTemplateNodeInstance();
    // Replays the node: its start (first call), its children, its end; false when a child paused.
    virtual bool Continue(const Containers::CNamedAttributes& parameters);
    // Whether this is the pause at the inner content marker itself.
    [[nodiscard]] virtual bool IsContentMarker() const { return false; }

protected:
    // Continues a paused child, then replays the remaining children; false when one paused.
    bool ContinueChildren(const Containers::CNamedAttributes& parameters);

    IParserElementHandler* m_handler;
    const CTemplateNode* m_node;
    // The child to replay next; null past the last.
    const CTemplateNode* m_nextChild;
    std::unique_ptr<CParsedTemplateNodeInstance> m_pending;
    bool m_started = false;

private:
    bool StartSubstituted(const Containers::CNamedAttributes& parameters);
};

class CParsedTemplateContentNodeInstance : public CParsedTemplateNodeInstance {
public:
    using CParsedTemplateNodeInstance::CParsedTemplateNodeInstance;
    bool Continue(const Containers::CNamedAttributes&) override { return true; }
    [[nodiscard]] bool IsContentMarker() const override { return true; }
};

class CParsedTemplateRootNodeInstance : public CParsedTemplateNodeInstance, public IParsedTemplateInstance {
public:
    CParsedTemplateRootNodeInstance(CTemplateRootNode* root, const Containers::IConstNamedAttributes& parameters,
                                    IParserElementHandler* handler);
    ~CParsedTemplateRootNodeInstance() override;
    // An instance is made in room of its template's (CTemplateRootNode::NewInstance), or of the
    // heap's, which then goes to the template: deleting it gives the room back to the template,
    // which must outlive it.
    static void operator delete(CParsedTemplateRootNodeInstance* instance, std::destroying_delete_t);

    bool Continue() override { return ContinueChildren(m_parameters); }
    [[nodiscard]] bool IsPausedInsideElement() const override { return m_pending != nullptr && !m_pending->IsContentMarker(); }
    void ContinueToTopLevel() override;
    void ExpandText(const char* text, char*& out) const override;
    IParsedTemplate* GetTemplate() const override { return m_root; }

private:
    // Room for the parameters' entries and given texts, which most instances' fit: an instance
    // takes one allocation, not three.
    using CParametersRoom = Containers::CNamedAttributes::TRoom<640>;

    CTemplateRootNode* m_root;
    CParametersRoom m_parametersRoom;
    // The parameters: the root's defaults, referred to, with the values given over them.
    Containers::CNamedAttributes m_parameters{m_parametersRoom};
};

} // namespace Vesk::AppEngine
