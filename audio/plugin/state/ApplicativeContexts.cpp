/*
 * Classifies a serialization context by reading one string attribute and comparing it, case
 * included, with a fixed name. The three named tests share a helper that turns a missing context
 * or attribute into a plain false, while the comparison of two contexts treats absence as a value
 * of its own.
 */
#include "audio/plugin/state/ApplicativeContexts.h"

#include <cstring>

namespace Vesk::Audio::Plugin {

namespace {

const char* ApplicativeContextOf(const Containers::IConstNamedAttributes* context)
{
    return context != nullptr ? context->GetValue("ApplicativeContext") : nullptr;
}

bool ContextIs(const Containers::IConstNamedAttributes* context, const char* name)
{
    const char* value = ApplicativeContextOf(context);
    return value != nullptr && std::strcmp(value, name) == 0;
}

} // namespace

bool IsInitContext(const Containers::IConstNamedAttributes* context)
{
    return ContextIs(context, "Init");
}

bool IsPresetContext(const Containers::IConstNamedAttributes* context)
{
    return ContextIs(context, "Preset");
}

bool IsUndoContext(const Containers::IConstNamedAttributes* context)
{
    return ContextIs(context, "Undo");
}

bool HaveSameContext(const Containers::IConstNamedAttributes* a, const Containers::IConstNamedAttributes* b)
{
    const char* first = ApplicativeContextOf(a);
    const char* second = ApplicativeContextOf(b);
    // Both missing gives true and only one missing gives false; strcmp below never receives a null
    // pointer.
    if (first == nullptr || second == nullptr)
        return first == second;
    return std::strcmp(first, second) == 0;
}

} // namespace Vesk::Audio::Plugin
