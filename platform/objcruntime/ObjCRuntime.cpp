#include "platform/objcruntime/ObjCRuntime.h"

#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace Vesk::Platform::ObjC {

struct ObjCClass {
    std::string name;
    Class superclass = nullptr;
    bool registered = false;
};

namespace {

struct CClassTable {
    std::mutex lock;
    // Looked up by the caller's text as it is: a look-up makes no string of the name.
    std::map<std::string, Class, std::less<>> classes;
};

CClassTable& GetTable()
{
    // Never destroyed: the framework disposes of its classes from exit handlers
    // that may run after other static objects are gone.
    static auto* table = new CClassTable;
    return *table;
}

} // namespace

Class AllocateClassPair(Class superclass, const char* name)
{
    if (!name || !*name)
        return nullptr;
    CClassTable& table = GetTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.classes.find(std::string_view(name)) != table.classes.end())
        return nullptr;
    return new ObjCClass{name, superclass, false};
}

void RegisterClassPair(Class cls)
{
    if (!cls || cls->registered)
        return;
    CClassTable& table = GetTable();
    std::lock_guard<std::mutex> guard(table.lock);
    if (table.classes.emplace(cls->name, cls).second)
        cls->registered = true;
}

Class GetClass(const char* name)
{
    if (!name)
        return nullptr;
    CClassTable& table = GetTable();
    std::lock_guard<std::mutex> guard(table.lock);
    auto it = table.classes.find(std::string_view(name));
    return it == table.classes.end() ? nullptr : it->second;
}

void DisposeClassPair(Class cls)
{
    if (!cls)
        return;
    {
        CClassTable& table = GetTable();
        std::lock_guard<std::mutex> guard(table.lock);
        auto it = table.classes.find(cls->name);
        if (it != table.classes.end() && it->second == cls)
            table.classes.erase(it);
    }
    delete cls;
}

const char* GetClassName(Class cls)
{
    return cls ? cls->name.c_str() : nullptr;
}

Class GetSuperclass(Class cls)
{
    return cls ? cls->superclass : nullptr;
}

} // namespace Vesk::Platform::ObjC
