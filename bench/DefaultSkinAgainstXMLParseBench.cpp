// Opening the product's mixer editor on the mixer's default skin (its data folder copied beside
// this program, an offscreen view, empty user folders, the skin loaded again at every open)
// against the XML library's SAX2 reader alone over the same skin flattened into one document
// (includes, variables, templates and repeats expanded by the skin parser with the plug-in's
// constants defined, as the editor's parser gets them; the parser's own template-instance marks
// left out), with a handler that only counts elements. The ratio is the editor's cost over
// reading the markup it is built from (goal: at most 4x), for the open and for the close (the view
// destroyed and the skin unloaded), each in a row of its own. Both sides are checked once: the editor
// opens and builds its skin, the reader gets the whole document without an error.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax/SAXParseException.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include "audio/plugin/CAudioPluginFromCore.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "audio/plugin/skingui/PublishDSPObjects.h"
#include "framework/appengine/parser/CSkinParserToXmlString.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/system/Paths.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

using namespace Vesk;

namespace {

// The product's mixer plug-in over empty user folders, and an offscreen window for its editor.
struct SMixer {
    SMixer()
        : documents("XDG_DOCUMENTS_DIR", folder.Sub("documents").c_str()),
          config("XDG_CONFIG_HOME", folder.Sub("config").c_str()), window(&content)
    {
        content.SetFrame({0, 0, 1630, 800});
        if (!ProductEntry::RegisterProductFactory())
            return;
        plugin.reset(static_cast<Audio::Plugin::IAudioPlugin*>(
            Runtime::CreateObject(ProductEntry::kClassId, Audio::Plugin::IAudioPlugin::InterfaceId)));
        if (plugin == nullptr || plugin->GetEditor() == nullptr)
            plugin.reset();
    }
    Audio::Plugin::CAudioPluginInternalsBase& Internals()
    {
        return static_cast<Audio::Plugin::CAudioPluginFromCore&>(*plugin).GetInternals();
    }
    Audio::Plugin::CAudioPluginSkinGUI& Editor()
    {
        return static_cast<Audio::Plugin::CAudioPluginSkinGUI&>(*Internals().GetCustomGUI());
    }

    TestSupport::CTempFolder folder;
    TestSupport::CScopedEnvironment documents;
    TestSupport::CScopedEnvironment config;
    std::unique_ptr<Audio::Plugin::IAudioPlugin> plugin;
    GUI::Native::CNativeView content;
    GUI::Native::CNativeWindow window;
};

// One mixer over one set of user folders for every run of both benchmarks, in whatever order
// they come: the product keeps the folders it found first, so a second set would put the skin's
// scan folder outside them (and the editor would stop at its load report).
SMixer& Mixer()
{
    static SMixer mixer;
    return mixer;
}

enum class ETimed { kOpen, kClose };

// Every iteration opens the editor (its skin loaded afresh), closes its view and unloads the skin
// (a fresh connection drops the skin and everything built from it, as the editor's teardown
// does). The open row times the open and the view's close, the close row the view's close and the
// unload.
void OpenAndCloseMixerEditor(benchmark::State& state, ETimed timed)
{
    SMixer& mixer = Mixer();
    if (mixer.plugin == nullptr) {
        state.SkipWithError("no mixer plug-in with an editor (is its data folder beside the program?)");
        return;
    }
    bool opened = true;
    const auto open = [&] { opened = mixer.plugin->GetEditor()->Open(&mixer.content) && opened; };
    const auto unload = [&] { mixer.Editor().SetConnections(&mixer.Internals().GetGUIConnections()); };
    for (auto _ : state) {
        state.PauseTiming();
        if (timed == ETimed::kOpen)
            unload();
        else
            open();
        state.ResumeTiming();
        if (timed == ETimed::kOpen)
            open();
        mixer.plugin->GetEditor()->Close();
        if (timed == ETimed::kClose)
            unload();
    }
    if (!opened || mixer.Editor().GetLoadCount() == 0)
        state.SkipWithError("the editor did not open");
}

void BM_OpenMixerEditorOnItsDefaultSkin(benchmark::State& state)
{
    OpenAndCloseMixerEditor(state, ETimed::kOpen);
}
BENCHMARK(BM_OpenMixerEditorOnItsDefaultSkin)->Unit(benchmark::kMillisecond);

void BM_CloseMixerEditorOnItsDefaultSkin(benchmark::State& state)
{
    OpenAndCloseMixerEditor(state, ETimed::kClose);
}
BENCHMARK(BM_CloseMixerEditorOnItsDefaultSkin)->Unit(benchmark::kMillisecond);

// The text without the lines that are exactly one of the given lines. The writer marks where
// each template instance was with an element of its own, which is no skin markup (and whose end
// tags it does not always write where they belong).
std::string WithoutLines(const std::string& text, std::initializer_list<std::string_view> dropped)
{
    std::string kept;
    kept.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line(text.data() + at, end - at);
        if (std::find(dropped.begin(), dropped.end(), line) == dropped.end())
            kept.append(line).push_back('\n');
        at = end + 1;
    }
    return kept;
}

// The default skin flattened into one document with the plug-in's constants; "" on a failure.
std::string FlattenedDefaultSkin(SMixer& mixer)
{
    const Audio::Plugin::CGUIConnections& connections = mixer.Internals().GetGUIConnections();
    if (connections.paths == nullptr)
        return {};
    const std::string file = connections.paths->GetDefaultSkinFile();
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParserToXmlString writer(&log);
    writer.SetReportUnknownElements(false);
    writer.SetSkinFolder(System::GetFolderPart(file.c_str()).GetString());
    Audio::Plugin::DefinePluginConstants(connections, writer);
    if (!writer.ParseFile(file.c_str()))
        return {};
    return WithoutLines(writer.GetText().GetString(), {"<_TEMPLATE_INSTANCE_>", "</_TEMPLATE_INSTANCE_>"});
}

class CElementCounter : public XERCES_CPP_NAMESPACE::DefaultHandler {
public:
    void startElement(const XMLCh* const, const XMLCh* const, const XMLCh* const,
                      const XERCES_CPP_NAMESPACE::Attributes&) override
    {
        ++elements;
    }
    void error(const XERCES_CPP_NAMESPACE::SAXParseException&) override { ++errors; }
    void fatalError(const XERCES_CPP_NAMESPACE::SAXParseException&) override { ++errors; }

    long elements = 0;
    long errors = 0;
};

long ParseWithSax2(const std::string& document, CElementCounter& handler)
{
    std::unique_ptr<XERCES_CPP_NAMESPACE::SAX2XMLReader> reader(XERCES_CPP_NAMESPACE::XMLReaderFactory::createXMLReader());
    reader->setContentHandler(&handler);
    reader->setErrorHandler(&handler);
    XERCES_CPP_NAMESPACE::MemBufInputSource source(reinterpret_cast<const XMLByte*>(document.data()), document.size(), "", false);
    reader->parse(source);
    return handler.elements;
}

void BM_ReferenceSax2OverTheFlattenedDefaultSkin(benchmark::State& state)
{
    static const std::string document = [] {
        SMixer& mixer = Mixer();
        return mixer.plugin != nullptr ? FlattenedDefaultSkin(mixer) : std::string();
    }();
    CElementCounter check;
    if (document.empty() || ParseWithSax2(document, check) < 1000 || check.errors != 0) {
        state.SkipWithError("the default skin did not flatten into a well-formed document");
        return;
    }
    for (auto _ : state) {
        CElementCounter handler;
        benchmark::DoNotOptimize(ParseWithSax2(document, handler));
    }
    state.counters["bytes"] = static_cast<double>(document.size());
    state.counters["elements"] = static_cast<double>(check.elements);
}
BENCHMARK(BM_ReferenceSax2OverTheFlattenedDefaultSkin)->Unit(benchmark::kMillisecond);

} // namespace
