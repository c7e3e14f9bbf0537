// Finding templates by name: whichever way a template came in (defined, copied from another
// parser, read back from a stream), it is found by its name, and names it does not hold are not,
// however much they look like held ones.
#include "framework/appengine/parser/CTemplateParser.h"
#include "framework/appengine/parser/IParserElementHandler.h"
#include "framework/core/serialization/CMemDataObject.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <memory>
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

namespace {

class CCountingHandler : public IParserElementHandler {
public:
    bool OnStartElement(const char*, const Containers::IConstNamedAttributes&, const Containers::SValuesSummary&) override
    {
        ++m_starts;
        return true;
    }
    bool OnEndElement(const char*) override
    {
        ++m_ends;
        return true;
    }

    long long m_starts = 0;
    long long m_ends = 0;
};

// Runs work on a thread whose stack is small: what takes a frame per sibling overflows it with
// siblings by the ten thousand, as the main thread's would with the widest document.
template <class Work>
void RunOnSmallStack(Work work)
{
    pthread_attr_t attributes;
    ASSERT_EQ(pthread_attr_init(&attributes), 0);
    ASSERT_EQ(pthread_attr_setstacksize(&attributes, std::size_t(512) << 10), 0);
    pthread_t thread;
    const int made = pthread_create(
        &thread, &attributes,
        [](void* argument) -> void* {
            (*static_cast<Work*>(argument))();
            return nullptr;
        },
        &work);
    pthread_attr_destroy(&attributes);
    ASSERT_EQ(made, 0);
    ASSERT_EQ(pthread_join(thread, nullptr), 0);
}

} // namespace

// A template of many siblings is recorded, copied, replayed and let go without a stack frame per
// sibling.
TEST(TemplatesLookup, AWideTemplateTakesNoFramePerSibling)
{
    constexpr long long kSiblings = 50000;
    long long starts = 0;
    long long ends = 0;
    RunOnSmallStack([&] {
        CTemplateParser parser("TEMPLATE", "", nullptr);
        (void)parser.CreateTemplate("WIDE", Containers::CNamedAttributes());
        const Containers::CNamedAttributes none;
        for (long long i = 0; i < kSiblings; ++i) {
            parser.RecordStartElement("E", none);
            parser.RecordEndElement("E");
        }
        (void)parser.EndDefinition();
        CTemplateParser copy("TEMPLATE", "", nullptr);
        copy.CopyFrom(parser);
        parser.Reset();
        IParsedTemplate* wide = copy.Find("WIDE");
        if (wide == nullptr)
            return;
        CCountingHandler handler;
        std::unique_ptr<IParsedTemplateInstance> instance(wide->NewInstance(none, &handler));
        (void)instance->Continue();
        instance.reset();
        starts = handler.m_starts;
        ends = handler.m_ends;
    });
    EXPECT_EQ(starts, kSiblings);
    EXPECT_EQ(ends, kSiblings);
}
