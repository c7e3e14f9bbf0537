#pragma once
// The tree of names that the application script engine derives from a skin's object dictionary.
// An id splits at '.' into member names and at '[' into indexes: bank[2].gain is the member bank,
// its element [2] and that element's member gain; its typed path is bank[].gain. A member named
// default is keyed defaultValue (the word is reserved in scripts). Ids are outside input: one with
// a malformed index, an empty part or more than kMaxObjectIdParts parts is left out.
//
// Built and used on the skin's thread.
#include "framework/core/runtime/IConstDynamicObjectsDictionary.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vesk::AppEngineAngelScript {

inline constexpr std::size_t kMaxObjectIdParts = 64;

struct SObjectIdPart {
    std::string key;  // member name ("default" as "defaultValue") or "[" + index + "]"
    std::string word; // the id's own word for a member; empty for an index
    bool IsIndex() const { return word.empty(); }
};

// The parts of id; false (parts undefined) when the id must be left out.
[[nodiscard]] bool SplitObjectId(const char* id, std::vector<SObjectIdPart>& parts);

// True for a name scripts can use for a member, a global or a class: a letter or '_', then
// letters, digits and '_', and not a reserved word of the script language.
[[nodiscard]] bool IsScriptName(const std::string& name);

// The index between the brackets of an element key, read in base 10; -1 when it is not a
// number (or does not fit an int).
[[nodiscard]] int ReadElementIndex(const std::string& key);

struct SScriptNode {
    std::map<std::string, std::unique_ptr<SScriptNode>> members;  // ascending byte order
    std::map<std::string, std::unique_ptr<SScriptNode>> elements; // keys "[n]", ascending byte order
    Runtime::IDynamicObject* object = nullptr;
    std::string typedPath;
    std::string declaredClass;
    bool root = false;

    bool IsLeaf() const { return members.empty() && elements.empty(); }
};

using TextMap = std::unordered_map<std::string, std::string>;

class CScriptObjectTree {
public:
    CScriptObjectTree() { m_root.root = true; }

    // Files object under id, creating the nodes on the way; declaredClasses maps typed paths to
    // the class names that new nodes take. False when the id is left out.
    bool Insert(const char* id, Runtime::IDynamicObject* object, const TextMap& declaredClasses);
    // Every entry of the dictionary, in the dictionary's order.
    void InsertAll(const Runtime::IConstDynamicObjectsDictionary& objects, const TextMap& declaredClasses);

    SScriptNode& GetRoot() { return m_root; }

private:
    SScriptNode m_root;
};

} // namespace Vesk::AppEngineAngelScript
