// Finding templates by name: whichever way a template came in (defined, copied from another
// parser, read back from a stream), it is found by its name, and names it does not hold are not,
// however much they look like held ones.
#include "framework/appengine/parser/CTemplateParser.h"
#include "framework/core/serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <string>

using namespace Vesk;
using namespace Vesk::AppEngine;

namespace {

// Names of a length, and with first and last bytes, in common with those defined, and shorter
// and longer ones.
const char* const kDefined[] = {"SMALL_KNOB", "K", "STRIP_HEADER"};
const char* const kAbsent[] = {"SMALL_KNOC", "SMALL_KNO", "SMALL_KNOBS", "SXXXXXXXXB", "k", "", "STRIP_HEADEr", "KNOB"};

void DefineAll(CTemplateParser& parser)
{
    for (const char* name : kDefined) {
        ASSERT_TRUE(parser.CreateTemplate(name, Containers::CNamedAttributes()));
        ASSERT_TRUE(parser.EndDefinition());
    }
}

void ExpectFindsExactlyTheDefined(const CTemplateParser::CTemplatesMap& templates)
{
    for (const char* name : kDefined)
        EXPECT_NE(templates.Find(name), nullptr) << name;
    for (const char* name : kAbsent)
        EXPECT_EQ(templates.Find(name), nullptr) << name;
    EXPECT_EQ(templates.Find(nullptr), nullptr);
}

} // namespace

TEST(TemplatesLookup, EveryWayInFindsTheHeldNamesAndOnlyThem)
{
    CTemplateParser defined("TEMPLATE", "", nullptr);
    DefineAll(defined);
    {
        SCOPED_TRACE("defined");
        ExpectFindsExactlyTheDefined(defined.GetTemplates());
    }

    CTemplateParser copied("TEMPLATE", "", nullptr);
    copied.CopyFrom(defined);
    {
        SCOPED_TRACE("copied");
        ExpectFindsExactlyTheDefined(copied.GetTemplates());
    }

    Serialization::CMemDataObject stream;
    ASSERT_TRUE(defined.GetTemplates().Serialize(stream));
    CTemplateParser::CTemplatesMap read;
    ASSERT_TRUE(read.DeSerialize(stream));
    {
        SCOPED_TRACE("read back");
        ExpectFindsExactlyTheDefined(read);
    }
}

TEST(TemplatesLookup, DetachedAndResetNamesAreGoneAndCanBeDefinedAgain)
{
    CTemplateParser parser("TEMPLATE", "", nullptr);
    DefineAll(parser);
    delete parser.Detach("K");
    EXPECT_EQ(parser.Find("K"), nullptr);
    EXPECT_NE(parser.Find("SMALL_KNOB"), nullptr);

    parser.Reset();
    for (const char* name : kDefined)
        EXPECT_EQ(parser.Find(name), nullptr) << name;
    DefineAll(parser);
    ExpectFindsExactlyTheDefined(parser.GetTemplates());
}
