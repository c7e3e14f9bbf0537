// "ScanDirectory" over a tree of 20,000 files (100 folders of 200 files, recursive, every entry
// kept, one collection filled with the entries' names) against the standard library's recursive
// iterator over the same tree, gathering the same (name, folder) records in the same order
// (depth first, each folder's entries by name stem, a folder before its contents). The scanner
// alone (records only) is measured too.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/actions/CDirectoryScanner.h"
#include "framework/appengine/actions/CScanDirectoryAction.h"
#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/system/CSortedDirectoryWalker.h"
#include "framework/datamodel/ICollectionItem.h"
#include "framework/datamodel/objects/CCaptureString.h"

namespace {

namespace fs = std::filesystem;
using namespace Vesk;

constexpr int kFolders = 100;
constexpr int kFilesPerFolder = 200;

// The tree, made once for the whole run.
const std::string& Tree()
{
    static const std::string root = [] {
        const fs::path path = fs::temp_directory_path() / ("lumbra-scan-bench-" + std::to_string(::getpid()));
        fs::remove_all(path);
        for (int folder = 0; folder < kFolders; ++folder) {
            const fs::path sub = path / ("Folder " + std::to_string(folder));
            fs::create_directories(sub);
            for (int file = 0; file < kFilesPerFolder; ++file)
                std::ofstream(sub / ("sample " + std::to_string(file) + ".wav")) << "x";
        }
        return path.string();
    }();
    return root;
}

struct STreeRemover {
    ~STreeRemover()
    {
        std::error_code error;
        fs::remove_all(Tree(), error);
    }
};

// Items with one writable string, "name".
class CNameItem : public DataModel::ICollectionItem {
public:
    CNameItem()
    {
        (void)m_object.AddMember(new Core::TOwnership<DataModel::ICaptureString>(&m_name, false),
                                 Runtime::TTypeInfo<DataModel::ICaptureString>::Id());
    }
    Runtime::IDynamicObject* FindObject(const char* localId) override
    {
        return std::string_view(localId) == "name" ? &m_object : nullptr;
    }
    void Disconnect() override {}

private:
    DataModel::Objects::CCaptureString m_name;
    Runtime::CDynamicObject m_object;
};

class CNameCollection : public DataModel::ICollection {
public:
    int GetCount() const override { return static_cast<int>(m_items.size()); }
    void SetCount(int count) override
    {
        while (static_cast<int>(m_items.size()) < count)
            m_items.push_back(std::make_unique<CNameItem>());
        m_items.resize(static_cast<std::size_t>(std::max(count, 0)));
    }
    void Disconnect() override {}
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_changing; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_changed; }
    DataModel::ICollectionItem* GetItem(int index) override { return m_items[static_cast<std::size_t>(index)].get(); }
    bool Precompile() override { return true; }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return nullptr; }

private:
    std::vector<std::unique_ptr<CNameItem>> m_items;
    Core::TArgEventProvider<int> m_changing;
    Core::CEventProvider m_changed;
};

class CBenchModel : public AppEngine::IAppModelConnect {
public:
    CBenchModel()
    {
        (void)m_object.AddMember(new Core::TOwnership<DataModel::ICollection>(&m_collection, false),
                                 Runtime::TTypeInfo<DataModel::ICollection>::Id());
    }
    Runtime::IDynamicObject* GetObject(const char* id) override { return std::string_view(id) == "files" ? &m_object : nullptr; }
    System::IThreadInvoker* GetThreadInvoker() override { return nullptr; }
    System::ITimerProvider* GetTimerProvider() override { return nullptr; }
    int Count() const { return m_collection.GetCount(); }

private:
    CNameCollection m_collection;
    Runtime::CDynamicObject m_object;
};

void BM_ScanDirectoryAction(benchmark::State& state)
{
    static STreeRemover remover;
    const std::string& tree = Tree();
    Containers::CNamedAttributes attributes;
    attributes.SetValue("root_path", tree.c_str());
    attributes.SetValue("recursive", "true");
    attributes.SetValue("files_collection_id", "files");
    AppEngine::ModelActions::CScanDirectoryAction action(attributes);
    CBenchModel model;
    (void)action.Connect(model);
    for (auto _ : state) {
        action.Execute();
        benchmark::DoNotOptimize(model.Count());
    }
    action.Disconnect();
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ScanDirectoryAction)->Unit(benchmark::kMillisecond);

void BM_DirectoryScanner(benchmark::State& state)
{
    const std::string& tree = Tree();
    AppEngine::ModelActions::SScanSettings settings;
    settings.recursive = true;
    settings.wantFiles = true;
    std::atomic<bool> running{true};
    for (auto _ : state) {
        std::vector<AppEngine::ModelActions::SScanRecord> files;
        std::vector<AppEngine::ModelActions::SScanRecord> folders;
        AppEngine::ModelActions::CDirectoryScanner scanner(settings, running, files, folders);
        scanner.Scan(tree, "");
        benchmark::DoNotOptimize(files.size());
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_DirectoryScanner)->Unit(benchmark::kMillisecond);

// Whether a sorts before b as the scan orders them: component by component, by name stem.
bool ScanOrderLess(const std::string& a, const std::string& b)
{
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        const std::size_t ea = std::min(a.find('/', i), a.size());
        const std::size_t eb = std::min(b.find('/', j), b.size());
        const std::string ca = a.substr(i, ea - i);
        const std::string cb = b.substr(j, eb - j);
        if (ca != cb)
            return System::CSortedDirectoryWalker::Precedes(ca.c_str(), cb.c_str(), System::CSortedDirectoryWalker::kSortByStem);
        i = ea + 1;
        j = eb + 1;
    }
    return a.size() < b.size();
}

void BM_ReferenceRecursiveIterator(benchmark::State& state)
{
    const std::string& tree = Tree();
    for (auto _ : state) {
        struct SEntry {
            std::string relative;
            std::string name;
            std::string folder;
        };
        std::vector<SEntry> entries;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(tree)) {
            if (entry.is_directory())
                continue;
            std::string relative = entry.path().lexically_relative(tree).string();
            const std::size_t slash = relative.rfind('/');
            std::string folder = slash == std::string::npos ? std::string() : relative.substr(0, slash);
            std::string name = entry.path().filename().string();
            entries.push_back(SEntry{std::move(relative), std::move(name), std::move(folder)});
        }
        std::stable_sort(entries.begin(), entries.end(),
                         [](const SEntry& x, const SEntry& y) { return ScanOrderLess(x.relative, y.relative); });
        benchmark::DoNotOptimize(entries.size());
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ReferenceRecursiveIterator)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
