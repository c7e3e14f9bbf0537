#include "framework/scripting/ScriptGUIAPI.h"

#include "framework/gui/CCursor.h"
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/resources/CResourcesManager.h"
#include "framework/scripting/CASCursorHolder.h"

#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace Vesk::AngelScriptEngine {
namespace {

constexpr int kOptionKey = 0;
constexpr int kShiftKey = 1;
constexpr int kCommandKey = 2;
constexpr int kControlKey = 3;

bool IsAltKeyDown()
{
    return GUI::IsModifierKeyDown(kOptionKey);
}

bool IsShiftKeyDown()
{
    return GUI::IsModifierKeyDown(kShiftKey);
}

bool IsCmdKeyDown()
{
    return GUI::IsModifierKeyDown(kCommandKey);
}

bool IsCtrlKeyDown()
{
    return GUI::IsModifierKeyDown(kControlKey);
}

bool IsButtonDown(asUINT index)
{
    return GUI::IsMouseButtonDown(static_cast<int>(index % 32u));
}

int GetXPosition()
{
    return GUI::GetMousePosition().x;
}

int GetYPosition()
{
    return GUI::GetMousePosition().y;
}

void AddCursorRef(CASCursorHolder* holder)
{
    holder->AddRef();
}

void ReleaseCursor(CASCursorHolder* holder)
{
    holder->Release();
}

// The system cursors by name, at their toolkit numbers.
constexpr std::string_view kSystemPrefix = "system::";
constexpr std::array<std::string_view, 14> kSystemCursors{
    "normal", "hand",         "cross",         "wait", "up",      "size",  "size_h",
    "size_v", "size_up_left", "size_up_right", "no",   "working", "Ibeam", "open_hand",
};

// The toolkit cursor of a "system::" name (compared whole and case-sensitively), or null.
GUI::ICursor* CreateNamedSystemCursor(std::string_view name)
{
    for (size_t number = 0; number < kSystemCursors.size(); ++number)
        if (name.substr(kSystemPrefix.size()) == kSystemCursors[number])
            return GUI::CreateSystemCursor(static_cast<int>(number));
    return nullptr;
}

// A new holder with one reference, or null when the name gives no cursor.
CASCursorHolder* LoadNamedCursor(std::string_view name)
{
    GUI::ICursor* cursor = name.starts_with(kSystemPrefix)
                               ? CreateNamedSystemCursor(name)
                               : GUI::CResourcesManager::GetInstance().GetCursor(std::string(name).c_str());
    return cursor ? new CASCursorHolder(cursor) : nullptr;
}

CASCursorHolder* LoadCursorNative(std::string name)
{
    return LoadNamedCursor(name);
}

void LoadCursorGeneric(asIScriptGeneric* call)
{
    const auto* name = static_cast<const std::string*>(call->GetArgObject(0));
    // The handle is handed over with the holder's first reference.
    call->SetReturnAddress(LoadNamedCursor(name ? std::string_view(*name) : std::string_view()));
}

// Makes the holder's cursor current. The call hands over the handle's reference (in both calling
// modes: the library releases only auto handles), which is kept once per cursor.
void ApplyCursor(CASCursorHolder* holder)
{
    if (!holder) {
        GUI::SetCursor(nullptr);
        return;
    }
    GUI::ICursor* cursor = holder->GetCursor();
    GUI::SetCursor(cursor ? cursor->GetNativeCursor() : nullptr);
    holder->KeepForProcess();
}

void SetCursorGeneric(asIScriptGeneric* call)
{
    ApplyCursor(static_cast<CASCursorHolder*>(call->GetArgObject(0)));
}

void RegisterKeyboard(CScriptRegistrar& registrar)
{
    registrar.GetEngine().SetDefaultNamespace("Vs::Keyboard");
    registrar.Function<&IsAltKeyDown>("bool IsAltKeyDown()");
    registrar.Function<&IsShiftKeyDown>("bool IsShiftKeyDown()");
    registrar.Function<&IsCmdKeyDown>("bool IsCmdKeyDown()");
    registrar.Function<&IsCtrlKeyDown>("bool IsCtrlKeyDown()");
}

void RegisterCursorType(CScriptRegistrar& registrar)
{
    asIScriptEngine& engine = registrar.GetEngine();
    engine.RegisterObjectType("Cursor", 0, asOBJ_REF);
    if (registrar.GetMode() == EScriptCallingMode::kGeneric) {
        engine.RegisterObjectBehaviour("Cursor", asBEHAVE_ADDREF, "void f()",
                                       asFUNCTION(ScriptCall::ObjectFirst<&AddCursorRef>::Function), asCALL_GENERIC);
        engine.RegisterObjectBehaviour("Cursor", asBEHAVE_RELEASE, "void f()",
                                       asFUNCTION(ScriptCall::ObjectFirst<&ReleaseCursor>::Function), asCALL_GENERIC);
        engine.RegisterGlobalFunction("Cursor@ LoadCursor(string cursor)", asFUNCTION(LoadCursorGeneric), asCALL_GENERIC);
        engine.RegisterGlobalFunction("void SetCursor(Cursor@ cursor)", asFUNCTION(SetCursorGeneric), asCALL_GENERIC);
        return;
    }
    engine.RegisterObjectBehaviour("Cursor", asBEHAVE_ADDREF, "void f()", asFUNCTION(AddCursorRef), asCALL_CDECL_OBJFIRST);
    engine.RegisterObjectBehaviour("Cursor", asBEHAVE_RELEASE, "void f()", asFUNCTION(ReleaseCursor), asCALL_CDECL_OBJFIRST);
    engine.RegisterGlobalFunction("Cursor@ LoadCursor(string cursor)", asFUNCTION(LoadCursorNative), asCALL_CDECL);
    engine.RegisterGlobalFunction("void SetCursor(Cursor@ cursor)", asFUNCTION(ApplyCursor), asCALL_CDECL);
}

void RegisterMouse(CScriptRegistrar& registrar)
{
    registrar.GetEngine().SetDefaultNamespace("Vs::Mouse");
    registrar.Function<&IsButtonDown>("bool IsButtonDown(uint index)");
    registrar.Function<&GetXPosition>("int GetXPosition()");
    registrar.Function<&GetYPosition>("int GetYPosition()");
    RegisterCursorType(registrar);
}

} // namespace

void RegisterGUIScriptAPI(asIScriptEngine& engine)
{
    RegisterGUIScriptAPI(engine, GetLibraryCallingMode());
}

void RegisterGUIScriptAPI(asIScriptEngine& engine, EScriptCallingMode mode)
{
    CScriptRegistrar registrar(engine, mode);
    RegisterKeyboard(registrar);
    RegisterMouse(registrar);
    engine.SetDefaultNamespace("");
}

} // namespace Vesk::AngelScriptEngine
