/*
 * Decides whether a link text may be handed to the desktop opener, and hands it over if so. A
 * target passes either as a secure web address or as an existing path inside the data folder, and
 * one that passes neither test returns false without reaching the opener. The containing-folder
 * command takes its own way: it opens the directory part of a file path after checking that it is
 * a directory.
 */
#include "audio/plugin/skingui/EditorLinks.h"

#include <cctype>
#include <string>

#include "framework/appengine/actions/IDesktopOpener.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/system/Paths.h"
#include "platform/urlopener/UrlOpener.h"

namespace Vesk::Audio::Plugin {

namespace {

constexpr const char* kSecureScheme = "https://";

bool StartsWithNoCase(const std::string& text, const char* prefix)
{
    std::size_t i = 0;
    for (; prefix[i] != '\0'; ++i) {
        // The cast matters because tolower is undefined for negative char values.
        if (i >= text.size() || std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

std::string WithoutTrailingSlashes(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

} // namespace

bool IsEditorWebAddress(const char* text)
{
    return text != nullptr && StartsWithNoCase(text, kSecureScheme) && Platform::UrlOpener::IsOpenableUrl(text);
}

bool IsInDataFolder(const char* path, const char* dataFolder)
{
    if (path == nullptr || dataFolder == nullptr || dataFolder[0] == '\0' || !System::IsAbsolutePath(path) ||
        !System::PathExists(path))
        return false;
    std::string folder;
    std::string target;
    // Both sides are resolved before comparing, so a link inside the folder that leads elsewhere
    // is judged by its real place.
    if (!System::ResolveExistingPath(WithoutTrailingSlashes(dataFolder), folder) ||
        !System::ResolveExistingPath(WithoutTrailingSlashes(path), target))
        return false;
    folder = WithoutTrailingSlashes(folder);
    // The separator test stops sibling folders: with "/data", the path "/data2/x" matches the
    // first five characters but has '2' where '/' is needed.
    return target.size() > folder.size() + 1 && target.compare(0, folder.size(), folder) == 0 && target[folder.size()] == '/';
}

bool OpenEditorLink(AppEngine::GUIActions::IDesktopOpener& opener, const char* target, const char* dataFolder)
{
    if (!IsEditorWebAddress(target) && !IsInDataFolder(target, dataFolder))
        return false;
    return opener.Open(target, nullptr);
}

bool OpenContainingFolder(AppEngine::GUIActions::IDesktopOpener& opener, const char* filePath)
{
    if (filePath == nullptr || filePath[0] == '\0')
        return false;
    Core::CCharString folder = System::GetFolderPart(filePath);
    System::NormalizePath(folder);
    const char* text = folder.GetString();
    if (text == nullptr || text[0] == '\0' || !System::IsDirectory(text))
        return false;
    return opener.Open(text, nullptr);
}

} // namespace Vesk::Audio::Plugin
