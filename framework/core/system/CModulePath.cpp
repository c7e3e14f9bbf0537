#include "framework/core/system/CModulePath.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cinttypes>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "framework/core/core/CCharString.h"

namespace Vesk::System {

namespace {

void OwnImageAnchor() {}

// The main executable's path, read from the process's own link, growing the buffer as needed.
char* CopyExecutablePath()
{
    for (size_t size = 256; size <= (1u << 20); size *= 2) {
        std::vector<char> buffer(size);
        ssize_t length = readlink("/proc/self/exe", buffer.data(), size);
        if (length < 0)
            return nullptr;
        if (static_cast<size_t>(length) < size) {
            char* path = new char[length + 1];
            std::memcpy(path, buffer.data(), static_cast<size_t>(length));
            path[length] = '\0';
            return path;
        }
    }
    return nullptr;
}

// The file mapped at an image's base address, as the process's own map of its memory names it
// (always the whole path, whatever path the image was loaded by); null when none is found.
char* CopyMappedFilePath(const void* base)
{
    std::FILE* maps = std::fopen("/proc/self/maps", "re");
    if (maps == nullptr)
        return nullptr;
    const auto wanted = reinterpret_cast<uintptr_t>(base);
    char* found = nullptr;
    char* line = nullptr;
    size_t room = 0;
    while (found == nullptr && getline(&line, &room, maps) > 0) {
        uintptr_t start = 0;
        uintptr_t end = 0;
        int pathAt = 0;
        // start-end perms offset device inode path
        if (std::sscanf(line, "%" SCNxPTR "-%" SCNxPTR " %*s %*s %*s %*s %n", &start, &end, &pathAt) < 2 || pathAt <= 0 ||
            wanted < start || wanted >= end || line[pathAt] != '/')
            continue;
        std::string path(line + pathAt);
        while (!path.empty() && path.back() == '\n')
            path.pop_back();
        constexpr std::string_view kDeleted = " (deleted)";
        if (path.size() > kDeleted.size() && path.ends_with(kDeleted))
            path.resize(path.size() - kDeleted.size());
        found = Core::DuplicateText(path.c_str());
    }
    std::free(line);
    std::fclose(maps);
    return found;
}

// An image found once, kept without an allocation or a destructor: a plug-in module's copy goes
// with the module, and an exit handler may still ask.
struct SFoundImage {
    const void* base = nullptr;
    // False when the path did not fit: the image is then looked up at each ask.
    bool kept = false;
    bool hasPath = false;
    char path[PATH_MAX] = {};
};

// The image that holds the address: its base address and its whole path (null when none is
// found). For a null address, the main executable's path.
void FindImage(const void* address, const void*& base, char*& path)
{
    base = address;
    Dl_info info{};
    if (address && dladdr(address, &info) != 0 && info.dli_fname) {
        base = info.dli_fbase;
        if (info.dli_fname[0] == '/') {
            path = Core::DuplicateText(info.dli_fname);
            return;
        }
        // The loader names an image by the path it was loaded by: relative to the folder that was
        // current then (a host that loads a plug-in module by a relative path), or empty for the
        // main executable. The process's map of its memory has the whole path.
        path = CopyMappedFilePath(info.dli_fbase);
        if (path != nullptr)
            return;
    }
    path = CopyExecutablePath();
}

} // namespace

CModulePath::CModulePath(const void* function)
{
    InitFromAddress(function ? function : reinterpret_cast<const void*>(&OwnImageAnchor));
}

CModulePath::CModulePath()
{
    InitFromAddress(nullptr);
}

CModulePath::~CModulePath()
{
    delete[] m_path;
}

void CModulePath::InitFromAddress(const void* address)
{
    if (address != reinterpret_cast<const void*>(&OwnImageAnchor)) {
        FindImage(address, m_baseAddress, m_path);
        return;
    }
    // This code's own image is found once: it stays where and what it is while its code runs, and
    // a look-up waits for any library that loads meanwhile (a program's start asks for its own
    // folders beside the loading of its libraries).
    static const SFoundImage own = [] {
        SFoundImage found;
        char* path = nullptr;
        FindImage(reinterpret_cast<const void*>(&OwnImageAnchor), found.base, path);
        found.hasPath = path != nullptr;
        found.kept = !found.hasPath || std::strlen(path) < sizeof(found.path);
        if (found.hasPath && found.kept)
            std::memcpy(found.path, path, std::strlen(path) + 1);
        delete[] path;
        return found;
    }();
    if (!own.kept) {
        FindImage(address, m_baseAddress, m_path);
        return;
    }
    m_baseAddress = own.base;
    m_path = own.hasPath ? Core::DuplicateText(own.path) : nullptr;
}

const char* CModulePath::GetPath() const
{
    return m_path ? m_path : "";
}

const char* CModulePath::GetFileName() const
{
    if (!m_path)
        return "";
    const char* slash = std::strrchr(m_path, '/');
    return slash ? slash + 1 : m_path;
}

} // namespace Vesk::System
