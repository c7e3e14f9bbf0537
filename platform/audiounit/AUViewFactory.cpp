/*
 * Keeps one process-wide table from (bundle path, class name) to view factory function, which
 * hosts search by exact string match.
 */
#include "platform/audiounit/AUViewFactory.h"

#include <map>
#include <utility>

namespace Vesk::Platform::AU {

namespace {

using Key = std::pair<std::string, std::string>;

std::map<Key, AUViewFactoryProc>& Factories()
{
    // Never deleted, so code that unregisters a factory during static destruction still finds a
    // live map.
    static auto* factories = new std::map<Key, AUViewFactoryProc>;
    return *factories;
}

} // namespace

void AUViewFactoryRegister(const char* bundlePath, const char* className, AUViewFactoryProc factory)
{
    if (bundlePath && className && factory)
        Factories()[{bundlePath, className}] = factory;
}

void AUViewFactoryUnregister(const char* bundlePath, const char* className)
{
    if (bundlePath && className)
        Factories().erase({bundlePath, className});
}

AUViewFactoryProc AUViewFactoryLookup(const char* bundlePath, const char* className)
{
    if (!bundlePath || !className)
        return nullptr;
    // Paths compare as plain text: "/a/b" and "/a/b/" are two different keys.
    auto it = Factories().find({bundlePath, className});
    return it == Factories().end() ? nullptr : it->second;
}

} // namespace Vesk::Platform::AU
