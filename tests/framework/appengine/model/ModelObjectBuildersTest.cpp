// The dynamic objects of model objects: which faces each kind carries under which type ids, who
// owns the model object, and the skin model's forwarding entry for read-only parameters.
#include "framework/appengine/model/ModelObjectBuilders.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/appengine/model/CModelDynamicObjectFactory.h"
#include "framework/appengine/model/ModelObjectFaceIds.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"

namespace Vesk::AppEngine {
namespace {

namespace Ids = ModelFaceIds;
using Runtime::IDynamicObject;

// A model object that counts its deaths.
template <class Base>
class TCounted : public Base {
public:
    // Keeps a pointer to the caller's counter, so the counter must outlive the object. The tests
    // declare it first for that reason to hold.
    explicit TCounted(int& deaths) : m_deaths(&deaths) {}
    ~TCounted() override { ++*m_deaths; }

private:
    int* m_deaths;
};

// A collection with just enough behaviour to be published. It implements the interface itself and
// counts its own deaths, so it needs no TCounted around it. SetCount stores the number without
// raising either event, and there are no items and no count info to ask for.
class CFakeCollection : public virtual DataModel::ICollection {
public:
    explicit CFakeCollection(int& deaths) : m_deaths(&deaths) {}
    ~CFakeCollection() override { ++*m_deaths; }
    int GetCount() const override { return m_count; }
    void SetCount(int count) override { m_count = count; }
    void Disconnect() override {}
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_changing; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_changed; }
    DataModel::ICollectionItem* GetItem(int) override { return nullptr; }
    bool Precompile() override { return true; }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return nullptr; }

private:
    int* m_deaths;
    int m_count = 0;
    Core::TArgEventProvider<int> m_changing;
    Core::CEventProvider m_changed;
};

// The ids that the tests probe, both for presence and for absence. A face whose id is not listed
// here goes unnoticed when a builder adds it by mistake, so a new face id belongs in this list as
// well as in the expected sets.
const std::vector<const char*> kAllIds = {
    Ids::kConstCaptureParam,
    Ids::kCaptureParam,
    Ids::kConstCaptureCurve,
    Ids::kCaptureCurve,
    Ids::kConstCaptureSurface,
    Ids::kCaptureSurface,
    Ids::kConstCaptureString,
    Ids::kCaptureString,
    Ids::kConstCaptureCustomProperty,
    Ids::kCaptureCustomProperty,
    Ids::kConstAction,
    Ids::kConstObjectsGroup,
    Ids::kObjectsGroup,
    Ids::kConstCollection,
    Ids::kCollection,
    Ids::kConstObjectInfo,
    Ids::kValueChangedEventProvider,
    Ids::kConstCapture,
    Ids::kCapture,
    Ids::kValueSerialize,
    Ids::kValueDeSerialize,
    Ids::kValueSerializable,
    Ids::kFileSaver,
    Ids::kFileLoader,
};

// The five faces every read-only capture object carries besides its kind face.
std::set<std::string> CaptureFaces(const char* kind)
{
    return {kind, Ids::kValueChangedEventProvider, Ids::kConstCapture, Ids::kConstObjectInfo, Ids::kValueSerialize};
}

// Writable objects keep the read-only faces and gain four more, so a writable kind is expected to
// answer to 5 + 4 = 9 ids.
std::set<std::string> WritableCaptureFaces(const char* constKind, const char* kind)
{
    std::set<std::string> faces = CaptureFaces(constKind);
    faces.insert({kind, Ids::kCapture, Ids::kValueSerializable, Ids::kValueDeSerialize});
    return faces;
}

// Turns a create function into a callable that makes a new counted model object on each call and
// hands it over as owned. Face is deduced from the function pointer, while Model has to be named
// by the caller. The counted object is passed as a Face pointer, so Face must be Model itself or a
// base it converts to.
template <class Model, class Face>
std::function<IDynamicObject*(int&, const CModelObjectBuildContext&)>
Builder(IDynamicObject* (*build)(const CModelObjectBuildContext&, Face*, bool))
{
    return [build](int& deaths, const CModelObjectBuildContext& context) {
        return build(context, new TCounted<Model>(deaths), true);
    };
}

// One row of the table: how to build the object around a counted model object, and the full set of
// ids it must answer to. Ids outside the set must give null.
struct CKindCase {
    const char* name;
    std::function<IDynamicObject*(int&, const CModelObjectBuildContext&)> build;
    std::set<std::string> faces;
};

std::vector<CKindCase> KindCases()
{
    using namespace DataModel;
    using namespace DataModel::Objects;
    // The two property kinds differ from the general pattern by one face each: the saver is
    // read-only plus a file saver, the loader writable plus a file loader. Their sets are
    // therefore completed here before the table is built.
    std::set<std::string> propertySaver = CaptureFaces(Ids::kConstCaptureCustomProperty);
    propertySaver.insert(Ids::kFileSaver);
    std::set<std::string> propertyLoader = WritableCaptureFaces(Ids::kConstCaptureCustomProperty, Ids::kCaptureCustomProperty);
    propertyLoader.insert(Ids::kFileLoader);
    return {
        {"const param", Builder<CCaptureParam>(&CreateConstParamObject), CaptureFaces(Ids::kConstCaptureParam)},
        {"param", Builder<CCaptureParam>(&CreateParamObject), WritableCaptureFaces(Ids::kConstCaptureParam, Ids::kCaptureParam)},
        {"const curve", Builder<CCaptureCurve>(&CreateConstCurveObject), CaptureFaces(Ids::kConstCaptureCurve)},
        {"curve", Builder<CCaptureCurve>(&CreateCurveObject), WritableCaptureFaces(Ids::kConstCaptureCurve, Ids::kCaptureCurve)},
        {"const surface", Builder<CCaptureSurface>(&CreateConstSurfaceObject), CaptureFaces(Ids::kConstCaptureSurface)},
        {"surface", Builder<CCaptureSurface>(&CreateSurfaceObject),
         WritableCaptureFaces(Ids::kConstCaptureSurface, Ids::kCaptureSurface)},
        {"const string", Builder<CCaptureString>(&CreateConstStringObject), CaptureFaces(Ids::kConstCaptureString)},
        {"string", Builder<CCaptureString>(&CreateStringObject),
         WritableCaptureFaces(Ids::kConstCaptureString, Ids::kCaptureString)},
        {"property saver", Builder<CCaptureCustomProperty>(&CreateCustomPropertySaverObject), propertySaver},
        {"property loader", Builder<CCaptureCustomProperty>(&CreateCustomPropertyLoaderObject), propertyLoader},
        {"const group", Builder<CObjectsGroup>(&CreateConstGroupObject), CaptureFaces(Ids::kConstObjectsGroup)},
        {"group", Builder<CObjectsGroup>(&CreateGroupObject), WritableCaptureFaces(Ids::kConstObjectsGroup, Ids::kObjectsGroup)},
        {"const collection",
         [](int& deaths, const CModelObjectBuildContext& context) {
             // Builder cannot serve the collections, because it wraps the model in TCounted and
             // the fake already does its own counting. Collections are also expected to carry none
             // of the capture, info or serializer faces.
             return CreateConstCollectionObject(context, new CFakeCollection(deaths), true);
         },
         {Ids::kConstCollection}},
        {"collection",
         [](int& deaths, const CModelObjectBuildContext& context) {
             return CreateCollectionObject(context, new CFakeCollection(deaths), true);
         },
         {Ids::kConstCollection, Ids::kCollection}},
        {"action", Builder<CAction>(&CreateConstActionObject), {Ids::kConstAction}},
    };
}

// The faces lead to one model object, yet deleting the dynamic object must delete that model
// object a single time. A count of 0 would mean a leak, 2 a double deletion.
TEST(ModelObjectBuildersTest, EachKindCarriesExactlyItsFacesAndDeletesAnOwnedObjectOnce)
{
    const CModelObjectBuildContext context;
    for (const CKindCase& kind : KindCases()) {
        SCOPED_TRACE(kind.name);
        int deaths = 0;
        std::unique_ptr<IDynamicObject> object(kind.build(deaths, context));
        ASSERT_NE(object, nullptr);
        // Comparing presence with membership checks both directions at once: a missing face and a
        // surplus one each fail, with the id in the message.
        for (const char* id : kAllIds)
            EXPECT_EQ(object->QueryInterface(id) != nullptr, kind.faces.count(id) == 1) << id;
        // A null id must be answered with null.
        EXPECT_EQ(object->QueryInterface(nullptr), nullptr);
        // The object is released by hand so that the count can be read while the test still runs.
        object.reset();
        EXPECT_EQ(deaths, 1);
    }
}

TEST(ModelObjectBuildersTest, FacesPointIntoTheModelObjectAndTheDeserializerIsOneObject)
{
    // Declared before the dynamic object, which does not own it, so the parameter is still alive
    // when that object is destroyed at the end of the test.
    DataModel::Objects::CCaptureParam param;
    std::unique_ptr<IDynamicObject> object(CreateParamObject({}, &param, false));
    // QueryInterface returns an untyped pointer, so the expected address must first be cast to the
    // very interface the id stands for. With several base classes, the same object can have a
    // different address for each of them.
    EXPECT_EQ(object->QueryInterface(Ids::kConstCaptureParam), static_cast<DataModel::IConstCaptureParam*>(&param));
    EXPECT_EQ(object->QueryInterface(Ids::kCaptureParam), static_cast<DataModel::ICaptureParam*>(&param));
    EXPECT_EQ(object->QueryInterface(Ids::kCapture), static_cast<Core::ICapture*>(&param));
    EXPECT_EQ(object->QueryInterface(Ids::kConstObjectInfo), &param.GetObjectInfo());
    // The untyped pointer may be cast just to the type published under this id; from there the
    // conversion to IValueDeSerialize finds the right base. Equal addresses then show that both
    // ids lead to one object.
    auto* serializable = static_cast<Serialization::IValueSerializable*>(object->QueryInterface(Ids::kValueSerializable));
    ASSERT_NE(serializable, nullptr);
    EXPECT_EQ(object->QueryInterface(Ids::kValueDeSerialize), static_cast<Serialization::IValueDeSerialize*>(serializable));
    // The read-only serializer is its own object, made on the read-only capture.
    EXPECT_NE(object->QueryInterface(Ids::kValueSerialize), static_cast<Serialization::IValueSerialize*>(serializable));
}

// The model objects live on the stack, so a dynamic object that deleted one would destroy it
// twice. The count is read while the three are still in scope, and has to be 0.
TEST(ModelObjectBuildersTest, AnObjectBuiltNotOwnedLeavesTheModelObjectAlive)
{
    int deaths = 0;
    TCounted<DataModel::Objects::CCaptureParam> param(deaths);
    TCounted<DataModel::CObjectsGroup> group(deaths);
    CFakeCollection collection(deaths);
    delete CreateParamObject({}, &param, false);
    delete CreateGroupObject({}, &group, false);
    delete CreateCollectionObject({}, &collection, false);
    EXPECT_EQ(deaths, 0);
}

// The forwarding entry gives what the builder gives: the same members under the same ids, and a
// parameter published with owned 0 outlives the object.
TEST(ModelObjectBuildersTest, ForwardingEntryEqualsTheBuilder)
{
    int deaths = 0;
    TCounted<DataModel::Objects::CCaptureParam> param(deaths);
    CModelDynamicObjectFactory factory;
    // Both objects are made on the same parameter, which is what allows their face addresses to be
    // compared directly below.
    std::unique_ptr<Runtime::CDynamicObject> forwarded(factory.CreateConstParamObject(&param, 0, 1));
    std::unique_ptr<Runtime::CDynamicObject> built(BuildConstParamObject(&param, 0, 1));
    ASSERT_NE(forwarded, nullptr);
    ASSERT_NE(built, nullptr);
    for (const char* id : kAllIds) {
        const bool present = built->QueryInterface(id) != nullptr;
        EXPECT_EQ(forwarded->QueryInterface(id) != nullptr, present) << id;
        if (present && std::string(id) != Ids::kValueSerialize) { // each object has its own serializer
            EXPECT_EQ(forwarded->QueryInterface(id), built->QueryInterface(id)) << id;
        }
    }
    // The helper returns a set, where equal ids would merge, so a size of five also proves that
    // the five ids are distinct.
    EXPECT_EQ(CaptureFaces(Ids::kConstCaptureParam).size(), 5u);
    // The caller adds its further member afterwards.
    Core::CEventProvider extra;
    // The wrapper is created with ownership off because extra is on the stack. As extra is
    // declared after forwarded, it would be destroyed first; the reset below makes the object go
    // while its member still exists.
    EXPECT_TRUE(forwarded->AddMember(new Core::TOwnership<Core::IEventProvider>(&extra, false),
                                     "{27D125AE-F5BF-49a3-BFC1-50C5E94910B9}"));
    forwarded.reset();
    built.reset();
    EXPECT_EQ(deaths, 0);

    // The counterpart with owned 1. The count was 0 up to here and param is still alive, so the
    // single death is that of the new parameter.
    std::unique_ptr<Runtime::CDynamicObject> owning(
        factory.CreateConstParamObject(new TCounted<DataModel::Objects::CCaptureParam>(deaths), 1, 0));
    owning.reset();
    EXPECT_EQ(deaths, 1);
}

} // namespace
} // namespace Vesk::AppEngine
