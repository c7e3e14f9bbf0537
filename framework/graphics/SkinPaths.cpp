#include "framework/graphics/SkinPaths.h"

#include <sys/stat.h>

#include <vector>

#include "framework/core/system/Paths.h"

namespace Vesk::Graphics {

namespace {

constexpr std::int32_t kLogTypeWarning = 1;

void Refuse(Core::IMessageLog* log, const std::string& name)
{
    if (log) {
        std::string const text = "Skin resource name refused (outside the skin folder): " + name;
        log->Log(kLogTypeWarning, text.c_str(), 0);
    }
}

bool IsInside(const std::string& folder, const std::string& path)
{
    return path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// Nothing at all, a regular file or a folder; never a FIFO, a device or a socket.
bool IsReadableKind(const std::string& real)
{
    struct stat status {};
    if (::stat(real.c_str(), &status) != 0)
        return true;
    return S_ISREG(status.st_mode) || S_ISDIR(status.st_mode);
}

// The real form of an absolute path: normalised by its text, then with the links of its existing
// part resolved and without a trailing slash.
bool RealForm(const std::string& path, std::string& out)
{
    Core::CCharString text(path.c_str());
    System::NormalizePath(text);
    std::string normalized = text.GetString();
    if (normalized.empty() && !path.empty() && path[0] == '/')
        normalized = "/";
    if (normalized.empty() || normalized[0] != '/' || normalized == "/.." || normalized.rfind("/../", 0) == 0)
        return false;
    if (!System::ResolveExistingPath(normalized, out))
        return false;
    while (out.size() > 1 && out.back() == '/')
        out.pop_back();
    return true;
}

} // namespace

bool ResolveSkinPath(const std::string& skinFolder, const std::string& name, std::string& out, Core::IMessageLog* log)
{
    out.clear();
    std::vector<std::string> segments;
    if (skinFolder.empty() || name.empty() || name[0] == '/' || name.find('\0') != std::string::npos ||
        !System::ResolveRelativeComponents(name, segments) || segments.empty()) {
        Refuse(log, name);
        return false;
    }
    std::string folder;
    if (!System::ResolveExistingPath(skinFolder, folder)) {
        Refuse(log, name);
        return false;
    }
    while (folder.size() > 1 && folder.back() == '/')
        folder.pop_back();
    std::string path = folder;
    for (const std::string& segment : segments)
        path += "/" + segment;
    // A link may lead elsewhere: where the name really leads, as far as it exists, decides.
    std::string real;
    if (!System::ResolveExistingPath(path, real) || !IsInside(folder, real) || !IsReadableKind(real)) {
        Refuse(log, name);
        return false;
    }
    out = path;
    return true;
}

bool LeadsBelow(const std::string& folder, const std::string& path)
{
    return LeadsBelowOneOf({folder}, path);
}

bool LeadsBelowOneOf(const std::vector<std::string>& folders, const std::string& path)
{
    std::string realPath;
    if (folders.empty() || !RealForm(path, realPath))
        return false;
    for (const std::string& folder : folders) {
        std::string realFolder;
        if (RealForm(folder, realFolder) && (realFolder == "/" ? realPath.size() > 1 : IsInside(realFolder, realPath)))
            return true;
    }
    return false;
}

} // namespace Vesk::Graphics
