#include "framework/scripting/InertDrawParts.h"

namespace Vesk::AngelScriptEngine {

InertDrawParts& InertDrawParts::Get()
{
    static InertDrawParts parts;
    return parts;
}

} // namespace Vesk::AngelScriptEngine
