// Pre-parsing, parsing and building the MODEL of a skin (2,000 parameters, 2,000 parameter links
// and 200 formula parameters) into a fresh skin model, against the reference in the same run: the
// VSML pre-processor alone over the same file, every element handled by an empty handler.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "framework/appengine/model/CSkinModel.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/core/coreutilities/CMemMessageLog.h"

using namespace Vesk;

namespace {

constexpr int kParams = 2000;
constexpr int kFormulas = 200;

std::string MakeModel()
{
    std::string text = "<MODEL id=\"bench\">\n";
    for (int i = 0; i < kParams; ++i)
        text += "<PARAM id=\"strip" + std::to_string(i) + "\" min=\"0\" max=\"10\" default=\"1\"/>\n";
    for (int i = 0; i < kParams; ++i)
        text += "<PARAM_LINK from=\"strip" + std::to_string(i) + "\" to=\"strip" + std::to_string((i + 1) % kParams) + "\"/>\n";
    for (int i = 0; i < kFormulas; ++i)
        text += "<FORMULA_PARAM id=\"sum" + std::to_string(i) + "\" persistent=\"true\" formula=\"strip" + std::to_string(i) +
                "*2+strip" + std::to_string(i + 1) + "\"/>\n";
    return text + "</MODEL>\n";
}

// The document, written once to a file under the temporary folder.
const std::string& ModelPath()
{
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "lumbra-model-factory-bench.xml").string();
        std::ofstream(file) << MakeModel();
        return file;
    }();
    return path;
}

// A handler that does nothing with its element.
class CEmptyStartHandler : public AppEngine::StartElementCommand {
public:
    bool Execute(const Containers::IConstNamedAttributes&) override { return true; }
};

class CEmptyEndHandler : public AppEngine::EndElementCommand {
public:
    bool Execute() override { return true; }
};

void BM_ModelFactoryPreParseParseBuild(benchmark::State& state)
{
    const std::string& path = ModelPath();
    for (auto _ : state) {
        CoreUtilities::CMemMessageLog log;
        auto model = std::make_unique<AppEngine::CSkinModel>(nullptr, nullptr, nullptr, &log);
        AppEngine::CSkinParser parser(&log);
        AppEngine::CSkinModelFactory factory(&log, &parser, model.get());
        const bool built = factory.PreParseModel(path.c_str()) && factory.ParseModel(path.c_str(), true);
        if (!built || model->GetObjects().Find("sum199") == nullptr || log.CountMessages(0) != 0)
            state.SkipWithError("the model was not built");
        benchmark::DoNotOptimize(model.get());
        state.PauseTiming();
        model.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ModelFactoryPreParseParseBuild)->Unit(benchmark::kMillisecond);

// Reference: the pre-processor pass alone over the same file.
void BM_PreProcessorWithEmptyHandlers(benchmark::State& state)
{
    const std::string& path = ModelPath();
    for (auto _ : state) {
        CoreUtilities::CMemMessageLog log;
        AppEngine::CSkinParser parser(&log);
        parser.SetRootElementName("MODEL");
        for (const char* name : {"MODEL", "PARAM", "PARAM_LINK", "FORMULA_PARAM"}) {
            parser.SetStartElementHandler(name, new CEmptyStartHandler);
            parser.SetEndElementHandler(name, new CEmptyEndHandler);
        }
        if (!parser.ParseFile(path.c_str()))
            state.SkipWithError("the document was not read");
    }
}
BENCHMARK(BM_PreProcessorWithEmptyHandlers)->Unit(benchmark::kMillisecond);

} // namespace
