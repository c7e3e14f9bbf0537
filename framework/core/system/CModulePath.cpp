#include "framework/core/system/CModulePath.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cstring>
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
    m_baseAddress = address;
    Dl_info info{};
    if (address && dladdr(address, &info) != 0 && info.dli_fname) {
        m_baseAddress = info.dli_fbase;
        // The loader names the main executable by how it was started (possibly
        // relative or empty); its own link gives the real file.
        if (info.dli_fname[0] == '/') {
            m_path = Core::DuplicateText(info.dli_fname);
            return;
        }
    }
    m_path = CopyExecutablePath();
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
