#include "framework/scripting/ScriptAccess.h"

#include <cstdint>

#include "framework/graphics/SkinFileAccess.h"
#include "framework/scripting/CASEngine.h"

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

bool CheckFileRead(const std::string& name, std::string& path)
{
    path.clear();
    asIScriptContext* context = asGetActiveContext();
    if (!context || name.empty())
        return false;
    if (IsFileAccessAllowed(*context->GetEngine())) {
        path = name;
        return true;
    }
    Graphics::CSkinFileAccess access;
    if (const CASEngine* engine = CASEngine::FromScriptEngine(context->GetEngine()))
        access.SetSkinFolder(engine->GetSkinFolder());
    if (access.ResolveSkinFile(name, path))
        return true;
    context->SetException(kFileAccessRefusedText);
    return false;
}

} // namespace Vesk::AngelScriptEngine
