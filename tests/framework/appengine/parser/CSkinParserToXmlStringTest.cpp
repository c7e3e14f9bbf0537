// The flattened writer: recorded content replayed into a writer gives plain markup, with every
// '&' and quote escaped; directives in the content act and write nothing.
#include "framework/appengine/parser/CSkinParserToXmlString.h"

#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/events/TArgReturnCommand.h"
#include "framework/core/events/TReturnCommand.h"

#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::AppEngine;

namespace {

// Records the content of SVG elements and replays it into a fresh writer at their end.
class CSvgRecorder {
public:
    explicit CSvgRecorder(CSkinParser& parser) : m_parser(parser) {}

    bool Start(const Containers::IConstNamedAttributes& attributes)
    {
        m_attributes = attributes;
        m_parser.BeginRecordedContent(&m_attributes);
        return true;
    }
    bool End()
    {
        const Containers::IConstNamedAttributes* attributes = nullptr;
        std::unique_ptr<IParsedTemplate> content(m_parser.EndRecordedContent(attributes));
        if (!content)
            return false;
        CoreUtilities::CMemMessageLog log;
        CSkinParserToXmlString writer(&log);
        writer.SetReportUnknownElements(false);
        std::unique_ptr<IParsedTemplateInstance> instance(content->NewInstance(*attributes, &writer));
        (void)instance->Continue();
        m_output = writer.GetText().GetString();
        return true;
    }

    CSkinParser& m_parser;
    Containers::CNamedAttributes m_attributes;
    std::string m_output;
};

} // namespace

TEST(CSkinParserToXmlString, ReplayedContentBecomesOneTagPerLineWithEveryAmpersandEscaped)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CSvgRecorder recorder(parser);
    parser.SetStartElementHandler(
        "SVG", new Core::TArgReturnCommand<CSvgRecorder, bool, const Containers::IConstNamedAttributes&>(&recorder,
                                                                                                         &CSvgRecorder::Start));
    parser.SetEndElementHandler("SVG", new Core::TReturnCommand<CSvgRecorder, bool>(&recorder, &CSvgRecorder::End));
    parser.SetReportUnknownElements(false);

    ASSERT_TRUE(parser.ParseString(R"(<SKIN><VARIABLE id="W" value="20"/>
<SVG><svg width="$W$">text<rect x="5"/></svg></SVG></SKIN>)"));
    EXPECT_EQ(recorder.m_output, "<svg width=\"20\">\n<rect x=\"5\">\n</rect>\n</svg>\n");

    ASSERT_TRUE(parser.ParseString(R"(<SKIN><SVG><VARIABLE id="q" value="1"/>
<text v="a&quot;b&amp;c&amp;#x22;d&#9;"/></SVG></SKIN>)"));
    EXPECT_EQ(recorder.m_output, "<text v=\"a&quot;b&amp;c&amp;#x22;d&#x09;\">\n</text>\n");
}

// The content of a failed TEMPLATE definition (an id in use, or none) is swallowed up to the
// definition's own end: none of its ends reaches a handler, the writer writes no stray end tag, and
// the enclosing element keeps its depth and its local variables.
TEST(CSkinParserToXmlString, AFailedTemplateDefinitionSwallowsItsWholeContent)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParserToXmlString writer(&log);
    writer.SetReportUnknownElements(false);
    EXPECT_FALSE(writer.ParseString(R"(<P><LOCAL_VARIABLE id="v" value="1"/>
<TEMPLATE id="T"><FIRST/></TEMPLATE><TEMPLATE id="T"><SECOND><S2/></SECOND></TEMPLATE>
<TEMPLATE><THIRD/></TEMPLATE><T/><Q v="$v$"/></P>)"));
    EXPECT_EQ(std::string(writer.GetText().GetString()),
              "<P>\n<_TEMPLATE_INSTANCE_>\n<FIRST>\n</FIRST>\n</_TEMPLATE_INSTANCE_>\n<Q v=\"1\">\n</Q>\n</P>\n");
    ASSERT_EQ(log.CountMessages(), 2);
    EXPECT_STREQ(log.GetMessageText(0), "'T': template already defined.");
    EXPECT_STREQ(log.GetMessageText(1), "id attribute missing in template definition.");
}
