#include "framework/appengine/model/CustomPropertyFileObjects.h"

#include <cctype>
#include <cstring>

namespace Vesk::AppEngine::CustomPropertyFiles {

bool GetExtensionKey(const char* path, std::string& key)
{
    key.clear();
    const char* dot = path != nullptr ? std::strrchr(path, '.') : nullptr;
    if (dot == nullptr || dot[1] == '\0')
        return false;
    key = dot + 1;
    return true;
}

void* CreateFileObject(const Runtime::INamedObjectsFactory& factory, const std::string& key, const char* suffix,
                       const char* interfaceId)
{
    std::string name = key + suffix;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    void* object = factory.CreateNamedObject(name.c_str(), interfaceId, nullptr);
    if (object == nullptr)
        object = factory.CreateNamedObject((std::string("ANY") + suffix).c_str(), interfaceId, nullptr);
    return object;
}

} // namespace Vesk::AppEngine::CustomPropertyFiles
