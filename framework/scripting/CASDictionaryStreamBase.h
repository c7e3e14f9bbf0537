#pragma once
// What the two dictionary streams share: the engine, the dictionary, the type ids they convert
// with, and the serialization context read from the root dictionary's "[@METADATA]" entry.
// Used on the thread that runs the script owning the dictionary.
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/scripting/ScriptLibrary.h"

#include <memory>

namespace AngelScript {
class CScriptDictionary;
}

namespace Vesk::AngelScriptEngine {

inline constexpr const char* kDictionaryMetadataKey = "[@METADATA]";

class CASDictionaryStreamBase {
public:
    CASDictionaryStreamBase(asIScriptEngine* engine, AngelScript::CScriptDictionary* dictionary,
                            const CASDictionaryStreamBase* root);
    ~CASDictionaryStreamBase();
    CASDictionaryStreamBase(const CASDictionaryStreamBase&) = delete;
    CASDictionaryStreamBase& operator=(const CASDictionaryStreamBase&) = delete;

    const CASDictionaryStreamBase& GetRoot() const { return m_root ? *m_root : *this; }

protected:
    // The root's context: built once from the metadata dictionary (null while there is none).
    const Containers::IConstNamedAttributes* GetRootContext() const;

    asIScriptEngine* m_engine;
    AngelScript::CScriptDictionary* m_dictionary;
    int m_stringTypeId;
    int m_dictionaryTypeId;

private:
    const CASDictionaryStreamBase* m_root;
    mutable std::unique_ptr<Containers::CNamedAttributes> m_context;
};

} // namespace Vesk::AngelScriptEngine
