// Script XML: a tree of XmlNode objects (attributes in a dictionary, children in an array)
// parsed from and printed to text with tinyxml2.
#include "framework/core/core/VeskAssert.h"
#include "framework/core/system/RegularFiles.h"
#include "framework/scripting/CASEngine.h"
#include "framework/scripting/ScriptAccess.h"
#include "framework/scripting/ScriptAddOns.h"
#include "framework/scripting/ScriptMemory.h"
#include "framework/scripting/ScriptRegistration.h"

#include <angelscript/scriptarray.h>
#include <angelscript/scriptdictionary.h>
#include <tinyxml2.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace Vesk::AngelScriptEngine {
namespace {

using AngelScript::CScriptArray;
using AngelScript::CScriptDictionary;

// Scripts see these numbers under the same names. The type property is a plain integer field, so a
// script can also store another value; the writer then leaves that node out.
enum EXmlNodeType : std::int32_t { kXmlElement = 0, kXmlComment = 1, kXmlText = 2 };

// The engine's live nodes are a std::atomic<std::size_t> in its user data, freed with the engine.
// Trees deeper than this are not written (parsing stops at tinyxml2's own, smaller limit).
constexpr int kMaxWriteDepth = 1000;

// One node as scripts hold it. The properties are registered by field offset, so a script reads
// and writes these fields directly. For an element, name is the tag; for a comment or a text it is
// the content. The node owns one reference to its dictionary and one to its array, and starts with
// one reference that belongs to whoever created it.
struct SXmlNode {
    std::int32_t type = kXmlElement;
    std::string name;
    CScriptDictionary* attributes = nullptr;
    CScriptArray* childNodes = nullptr;
    std::atomic<std::size_t>* liveNodes = nullptr; // its engine's
    int refCount = 1;
};

void Release(SXmlNode* node);

// A node with its attributes and its array of children; none when the array was refused (script
// memory or the live arrays at their cap: the array add-on has raised the script exception).
SXmlNode* NewNode(asIScriptEngine& engine)
{
    // RegisterXmlNodeType stored this type, so it must have run on the engine before the first
    // node is made.
    auto* arrayType = static_cast<asITypeInfo*>(engine.GetUserData(kChildArrayTypeUserData));
    VESK_ASSERT(arrayType);
    auto* node = new SXmlNode;
    node->liveNodes = static_cast<std::atomic<std::size_t>*>(engine.GetUserData(kLiveNodesUserData));
    VESK_ASSERT(node->liveNodes);
    // Counted before the array can be refused, because Release takes one off for each node it
    // frees, half-built ones included.
    node->liveNodes->fetch_add(1, std::memory_order_relaxed);
    node->attributes = CScriptDictionary::Create(&engine);
    node->childNodes = ScriptMemory::CreateArray(*arrayType, 0);
    if (node->childNodes)
        return node;
    Release(node);
    return nullptr;
}

void AddRef(SXmlNode* node)
{
    ++node->refCount;
}

// Frees a node and every descendant that only it held, without recursing (a script can build
// chains of any depth).
void Release(SXmlNode* node)
{
    // Other holders remain, so nothing of the node is touched.
    if (--node->refCount > 0)
        return;
    // Nodes in this list have a count of zero and are waiting to be taken apart. For a chain A, B,
    // C the list holds A, then B, then C, so the call stack stays flat.
    std::vector<SXmlNode*> pending{node};
    while (!pending.empty()) {
        SXmlNode* dead = pending.back();
        pending.pop_back();
        // A count of 1 means this node is the array's last holder. If a script still has a handle
        // to the array, its children must stay, and only this node's reference to the array is
        // dropped below.
        if (dead->childNodes && dead->childNodes->GetRefCount() == 1) {
            for (asUINT i = 0; i < dead->childNodes->GetSize(); ++i) {
                auto** slot = static_cast<SXmlNode**>(dead->childNodes->At(i));
                // Emptying the slot keeps the array from releasing the child again when it is
                // destroyed, which would also bring the recursion back. A child listed twice with
                // two references goes from 2 to 1 and then to 0, so it is queued once.
                SXmlNode* child = *slot;
                *slot = nullptr; // its reference is now ours
                if (child && --child->refCount == 0)
                    pending.push_back(child);
            }
        }
        // The array is null when NewNode gives up on a node.
        if (dead->childNodes)
            dead->childNodes->Release();
        if (dead->attributes)
            dead->attributes->Release();
        // The counter is reached through the node, so this comes before the delete.
        dead->liveNodes->fetch_sub(1, std::memory_order_relaxed);
        delete dead;
    }
}

// Uses the generic calling convention because NewNode needs the engine, which the call object
// supplies. A refused node reaches the script as a null handle.
void Factory(asIScriptGeneric* generic)
{
    *static_cast<SXmlNode**>(generic->GetAddressOfReturnLocation()) = NewNode(*generic->GetEngine());
}

bool ReadChildren(asIScriptEngine& engine, const tinyxml2::XMLNode& source, int stringTypeId, SXmlNode& node);

// None when a node of the tree was refused.
SXmlNode* ReadNode(asIScriptEngine& engine, const tinyxml2::XMLNode& source, int stringTypeId)
{
    SXmlNode* node = NewNode(engine);
    if (!node)
        return nullptr;
    // tinyxml2 returns the tag name for an element and the content for a comment or a text.
    node->name = source.Value() ? source.Value() : "";
    if (source.ToComment()) {
        node->type = kXmlComment;
    } else if (source.ToText()) {
        node->type = kXmlText;
    } else if (const tinyxml2::XMLElement* element = source.ToElement()) {
        for (const tinyxml2::XMLAttribute* attribute = element->FirstAttribute(); attribute; attribute = attribute->Next()) {
            // Set takes the address of a value together with its type id, hence the named local.
            std::string value = attribute->Value();
            node->attributes->Set(attribute->Name(), &value, stringTypeId);
        }
        // ReadChildren calls back into ReadNode for each child, so the recursion is as deep as the
        // parsed document. On failure the release also frees the children already attached.
        if (!ReadChildren(engine, source, stringTypeId, *node)) {
            Release(node);
            return nullptr;
        }
    }
    return node;
}

// False when a node was refused (the script has its exception): the caller drops the whole tree.
bool ReadChildren(asIScriptEngine& engine, const tinyxml2::XMLNode& source, int stringTypeId, SXmlNode& node)
{
    asUINT count = 0;
    for (const tinyxml2::XMLNode* child = source.FirstChild(); child; child = child->NextSibling())
        ++count;
    // The new slots start as null handles. If a later child is refused, the array is only partly
    // filled, and Release skips the slots that are still null.
    node.childNodes->Resize(count); // one buffer, not one per child
    if (node.childNodes->GetSize() != count)
        return false; // the buffer was refused
    asUINT index = 0;
    for (const tinyxml2::XMLNode* child = source.FirstChild(); child; child = child->NextSibling(), ++index) {
        SXmlNode* childNode = ReadNode(engine, *child, stringTypeId);
        if (!childNode)
            return false;
        *static_cast<SXmlNode**>(node.childNodes->At(index)) = childNode; // our reference goes to the array
    }
    return true;
}

// Only the first top-level element becomes the tree: a declaration or a comment in front of it is
// passed over, so <!--x--><a/> gives the node a. Returns null for a parse error, for a document
// without an element or outside a running script.
SXmlNode* ReadDocument(const tinyxml2::XMLDocument& document)
{
    asIScriptContext* context = AngelScript::asGetActiveContext();
    const tinyxml2::XMLElement* root = document.FirstChildElement();
    if (!context || document.Error() || !root)
        return nullptr;
    asIScriptEngine& engine = *context->GetEngine();
    return ReadNode(engine, *root, engine.GetTypeIdByDecl("string"));
}

SXmlNode* XmlParse(const std::string& text)
{
    if (!AngelScript::asGetActiveContext())
        return nullptr;
    // Entities are decoded and the spaces within a text are kept: <a> hi </a> gives the text " hi
    // ".
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(text.c_str(), text.size());
    return ReadDocument(document);
}

// Only a regular file is read (a FIFO would block the script's thread for good).
SXmlNode* XmlParseFile(const std::string& name)
{
    // CheckFileRead fills this in, and it is this path that gets opened, not the name the script
    // passed.
    std::string path;
    if (!AngelScript::asGetActiveContext() || !CheckFileRead(name, path))
        return nullptr;
    std::FILE* file = System::OpenRegularFile(path.c_str());
    if (file == nullptr)
        return nullptr;
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    // tinyxml2 leaves a FILE it is given open, so it is closed here. The result needs no check
    // because the document keeps the error and ReadDocument asks for it.
    document.LoadFile(file);
    std::fclose(file);
    return ReadDocument(document);
}

// Converts a script tree into nodes of a document. A node that is its own ancestor, or a tree
// deeper than the limit, makes the whole conversion fail.
class CXmlWriter {
public:
    CXmlWriter(tinyxml2::XMLDocument& document, bool sortAttributes, int stringTypeId)
        : m_document(document), m_sortAttributes(sortAttributes), m_stringTypeId(stringTypeId)
    {
    }

    // Null means either that this node gives no output or that the conversion has failed; m_failed
    // tells the two apart. Once it is set, every further call returns at once.
    tinyxml2::XMLNode* Write(const SXmlNode* node, int depth)
    {
        if (!node || m_failed)
            return nullptr;
        // The root has depth 0, so a node at depth 1000 is still written and one at 1001 fails.
        // The set holds only the path from the root to this node: a loop A, B, A fails at the
        // second A, while a node shared by two siblings is written twice.
        if (depth > kMaxWriteDepth || !m_ancestors.insert(node).second) {
            m_failed = true;
            return nullptr;
        }
        tinyxml2::XMLNode* written = WriteOwnNode(*node, depth);
        m_ancestors.erase(node);
        return m_failed ? nullptr : written;
    }

private:
    tinyxml2::XMLNode* WriteOwnNode(const SXmlNode& node, int depth)
    {
        switch (node.type) {
        // Attributes and children of a text or comment node are ignored.
        case kXmlText: return m_document.NewText(node.name.c_str());
        case kXmlComment: return m_document.NewComment(node.name.c_str());
        case kXmlElement: break;
        // An unknown type drops this node and what is below it, but its siblings are still
        // written.
        default: return nullptr;
        }
        tinyxml2::XMLElement* element = m_document.NewElement(node.name.c_str());
        if (node.attributes)
            WriteAttributes(*node.attributes, *element);
        for (asUINT i = 0; node.childNodes && i < node.childNodes->GetSize(); ++i) {
            auto* const* slot = static_cast<SXmlNode* const*>(node.childNodes->At(i));
            if (tinyxml2::XMLNode* child = Write(*slot, depth + 1))
                element->InsertEndChild(child);
        }
        return element;
    }

    void WriteAttributes(const CScriptDictionary& attributes, tinyxml2::XMLElement& element)
    {
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& entry : attributes) {
            std::string value;
            // Values that cannot be read as a string are left out, as is an empty key, which
            // cannot name an attribute.
            if (!entry.GetKey().empty() && entry.GetValue(&value, m_stringTypeId))
                values.emplace_back(entry.GetKey(), std::move(value));
        }
        // Without sorting, the attributes follow the dictionary's own iteration order. Keys are
        // unique, so the name alone decides the sorted order.
        if (m_sortAttributes)
            std::sort(values.begin(), values.end());
        for (const auto& [name, value] : values)
            element.SetAttribute(name.c_str(), value.c_str());
    }

    tinyxml2::XMLDocument& m_document;
    bool m_sortAttributes;
    int m_stringTypeId;
    bool m_failed = false;
    std::unordered_set<const SXmlNode*> m_ancestors;
};

// A document holding the declaration and the converted tree; false when the tree gave nothing.
bool BuildDocument(const SXmlNode& node, bool sortAttributes, tinyxml2::XMLDocument& document)
{
    asIScriptContext* context = AngelScript::asGetActiveContext();
    if (!context)
        return false;
    CXmlWriter writer(document, sortAttributes, context->GetEngine()->GetTypeIdByDecl("string"));
    // Converted before anything is inserted, so a failed tree leaves the document without content.
    // Nodes already created belong to the document and go with it.
    tinyxml2::XMLNode* root = writer.Write(&node, 0);
    if (!root)
        return false;
    document.InsertEndChild(document.NewDeclaration());
    document.InsertEndChild(root);
    return true;
}

bool XmlWrite(const SXmlNode& node, std::string& out, bool sortAttributes)
{
    tinyxml2::XMLDocument document;
    if (!BuildDocument(node, sortAttributes, document))
        return false;
    // The true selects compact output, without added line breaks or indentation.
    tinyxml2::XMLPrinter printer(nullptr, true);
    document.Print(&printer);
    out.assign(printer.CStr());
    return true;
}

bool XmlWriteFile(const SXmlNode& node, const std::string& path, bool sortAttributes)
{
    if (!CheckFileAccess())
        return false;
    tinyxml2::XMLDocument document;
    // The file is opened only after the tree has been converted, so a failed conversion leaves an
    // existing file as it was. The false selects indented output, unlike XmlWrite.
    return BuildDocument(node, sortAttributes, document) && document.SaveFile(path.c_str(), false) == tinyxml2::XML_SUCCESS;
}

bool RegisterXmlNodeType(asIScriptEngine& engine)
{
    using namespace AngelScript;
    // AngelScript reports failure with a negative number. Each step runs only if the earlier ones
    // succeeded, since later declarations name the types registered before them.
    bool ok = engine.RegisterEnum("XmlNodeType") >= 0 &&
              engine.RegisterEnumValue("XmlNodeType", "kXmlElement", kXmlElement) >= 0 &&
              engine.RegisterEnumValue("XmlNodeType", "kXmlComment", kXmlComment) >= 0 &&
              engine.RegisterEnumValue("XmlNodeType", "kXmlText", kXmlText) >= 0;
    ok = ok && engine.RegisterObjectType("XmlNode", 0, asOBJ_REF) >= 0;
    ok = ok &&
         engine.RegisterObjectBehaviour("XmlNode", asBEHAVE_FACTORY, "XmlNode@ f()", asFUNCTION(Factory), asCALL_GENERIC) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "XmlNode", asBEHAVE_ADDREF, "void f()", AddRef) >= 0;
    ok = ok && VESK_AS_BEHAVIOUR(engine, "XmlNode", asBEHAVE_RELEASE, "void f()", Release) >= 0;
    ok = ok && engine.RegisterObjectProperty("XmlNode", "XmlNodeType type", asOFFSET(SXmlNode, type)) >= 0;
    ok = ok && engine.RegisterObjectProperty("XmlNode", "string name", asOFFSET(SXmlNode, name)) >= 0;
    // The & tells AngelScript that the field holds a pointer to follow. Scripts can change the
    // contents of the dictionary and the array, but not make the node point to others.
    ok = ok && engine.RegisterObjectProperty("XmlNode", "dictionary& attributes", asOFFSET(SXmlNode, attributes)) >= 0;
    ok = ok && engine.RegisterObjectProperty("XmlNode", "array<XmlNode@>& childNodes", asOFFSET(SXmlNode, childNodes)) >= 0;
    // This declaration resolves only once XmlNode exists and the array template is registered.
    asITypeInfo* arrayType = ok ? engine.GetTypeInfoByDecl("array<XmlNode@>") : nullptr;
    engine.SetUserData(arrayType, kChildArrayTypeUserData);
    KeepInEngine<std::atomic<std::size_t>, kLiveNodesUserData>(engine);
    return ok && arrayType;
}

} // namespace

// Gives 0 for an engine on which the counter was never set up.
std::size_t CountLiveXmlNodes(const asIScriptEngine& engine)
{
    auto* live = static_cast<std::atomic<std::size_t>*>(engine.GetUserData(kLiveNodesUserData));
    return live ? live->load(std::memory_order_relaxed) : 0;
}

// The node type comes first because all four function signatures name it. The default for
// sortAttributes exists only in the script declarations; the C++ functions have none.
bool RegisterScriptXml(asIScriptEngine& engine)
{
    bool ok = RegisterXmlNodeType(engine);
    ok = ok && VESK_AS_GLOBAL(engine, "XmlNode@ XmlParseFile(const string& file)", XmlParseFile) >= 0;
    ok = ok && VESK_AS_GLOBAL(engine, "XmlNode@ XmlParse(const string& str)", XmlParse) >= 0;
    ok = ok && VESK_AS_GLOBAL(engine, "bool XmlWriteFile(const XmlNode& in xml,const string& file,bool sortAttributes=false)",
                              XmlWriteFile) >= 0;
    return ok && VESK_AS_GLOBAL(engine, "bool XmlWrite(const XmlNode& in xml,string& out str,bool sortAttributes=false)",
                                XmlWrite) >= 0;
}

} // namespace Vesk::AngelScriptEngine
