// The plug-in state document and the presets scan. Save and load of a 400-parameter state
// (every value off its default, so every value is written) through the memory data object and
// through the XML data object, each beside its reference: a plain loop writing or reading 400
// doubles under the same names into the same kind of stream. The scan of 1,000 presets in 50
// folders (RescanPresets) beside a raw std::filesystem walk that counts the same files.
#include <benchmark/benchmark.h>

#include "bench/PluginBenchCore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/CAudioPluginDefaultSettings.h"
#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/support/plugin/CFakeDataPaths.h"

namespace {

using namespace Vesk;
using namespace Vesk::Audio;

// Shared by the core, the names and the reference loops, so both sides of a comparison handle the
// same number of doubles.
constexpr int kParams = 400;
constexpr int kFolders = 50;
constexpr int kPresetsPerFolder = 20;

// Init hands the parameter descriptions to the default settings, and the paths come from the fake,
// whose userPresets CBench sets.
class CConfig : public Plugin::IStaticSettings {
public:
    void Init(const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& inputs,
              const Containers::IConstVector<DataModel::Objects::IConstParamInfo>& outputs) override
    {
        settings.SetParamsInfo(inputs, outputs);
    }
    Plugin::CAudioPluginDefaultSettings& GetDefaultSettings() override { return settings; }
    const Plugin::IAudioPluginDataPath& GetPaths() const override { return paths; }

    // Declared before settings because members are initialised in declaration order and settings
    // is constructed from paths.
    TestSupport::CFakeDataPaths paths;
    Plugin::CAudioPluginDefaultSettings settings{paths};
};

// A temporary folder holding the user presets, removed at the end.
struct CPresetsTree {
    std::filesystem::path root;
    CPresetsTree()
    {
        // mkdtemp overwrites the six X characters in place, so the pattern has to be a writable
        // string of our own.
        std::string pattern = (std::filesystem::temp_directory_path() / "lumbra-bench-XXXXXX").string();
        root = ::mkdtemp(pattern.data());
        const std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Preset version=\"4\"/>\n";
        // Makes "Bank 0" to "Bank 49", each with "Preset 0.preset" to "Preset 19.preset". File
        // names repeat from folder to folder, and only the folder tells them apart: 50 * 20 =
        // 1,000 files.
        for (int f = 0; f < kFolders; ++f) {
            const auto folder = root / ("Bank " + std::to_string(f));
            std::filesystem::create_directories(folder);
            // The stream is a temporary, closed at the end of the statement, so each file is
            // complete before a scan starts.
            for (int p = 0; p < kPresetsPerFolder; ++p)
                std::ofstream(folder / ("Preset " + std::to_string(p) + ".preset")) << text;
        }
    }
    ~CPresetsTree() { std::filesystem::remove_all(root); }
};

// Members are destroyed in reverse order: the internals go first, while the parameters, timers and
// config they were given still exist. Keep internals last.
struct CBench {
    CConfig config;
    BenchSupport::CNoTimers timers;
    std::unique_ptr<Plugin::CMTCaptureParams> params;
    std::unique_ptr<Plugin::CAudioPluginInternalsBase> internals;

    explicit CBench(const std::string& userPresets = std::string())
    {
        // Set before the internals are constructed from config.
        config.paths.userPresets = userPresets;
        Plugin::CAudioPluginCreationRecord record;
        record.dspCore = new BenchSupport::CParamsCore(kParams);
        Plugin::CAudioPluginInternalsServices services;
        services.timers = &timers;
        internals = std::make_unique<Plugin::CAudioPluginInternalsBase>(record, config, "App", services);
        const auto& infos = internals->GetInputParamsInfo();
        // Sized from the count the internals report, the same one that bounds the loop below, so
        // index i fits both lists.
        params = std::make_unique<Plugin::CMTCaptureParams>(infos.GetCount());
        for (int i = 0; i < infos.GetCount(); ++i) {
            params->GetVector()[i].GetInfoRecord().CopyFrom(infos.GetAt(i));
            // The same series as WriteDoubles: 0.25 at index 0, 0.262 at index 12, 0.649 at index
            // 399.
            params->GetVector()[i].SetValue(0.25 + i * 0.001);
        }
        internals->BindDSPObjects(*params, nullptr, nullptr, nullptr);
    }
    // The destructor's body runs before any member is destroyed, so the internals disconnect while
    // the bound parameters are still alive.
    ~CBench() { internals->DisconnectAll(); }
};

// The reference: 400 doubles under the values section's names.
void WriteDoubles(Serialization::IWriteDataStream& stream, const std::vector<std::string>& names)
{
    for (int i = 0; i < kParams; ++i)
        benchmark::DoNotOptimize(stream.WriteDouble(names[static_cast<std::size_t>(i)].c_str(), 0.25 + i * 0.001));
}

// The sum makes the result depend on every value read, and a failed read adds nothing. With all
// 400 found it is about 179.8 (400 * 0.25 + 0.001 * 79,800).
double ReadDoubles(const Serialization::IReadDataStream& stream, const std::vector<std::string>& names)
{
    double sum = 0.0;
    for (int i = 0; i < kParams; ++i) {
        double value = 0.0;
        if (stream.ReadDouble(names[static_cast<std::size_t>(i)].c_str(), value))
            sum += value;
    }
    return sum;
}

// Gives "p0" to "p399". The callers build the list before their timed loops, so making the strings
// is not measured.
std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (int i = 0; i < kParams; ++i) {
        std::string name = std::to_string(i);
        name.insert(name.begin(), 'p');
        names.push_back(name);
    }
    return names;
}

// Document: the memory data object or the XML data object.
template <class Document>
void BM_SaveState(benchmark::State& state)
{
    CBench bench;
    for (auto _ : state) {
        // A new document for each pass, so no save adds to an earlier one's content. Its
        // construction and destruction are timed here and in BM_SaveReference alike.
        Document document;
        benchmark::DoNotOptimize(bench.internals->Serialize(document));
    }
}
BENCHMARK_TEMPLATE(BM_SaveState, Serialization::CMemDataObject)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SaveState, Serialization::CXmlDataObject)->Unit(benchmark::kMicrosecond);

template <class Document>
void BM_SaveReference(benchmark::State& state)
{
    const auto names = Names();
    for (auto _ : state) {
        Document document;
        WriteDoubles(document, names);
    }
}
BENCHMARK_TEMPLATE(BM_SaveReference, Serialization::CMemDataObject)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_SaveReference, Serialization::CXmlDataObject)->Unit(benchmark::kMicrosecond);

template <class Document>
void BM_LoadState(benchmark::State& state)
{
    CBench bench;
    // Filled once before the loop, so only reading is timed, and every pass reads this same
    // document.
    Document document;
    (void)bench.internals->Serialize(document);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.internals->DeSerialize(document));
}
BENCHMARK_TEMPLATE(BM_LoadState, Serialization::CMemDataObject)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LoadState, Serialization::CXmlDataObject)->Unit(benchmark::kMicrosecond);

template <class Document>
void BM_LoadReference(benchmark::State& state)
{
    const auto names = Names();
    Document document;
    WriteDoubles(document, names);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDoubles(document, names));
}
BENCHMARK_TEMPLATE(BM_LoadReference, Serialization::CMemDataObject)->Unit(benchmark::kMicrosecond);
BENCHMARK_TEMPLATE(BM_LoadReference, Serialization::CXmlDataObject)->Unit(benchmark::kMicrosecond);

void BM_ScanPresets(benchmark::State& state)
{
    // Declared before bench, so the folder is removed only after the internals that scan it are
    // gone.
    CPresetsTree tree;
    CBench bench(tree.root.string());
    for (auto _ : state)
        bench.internals->RescanPresets();
    // Read after the loop, from the last rescan. BM_ScanReferenceWalk reports its own count under
    // the same name, so the two can be compared.
    state.counters["presets"] = bench.internals->GetUserPresets().GetCount();
}
BENCHMARK(BM_ScanPresets)->Unit(benchmark::kMillisecond);

void BM_ScanReferenceWalk(benchmark::State& state)
{
    CPresetsTree tree;
    // Lives outside the loop so that the last pass's count reaches the counter. It is reset in
    // each pass, or it would grow by 1,000 every time.
    int found = 0;
    for (auto _ : state) {
        found = 0;
        // The iterator also yields the 50 bank folders, and the regular-file test leaves them out:
        // 1,050 entries visited, 1,000 counted.
        for (const auto& entry : std::filesystem::recursive_directory_iterator(tree.root))
            found += entry.is_regular_file() && entry.path().extension() == ".preset" ? 1 : 0;
        benchmark::DoNotOptimize(found);
    }
    state.counters["presets"] = found;
}
BENCHMARK(BM_ScanReferenceWalk)->Unit(benchmark::kMillisecond);

} // namespace
