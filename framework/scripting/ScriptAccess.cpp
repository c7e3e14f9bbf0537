#include "framework/scripting/ScriptAccess.h"

#include <cstdint>

namespace Vesk::AngelScriptEngine {

namespace {

// The slot holds no object: a non-null value means "on".
void* const kAllowedMark = reinterpret_cast<void*>(std::uintptr_t{1});

} // namespace

void SetFileAccessAllowed(asIScriptEngine& engine, bool allowed)
{
    engine.SetUserData(allowed ? kAllowedMark : nullptr, kFileAccessUserDataSlot);
}

bool IsFileAccessAllowed(asIScriptEngine& engine)
{
    return engine.GetUserData(kFileAccessUserDataSlot) != nullptr;
}

bool CheckFileAccess()
{
    asIScriptContext* context = asGetActiveContext();
    if (!context)
        return false;
    if (IsFileAccessAllowed(*context->GetEngine()))
        return true;
    context->SetException(kFileAccessRefusedText);
    return false;
}

} // namespace Vesk::AngelScriptEngine
