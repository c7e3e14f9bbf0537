#include "framework/appengine/model/ModelAttributeReaders.h"

#include <cstring>

namespace Vesk::AppEngine {

namespace {

struct SNamedCode {
    const char* text;
    int code;
};

constexpr SNamedCode kFunctionKinds[] = {
    {"log3", 0}, {"log2", 1},   {"log1", 2},  {"square_root", 4}, {"log", 5},
    {"exp", 7},  {"square", 8}, {"exp1", 10}, {"exp2", 11},       {"exp3", 12},
};
constexpr int kIdentityFunction = 6;

constexpr SNamedCode kParamTypes[] = {{"boolean", 0}, {"integer", 1}, {"enumeration", 1}};

template <std::size_t N>
int Lookup(const SNamedCode (&table)[N], const char* text, int fallback)
{
    if (text == nullptr)
        return fallback;
    for (const SNamedCode& entry : table) {
        if (std::strcmp(entry.text, text) == 0)
            return entry.code;
    }
    return fallback;
}

} // namespace

int ReadFunctionKind(const Containers::IConstNamedAttributes& attributes, const char* name)
{
    return Lookup(kFunctionKinds, attributes.GetValue(name), kIdentityFunction);
}

int ReadParamType(const Containers::IConstNamedAttributes& attributes, const char* name, int defaultType)
{
    return Lookup(kParamTypes, attributes.GetValue(name), defaultType);
}

} // namespace Vesk::AppEngine
