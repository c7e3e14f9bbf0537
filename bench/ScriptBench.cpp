// A script function run through IASScript::RunWithResult against the same compiled function run
// with the library's own context calls (Prepare, Execute, return value) and against the same work
// written in C++.
#include "framework/scripting/CASEngine.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using Vesk::AngelScriptEngine::CASEngine;

// A small handler of the kind skins attach to events, and a longer one with a loop.
constexpr const char* kShortCode = "int a = 7; int b = a * 3 + 1; return b - a;";
constexpr const char* kLoopCode = "int s = 0; for (int i = 0; i < 100; ++i) s += i * i; return s;";
// One that makes and frees objects: every allocation of a run passes its guard.
constexpr const char* kObjectsCode = "int s = 0; for (int i = 0; i < 100; ++i) { array<int> a(1); s += a.length(); } return s;";

struct SScriptFixture {
    explicit SScriptFixture(const char* code)
    {
        if (!engine.Init(nullptr, true, false))
            return;
        intTypeId = engine.GetScriptEngine()->GetTypeIdByDecl("int");
        script.reset(engine.CompileExpression(code, intTypeId, nullptr));
        context = engine.GetScriptEngine()->CreateContext();
    }
    ~SScriptFixture()
    {
        if (context)
            context->Release();
        script.reset();
    }
    CASEngine engine;
    std::unique_ptr<CASEngine::CASScript> script;
    AngelScript::asIScriptContext* context = nullptr;
    int intTypeId = 0;
};

void RunWithResult(benchmark::State& state, const char* code)
{
    SScriptFixture fixture(code);
    if (!fixture.script) {
        state.SkipWithError("script did not compile");
        return;
    }
    int result = 0;
    for (auto _ : state) {
        fixture.script->RunWithResult(&result, fixture.intTypeId, nullptr);
        benchmark::DoNotOptimize(result);
    }
}

void LibraryContextCalls(benchmark::State& state, const char* code)
{
    SScriptFixture fixture(code);
    if (!fixture.script) {
        state.SkipWithError("script did not compile");
        return;
    }
    AngelScript::asIScriptFunction* function = fixture.script->GetFunction();
    int result = 0;
    for (auto _ : state) {
        fixture.context->Prepare(function);
        if (fixture.context->Execute() == AngelScript::asEXECUTION_FINISHED)
            result = static_cast<int>(fixture.context->GetReturnDWord());
        benchmark::DoNotOptimize(result);
    }
}

[[gnu::noinline]] int ShortInCpp(int a)
{
    int const b = a * 3 + 1;
    return b - a;
}

[[gnu::noinline]] int LoopInCpp(int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += i * i;
    return s;
}

void WrittenInCpp(benchmark::State& state, int (*function)(int), int argument)
{
    for (auto _ : state) {
        benchmark::DoNotOptimize(argument);
        benchmark::DoNotOptimize(function(argument));
    }
}

BENCHMARK_CAPTURE(RunWithResult, Short, kShortCode);
BENCHMARK_CAPTURE(LibraryContextCalls, Short, kShortCode);
BENCHMARK_CAPTURE(WrittenInCpp, Short, &ShortInCpp, 7);
BENCHMARK_CAPTURE(RunWithResult, Loop, kLoopCode);
BENCHMARK_CAPTURE(LibraryContextCalls, Loop, kLoopCode);
BENCHMARK_CAPTURE(WrittenInCpp, Loop, &LoopInCpp, 100);
BENCHMARK_CAPTURE(RunWithResult, Objects, kObjectsCode);
BENCHMARK_CAPTURE(LibraryContextCalls, Objects, kObjectsCode);

} // namespace
