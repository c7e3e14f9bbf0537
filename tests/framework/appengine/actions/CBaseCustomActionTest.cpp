#include "framework/appengine/actions/CBaseCustomAction.h"

#include <gtest/gtest.h>

#include "framework/appengine/actions/ActionAttributes.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "tests/support/appengine/SCustomActionFixture.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SCustomActionFixture;

// One writable string attribute, as the concrete actions resolve theirs.
class CStringAction : public CBaseCustomAction {
public:
    explicit CStringAction(const Containers::IConstNamedAttributes& attributes)
        : m_id(ActionAttributes::ReadText(attributes, "string_id"))
    {
    }
    void Execute() override {}
    bool Connect(IAppModelConnect& model) override { return ConnectId(model, m_id, "writable string", m_string); }
    void Disconnect() override { m_string = nullptr; }

    DataModel::ICaptureString* m_string = nullptr;

private:
    std::string m_id;
};

class CStringActionFactory : public TCustomActionFactory<CStringActionFactory, CStringAction> {};

TEST(CBaseCustomActionTest, EachIdentifierGivesItsMessageOnlyWithALog)
{
    const struct {
        const char* id;
        bool connects;
        const char* message; // with a log
    } cases[] = {
        {"", true, nullptr},
        {"text", true, nullptr},
        {"missing", false, "missing: Unknown identifier (object does not exist)."},
        {"gain", false, "gain: Unknown writable string identifier (wrong object type)."},
        {"const_text", false, "const_text: Unknown writable string identifier (wrong object type)."},
    };
    for (const auto& c : cases) {
        for (bool withLog : {true, false}) {
            SCustomActionFixture fixture;
            fixture.PublishString("text");
            fixture.PublishParam("gain", 0.0);
            (void)fixture.model->AddConstString("const_text", new DataModel::Objects::CCaptureString, nullptr, 1);
            fixture.log.Clear();
            CStringAction action(SCustomActionFixture::Attributes({{"string_id", c.id}}));
            const bool connected = withLog ? fixture.Connect(action) : action.Connect(fixture.link);
            SCOPED_TRACE(std::string(c.id) + (withLog ? " with log" : " without log"));
            EXPECT_EQ(connected, c.connects);
            EXPECT_EQ(action.m_string != nullptr, c.connects && c.id[0] != '\0');
            if (withLog && c.message != nullptr)
                EXPECT_EQ(fixture.Errors(), std::vector<std::string>{c.message});
            else
                EXPECT_TRUE(fixture.Errors().empty());
        }
    }
}

TEST(CBaseCustomActionTest, SetMessageLogAnswersThePreviousLogAndThereIsNoDoneEvent)
{
    CoreUtilities::CMemMessageLog first;
    CoreUtilities::CMemMessageLog second;
    CStringAction action(SCustomActionFixture::Attributes({}));
    EXPECT_EQ(action.SetMessageLog(&first), nullptr);
    EXPECT_EQ(action.SetMessageLog(&second), &first);
    EXPECT_EQ(action.GetDoneEvent(), nullptr);
}

TEST(CBaseCustomActionTest, CloneOfAFactoryHasNoLog)
{
    CoreUtilities::CMemMessageLog log;
    CStringActionFactory factory;
    factory.SetMessageLog(&log);
    std::unique_ptr<ICustomActionFactory> clone(factory.Clone());
    auto* copy = dynamic_cast<CStringActionFactory*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetMessageLog(), nullptr);
    EXPECT_EQ(factory.GetMessageLog(), &log);
}

TEST(CBaseCustomActionTest, ASecondRegistrationUnderANameKeepsTheFirst)
{
    CoreUtilities::CMemMessageLog log;
    CSkinParser parser(&log);
    CSkinModel model(nullptr, nullptr, nullptr, &log);
    CSkinModelFactory factory(&log, &parser, &model);
    auto* first = new CStringActionFactory;
    auto* second = new CStringActionFactory;
    EXPECT_TRUE(factory.RegisterCustomActionFactory("Strings", first, true));
    EXPECT_EQ(first->GetMessageLog(), &log);
    EXPECT_FALSE(factory.RegisterCustomActionFactory("Strings", second, true)); // destroyed
    ASSERT_NE(factory.FindActionFactory("Strings"), nullptr);
    EXPECT_EQ(factory.FindActionFactory("Strings")->factory.Get(), first);
}

TEST(ActionAttributesTest, ListsExtensionsAndIndexes)
{
    using namespace ActionAttributes;
    EXPECT_EQ(SplitList("a;;b", ';'), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(SplitList("", ';'), std::vector<std::string>{""});
    EXPECT_EQ(DefaultExtensionOf("*.preset;*.xml"), "preset");
    EXPECT_EQ(DefaultExtensionOf("*"), "");
    EXPECT_EQ(DefaultExtensionOf("*.*"), "");
    EXPECT_EQ(DefaultExtensionOf(""), "");
    EXPECT_EQ(TruncateToIndex(2.7), 2);
    EXPECT_EQ(TruncateToIndex(-1.0), -1);
    EXPECT_EQ(TruncateToIndex(1e300), std::numeric_limits<int>::max());
}

} // namespace
} // namespace Vesk::AppEngine
