// Saving and restoring the state of a skin model of 2,000 parameters and 200 strings through a
// memory data object (capture, write, read, apply), against the reference in the same run: the
// same values written and read by name with the memory data object alone, the parameters and
// strings set directly. The state's stored form alone is measured too, for the breakdown.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CModelState.h"
#include "framework/appengine/model/CSkinModel.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"

using namespace Vesk;

namespace {

constexpr int kParams = 2000;
constexpr int kStrings = 200;

// The objects, their names and a skin model in which all of them are registered and persistent.
struct CBenchModel {
    CBenchModel()
    {
        for (int index = 0; index < kParams; ++index) {
            auto& param = *params.emplace_back(std::make_unique<DataModel::Objects::CCaptureParam>());
            param.GetInfoRecord().SetMax(1000.0);
            param.SetValue(index % 1000);
            paramNames.push_back("strip" + std::to_string(index / 8) + ".gain" + std::to_string(index % 8));
        }
        for (int index = 0; index < kStrings; ++index) {
            auto& string = *strings.emplace_back(std::make_unique<DataModel::Objects::CCaptureString>());
            string.SetValue(("label of strip " + std::to_string(index)).c_str());
            stringNames.push_back("strip" + std::to_string(index) + ".label");
        }
        for (int index = 0; index < kParams; ++index) {
            model.AddCaptureParam(paramNames[index].c_str(), params[index].get(), nullptr, 0);
            model.AddPersistentObject(paramNames[index].c_str(), nullptr, false);
        }
        for (int index = 0; index < kStrings; ++index) {
            model.AddString(stringNames[index].c_str(), strings[index].get(), nullptr, 0);
            model.AddPersistentObject(stringNames[index].c_str(), nullptr, false);
        }
    }
    ~CBenchModel() { model.Clear(); }

    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> params;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureString>> strings;
    std::vector<std::string> paramNames;
    std::vector<std::string> stringNames;
    AppEngine::CSkinModel model{nullptr, nullptr, nullptr, nullptr};
};

void BM_SkinModelStateThroughMemory(benchmark::State& state)
{
    CBenchModel bench;
    for (auto _ : state) {
        Serialization::CMemDataObject stream;
        const bool written = bench.model.Serialize(stream);
        const bool read = bench.model.DeSerialize(stream);
        benchmark::DoNotOptimize(written && read);
    }
    state.SetItemsProcessed(state.iterations() * (kParams + kStrings));
}
BENCHMARK(BM_SkinModelStateThroughMemory)->Unit(benchmark::kMicrosecond);

// For the breakdown: the state's stored form alone (a captured state written and read back), no
// capture and no apply.
void BM_StateFormThroughMemory(benchmark::State& state)
{
    CBenchModel bench;
    AppEngine::CModelState captured;
    bench.model.SaveState(captured, nullptr);
    for (auto _ : state) {
        Serialization::CMemDataObject stream;
        const bool written = captured.Serialize(stream);
        AppEngine::CModelState read;
        benchmark::DoNotOptimize(written && read.DeSerialize(stream));
    }
    state.SetItemsProcessed(state.iterations() * (kParams + kStrings));
}
BENCHMARK(BM_StateFormThroughMemory)->Unit(benchmark::kMicrosecond);

void BM_Reference_ValuesThroughMemoryAlone(benchmark::State& state)
{
    CBenchModel bench;
    for (auto _ : state) {
        Serialization::CMemDataObject stream;
        bool ok = true;
        for (int index = 0; index < kParams; ++index)
            ok = stream.WriteDouble(bench.paramNames[index].c_str(), bench.params[index]->GetValue()) && ok;
        for (int index = 0; index < kStrings; ++index)
            ok = stream.WriteString(bench.stringNames[index].c_str(), bench.strings[index]->GetValue()) && ok;
        for (int index = 0; index < kParams; ++index) {
            double value = 0.0;
            if (stream.ReadDouble(bench.paramNames[index].c_str(), value))
                bench.params[index]->SetValue(value);
        }
        for (int index = 0; index < kStrings; ++index) {
            char* text = nullptr;
            if (stream.ReadString(bench.stringNames[index].c_str(), text))
                bench.strings[index]->SetValue(text);
            delete[] text;
        }
        benchmark::DoNotOptimize(ok);
    }
    state.SetItemsProcessed(state.iterations() * (kParams + kStrings));
}
BENCHMARK(BM_Reference_ValuesThroughMemoryAlone)->Unit(benchmark::kMicrosecond);

} // namespace
