#include "framework/scripting/ScriptAddOns.h"

#include "framework/scripting/BoundedStringAddOn.h"
#include "framework/scripting/GuardedArrayAddOn.h"
#include "framework/scripting/ScriptAccess.h"

#include <angelscript/datetime.h>
#include <angelscript/scriptany.h>
#include <angelscript/scriptarray.h>
#include <angelscript/scriptdictionary.h>
#include <angelscript/scriptfile.h>
#include <angelscript/scripthandle.h>
#include <angelscript/scripthelper.h>
#include <angelscript/scriptmath.h>
#include <angelscript/scriptstdstring.h>

#include <span>

// Debian's scriptfilesystem.h includes a path that does not exist in its layout, so the one
// registration function used here is declared directly.
namespace AngelScript {
void RegisterScriptFileSystem(asIScriptEngine* engine);
}

namespace Vesk::AngelScriptEngine {
namespace {

// The script declarations of the library's file and file-system types. Without machine access
// the types keep these declarations, so that the same scripts compile, but cannot be created.
constexpr const char* kFileMethods[] = {
    "int open(const string &in, const string &in)",
    "int close()",
    "int getSize() const",
    "bool isEndOfFile() const",
    "string readString(uint)",
    "string readLine()",
    "int64 readInt(uint)",
    "uint64 readUInt(uint)",
    "float readFloat()",
    "double readDouble()",
    "int writeString(const string &in)",
    "int writeInt(int64, uint)",
    "int writeUInt(uint64, uint)",
    "int writeFloat(float)",
    "int writeDouble(double)",
    "int getPos() const",
    "int setPos(int)",
    "int movePos(int)",
};

constexpr const char* kFileSystemMethods[] = {
    "bool changeCurrentPath(const string &in)",
    "string getCurrentPath() const",
    "array<string> @getDirs() const",
    "array<string> @getFiles() const",
    "bool isDir(const string &in) const",
    "bool isLink(const string &in) const",
    "int64 getSize(const string &in) const",
    "int makeDir(const string &in)",
    "int removeDir(const string &in)",
    "int deleteFile(const string &in)",
    "int copyFile(const string &in, const string &in)",
    "int move(const string &in, const string &in)",
    "datetime getCreateDateTime(const string &in) const",
    "datetime getModifyDateTime(const string &in) const",
};

void Refuse(asIScriptGeneric*)
{
    static_cast<void>(CheckFileAccess());
}

bool RegisterRefusingType(asIScriptEngine& engine, const char* type, const char* factory, std::span<const char* const> methods)
{
    using namespace AngelScript;
    bool ok = engine.RegisterObjectType(type, 0, asOBJ_REF | asOBJ_NOCOUNT) >= 0 &&
              engine.RegisterObjectBehaviour(type, asBEHAVE_FACTORY, factory, asFUNCTION(Refuse), asCALL_GENERIC) >= 0;
    for (const char* method : methods)
        ok = ok && engine.RegisterObjectMethod(type, method, asFUNCTION(Refuse), asCALL_GENERIC) >= 0;
    return ok;
}

bool RegisterFileAddOns(asIScriptEngine& engine, bool machineAccess)
{
    if (machineAccess) {
        AngelScript::RegisterScriptFile(&engine);
        AngelScript::RegisterScriptFileSystem(&engine);
        return true;
    }
    return RegisterRefusingType(engine, "file", "file @f()", kFileMethods) &&
           engine.RegisterObjectProperty("file", "bool mostSignificantByteFirst", 0) >= 0 &&
           RegisterRefusingType(engine, "filesystem", "filesystem @f()", kFileSystemMethods);
}

} // namespace

bool RegisterLibraryAddOns(asIScriptEngine& engine, bool machineAccess)
{
    if (!RegisterBoundedStdString(engine))
        return false;
    if (!RegisterGuardedScriptArray(engine))
        return false;
    AngelScript::RegisterStdStringUtils(&engine);
    AngelScript::RegisterScriptMath(&engine);
    AngelScript::RegisterScriptDateTime(&engine);
    if (!RegisterFileAddOns(engine, machineAccess))
        return false;
    AngelScript::RegisterScriptHandle(&engine);
    AngelScript::RegisterScriptAny(&engine);
    AngelScript::RegisterScriptDictionary(&engine);
    AngelScript::RegisterExceptionRoutines(&engine);
    return true;
}

} // namespace Vesk::AngelScriptEngine
