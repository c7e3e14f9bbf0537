#include "framework/core/system/NamedEntries.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace Vesk::System {

namespace {

// Filled by static initialisers before main and only read afterwards, so it needs no lock.
std::map<std::string, NamedEntryFunction>& GetEntries()
{
    static std::map<std::string, NamedEntryFunction> entries;
    return entries;
}

constexpr const char* kRunletOption = "--Runlet";

} // namespace

bool RegisterEntry(const char* name, NamedEntryFunction function)
{
    if (name && *name)
        GetEntries().emplace(name, function);
    return true;
}

NamedEntryFunction FindRegisteredEntry(const char* name)
{
    if (!name)
        return nullptr;
    auto& entries = GetEntries();
    auto it = entries.find(name);
    return it == entries.end() ? nullptr : it->second;
}

NamedEntryFunction FindEntry(const char* name)
{
    if (!name)
        return nullptr;
    if (NamedEntryFunction function = FindRegisteredEntry(name))
        return function;
    return reinterpret_cast<NamedEntryFunction>(dlsym(RTLD_DEFAULT, name));
}

bool RunEntryFromCommandLine(int argc, char** argv, int& result)
{
    if (argc < 2 || !argv || !argv[1] || std::strcmp(argv[1], kRunletOption) != 0)
        return false;
    const char* name = argc >= 3 ? argv[2] : nullptr;
    NamedEntryFunction function = name && *name ? FindRegisteredEntry(name) : nullptr;
    if (!function) {
        if (name && *name)
            std::fprintf(stderr, "%s: no registered entry point is named \"%s\"\n", kRunletOption, name);
        else
            std::fprintf(stderr, "%s: the name of an entry point is missing\n", kRunletOption);
        result = 1;
        return true;
    }
    std::vector<char*> arguments;
    arguments.reserve(static_cast<size_t>(argc));
    arguments.push_back(argv[0]);
    for (int i = 2; i < argc; ++i)
        arguments.push_back(argv[i]);
    arguments.push_back(nullptr);
    result = function(argc - 1, arguments.data());
    return true;
}

} // namespace Vesk::System
