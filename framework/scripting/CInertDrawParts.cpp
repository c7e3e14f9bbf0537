/*
 * Keeps the one shared instance, built on the first call.
 */
#include "framework/scripting/CInertDrawParts.h"

namespace Vesk::AngelScriptEngine {

CInertDrawParts& CInertDrawParts::Get()
{
    static CInertDrawParts parts;
    return parts;
}

} // namespace Vesk::AngelScriptEngine
