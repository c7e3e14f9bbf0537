// Template and REPEAT replays flattened to markup: every parameter reaches exactly the elements and
// values that name it, at every level of nesting, and recorded elements that name none come back as
// they were recorded.
#include "framework/appengine/parser/CSkinParserToXmlString.h"

#include "framework/core/coreutilities/CMemMessageLog.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vesk;
using namespace Vesk::AppEngine;

namespace {

// Returns the markup even when the parse fails: the failure is recorded by EXPECT_TRUE, since a
// fatal ASSERT cannot be used in a function that returns a value. Reports of unknown elements are
// off because the documents use invented element names, and the callers expect an empty log.
std::string Flatten(const char* document, CoreUtilities::CMemMessageLog& log)
{
    CSkinParserToXmlString writer(&log);
    writer.SetReportUnknownElements(false);
    EXPECT_TRUE(writer.ParseString(document));
    return writer.GetText().GetString();
}

} // namespace

TEST(TemplateReplay, ParametersReachTheirOwnLevelOfNesting)
{
    struct Case {
        const char* name;
        const char* document;
        const char* text;
    };
    // In the first case OUT has p="out". Its first IN gives only q, so q becomes "out-q" while p
    // stays IN's own default "in", not OUT's value. The second IN gets p="[out]" and falls back to
    // q="dq". O2 comes after both and still reads "out", so an inner instance must not overwrite
    // the outer one's parameters. The third case starts at 5: the index runs 5, 6 while the
    // sequence number runs 0, 1. The outer index reaches the template only through k; "$i$" inside
    // it stays as written.
    const Case cases[] = {
        {"nested templates with the same parameter names",
         R"(<S><TEMPLATE id="IN" p="in" q="dq"><I p="$p$" q="$q$"/></TEMPLATE>
<TEMPLATE id="OUT" p="out"><O p="$p$"/><IN q="$p$-q"/><IN p="[$p$]"/><O2 p="$p$"/></TEMPLATE>
<OUT/><OUT p="given"/></S>)",
         "<S>\n<_TEMPLATE_INSTANCE_>\n<O p=\"out\">\n</O>\n<_TEMPLATE_INSTANCE_>\n<I p=\"in\" "
         "q=\"out-q\">\n</I>\n</_TEMPLATE_INSTANCE_>\n<_TEMPLATE_INSTANCE_>\n<I p=\"[out]\" "
         "q=\"dq\">\n</I>\n</_TEMPLATE_INSTANCE_>\n<O2 p=\"out\">\n</O2>\n</_TEMPLATE_INSTANCE_>\n<_TEMPLATE_INSTANCE_>\n<O "
         "p=\"given\">\n</O>\n<_TEMPLATE_INSTANCE_>\n<I p=\"in\" "
         "q=\"given-q\">\n</I>\n</_TEMPLATE_INSTANCE_>\n<_TEMPLATE_INSTANCE_>\n<I p=\"[given]\" "
         "q=\"dq\">\n</I>\n</_TEMPLATE_INSTANCE_>\n<O2 p=\"given\">\n</O2>\n</_TEMPLATE_INSTANCE_>\n</S>\n"},
        {"a parameter named like the attribute it is substituted into",
         R"(<S><TEMPLATE id="T" n="v"><E n="$n$" m="x$n$y$n$" nn="$n$$n$" o="$n$n$" n2="$n"/></TEMPLATE><T/><T n="w"/></S>)",
         "<S>\n<_TEMPLATE_INSTANCE_>\n<E n=\"v\" m=\"xvyv\" nn=\"vv\" o=\"vv\" "
         "n2=\"$n\">\n</E>\n</_TEMPLATE_INSTANCE_>\n<_TEMPLATE_INSTANCE_>\n<E n=\"w\" m=\"xwyw\" nn=\"ww\" o=\"ww\" "
         "n2=\"$n\">\n</E>\n</_TEMPLATE_INSTANCE_>\n</S>\n"},
        {"a repeat inside a template inside a repeat",
         R"(<S><TEMPLATE id="T" k="0"><T1 k="$k$"><REPEAT count="2" index_name="j"><C k="$k$" j="$j$" i="$i$" s="$j_seq_number$"/></REPEAT></T1></TEMPLATE>
<REPEAT count="2" start="5" index_name="i"><T k="$i$"/><A i="$i$" s="$i_seq_number$"/></REPEAT></S>)",
         "<S>\n<_TEMPLATE_INSTANCE_>\n<T1 k=\"5\">\n<C k=\"5\" j=\"0\" i=\"$i$\" s=\"0\">\n</C>\n<C k=\"5\" j=\"1\" i=\"$i$\" "
         "s=\"1\">\n</C>\n</T1>\n</_TEMPLATE_INSTANCE_>\n<A i=\"5\" s=\"0\">\n</A>\n<_TEMPLATE_INSTANCE_>\n<T1 k=\"6\">\n<C "
         "k=\"6\" j=\"0\" i=\"$i$\" s=\"0\">\n</C>\n<C k=\"6\" j=\"1\" i=\"$i$\" "
         "s=\"1\">\n</C>\n</T1>\n</_TEMPLATE_INSTANCE_>\n<A i=\"6\" s=\"1\">\n</A>\n</S>\n"},
        {"instance elements that name no parameter",
         R"(<S><TEMPLATE id="T" p="1"><PLAIN a="1" b="two"><EMPTY/><DOLLAR c="$" d="a$b"/><UNKNOWN e="$none$"/></PLAIN><USED p="$p$"/></TEMPLATE><T/><T p="2"/></S>)",
         "<S>\n<_TEMPLATE_INSTANCE_>\n<PLAIN a=\"1\" b=\"two\">\n<EMPTY>\n</EMPTY>\n<DOLLAR c=\"$\" "
         "d=\"a$b\">\n</DOLLAR>\n<UNKNOWN e=\"$none$\">\n</UNKNOWN>\n</PLAIN>\n<USED "
         "p=\"1\">\n</USED>\n</_TEMPLATE_INSTANCE_>\n<_TEMPLATE_INSTANCE_>\n<PLAIN a=\"1\" "
         "b=\"two\">\n<EMPTY>\n</EMPTY>\n<DOLLAR c=\"$\" d=\"a$b\">\n</DOLLAR>\n<UNKNOWN "
         "e=\"$none$\">\n</UNKNOWN>\n</PLAIN>\n<USED p=\"2\">\n</USED>\n</_TEMPLATE_INSTANCE_>\n</S>\n"},
        {"inner content between and inside the template's elements",
         R"(<S><TEMPLATE id="W" c="x"><B c="$c$"><TEMPLATE_INNER_CONTENT/></B><Z c="$c$"/></TEMPLATE>
<W c="1"><W c="2"><L c="$c$"/></W></W></S>)",
         "<S>\n<_TEMPLATE_INSTANCE_>\n<B c=\"1\">\n<_TEMPLATE_INSTANCE_>\n<B c=\"2\">\n<L "
         "c=\"$c$\">\n</L>\n</B>\n</_TEMPLATE_INSTANCE_>\n<Z c=\"2\">\n</Z>\n</B>\n</_TEMPLATE_INSTANCE_>\n<Z "
         "c=\"1\">\n</Z>\n</S>\n"},
    };
    // A name without its closing dollar, a lone dollar and an unknown name such as "$none$" are
    // ordinary text, so they must come out unchanged and, as the count below shows, without any
    // log entry.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CoreUtilities::CMemMessageLog log;
        EXPECT_EQ(Flatten(c.document, log), c.text);
        EXPECT_EQ(log.CountMessages(), 0);
    }
}

// Instances that end give their template back everything they took: many of them, one after the
// other and one inside the other, replay as the first did, far past the limit of live instances.
TEST(TemplateReplay, EndedInstancesLeaveNothingToTheNextOnes)
{
    CoreUtilities::CMemMessageLog log;
    // Each round starts three instances, T and the two L inside it, which makes 900 in all. The
    // second L passes no v and must show the default "d" again, so a value left behind by the
    // first L would be seen at once. The repeat names no index, so its value is read as "$index$"
    // and starts at 0.
    const std::string text = Flatten(R"(<S><TEMPLATE id="L" v="d"><E v="$v$"/></TEMPLATE>
<TEMPLATE id="T" v="t"><L v="$v$"/><L/></TEMPLATE>
<REPEAT count="300"><T v="$index$"/></REPEAT></S>)",
                                     log);
    std::string expected = "<S>\n";
    for (int i = 0; i < 300; ++i) {
        // One L instance carrying the round's number, for example v="7" in the eighth round. The
        // default L follows it, and T's own instance tags enclose both.
        const std::string inner = "<_TEMPLATE_INSTANCE_>\n<E v=\"" + std::to_string(i) + "\">\n</E>\n</_TEMPLATE_INSTANCE_>\n";
        expected += "<_TEMPLATE_INSTANCE_>\n" + inner + "<_TEMPLATE_INSTANCE_>\n<E v=\"d\">\n</E>\n</_TEMPLATE_INSTANCE_>\n" +
                    "</_TEMPLATE_INSTANCE_>\n";
    }
    // The line breaks between the tags of the source leave no trace in the result: the writer puts
    // each tag on a line of its own, whatever the layout of the document.
    EXPECT_EQ(text, expected + "</S>\n");
    EXPECT_EQ(log.CountMessages(), 0);
}
