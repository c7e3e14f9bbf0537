/*
 * Offers capture objects to the script engine and checks which script types they come out as. Each
 * test stores models in m_objects, adds wrapper objects for them under script names and then calls
 * LoadAndBuild, which must succeed before the globals can be queried or used. Scripts write
 * through the proxies and the test reads the models back, so a proxy that worked on a copy would
 * be noticed.
 */
#include "ModelProxyFixture.h"

#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace DataModel::Objects;

// The Const face is present in either case and the Writable one only on request, so a read-only
// object differs just by the missing face. Both faces carry the address of one model, which has to
// outlive the returned object.
template <class Writable, class Const, class Model>
std::unique_ptr<Runtime::CDynamicObject> MakeFaceObject(Model& model, bool writable)
{
    auto object = std::make_unique<Runtime::CDynamicObject>();
    TestSupport::AddFace<Const>(*object, &model, Runtime::TTypeInfo<Const>::Id());
    if (writable)
        TestSupport::AddFace<Writable>(*object, &model, Runtime::TTypeInfo<Writable>::Id());
    return object;
}

// The engine recognises strings, curves, surfaces and custom properties, writable or read-only,
// and publishes each with the proxy type of its kind.
class ModelProxyPublishingTest : public TestSupport::CAppScriptEngineFixture {
protected:
    template <class Writable, class Const, class Model>
    Model& AddModel(const char* writableId, const char* constId, std::unique_ptr<Model> model)
    {
        // The model is stored first because the two wrapper objects take its address; both ids
        // therefore lead to the same model.
        Model& kept = m_objects.Keep(std::move(model));
        m_objects.Add(writableId, MakeFaceObject<Writable, Const>(kept, true));
        m_objects.Add(constId, MakeFaceObject<Writable, Const>(kept, false));
        return kept;
    }
};

TEST_F(ModelProxyPublishingTest, EveryKindGetsItsProxyType)
{
    auto& text = AddModel<DataModel::ICaptureString, DataModel::IConstCaptureString>("text", "constText",
                                                                                     std::make_unique<CCaptureString>("a"));
    AddModel<DataModel::ICaptureCurve, DataModel::IConstCaptureCurve>(
        "curve", "constCurve", std::make_unique<CCaptureCurve>(new CLineFunction(2.0, 0.0)));
    AddModel<DataModel::ICaptureSurface, DataModel::IConstCaptureSurface>("surface", "constSurface",
                                                                          std::make_unique<CCaptureSurface>(new CSlopeSurface));
    auto& property = m_objects.Keep(std::make_unique<CCaptureCustomProperty>());
    m_objects.Add("property", MakePropertyObject(property, true));
    m_objects.Add("constProperty", MakePropertyObject(property, false));
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();

    struct SCase {
        const char* name;
        const char* type;
    };
    for (const SCase& test :
         {SCase{"text", "Vs::String"}, SCase{"constText", "Vs::ConstString"}, SCase{"curve", "Vs::Curve"},
          SCase{"constCurve", "Vs::ConstCurve"}, SCase{"surface", "Vs::Surface"}, SCase{"constSurface", "Vs::ConstSurface"},
          SCase{"property", "Vs::Property"}, SCase{"constProperty", "Vs::ConstProperty"}})
        EXPECT_EQ(GlobalType(test.name), test.type) << test.name;
    // Each pair of names shares a model, so text is appended to itself, "a" giving "aa", and the
    // other assignments put an object onto itself. The curve must still yield 2 * 2 = 4 at 2
    // afterwards.
    ASSERT_TRUE(Run("text += constText; curve = constCurve; surface = constSurface; property = constProperty;"))
        << m_log.AllText();
    EXPECT_STREQ(text.GetValue(), "aa");
    EXPECT_DOUBLE_EQ(EvaluateDouble("curve(2) + surface(1, 1)"), 4.0 - 1.0);
    EXPECT_TRUE(EvaluateBool("cast<Vs::ConstString>(getObjectById(\"constText\")) !is null"));
}

TEST_F(ModelProxyPublishingTest, ObjectsWithSubObjectsKeepTheirKindsInterfaceAndCasts)
{
    auto& title = m_objects.Keep(std::make_unique<CCaptureString>("a"));
    m_objects.Add("title", TestSupport::MakeStringObject(title));
    // The dotted id makes size a member of title in scripts, which gives title a class of its own
    // instead of plain Vs::String.
    TestSupport::CRangedParam& size = m_objects.AddParam("title.size");
    auto& group = m_objects.Keep(std::make_unique<DataModel::CObjectsGroup>());
    m_objects.Add("set", TestSupport::MakeGroupObject(group, nullptr));
    m_objects.AddParam("set.level");
    ASSERT_TRUE(LoadAndBuild()) << m_log.AllText();
    EXPECT_EQ(GlobalType("title"), "Vs::_StringClass2");
    EXPECT_EQ(GlobalType("set"), "Vs::_GroupClass1");
    // s and c are handles to the one title: the first append makes "ab" of "a", and s += c then
    // doubles it to "abab".
    ASSERT_TRUE(Run("title += \"b\"; title.size = 0.5; Vs::String@ s = title; Vs::ConstString@ c = title; s += c;"
                    "Vs::Group@ g = set; g.add(\"title\", \"\"); Vs::ConstGroup@ r = set;"))
        << m_log.AllText();
    EXPECT_STREQ(title.GetValue(), "abab");
    EXPECT_DOUBLE_EQ(size.GetValue(), 0.5);
    EXPECT_NE(group.GetObjects().Find("title"), nullptr);
    // Takes out what the script's g.add put into the group while the fixture's objects still
    // exist.
    group.GetObjects().Clear();
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
