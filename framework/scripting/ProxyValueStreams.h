#pragma once
// How the custom property and group proxies copy a model object's value into a script dictionary
// and back: through the object's value (de)serialisation faces, as the one value with the empty
// name of a dictionary stream. An object's value lands in the dictionary under the empty key, an
// object-valued one as its members.
// Called from the running script on the skin's script thread.
#include "framework/core/runtime/IDynamicObject.h"

namespace AngelScript {
class CScriptDictionary;
}

namespace Vesk::AppEngineAngelScript {

// False, writing nothing, when the object has no value serialiser or no script is running;
// otherwise what the object's serialiser reports.
[[nodiscard]] bool SaveValueToDictionary(const Runtime::IDynamicObject& object, AngelScript::CScriptDictionary& dictionary);
// False, changing nothing, when the object has no value deserialiser or no script is running;
// otherwise what the object's deserialiser reports.
[[nodiscard]] bool LoadValueFromDictionary(Runtime::IDynamicObject& object, const AngelScript::CScriptDictionary& dictionary);

} // namespace Vesk::AppEngineAngelScript
