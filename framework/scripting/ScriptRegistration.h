#pragma once
// Registration helpers of our script add-ons: each function or method is a plain C++ function
// (methods take their object last) registered natively, or through the library's generic wrapper
// when the library was built without native calls.
#include "framework/scripting/ScriptLibrary.h"

#include <angelscript/aswrappedcall.h>

#define VESK_AS_GLOBAL(engine, declaration, function)                                                                            \
    (::Vesk::AngelScriptEngine::UseGenericCalls()                                                                                \
         ? (engine).RegisterGlobalFunction(declaration, WRAP_FN(function), AngelScript::asCALL_GENERIC)                          \
         : (engine).RegisterGlobalFunction(declaration, asFUNCTION(function), AngelScript::asCALL_CDECL))

#define VESK_AS_METHOD(engine, type, declaration, function)                                                                      \
    (::Vesk::AngelScriptEngine::UseGenericCalls()                                                                                \
         ? (engine).RegisterObjectMethod(type, declaration, WRAP_OBJ_LAST(function), AngelScript::asCALL_GENERIC)                \
         : (engine).RegisterObjectMethod(type, declaration, asFUNCTION(function), AngelScript::asCALL_CDECL_OBJLAST))

#define VESK_AS_BEHAVIOUR(engine, type, behaviour, declaration, function)                                                        \
    (::Vesk::AngelScriptEngine::UseGenericCalls()                                                                                \
         ? (engine).RegisterObjectBehaviour(type, behaviour, declaration, WRAP_OBJ_LAST(function), AngelScript::asCALL_GENERIC)  \
         : (engine).RegisterObjectBehaviour(type, behaviour, declaration, asFUNCTION(function),                                  \
                                            AngelScript::asCALL_CDECL_OBJLAST))
