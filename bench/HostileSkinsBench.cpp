// What the small hostile skins of the tests cost to pre-process at the parse's default limits: each
// is parsed once per iteration into a parser that handles no element (the skins of widgets and
// collections are loaded into a skin widget, which builds them), and the process's peak resident memory is reported beside
// the time. Every skin here is below 1 MB; each must stay within
// 5 s and 512 MB (run one skin per process, --benchmark_filter, for its own peak).
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <string>

#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/RepeatedText.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

using namespace Vesk;

namespace {

std::string EntitySkin(const std::string& body)
{
    return "<!DOCTYPE SKIN [<!ENTITY big \"" + std::string(60000, 'e') + "\">]><SKIN>" + body + "</SKIN>";
}

double PeakMebibytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void ParseOnce(benchmark::State& state, const std::string& skin, const TestSupport::CTempFolder* folder = nullptr)
{
    if (skin.size() >= (1u << 20)) {
        state.SkipWithError("the skin is not below 1 MB");
        return;
    }
    for (auto _ : state) {
        CoreUtilities::CMemMessageLog log;
        AppEngine::CSkinParser parser(&log);
        parser.SetReportUnknownElements(false);
        parser.SetRootElementName("SKIN");
        if (folder != nullptr)
            parser.SetSkinFolder(folder->GetPath().c_str());
        benchmark::DoNotOptimize(parser.ParseString(skin.c_str()));
        state.counters["messages"] = log.CountMessages();
    }
    state.counters["skin_bytes"] = static_cast<double>(skin.size());
    state.counters["peak_MiB"] = PeakMebibytes();
}

void BM_VariableDoubledInARepeat(benchmark::State& state)
{
    ParseOnce(
        state,
        R"(<SKIN><VARIABLE id="v" value="xxxxxxxxxxxxxxxx"/><REPEAT count="40"><VARIABLE id="v" value="$v$$v$" override="true"/></REPEAT><E a="$v$"/></SKIN>)");
}
BENCHMARK(BM_VariableDoubledInARepeat)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_DefinesGrowingTenfold(benchmark::State& state)
{
    ParseOnce(state, "<SKIN><VARIABLE id=\"v\" value=\"0123456789\"/>" +
                         TestSupport::Repeat("<VARIABLE id=\"v\" value=\"$v$$v$$v$$v$$v$$v$$v$$v$$v$$v$\" override=\"1\"/>", 12) +
                         "<E a=\"$v$\"/></SKIN>");
}
BENCHMARK(BM_DefinesGrowingTenfold)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_OneMebibyteVariableCopiedInARepeat(benchmark::State& state)
{
    ParseOnce(state, "<SKIN><VARIABLE id=\"m\" value=\"" + std::string(1000, 'x') + "\"/>" +
                         TestSupport::Repeat("<VARIABLE id=\"m\" value=\"$m$$m$\" override=\"1\"/>", 10) +
                         R"(<REPEAT count="100000"><VARIABLE id="c$index$" value="$m$"/><E a="$m$"/></REPEAT></SKIN>)");
}
BENCHMARK(BM_OneMebibyteVariableCopiedInARepeat)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EntityInOneAttribute(benchmark::State& state)
{
    ParseOnce(state, EntitySkin("<E a=\"" + TestSupport::Repeat("&big;", 9000) + "\"/>"));
}
BENCHMARK(BM_EntityInOneAttribute)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EntityInManyElements(benchmark::State& state)
{
    ParseOnce(state, EntitySkin(TestSupport::Repeat("<E a=\"&big;\"/>", 9000)));
}
BENCHMARK(BM_EntityInManyElements)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EntityInContent(benchmark::State& state)
{
    ParseOnce(state, EntitySkin(TestSupport::Repeat("<E>&big;</E>", 9000)));
}
BENCHMARK(BM_EntityInContent)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NestedEmptyRepeats(benchmark::State& state)
{
    ParseOnce(state, R"(<SKIN><REPEAT count="100000"><REPEAT count="100000" index_name="j"></REPEAT></REPEAT></SKIN>)");
}
BENCHMARK(BM_NestedEmptyRepeats)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AMillionReplayedElements(benchmark::State& state)
{
    ParseOnce(state, "<SKIN><REPEAT count=\"100000\">" + TestSupport::Repeat("<E a=\"$index$\"/>", 20) + "</REPEAT></SKIN>");
}
BENCHMARK(BM_AMillionReplayedElements)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TemplateDoubling(benchmark::State& state)
{
    ParseOnce(state, R"(<SKIN><TEMPLATE id="T"><T/><T/></TEMPLATE><T/></SKIN>)");
}
BENCHMARK(BM_TemplateDoubling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_TemplateChainDoubling(benchmark::State& state)
{
    std::string skin = "<SKIN>";
    for (int i = 0; i < 300; ++i)
        skin += "<TEMPLATE id=\"T" + std::to_string(i) + "\"><T" + std::to_string(i + 1) + "/><T" + std::to_string(i + 1) +
                "/></TEMPLATE>";
    ParseOnce(state, skin + "<T0/></SKIN>");
}
BENCHMARK(BM_TemplateChainDoubling)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_NestedAHundredThousandDeep(benchmark::State& state)
{
    ParseOnce(state, "<SKIN>" + TestSupport::Repeat("<N>", 100000) + TestSupport::Repeat("</N>", 100000) + "</SKIN>");
}
BENCHMARK(BM_NestedAHundredThousandDeep)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EndlessBuildTimeScripts(benchmark::State& state)
{
    ParseOnce(state, "<SKIN>" +
                         TestSupport::Repeat(R"(<VARIABLE id="s" script='while (true) {} return "";' override="1"/>)", 20) +
                         "</SKIN>");
}
BENCHMARK(BM_EndlessBuildTimeScripts)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_AFileIncludedInARepeat(benchmark::State& state)
{
    TestSupport::CTempFolder folder;
    folder.WriteFile("part.xml", "<PART>" + TestSupport::Repeat("<E a=\"0123456789\"/>", 50) + "</PART>");
    ParseOnce(state, R"(<SKIN><REPEAT count="100000"><INCLUDE file="part.xml"/></REPEAT></SKIN>)", &folder);
}
BENCHMARK(BM_AFileIncludedInARepeat)->Unit(benchmark::kMillisecond)->Iterations(1);

// Loads the skin into a skin widget once per iteration (the widget builds what the budgets let
// through).
void LoadIntoAWidget(benchmark::State& state, const std::string& skin)
{
    TestSupport::CRecordingMessageBoxes boxes;
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window(&content);
    content.SetFrame({0, 0, 320, 240});
    for (auto _ : state) {
        AppEngine::CGUISkinWidget widget;
        benchmark::DoNotOptimize(widget.LoadSkinString(skin.c_str(), nullptr, 1.0));
        widget.UnloadSkin();
    }
    state.counters["skin_bytes"] = static_cast<double>(skin.size());
    state.counters["peak_MiB"] = PeakMebibytes();
}

// A 300-byte skin asking for a million widgets.
void BM_AMillionReplayedWidgets(benchmark::State& state)
{
    LoadIntoAWidget(state, "<SKIN><REPEAT count=\"100000\">" + TestSupport::Repeat("<WIDGET width=\"1\" height=\"1\"/>", 10) +
                               "</REPEAT></SKIN>");
}
BENCHMARK(BM_AMillionReplayedWidgets)->Unit(benchmark::kMillisecond)->Iterations(1);

// A collection of the most items, each of 40,000 widgets: every item well within one parse's
// element budget, all of them far beyond it.
void BM_ACollectionOfManyLargeItems(benchmark::State& state)
{
    LoadIntoAWidget(
        state,
        R"(<SKIN><COLLECTION id="c" count="4096"><REPEAT count="40000"><WIDGET width="1" height="1"/></REPEAT></COLLECTION></SKIN>)");
}
BENCHMARK(BM_ACollectionOfManyLargeItems)->Unit(benchmark::kMillisecond)->Iterations(1);

// A collection of the most items, each running a build-time script that never ends.
void BM_ACollectionOfEndlessBuildTimeScripts(benchmark::State& state)
{
    LoadIntoAWidget(
        state,
        R"(<SKIN><COLLECTION id="c" count="4096"><VARIABLE id="s" script='while (true) {} return "";'/></COLLECTION></SKIN>)");
}
BENCHMARK(BM_ACollectionOfEndlessBuildTimeScripts)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
