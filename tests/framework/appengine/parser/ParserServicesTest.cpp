// Services handlers call on the parser: state-suffixed file lookups, the file-existence cache,
// recordings that do not nest, text expansion, and context snapshots.
#include "tests/framework/appengine/parser/RecordingSkinParser.h"

#include "tests/support/CTempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace Vesk;
using namespace Vesk::AppEngine;
using ::testing::ElementsAre;
using Vesk::AppEngine::Test::CRecordingSkinParser;

namespace {

std::string Take(char* text)
{
    std::string result = text != nullptr ? text : "<null>";
    delete[] text;
    return result;
}

} // namespace

TEST(ParserServices, StatePathsFallBackToExistingFilesAndExistenceIsCached)
{
    TestSupport::CTempFolder folder;
    folder.WriteFile("knob.png");
    folder.WriteFile("knob_hover.png");
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    parser.SetSkinFolder(folder.GetPath().c_str());
    Containers::CNamedAttributes attributes;
    attributes.SetValue("image", "knob.png");
    EXPECT_EQ(Take(parser.FindStatePathAttribute(attributes, {"image", "_hover", "_pushed"})), folder.Sub("knob_hover.png"));
    EXPECT_EQ(Take(parser.FindStatePathAttribute(attributes, {"image", "_pushed"})), folder.Sub("knob.png"));
    EXPECT_EQ(Take(parser.FindCombinedPathAttribute(attributes, {"image"}, {"_mouse", "_mask"})), "<null>");
    EXPECT_EQ(Take(parser.GetSuffixedPathAttribute(attributes, "image", "_mask", "_mask")), folder.Sub("knob_mask.png"));
    // A negative answer stays for the parser's life.
    folder.WriteFile("knob_mask.png");
    EXPECT_EQ(Take(parser.FindCombinedPathAttribute(attributes, {"image"}, {"_mouse", "_mask"})), "<null>");
    CSkinParser fresh(&log);
    fresh.SetSkinFolder(folder.GetPath().c_str());
    EXPECT_EQ(Take(fresh.FindCombinedPathAttribute(attributes, {"image"}, {"_mouse", "_mask"})), folder.Sub("knob_mask.png"));
    EXPECT_FALSE(fresh.FileExists(folder.GetPath().c_str()));
}

TEST(ParserServices, RecordingsDoNotNestAndContextsCarryWhatTheirFlagsSelect)
{
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    Containers::CNamedAttributes outer;
    Containers::CNamedAttributes inner;
    parser.BeginRecordedContent(&outer);
    parser.BeginRecordedContent(&inner);
    const Containers::IConstNamedAttributes* attributes = nullptr;
    std::unique_ptr<IParsedTemplate> recorded(parser.EndRecordedContent(attributes));
    EXPECT_NE(recorded, nullptr);
    EXPECT_EQ(attributes, &outer);
    EXPECT_EQ(parser.EndRecordedContent(attributes), nullptr);

    parser.SetDefine("D", "1");
    ASSERT_TRUE(parser.ParseString("<R/>"));
    parser.SetDefine("D", "2");
    std::unique_ptr<CSkinParserContext> context(parser.SaveContext(CSkinParserContext::kDefines));
    CRecordingSkinParser other(&log);
    other.RestoreContext(*context);
    char* expanded = nullptr;
    other.ExpandText("$D$/$_CPU_ARCH_$", expanded);
    EXPECT_EQ(Take(expanded), "2/$_CPU_ARCH_$");
}

TEST(ParserServices, DefinitionsAndTemplatesEdgeCases)
{
    CoreUtilities::CMemMessageLog log;
    CRecordingSkinParser parser(&log);
    ASSERT_TRUE(parser.ParseString(R"(<ROOT>
<DEFINE><CUS base_type="TEXT" width="35%"/></DEFINE>
<CUS width="50%"/>
<UNDEFINE><CUS/></UNDEFINE>
<CUS/>
<TEMPLATE id="T" a="1" b="2"><E a="$a$" b="$b$" c="$c$"/><TEMPLATE_UNLOAD template_id="T"/></TEMPLATE>
<T b="5" c="7"/>
<INCLUDE content="&lt;IN v=&quot;x&quot;/&gt;"/>
</ROOT>)"));
    EXPECT_THAT(parser.m_trace,
                ElementsAre("+ROOT", "+TEXT base_type=TEXT width=50%", "-TEXT", "+CUS", "-CUS", "+_TEMPLATE_INSTANCE_",
                            "+E a=1 b=5 c=7", "-E", "-_TEMPLATE_INSTANCE_", "+IN v=x", "-IN", "-ROOT"));
    EXPECT_THAT(Vesk::AppEngine::Test::Messages(log),
                ElementsAre(::testing::HasSubstr(
                    ":'T: TEMPLATE_UNLOAD directive ignored. Cannot undefine a template from within itself.")));
}
