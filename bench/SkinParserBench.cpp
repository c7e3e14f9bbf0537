// Pre-processing a skin of about 5,000 elements (element definitions, one template invoked 500
// times, a REPEAT) into a counting handler, against the reference in the same run: the XML
// library's SAX2 reader alone over the same expanded document with an empty handler.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include <xercesc/framework/MemBufInputSource.hpp>
#include <xercesc/sax2/DefaultHandler.hpp>
#include <xercesc/sax2/SAX2XMLReader.hpp>
#include <xercesc/sax2/XMLReaderFactory.hpp>

#include "framework/appengine/parser/CSkinParserToXmlString.h"
#include "framework/core/coreutilities/CMemMessageLog.h"

using namespace Vesk;

namespace {

// Every element is counted, none is handled.
class CCountingParser : public AppEngine::CSkinParser {
public:
    using CSkinParser::CSkinParser;
    long long m_count = 0;

protected:
    // The base class runs first and sets handled for what it deals with itself, so only the
    // remaining elements are counted. Marking those as handled afterwards tells the caller that
    // nothing is left to do for them.
    bool HandleStartElement(const char* name, const Containers::IConstNamedAttributes& attributes, bool& handled) override
    {
        const bool result = CSkinParser::HandleStartElement(name, attributes, handled); // the directives
        if (!handled)
            ++m_count;
        handled = true;
        return result;
    }
};

std::string MakeSkin()
{
    // SMALL_LABEL builds on LABEL, which builds on TEXT, so definitions are resolved through more
    // than one step.
    std::string skin = R"(<SKIN>
<DEFINE>
  <CELL base_type="LAYER_STACK" h_align="center" v_align="center"/>
  <LABEL base_type="TEXT" font_size="12" text_color="#ffffff" width="60"/>
  <SMALL_LABEL base_type="LABEL" font_size="10"/>
  <KNOB_IMAGE base_type="IMAGE_PARAM_KNOB" image="knob.png" image_count="64"/>
</DEFINE>
<VARIABLE id="W" value="60"/>
<TEMPLATE id="STRIP" index="0" label="Gain">
  <CELL id="strip$index$">
    <LABEL value="$label$ $index$" width="$W$"/>
    <KNOB_IMAGE param_id="gain$index$" positions_count="101"/>
    <SMALL_LABEL value="dB"/>
    <PARAM_TEXT param_id="gain$index$" width="$W$"/>
    <TOOLTIP text="$label$"/>
  </CELL>
  <ROW spacing="2"/>
</TEMPLATE>
)";
    // Each call passes its own index and label in place of the template's 0 and Gain. The template
    // body holds seven elements, so 500 calls stand for 3,500, and the REPEAT below adds 500 times
    // two.
    for (int i = 0; i < 500; ++i)
        skin += "<STRIP index=\"" + std::to_string(i) + "\" label=\"Band\"/>\n";
    skin += R"(<REPEAT count="500"><METER param_id="level$index$" width="$W$"/><SPACER width="4"/></REPEAT>
</SKIN>)";
    return skin;
}

std::string Expand(const std::string& skin)
{
    CoreUtilities::CMemMessageLog log;
    AppEngine::CSkinParserToXmlString writer(&log);
    writer.SetReportUnknownElements(false);
    (void)writer.ParseString(skin.c_str());
    // Copies the text into a string before the writer that holds it is destroyed.
    return writer.GetText().GetString();
}

const std::string& Skin()
{
    static const std::string skin = MakeSkin();
    return skin;
}

void BM_PreprocessSkin(benchmark::State& state)
{
    CoreUtilities::CMemMessageLog log;
    CCountingParser parser(&log);
    parser.SetReportUnknownElements(false);
    long long elements = 0;
    for (auto _ : state) {
        // Reset for each pass, so that the reported counter is the number of elements in one pass
        // and not a sum over the iterations.
        parser.m_count = 0;
        benchmark::DoNotOptimize(parser.ParseString(Skin().c_str()));
        elements = parser.m_count;
    }
    state.counters["elements"] = static_cast<double>(elements);
}
BENCHMARK(BM_PreprocessSkin)->Unit(benchmark::kMicrosecond);

void BM_ReferenceSax2OverExpandedSkin(benchmark::State& state)
{
    CoreUtilities::CMemMessageLog log;
    // Has to come before the first reader is created, as Xerces must be initialised before use.
    const AppEngine::CSkinParser initialiser(&log); // sets the XML library up
    // An XML document needs exactly one root element, and the wrapper provides it whatever the
    // writer puts at the top level. Being static, the expansion is done once, outside the timed
    // loop.
    static const std::string expanded = "<ROOT>" + Expand(Skin()) + "</ROOT>";
    XERCES_CPP_NAMESPACE::DefaultHandler handler;
    for (auto _ : state) {
        // A new reader is made for every pass, so its creation and destruction are part of the
        // measured time.
        std::unique_ptr<XERCES_CPP_NAMESPACE::SAX2XMLReader> reader(XERCES_CPP_NAMESPACE::XMLReaderFactory::createXMLReader());
        reader->setContentHandler(&handler);
        reader->setErrorHandler(&handler);
        // The source reads the string's bytes in place; the final false leaves their ownership
        // with the string, which must outlive the parse.
        XERCES_CPP_NAMESPACE::MemBufInputSource source(reinterpret_cast<const XMLByte*>(expanded.data()), expanded.size(), "",
                                                       false);
        reader->parse(source);
    }
    state.counters["bytes"] = static_cast<double>(expanded.size());
}
BENCHMARK(BM_ReferenceSax2OverExpandedSkin)->Unit(benchmark::kMicrosecond);

} // namespace
