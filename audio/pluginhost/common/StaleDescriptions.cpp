/*
 * Walks a tree of description files, loads each one and deletes those whose key the scanned list
 * lacks. One record carries the loader, list, key mode, log and running flag through the
 * recursion, and hands each matching file to a check that decides and deletes. The flag is read
 * before each entry, so clearing it ends the walk at every level, though a file already being
 * checked is finished.
 */
#include "audio/pluginhost/common/StaleDescriptions.h"

#include <cstring>
#include <memory>
#include <string>

#include "audio/pluginhost/common/CCloningPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/PlugDataLoader.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/system/CDirectoryWalker.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::PluginHost {

namespace {

constexpr int32_t kInformation = 2;
// The description tree is a format folder with vendor folders; deeper folders are not ours.
constexpr int kMaxDepth = 4;

bool HasDescriptionExtension(const char* name)
{
    const size_t length = std::strlen(name);
    // The length is tested first because a shorter name would make the pointer start before the
    // string.
    return length >= 7 && std::strcmp(name + length - 7, ".plgnfo") == 0;
}

struct SStaleCheck {
    PlugDataLoader& loader;
    const CScannedList& list;
    bool byIdentifier;
    Core::IMessageLog* log;
    const std::atomic<bool>& running;

    void CheckFile(const std::string& path) const
    {
        const std::unique_ptr<CCloningPluginPropertyValueFactory> factory(loader.LoadDescription(path.c_str()));
        if (!factory)
            return;
        // This must be formed the same way as the list's own keys; otherwise descriptions of
        // plug-ins still present would look stale and be deleted.
        const std::string key = byIdentifier ? std::string(factory->GetIdText()) : GetOnDiskPath(factory->GetPathText());
        if (list.HasKey(key))
            return;
        if (log != nullptr)
            log->Log(kInformation, ("Deleting " + path).c_str(), 0);
        (void)System::DeleteFile(path.c_str());
        // Tried for the file's direct folder, not for the folders above it.
        const Core::CCharString folder = System::GetFolderPart(path.c_str());
        (void)System::DeleteEmptyFolder(folder.GetString()); // succeeds only once it is empty
    }

    void Walk(const std::string& folder, int depth) const
    {
        System::CDirectoryWalker walker(folder.c_str());
        for (walker.First(); !walker.IsEnd() && running.load(); walker.Next()) {
            const char* name = walker.GetValue();
            // Following these would walk the same folder again or climb out of the tree.
            if (name == nullptr || std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            const std::string path = folder + "/" + name;
            if (walker.IsDirectory()) {
                // The start folder is depth 0, so folders up to four levels below it are entered.
                // The limit also bounds the recursion.
                if (depth < kMaxDepth)
                    Walk(path, depth + 1);
            } else if (HasDescriptionExtension(name)) {
                CheckFile(path);
            }
        }
    }
};

} // namespace

void DeleteStaleDescriptions(PlugDataLoader& loader, const char* folder, const CScannedList& list, bool byIdentifier,
                             Core::IMessageLog* log, const std::atomic<bool>& running)
{
    if (folder == nullptr || !running.load())
        return;
    const SStaleCheck check{loader, list, byIdentifier, log, running};
    check.Walk(folder, 0);
}

} // namespace Vesk::Audio::PluginHost
