/*
 * Looks up the type ids both streams convert with, and builds the shared context on first request
 * by copying the root's metadata dictionary into named attributes, which later calls reuse.
 */
#include "framework/scripting/CASDictionaryStreamBase.h"

#include <angelscript/scriptdictionary.h>

#include <string>

namespace Vesk::AngelScriptEngine {

// The engine is used at once and must not be null; a null dictionary is accepted here.
CASDictionaryStreamBase::CASDictionaryStreamBase(asIScriptEngine* engine, AngelScript::CScriptDictionary* dictionary,
                                                 const CASDictionaryStreamBase* root)
    : m_engine(engine), m_dictionary(dictionary), m_stringTypeId(engine->GetTypeIdByDecl("string")),
      m_dictionaryTypeId(engine->GetTypeIdByDecl("dictionary@")), m_root(root)
{
}

CASDictionaryStreamBase::~CASDictionaryStreamBase() = default;

const Containers::IConstNamedAttributes* CASDictionaryStreamBase::GetRootContext() const
{
    if (m_root)
        return m_root->GetRootContext();
    if (m_context || !m_dictionary)
        return m_context.get();
    AngelScript::CScriptDictionary* metadata = nullptr;
    if (!m_dictionary->Get(kDictionaryMetadataKey, &metadata, m_dictionaryTypeId) || !metadata)
        return nullptr;
    m_context = std::make_unique<Containers::CNamedAttributes>();
    for (const auto& entry : *metadata) {
        std::string value;
        // Entries that do not convert to a string are left out of the context.
        if (entry.GetValue(&value, m_stringTypeId))
            m_context->SetValue(entry.GetKey().c_str(), value.c_str());
    }
    metadata->Release();
    return m_context.get();
}

} // namespace Vesk::AngelScriptEngine
