// "ScanDirectory" over a tree of 20,000 files (100 folders of 200 files, recursive, every entry
// kept, one collection filled with the entries' names; the tree is the folder of the skin, which
// has no trust) against a walk of the same tree with the
// standard library's directory iterator that lists each folder, sorts it by name stem as it reads
// it and enters its folders in that order, gathering the same (name, root, folder)
// records in the same order (depth first). The scanner alone (records only) is measured too;
// compare it with the reference. Both outputs are checked once: the scanner's against the tree
// as it was made, the reference's against the scanner's.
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
#include "framework/graphics/SkinFileAccess.h"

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
    // A skin without trust lists folders only inside its own folder and the user's: the tree is
    // the skin's folder (a model without one lists nothing outside them, and the check failed).
    Graphics::CSkinFileAccess GetFileAccess() override
    {
        Graphics::CSkinFileAccess access;
        access.SetSkinFolder(Tree());
        return access;
    }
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
    if (model.Count() != kFolders * kFilesPerFolder)
        state.SkipWithError("the action did not fill the collection with every file");
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ScanDirectoryAction)->Unit(benchmark::kMillisecond);

// The scanner's records of the whole tree.
std::vector<AppEngine::ModelActions::SScanRecord> ScanTree()
{
    AppEngine::ModelActions::SScanSettings settings;
    settings.recursive = true;
    settings.wantFiles = true;
    std::atomic<bool> running{true};
    std::vector<AppEngine::ModelActions::SScanRecord> files;
    std::vector<AppEngine::ModelActions::SScanRecord> folders;
    AppEngine::ModelActions::CDirectoryScanner scanner(settings, running, files, folders);
    scanner.Scan(Tree(), "");
    return files;
}

// Checked once against the tree as it was made: every file, folders in scan order (by stem:
// "Folder 1" < "Folder 10" < "Folder 2"), each folder's files likewise.
const std::vector<AppEngine::ModelActions::SScanRecord>& ScannerRecords()
{
    static const std::vector<AppEngine::ModelActions::SScanRecord> records = ScanTree();
    return records;
}

bool ScannerRecordsAreRight()
{
    const auto& records = ScannerRecords();
    return records.size() == static_cast<std::size_t>(kFolders * kFilesPerFolder) && records.front().folder == "Folder 0" &&
           records.front().name == "sample 0.wav" && records[1].name == "sample 1.wav" && records[2].name == "sample 10.wav" &&
           records[kFilesPerFolder].folder == "Folder 1" && records[2 * kFilesPerFolder].folder == "Folder 10" &&
           records.back().folder == "Folder 99" && records.back().name == "sample 99.wav" && records.back().root == Tree();
}

void BM_DirectoryScanner(benchmark::State& state)
{
    if (!ScannerRecordsAreRight()) {
        state.SkipWithError("the scanner's records are wrong");
        return;
    }
    for (auto _ : state) {
        std::vector<AppEngine::ModelActions::SScanRecord> files = ScanTree();
        benchmark::DoNotOptimize(files.size());
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_DirectoryScanner)->Unit(benchmark::kMillisecond);

// The reference walk: each folder listed with the standard library's directory iterator and
// sorted by name stem as it is read, its files recorded and its folders entered in that order.
void ReferenceWalk(const std::string& root, const std::string& folder, std::vector<AppEngine::ModelActions::SScanRecord>& files)
{
    struct SChild {
        std::string name;
        bool isFolder;
    };
    std::vector<SChild> children;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.empty() ? fs::path(root) : fs::path(root) / folder))
        children.push_back(SChild{entry.path().filename().string(), entry.is_directory() && !entry.is_symlink()});
    std::stable_sort(children.begin(), children.end(), [](const SChild& x, const SChild& y) {
        return System::CSortedDirectoryWalker::Precedes(x.name.c_str(), y.name.c_str(),
                                                        System::CSortedDirectoryWalker::kSortByStem);
    });
    for (const SChild& child : children) {
        if (child.isFolder)
            ReferenceWalk(root, folder.empty() ? child.name : folder + "/" + child.name, files);
        else
            files.push_back(AppEngine::ModelActions::SScanRecord{child.name, root, folder});
    }
}

bool SameRecords(const std::vector<AppEngine::ModelActions::SScanRecord>& a,
                 const std::vector<AppEngine::ModelActions::SScanRecord>& b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](const auto& x, const auto& y) { return x.name == y.name && x.root == y.root && x.folder == y.folder; });
}

void BM_ReferenceSortedWalk(benchmark::State& state)
{
    const std::string& tree = Tree();
    std::vector<AppEngine::ModelActions::SScanRecord> check;
    ReferenceWalk(tree, "", check);
    if (!SameRecords(check, ScannerRecords())) {
        state.SkipWithError("the reference walk and the scanner disagree");
        return;
    }
    for (auto _ : state) {
        std::vector<AppEngine::ModelActions::SScanRecord> files;
        ReferenceWalk(tree, "", files);
        benchmark::DoNotOptimize(files.size());
    }
    state.SetItemsProcessed(state.iterations() * kFolders * kFilesPerFolder);
}
BENCHMARK(BM_ReferenceSortedWalk)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
