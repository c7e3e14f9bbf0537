/*
 * Turns dotted and bracketed ids into a tree of nodes, each reached by the keys of its id.
 * InsertAll walks a dictionary and hands each name to Insert, which has SplitObjectId cut and
 * check the id before it walks down from the root, creating the nodes that do not exist yet. The
 * tree owns its nodes, while the objects are plain pointers it never deletes. IsScriptName and
 * ReadElementIndex work on their own, from a text alone.
 */
#include "framework/scripting/ScriptObjectTree.h"

#include "framework/core/containers/IConstValueIterator.h"

#include <charconv>
#include <cstring>

namespace Vesk::AppEngineAngelScript {

namespace {

// Splits text at separator; every piece, empty ones included.
std::vector<std::string> SplitText(const std::string& text, char separator)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return pieces;
        start = end + 1;
    }
}

// The script language's reserved words (the words it allows as names in some places are left out).
constexpr const char* kReservedWords[] = {
    "and",   "auto",      "bool",   "break",   "case",      "cast",   "catch",  "class",   "const", "continue",  "default",
    "do",    "double",    "else",   "enum",    "false",     "float",  "for",    "funcdef", "if",    "import",    "in",
    "inout", "interface", "int",    "int8",    "int16",     "int32",  "int64",  "is",      "mixin", "namespace", "not",
    "null",  "or",        "out",    "private", "protected", "return", "switch", "true",    "try",   "typedef",   "uint",
    "uint8", "uint16",    "uint32", "uint64",  "void",      "while",  "xor"};

bool IsValidKey(const std::string& key)
{
    // The id a[2 yields the key [2 and a[2]b yields [2]b; both fail here, as does the empty piece
    // in a..b.
    return !key.empty() && (key.front() != '[' || key.back() == ']');
}

} // namespace

bool IsScriptName(const std::string& name)
{
    if (name.empty() || (name[0] >= '0' && name[0] <= '9'))
        return false;
    for (char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    for (const char* word : kReservedWords)
        if (name == word)
            return false;
    return true;
}

bool SplitObjectId(const char* id, std::vector<SObjectIdPart>& parts)
{
    parts.clear();
    if (id == nullptr)
        return false;
    for (const std::string& piece : SplitText(id, '.')) {
        const std::vector<std::string> pieceParts = SplitText(piece, '[');
        for (std::size_t i = 0; i < pieceParts.size(); ++i) {
            if (parts.size() == kMaxObjectIdParts)
                return false;
            SObjectIdPart part;
            if (i == 0) {
                part.word = pieceParts[i];
                part.key = part.word == "default" ? "defaultValue" : part.word;
            } else
                part.key = "[" + pieceParts[i];
            // No empty member word gets past this check, so an empty word marks an index and
            // nothing else.
            if (!IsValidKey(part.key))
                return false;
            parts.push_back(std::move(part));
        }
    }
    return true;
}

int ReadElementIndex(const std::string& key)
{
    if (key.size() < 3 || key.front() != '[' || key.back() != ']')
        return -1;
    int index = -1;
    const char* first = key.data() + 1;
    const char* last = key.data() + key.size() - 1;
    const auto [end, error] = std::from_chars(first, last, index);
    // [12] gives 12; [2x] stops short of last and gives -1, as does a number too large for an int.
    return error == std::errc() && end == last ? index : -1;
}

bool CScriptObjectTree::Insert(const char* id, Runtime::IDynamicObject* object, const TextMap& declaredClasses)
{
    std::vector<SObjectIdPart> parts;
    // A rejected id returns before the tree is touched.
    if (!SplitObjectId(id, parts))
        return false;
    SScriptNode* node = &m_root;
    std::string typedPath;
    for (const SObjectIdPart& part : parts) {
        if (part.IsIndex())
            typedPath += "[]";
        else
            typedPath += (typedPath.empty() ? "" : ".") + part.word;
        auto& children = part.IsIndex() ? node->elements : node->members;
        // A new key gets an empty slot here, filled just below; references into a std::map stay
        // valid as it grows.
        std::unique_ptr<SScriptNode>& child = children[part.key];
        if (!child) {
            child = std::make_unique<SScriptNode>();
            const auto declared = declaredClasses.find(typedPath);
            if (declared != declaredClasses.end())
                child->declaredClass = declared->second;
        }
        // Set on every visit: a.default and a.defaultValue share one node, which takes the path of
        // the latest id but keeps the class found when it was created.
        child->typedPath = typedPath;
        node = child.get();
    }
    // A repeated id replaces the earlier pointer. Nodes that were only passed through keep theirs,
    // which is null at first.
    node->object = object;
    return true;
}

void CScriptObjectTree::InsertAll(const Runtime::IConstDynamicObjectsDictionary& objects, const TextMap& declaredClasses)
{
    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(objects.NewNamesIterator());
    if (!names)
        return;
    for (names->First(); !names->IsEnd(); names->Next()) {
        const char* name = names->GetValue();
        // A rejected name is skipped and the remaining entries still go in.
        Insert(name, objects.Find(name), declaredClasses);
    }
}

} // namespace Vesk::AppEngineAngelScript
