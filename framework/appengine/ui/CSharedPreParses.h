#pragma once
// What the pre-parse pass of a skin file found (the model's required set, its exposed set and its
// name), shared by the skin UI factories of the process that pre-parse the same file from the same
// inputs: every instance of a plug-in module opens its editor on the module's skin, and only the
// first pays the pass. A result is given again only while nothing it depended on changed: the
// inputs text (the path, the defines the pass started with, the file rule, the shared folders, the
// pixel scale and the action and widget types registered) and every document it read (the same
// file, size and modification time). A result is immutable once made; it lives as long as a
// factory holds it, so the last instance takes it along.
//
// Any thread (a registry under a lock); the results are read-only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CSkinModelExposure.h"

namespace Vesk::AppEngine {

class CSharedPreParses {
public:
    struct SStamp {
        std::string path;
        std::uint64_t device = 0;
        std::uint64_t inode = 0;
        std::int64_t size = 0;
        std::int64_t modifiedSeconds = 0;
        std::int64_t modifiedNanoseconds = 0;
        bool operator==(const SStamp&) const = default;
    };
    struct SResult {
        std::string inputs;
        std::vector<SStamp> documents;
        CSkinModelExposure required{true};
        CSkinModelExposure exposed{true};
        std::string modelName;
    };

    // The result shared for these inputs, or null when there is none or a document changed.
    [[nodiscard]] static std::shared_ptr<const SResult> Find(const std::string& inputs);
    // A result made of what a pass found, shared under its inputs (in place of an earlier one);
    // null when a document it read cannot be stamped.
    [[nodiscard]] static std::shared_ptr<const SResult> Share(std::string inputs, const std::vector<std::string>& documents,
                                                              const CSkinModelExposure& required,
                                                              const CSkinModelExposure& exposed, const char* modelName);
    // Results some factory still holds (tests).
    [[nodiscard]] static std::size_t GetLiveCount();
};

} // namespace Vesk::AppEngine
