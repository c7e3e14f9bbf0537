// Loading the product's state document of a default mixer, as a host hands it back: the XML text
// that the plug-in formats keep ("Preset" root), parsed and read into the product's internals.
// Beside it in the same program, the reference: parsing the same text alone.
// Saving the default mixer as a preset over its own file as the program saves it (written beside,
// flushed to the disk, renamed over), beside the same steps with the write of before as the
// reference (the file itself opened with truncation and the document printed into it).
#include <benchmark/benchmark.h>

#include "bench/PluginBenchCore.h"

#include <fcntl.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CInternalsHarness.h"

namespace {

using namespace Vesk;
using Serialization::CXmlDataObject;

constexpr const char* kStateRoot = "Preset";

// The product's internals as a plug-in format builds them, with no timers running.
struct CProduct {
    TestSupport::CTestPluginConfig config;
    BenchSupport::CNoTimers timers;
    std::unique_ptr<Audio::Plugin::CAudioPluginInternalsBase> internals;

    explicit CProduct(const std::string& userPresets = std::string())
    {
        config.paths.userPresets = userPresets;
        (void)ProductEntry::RegisterProductFactory();
        Audio::Plugin::CAudioPluginInternalsServices services;
        services.timers = &timers;
        internals =
            std::make_unique<Audio::Plugin::CAudioPluginInternalsBase>(ProductEntry::MakePluginRecord(), config, "App", services);
    }
    ~CProduct() { internals->DisconnectAll(); }

    [[nodiscard]] std::string StateText() const
    {
        CXmlDataObject document(kStateRoot, CXmlDataObject::eAttributeMode);
        char* printed = nullptr;
        std::string text;
        if (internals->Serialize(document) && document.SaveToText(printed) && printed != nullptr)
            text = printed;
        delete[] printed;
        return text;
    }
};

void BM_LoadDefaultMixerState(benchmark::State& state)
{
    CProduct product;
    const std::string text = product.StateText();
    for (auto _ : state) {
        CXmlDataObject document(kStateRoot, CXmlDataObject::eAttributeMode);
        if (!document.LoadFromText(text.c_str()) || !product.internals->DeSerialize(document))
            state.SkipWithError("the default mixer's state did not load");
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_LoadDefaultMixerState)->Unit(benchmark::kMillisecond);

void BM_ParseDefaultMixerStateReference(benchmark::State& state)
{
    const std::string text = CProduct().StateText();
    for (auto _ : state) {
        CXmlDataObject document(kStateRoot, CXmlDataObject::eAttributeMode);
        benchmark::DoNotOptimize(document.LoadFromText(text.c_str()));
    }
}
BENCHMARK(BM_ParseDefaultMixerStateReference)->Unit(benchmark::kMillisecond);

// The write of before: the file itself opened with truncation and the document printed into it.
bool SaveTruncating(const CXmlDataObject& document, const char* path)
{
    const int descriptor = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    std::FILE* file = ::fdopen(descriptor, "w");
    if (file == nullptr) {
        ::close(descriptor);
        return false;
    }
    const bool printed = document.GetDocument().SaveFile(file, false) == tinyxml2::XML_SUCCESS;
    return std::fclose(file) == 0 && printed;
}

void BM_SaveDefaultMixerPreset(benchmark::State& state)
{
    TestSupport::CTempFolder folder;
    CProduct product(folder.GetPath());
    const std::string path = folder.Sub("Song.preset");
    bool saved = true;
    for (auto _ : state)
        saved = product.internals->SavePresetFile(path.c_str(), nullptr) && saved;
    if (!saved)
        state.SkipWithError("a save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveDefaultMixerPreset)->Unit(benchmark::kMillisecond);

// The steps of the save with the write of before: the document in the preset context, its file,
// the rescan of the presets.
void BM_SaveDefaultMixerPresetTruncatingReference(benchmark::State& state)
{
    TestSupport::CTempFolder folder;
    CProduct product(folder.GetPath());
    const std::string path = folder.Sub("Song.preset");
    bool saved = true;
    for (auto _ : state) {
        Containers::CNamedAttributes attributes;
        attributes.SetValue("ApplicativeContext", kStateRoot);
        CXmlDataObject document(kStateRoot, CXmlDataObject::eAttributeMode);
        document.SetContext(&attributes);
        saved = product.internals->Serialize(document) && SaveTruncating(document, path.c_str()) && saved;
        product.internals->RescanPresets();
    }
    if (!saved)
        state.SkipWithError("a save failed");
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(path));
}
BENCHMARK(BM_SaveDefaultMixerPresetTruncatingReference)->Unit(benchmark::kMillisecond);

} // namespace
