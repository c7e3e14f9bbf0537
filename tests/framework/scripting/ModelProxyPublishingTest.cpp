#include "ModelProxyFixture.h"

#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "tests/support/scripting/CAppScriptEngineFixture.h"

namespace Vesk::AngelScriptEngine::Test {
namespace {

using namespace DataModel::Objects;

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
    ASSERT_TRUE(Run("text += constText; curve = constCurve; surface = constSurface; property = constProperty;"))
        << m_log.AllText();
    EXPECT_STREQ(text.GetValue(), "aa");
    EXPECT_DOUBLE_EQ(EvaluateDouble("curve(2) + surface(1, 1)"), 4.0 - 1.0);
    EXPECT_TRUE(EvaluateBool("cast<Vs::ConstString>(getObjectById(\"constText\")) !is null"));
}

} // namespace
} // namespace Vesk::AngelScriptEngine::Test
