#include "ModelProxyFixture.h"

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace AppEngineAngelScript;
using DataModel::Objects::CCaptureCurve;
using DataModel::Objects::CCaptureCustomProperty;
using DataModel::Objects::CFunctionPropertyValue;

double NumberOf(const CCaptureCustomProperty& property)
{
    const auto* number =
        static_cast<const CNumberPropertyValue*>(property.GetValue().QueryInterfaceConst(CNumberPropertyValue::ClassId));
    return number ? number->GetNumber() : -1.0;
}

// Properties a (3.5) and b (7) with value serialisers, bare (no serialiser), fixed (read-only
// faces only, seen as Vs::Property), the curve line; gone in a pool whose objects have gone.
class PropertyProxyTest : public ModelProxyTest {
protected:
    void SetUp() override
    {
        ModelProxyTest::SetUp();
        ASSERT_TRUE(CNumberPropertyValue::Registered);
        m_a.SetValue(CNumberPropertyValue(3.5));
        m_b.SetValue(CNumberPropertyValue(7.0));
        PublishProperty<CASCaptureCustomPropertyProxy>("Vs::Property a", MakePropertyObject(m_a));
        PublishProperty<CASCaptureCustomPropertyProxy>("Vs::Property b", MakePropertyObject(m_b));
        PublishProperty<CASCaptureCustomPropertyProxy>("Vs::Property bare", MakePropertyObject(m_b, true, false));
        PublishProperty<CASCaptureCustomPropertyProxy>("Vs::Property fixed", MakePropertyObject(m_b, false, false));
        PublishProperty<CASCaptureCustomPropertyProxy>("Vs::Property gone", MakePropertyObject(m_b), true);
        Publish<CASConstCaptureCurveProxy>("Vs::ConstCurve line", &m_line);
        Build();
        m_deadPool->InvalidateAll();
        m_changes.Reset();
    }

    template <class Proxy>
    void PublishProperty(const char* declaration, std::unique_ptr<Runtime::CDynamicObject> object, bool gone = false)
    {
        auto* face = static_cast<Runtime::IDynamicObject*>(object.get());
        if (gone)
            PublishGone<Proxy>(declaration, face);
        else
            Publish<Proxy>(declaration, face);
        m_objects.push_back(std::move(object));
    }

    bool RunBool(const std::string& body)
    {
        bool value = false;
        EXPECT_TRUE(Evaluate(body, "bool", value)) << body << "\n" << m_log.AllText();
        return value;
    }

    CCaptureCustomProperty m_a;
    CCaptureCustomProperty m_b;
    CCaptureCurve m_line{new CLineFunction(2.0, 0.0)};
    std::vector<std::unique_ptr<Runtime::CDynamicObject>> m_objects;
    TestSupport::CRecordingListener m_changes{m_b.GetValueChangedEventProvider()};
};

TEST_F(PropertyProxyTest, SaveToThenLoadFromRoundTrips)
{
    EXPECT_TRUE(RunBool("dictionary d; bool saved = a.SaveTo(d); return saved && b.LoadFrom(d);"));
    EXPECT_DOUBLE_EQ(NumberOf(m_b), 3.5);
    EXPECT_TRUE(m_b.GetValue().Equals(m_a.GetValue()));
    EXPECT_EQ(m_changes.GetCount(), 1);
}

TEST_F(PropertyProxyTest, LoadFromWithoutTheValueFailsAndKeepsTheValue)
{
    EXPECT_FALSE(RunBool("dictionary d; d.set(\"number\", 1.0); return b.LoadFrom(d);"));
    EXPECT_DOUBLE_EQ(NumberOf(m_b), 7.0);
    EXPECT_EQ(m_changes.GetCount(), 0);
}

TEST_F(PropertyProxyTest, WithoutSerialisersSaveAndLoadReportFalseWithoutRaising)
{
    EXPECT_EQ(Caught("dictionary d; a.SaveTo(d); if (bare.SaveTo(d) || bare.LoadFrom(d)) throw(\"done\");"), "none");
    EXPECT_EQ(m_changes.GetCount(), 0);
}

TEST_F(PropertyProxyTest, AssigningAPropertyCopiesItsValue)
{
    ASSERT_TRUE(Run("b = a;")) << m_log.AllText();
    EXPECT_DOUBLE_EQ(NumberOf(m_b), 3.5);
    EXPECT_NE(&m_b.GetValue(), &m_a.GetValue());
    EXPECT_EQ(m_changes.GetCount(), 1);
}

TEST_F(PropertyProxyTest, AssigningACurveKeepsACopyOfItsFunction)
{
    ASSERT_TRUE(Run("b = line;")) << m_log.AllText();
    const auto* value =
        static_cast<const CFunctionPropertyValue*>(m_b.GetValue().QueryInterfaceConst(CFunctionPropertyValue::ClassId));
    ASSERT_NE(value, nullptr);
    ASSERT_NE(value->GetFunction(), nullptr);
    EXPECT_NE(value->GetFunction(), &m_line.GetValue());
    m_line.SetValue(CLineFunction(0.0, 1.0));
    EXPECT_DOUBLE_EQ(value->GetFunction()->Evaluate(3.0), 6.0);
    EXPECT_EQ(m_changes.GetCount(), 1);
}

TEST_F(PropertyProxyTest, GoneOrFacelessPropertiesRaiseAndChangeNothing)
{
    for (const char* code : {"dictionary d; gone.SaveTo(d);", "dictionary d; gone.LoadFrom(d);", "b = gone;", "gone = a;",
                             "gone = line;", "fixed = a;", "fixed = line;"})
        EXPECT_EQ(Caught(code), kDeadObjectText) << code;
    EXPECT_DOUBLE_EQ(NumberOf(m_b), 7.0);
    EXPECT_EQ(m_changes.GetCount(), 0);
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
