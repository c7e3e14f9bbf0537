// A script loop writing a parameter 100,000 times through its proxy (Vs::Param) against the same
// loop calling a registered native function that sets the same parameter.
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/scripting/CASAppScriptEngine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace Vesk;

// The written value alternates, so each write differs from the one before: i = 0 gives 0 * 0.5 =
// 0, i = 1 gives 0.5, and the last pass, i = 99999, leaves 0.5.
constexpr const char* kProxyLoop = "for (int i = 0; i < 100000; ++i) gain = (i & 1) * 0.5;";
constexpr const char* kNativeLoop = "for (int i = 0; i < 100000; ++i) SetGain((i & 1) * 0.5);";

// The native reference: sets the parameter it was registered with.
struct SGainSetter {
    void Set(double value) { param->SetValue(value); }
    DataModel::ICaptureParam* param = nullptr;
};

// The engine is declared after the parameter, the dictionary and the setter, so it is destroyed
// before the objects it was given pointers to.
struct SParamScriptFixture {
    SParamScriptFixture()
    {
        param.GetInfoRecord().SetMax(1.0);
        // The same parameter is entered under two interface types, writable and const. It is a
        // member of the fixture, so the false ownership flag keeps the wrapper from deleting it.
        object.AddMember(new Core::TOwnership<DataModel::ICaptureParam>(&param, false),
                         Runtime::TTypeInfo<DataModel::ICaptureParam>::Id());
        object.AddMember(new Core::TOwnership<DataModel::IConstCaptureParam>(&param, false),
                         Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id());
        objects.Add("gain", &object, false);
        // Set dereferences this pointer without a check, so it has to be in place before a script
        // can call SetGain.
        setter.param = &param;
        if (!engine.SetUp({}))
            return;
        // To scripts SetGain is a global function, but the library calls Set on this setter, which
        // must stay at the same address while scripts can run.
        engine.GetEngine().GetScriptEngine()->RegisterGlobalFunction(
            "void SetGain(double)", AngelScript::asMETHOD(SGainSetter, Set), AngelScript::asCALL_THISCALL_ASGLOBAL, &setter);
        engine.GetEngine().SetTimeBudget(std::chrono::minutes(1));
        // The steps run in this order and stop at the first failure; ready stays false then, as it
        // does when SetUp fails.
        ready =
            engine.RegisterObjectTypes(objects, nullptr) && engine.CreateScriptObjects(objects, nullptr) && engine.Build(nullptr);
    }
    ~SParamScriptFixture() { engine.Disconnect(); }

    std::unique_ptr<AngelScriptEngine::IASScript> Compile(const char* code)
    {
        return std::unique_ptr<AngelScriptEngine::IASScript>(engine.GetEngine().CompileLocalScript(code, nullptr, "bench", 0));
    }

    DataModel::Objects::CCaptureParam param;
    Runtime::CDynamicObject object;
    Runtime::CDynamicObjectsDictionary objects;
    SGainSetter setter;
    AppEngineAngelScript::CASAppScriptEngine engine;
    bool ready = false;
};

void RunLoop(benchmark::State& state, const char* code)
{
    SParamScriptFixture fixture;
    // Declared after the fixture, the script is released before the engine that compiled it. A
    // fixture that is not ready ends in the same null check as a failed compile.
    std::unique_ptr<AngelScriptEngine::IASScript> script = fixture.ready ? fixture.Compile(code) : nullptr;
    if (!script) {
        state.SkipWithError("script did not compile");
        return;
    }
    for (auto _ : state) {
        script->Run(nullptr);
        benchmark::DoNotOptimize(fixture.param.GetValue());
    }
    // One iteration is a whole script run, so the items are single writes; the factor must match
    // the loop bound in both script texts.
    state.SetItemsProcessed(state.iterations() * 100000);
}

void BM_ParamProxyWriteLoop(benchmark::State& state)
{
    RunLoop(state, kProxyLoop);
}

void BM_NativeSetterLoop(benchmark::State& state)
{
    RunLoop(state, kNativeLoop);
}

BENCHMARK(BM_ParamProxyWriteLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NativeSetterLoop)->Unit(benchmark::kMillisecond);

} // namespace
