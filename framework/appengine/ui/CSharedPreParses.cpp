/*
 * Keeps a process-wide table from inputs text to pre-parse result, holding the results weakly so
 * that the table alone keeps none alive. Share stamps the documents a pass read and enters the
 * result; Find hands it out again after stamping the same documents anew and comparing. One mutex
 * guards the table, while file status is read outside it.
 */
#include "framework/appengine/ui/CSharedPreParses.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <unordered_map>

namespace Vesk::AppEngine {

namespace {

using SStamp = CSharedPreParses::SStamp;

std::optional<SStamp> StampOf(const std::string& path)
{
    struct stat status {};
    // stat follows symbolic links, so the stamp is that of the file linked to. A folder or a
    // missing file has no stamp.
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return std::nullopt;
    SStamp stamp;
    stamp.path = path;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::int64_t>(status.st_size);
    stamp.modifiedSeconds = static_cast<std::int64_t>(status.st_mtim.tv_sec);
    stamp.modifiedNanoseconds = static_cast<std::int64_t>(status.st_mtim.tv_nsec);
    return stamp;
}

bool DocumentsUnchanged(const CSharedPreParses::SResult& result)
{
    for (const SStamp& document : result.documents) {
        const std::optional<SStamp> now = StampOf(document.path);
        // A document that has gone counts as changed, just like one whose stamp differs.
        if (!now || !(*now == document))
            return false;
    }
    return true;
}

// The results by their inputs; an entry whose result no factory holds any more is dropped at the
// next Share.
struct SRegistry {
    std::mutex lock;
    std::unordered_map<std::string, std::weak_ptr<const CSharedPreParses::SResult>> results;
};

SRegistry& Registry()
{
    static SRegistry registry;
    return registry;
}

} // namespace

std::shared_ptr<const CSharedPreParses::SResult> CSharedPreParses::Find(const std::string& inputs)
{
    std::shared_ptr<const SResult> result;
    {
        SRegistry& registry = Registry();
        const std::lock_guard<std::mutex> held(registry.lock);
        const auto found = registry.results.find(inputs);
        // Taking a strong reference under the lock keeps the result alive for the check below,
        // even if its last holder lets go meanwhile. An expired entry gives null.
        if (found != registry.results.end())
            result = found->second.lock();
    }
    // Checked after the lock is released, so a slow disk does not hold up other threads.
    return result != nullptr && DocumentsUnchanged(*result) ? result : nullptr;
}

std::shared_ptr<const CSharedPreParses::SResult> CSharedPreParses::Share(std::string inputs,
                                                                         const std::vector<std::string>& documents,
                                                                         const CSkinModelExposure& required,
                                                                         const CSkinModelExposure& exposed, const char* modelName)
{
    auto result = std::make_shared<SResult>();
    result->documents.reserve(documents.size());
    for (const std::string& document : documents) {
        std::optional<SStamp> stamp = StampOf(document);
        // One document without a stamp gives up the whole result, before the table is touched.
        if (!stamp)
            return nullptr;
        result->documents.push_back(std::move(*stamp));
    }
    result->inputs = std::move(inputs);
    result->required = required;
    result->exposed = exposed;
    result->modelName = modelName != nullptr ? modelName : "";
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> held(registry.lock);
    std::erase_if(registry.results, [](const auto& entry) { return entry.second.expired(); });
    // The key is copied from the result, because inputs has been moved into it. An earlier result
    // under this key is replaced here but lives on with its holders.
    registry.results.insert_or_assign(result->inputs, result);
    return result;
}

std::size_t CSharedPreParses::GetLiveCount()
{
    SRegistry& registry = Registry();
    const std::lock_guard<std::mutex> held(registry.lock);
    // Expired entries stay in the table until the next Share, so its size would count too many.
    return static_cast<std::size_t>(std::count_if(registry.results.begin(), registry.results.end(),
                                                  [](const auto& entry) { return !entry.second.expired(); }));
}

} // namespace Vesk::AppEngine
