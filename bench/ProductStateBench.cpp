// Loading the product's state document of a default mixer, as a host hands it back: the XML text
// that the plug-in formats keep ("Preset" root), parsed and read into the product's internals.
// Beside it in the same program, the reference: parsing the same text alone.
#include <benchmark/benchmark.h>

#include "bench/PluginBenchCore.h"

#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "product/entry/ProductEntry.h"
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

    CProduct()
    {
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

} // namespace
