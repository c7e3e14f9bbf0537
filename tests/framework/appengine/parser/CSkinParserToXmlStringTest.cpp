// The flattened writer: recorded content replayed into a writer gives plain markup, with every
// '&' and quote escaped; directives in the content act and write nothing.
#include "framework/appengine/parser/CSkinParserToXmlString.h"

#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/events/TArgReturnCommand.h"
#include "framework/core/events/TReturnCommand.h"
#include "framework/core/serialization/CXmlDataObject.h"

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

// What a stranger's skin hands over flattens into text that parses again: a definition whose base
// type is no element name is refused, and a template's instance ends inside what encloses its
// start, also when the inner content lies inside an element of the template (the default skin's
// table rows, repeated).
TEST(CSkinParserToXmlString, TheFlattenedTextIsWellFormed)
{
    struct Case {
        const char* name;
        const char* document;
        std::string text;
        const char* message;
    };
    const std::string row = "<_TEMPLATE_INSTANCE_>\n<TABLE_ROW height=\"20\">\n<LABEL text=\"IN\">\n</LABEL>\n"
                            "<SWITCH>\n</SWITCH>\n</TABLE_ROW>\n</_TEMPLATE_INSTANCE_>\n<AFTER>\n</AFTER>\n";
    const Case cases[] = {
        {"a base type that is no element name", R"(<SKIN><DEFINE><A base_type="x y"/></DEFINE><A/></SKIN>)",
         "<SKIN>\n<A>\n</A>\n</SKIN>\n", "A: base_type 'x y' is not an element name, the definition is ignored."},
        {"a base type that starts with a digit", R"(<SKIN><DEFINE><A base_type="1A"/></DEFINE><A/></SKIN>)",
         "<SKIN>\n<A>\n</A>\n</SKIN>\n", "A: base_type '1A' is not an element name, the definition is ignored."},
        {"the inner content inside an element",
         R"(<SKIN><TEMPLATE id="R"><TR><TEMPLATE_INNER_CONTENT/></TR></TEMPLATE><R/></SKIN>)",
         "<SKIN>\n<_TEMPLATE_INSTANCE_>\n<TR>\n</TR>\n</_TEMPLATE_INSTANCE_>\n</SKIN>\n", nullptr},
        {"a row template with cells of its own and of the caller, repeated",
         R"(<SKIN><TEMPLATE id="ROW" text=""><TABLE_ROW height="20"><LABEL text="$text$"/><TEMPLATE_INNER_CONTENT/></TABLE_ROW><AFTER/></TEMPLATE>
<REPEAT count="2"><ROW text="IN"><SWITCH/></ROW></REPEAT></SKIN>)",
         "<SKIN>\n" + row + row + "</SKIN>\n", nullptr},
        {"the inner content between elements",
         R"(<SKIN><TEMPLATE id="T"><P/><TEMPLATE_INNER_CONTENT/><Q/></TEMPLATE><T><C/></T></SKIN>)",
         "<SKIN>\n<_TEMPLATE_INSTANCE_>\n<P>\n</P>\n</_TEMPLATE_INSTANCE_>\n<C>\n</C>\n<Q>\n</Q>\n</SKIN>\n", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreUtilities::CMemMessageLog log;
        CSkinParserToXmlString writer(&log);
        writer.SetReportUnknownElements(false);
        (void)writer.ParseString(c.document);
        const std::string text = writer.GetText().GetString();
        EXPECT_EQ(text, c.text);
        Serialization::CXmlDataObject parsed;
        EXPECT_TRUE(parsed.LoadFromText(text.c_str())) << text;
        if (c.message != nullptr) {
            ASSERT_EQ(log.CountMessages(), 1);
            EXPECT_STREQ(log.GetMessageText(0), c.message);
            EXPECT_EQ(log.GetMessageType(0), 0);
        } else {
            EXPECT_EQ(log.CountMessages(), 0);
        }
    }
}
