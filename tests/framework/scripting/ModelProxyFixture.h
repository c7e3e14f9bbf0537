#pragma once
// Script tests of the string, curve, surface and custom property proxies: an engine with every
// proxy type of those kinds registered in the engine's set-up order, one pool, and model objects
// published as script globals; plus small functions and a property value of a registered class
// for the models.
#include "ProxyScriptTest.h"

#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/core/serialization/CTypeSerializer.h"
#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"
#include "framework/core/serialization/TRuntimeDeSerializer.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/datamodel/objects/PersistenceFaceIds.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"
#include "framework/scripting/CASCaptureCurveProxy.h"
#include "framework/scripting/CASCaptureCustomPropertyProxy.h"
#include "framework/scripting/CASCaptureParamProxy.h"
#include "framework/scripting/CASCaptureStringProxy.h"
#include "framework/scripting/CASCaptureSurfaceProxy.h"
#include "tests/support/datamodel/FakeModelObjects.h"

#include <memory>
#include <new>
#include <string>

namespace Vesk::AngelScriptEngine::Test {

// a * x + b.
class CLineFunction : public virtual Math::IFunction {
public:
    CLineFunction(double a, double b) : m_a(a), m_b(b) {}
    double Evaluate(double x) const override { return m_a * x + m_b; }
    IFunction* Clone() const override { return new CLineFunction(*this); }
    const char* GetTypeId() const override { return nullptr; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }

private:
    double m_a;
    double m_b;
};

// x - 2 y: tells the two arguments apart.
class CSlopeSurface : public virtual Math::IBinaryFunction {
public:
    double Evaluate(double x, double y) const override { return x - 2.0 * y; }
    IBinaryFunction* Clone() const override { return new CSlopeSurface(*this); }
    const char* GetTypeId() const override { return nullptr; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return false; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return false; }
};

// A property value of a registered class holding one number ("number"), equal by number.
class CNumberPropertyValue : public virtual DataModel::Objects::IDynamicPropertyValue {
public:
    static constexpr const char* ClassId = "{5B0C1E55-7A3D-4C31-9E0A-2F6D1B7C9A01}";
    static constexpr const char* InterfaceId = IDynamicPropertyValue::InterfaceId;
    static inline const bool Registered = Runtime::RegisterClass(
        ClassId, InterfaceId, &Runtime::TObjectFactory<CNumberPropertyValue, IDynamicPropertyValue>::GetInstance());

    explicit CNumberPropertyValue(double number = 0.0) : m_number(number) {}
    void* GetMember(const char* id) override { return std::string(id ? id : "") == ClassId ? this : nullptr; }
    const void* GetMember(const char* id) const override { return const_cast<CNumberPropertyValue*>(this)->GetMember(id); }
    IDynamicPropertyValue* Clone() const override { return new CNumberPropertyValue(m_number); }
    bool Equals(const IDynamicPropertyValue& other) const override
    {
        const auto* number = static_cast<const CNumberPropertyValue*>(other.QueryInterfaceConst(ClassId));
        return number && number->m_number == m_number;
    }
    const char* GetTypeId() const override { return ClassId; }
    bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteDouble("number", m_number); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return stream.ReadDouble("number", m_number); }
    double GetNumber() const { return m_number; }

private:
    double m_number;
};

// A custom property's value as a typed record; reading fails and changes nothing when the record
// is missing or unreadable.
class CPropertyValueSerializer : public virtual Serialization::IValueSerializable {
public:
    explicit CPropertyValueSerializer(DataModel::ICaptureCustomProperty& property) : m_property(property) {}
    bool Serialize(Serialization::IWriteDataHolder& holder) const override
    {
        return holder.WriteObject(Serialization::CTypeSerializer(&m_property.GetValue()));
    }
    bool DeSerialize(const Serialization::IReadDataHolder& holder) override
    {
        DataModel::Objects::IDynamicPropertyValue* value = nullptr;
        Serialization::TRuntimeDeSerializer<DataModel::Objects::IDynamicPropertyValue> reader(&value);
        std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> read;
        const bool done = holder.ReadObject(reader);
        read.reset(value);
        if (!done || !read)
            return false;
        m_property.SetValue(*read);
        return true;
    }

private:
    DataModel::ICaptureCustomProperty& m_property;
};

// A dynamic object over a custom property with its kind faces and, when asked, its value
// (de)serialiser.
inline std::unique_ptr<Runtime::CDynamicObject> MakePropertyObject(DataModel::ICaptureCustomProperty& property,
                                                                   bool writable = true, bool serializer = true)
{
    auto object = std::make_unique<Runtime::CDynamicObject>();
    TestSupport::AddFace<DataModel::IConstCaptureCustomProperty>(
        *object, &property, Runtime::TTypeInfo<DataModel::IConstCaptureCustomProperty>::Id());
    if (writable)
        TestSupport::AddFace<DataModel::ICaptureCustomProperty>(*object, &property,
                                                                Runtime::TTypeInfo<DataModel::ICaptureCustomProperty>::Id());
    if (serializer) {
        auto* face = new CPropertyValueSerializer(property);
        object->AddMember(new Core::TOwnership<Serialization::IValueSerialize>(face, true),
                          DataModel::Objects::kValueSerializeId);
        TestSupport::AddFace<Serialization::IValueDeSerialize>(*object, face, DataModel::Objects::kValueDeSerializeId);
    }
    return object;
}

class ModelProxyTest : public ProxyScriptTest {
protected:
    void SetUp() override
    {
        ProxyScriptTest::SetUp();
        using namespace AppEngineAngelScript;
        for (auto registerType :
             {&CASProxyBase::Register, &CASConstCaptureParamProxy::Register, &CASCaptureParamProxy::Register,
              &CASConstCaptureCurveProxy::Register, &CASCaptureCurveProxy::Register, &CASConstCaptureSurfaceProxy::Register,
              &CASCaptureSurfaceProxy::Register, &CASConstCaptureCustomPropertyProxy::Register,
              &CASCaptureCustomPropertyProxy::Register, &CASConstCaptureStringProxy::Register, &CASCaptureStringProxy::Register})
            ASSERT_TRUE(registerType(&ScriptEngine(), nullptr, "Vs"));
        m_deadPool = new AppEngineAngelScript::CASProxyPool(4);
    }
    void TearDown() override
    {
        ProxyScriptTest::TearDown();
        m_deadPool->Release();
    }

    // Publishes a proxy in the pool of gone objects (the test invalidates it after building).
    template <class Proxy, class Face>
    Proxy* PublishGone(const char* declaration, Face* face)
    {
        auto* proxy = new (m_deadPool->NewBlock(sizeof(Proxy))) Proxy(*m_deadPool, face);
        return ScriptEngine().RegisterGlobalProperty(declaration, proxy) >= 0 ? proxy : nullptr;
    }

    // Builds the module (after the globals are published).
    void Build() { ASSERT_TRUE(BuildHelpers("void Nothing() {}")) << m_log.AllText(); }

    // Runs the statements and answers the text of the exception they raised, or "none".
    std::string Caught(const std::string& statements)
    {
        std::string text;
        const std::string body = "try { " + statements + " } catch { return getExceptionInfo(); } return \"none\";";
        EXPECT_TRUE(Evaluate(body, "string", text)) << statements << "\n" << m_log.AllText();
        return text;
    }

    // Runs the statements and answers the number they return.
    double EvaluateDouble(const std::string& body)
    {
        double value = 0.0;
        EXPECT_TRUE(Evaluate(body, "double", value)) << body << "\n" << m_log.AllText();
        return value;
    }

    AppEngineAngelScript::CASProxyPool* m_deadPool = nullptr;
};

} // namespace Vesk::AngelScriptEngine::Test
