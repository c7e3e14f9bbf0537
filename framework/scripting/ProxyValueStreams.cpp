#include "framework/scripting/ProxyValueStreams.h"

#include "framework/core/serialization/CReadDataStreamAttribute.h"
#include "framework/core/serialization/CWriteDataStreamAttribute.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"
#include "framework/scripting/CASDictionaryReadDataStream.h"
#include "framework/scripting/CASDictionaryWriteDataStream.h"

#include <angelscript.h>

namespace Vesk::AppEngineAngelScript {
namespace {

// The engine of the running script, or null when none runs.
AngelScript::asIScriptEngine* GetRunningEngine()
{
    AngelScript::asIScriptContext* context = AngelScript::asGetActiveContext();
    return context != nullptr ? context->GetEngine() : nullptr;
}

} // namespace

bool SaveValueToDictionary(const Runtime::IDynamicObject& object, AngelScript::CScriptDictionary& dictionary)
{
    auto* serializer =
        static_cast<const Serialization::IValueSerialize*>(object.GetMember(DataModel::Objects::kValueSerializeId));
    AngelScript::asIScriptEngine* engine = GetRunningEngine();
    if (serializer == nullptr || engine == nullptr)
        return false;
    AngelScriptEngine::CASDictionaryWriteDataStream stream(engine, &dictionary);
    Serialization::CWriteDataStreamAttribute holder(stream, "");
    return serializer->Serialize(holder);
}

bool LoadValueFromDictionary(Runtime::IDynamicObject& object, const AngelScript::CScriptDictionary& dictionary)
{
    auto* deserializer =
        static_cast<Serialization::IValueDeSerialize*>(object.GetMember(DataModel::Objects::kValueDeSerializeId));
    AngelScript::asIScriptEngine* engine = GetRunningEngine();
    if (deserializer == nullptr || engine == nullptr)
        return false;
    AngelScriptEngine::CASDictionaryReadDataStream stream(engine, const_cast<AngelScript::CScriptDictionary*>(&dictionary));
    Serialization::CReadDataStreamAttribute holder(stream, "");
    return deserializer->DeSerialize(holder);
}

} // namespace Vesk::AppEngineAngelScript
