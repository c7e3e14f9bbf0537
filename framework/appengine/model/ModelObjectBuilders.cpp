#include "framework/appengine/model/ModelObjectBuilders.h"

#include <cstddef>
#include <type_traits>

#include "framework/appengine/model/CCustomPropertyDeSerializer.h"
#include "framework/appengine/model/CCustomPropertyFileLoader.h"
#include "framework/appengine/model/CCustomPropertyFileSaver.h"
#include "framework/appengine/model/CObjectsGroupContentValueSerializer.h"
#include "framework/appengine/model/ModelObjectFaceIds.h"
#include "framework/appengine/model/ModelTypedValueSerializer.h"
#include "framework/appengine/model/ModelValueSerializer.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::AppEngine {

namespace {

using Runtime::CDynamicObject;

// Files face under id (a static text, which no other face of the object has); the dynamic object
// deletes it with itself only when owned.
template <class T>
void AddFace(CDynamicObject& object, T* face, const char* id, bool owned = false)
{
    object.AddMemberPointerUnderStaticId<T>(face, id, owned);
}

template <class T>
constexpr const char* IdOf()
{
    return Runtime::TTypeInfoTraits<T>::Id;
}

// The members of a read-only capture object, the further ones of a writable one, and the one the
// model adds to the object of a timer proxy (its refresh time): an object gets room for all of
// them at once.
constexpr std::size_t kConstCaptureFaces = 5;
constexpr std::size_t kWritableCaptureFaces = 4;
constexpr std::size_t kModelFaces = 1;

// The five members every read-only capture object starts with: the capture (owned when asked),
// its value-changed and IConstCapture faces, its information record and its value serializer
// (owned when serializerOwned).
template <class Const>
void AddConstCaptureFaces(CDynamicObject& object, Const* capture, bool owned, Serialization::IValueSerialize* serializer,
                          bool serializerOwned)
{
    AddFace<Const>(object, capture, IdOf<Const>(), owned);
    AddFace<Core::IValueChangedEventProvider>(object, capture, ModelFaceIds::kValueChangedEventProvider);
    AddFace<Core::IConstCapture>(object, capture, ModelFaceIds::kConstCapture);
    AddFace<DataModel::IConstObjectInfo>(object, const_cast<DataModel::IConstObjectInfo*>(&capture->GetObjectInfo()),
                                         ModelFaceIds::kConstObjectInfo);
    AddFace<Serialization::IValueSerialize>(object, serializer, ModelFaceIds::kValueSerialize, serializerOwned);
}

// A read-only capture object with its serializer (owned), room for furtherFaces more members.
template <class Const>
CDynamicObject* BuildConstCaptureObject(Const* capture, bool owned, Serialization::IValueSerialize* serializer,
                                        std::size_t furtherFaces)
{
    auto* object = new CDynamicObject();
    object->Reserve(kConstCaptureFaces + furtherFaces + kModelFaces);
    AddConstCaptureFaces(*object, capture, owned, serializer, true);
    return object;
}

// The writable kind face and ICapture (plain pointers), then the deserializer under its
// serializable id (owned when deserializerOwned) and its reading face (not owned).
template <class Writable>
void AddWritableCaptureFaces(CDynamicObject& object, Writable* capture, Serialization::IValueSerializable* deserializer,
                             bool deserializerOwned = true)
{
    AddFace<Writable>(object, capture, IdOf<Writable>());
    AddFace<Core::ICapture>(object, capture, ModelFaceIds::kCapture);
    AddFace<Serialization::IValueSerializable>(object, deserializer, ModelFaceIds::kValueSerializable, deserializerOwned);
    AddFace<Serialization::IValueDeSerialize>(object, deserializer, ModelFaceIds::kValueDeSerialize);
}

// A parameter's or string's object with its value serializers and the room for its members in
// one block: the serializers hold nothing but the capture, and they go with the object. The
// members are destroyed first (an owned capture with them), then the serializers.
template <class T, class Info, bool Writable>
class TValueObject final : public CDynamicObject {
public:
    using Const = DataModel::TIConstCaptureObject<T, Info>;
    using Capture = std::conditional_t<Writable, DataModel::TICaptureObject<T, Info>, Const>;

    TValueObject(Capture* capture, bool owned) : CDynamicObject(m_room), m_serializer(*capture), m_deserializer(*capture)
    {
        AddConstCaptureFaces<Const>(*this, capture, owned, &m_serializer, false);
        if constexpr (Writable)
            AddWritableCaptureFaces(*this, capture, &m_deserializer, false);
    }
    ~TValueObject() override { DestroyMembers(); }

private:
    // A read-only object has no deserializer.
    struct SNone {
        explicit SNone(const Const&) {}
    };
    static constexpr std::size_t kMembers = kConstCaptureFaces + (Writable ? kWritableCaptureFaces : 0) + kModelFaces;

    TRoom<kMembers> m_room;
    ModelValueSerializer<T, Info> m_serializer;
    [[no_unique_address]] std::conditional_t<Writable, ModelValueDeSerializer<T, Info>, SNone> m_deserializer;
};

template <class T, class Info>
CDynamicObject* BuildConstValueObject(DataModel::TIConstCaptureObject<T, Info>* capture, bool owned)
{
    return new TValueObject<T, Info, false>(capture, owned);
}

template <class T, class Info>
CDynamicObject* BuildValueObject(DataModel::TICaptureObject<T, Info>* capture, bool owned)
{
    return new TValueObject<T, Info, true>(capture, owned);
}

template <class T, class Info>
CDynamicObject* BuildConstTypedObject(DataModel::TIConstCaptureObject<T, Info>* capture, bool owned, std::size_t furtherFaces = 0)
{
    return BuildConstCaptureObject(capture, owned, new ModelTypedValueSerializer<T, Info>(*capture), furtherFaces);
}

template <class T, class Info>
CDynamicObject* BuildTypedObject(DataModel::TICaptureObject<T, Info>* capture, bool owned)
{
    CDynamicObject* object = BuildConstTypedObject<T, Info>(capture, owned, kWritableCaptureFaces);
    AddWritableCaptureFaces(*object, capture, new ModelTypedValueDeSerializer<T, Info>(*capture));
    return object;
}

CDynamicObject* BuildConstGroupObject(const CModelObjectBuildContext& context, DataModel::IConstObjectsGroup* group, bool owned)
{
    auto* object = new CDynamicObject();
    object->Reserve(kConstCaptureFaces + kModelFaces);
    AddFace<DataModel::IConstObjectsGroup>(*object, group, ModelFaceIds::kConstObjectsGroup, owned);
    AddFace<Core::IValueChangedEventProvider>(*object, group, ModelFaceIds::kValueChangedEventProvider);
    AddFace<Core::IConstCapture>(*object, group, ModelFaceIds::kConstCapture);
    AddFace<DataModel::IConstObjectInfo>(*object, const_cast<DataModel::IConstObjectInfo*>(&group->GetObjectInfo()),
                                         ModelFaceIds::kConstObjectInfo);
    AddFace<Serialization::IValueSerialize>(*object, new CObjectsGroupContentValueSerializer(*group, context.m_policy),
                                            ModelFaceIds::kValueSerialize, true);
    return object;
}

} // namespace

CDynamicObject* BuildConstParamObject(DataModel::IConstCaptureParam* param, std::int32_t owned, std::uint32_t furtherMembers)
{
    VESK_ASSERT(param != nullptr);
    (void)furtherMembers; // the dynamic object's map needs no reservation
    return BuildConstValueObject(param, owned == 1);
}

Runtime::IDynamicObject* CreateConstParamObject(const CModelObjectBuildContext& context, DataModel::IConstCaptureParam* param,
                                                bool owned)
{
    (void)context;
    return BuildConstParamObject(param, owned ? 1 : 0, 0);
}

Runtime::IDynamicObject* CreateParamObject(const CModelObjectBuildContext& context, DataModel::ICaptureParam* param, bool owned)
{
    (void)context;
    VESK_ASSERT(param != nullptr);
    return BuildValueObject(param, owned);
}

Runtime::IDynamicObject* CreateConstCurveObject(const CModelObjectBuildContext& context, DataModel::IConstCaptureCurve* curve,
                                                bool owned)
{
    (void)context;
    VESK_ASSERT(curve != nullptr);
    return BuildConstTypedObject(curve, owned);
}

Runtime::IDynamicObject* CreateCurveObject(const CModelObjectBuildContext& context, DataModel::ICaptureCurve* curve, bool owned)
{
    (void)context;
    VESK_ASSERT(curve != nullptr);
    return BuildTypedObject(curve, owned);
}

Runtime::IDynamicObject* CreateConstSurfaceObject(const CModelObjectBuildContext& context,
                                                  DataModel::IConstCaptureSurface* surface, bool owned)
{
    (void)context;
    VESK_ASSERT(surface != nullptr);
    return BuildConstTypedObject(surface, owned);
}

Runtime::IDynamicObject* CreateSurfaceObject(const CModelObjectBuildContext& context, DataModel::ICaptureSurface* surface,
                                             bool owned)
{
    (void)context;
    VESK_ASSERT(surface != nullptr);
    return BuildTypedObject(surface, owned);
}

Runtime::IDynamicObject* CreateConstStringObject(const CModelObjectBuildContext& context, DataModel::IConstCaptureString* string,
                                                 bool owned)
{
    (void)context;
    VESK_ASSERT(string != nullptr);
    return BuildConstValueObject(string, owned);
}

Runtime::IDynamicObject* CreateStringObject(const CModelObjectBuildContext& context, DataModel::ICaptureString* string,
                                            bool owned)
{
    (void)context;
    VESK_ASSERT(string != nullptr);
    return BuildValueObject(string, owned);
}

Runtime::IDynamicObject* CreateCustomPropertySaverObject(const CModelObjectBuildContext& context,
                                                         DataModel::IConstCaptureCustomProperty* property, bool owned)
{
    (void)context;
    VESK_ASSERT(property != nullptr);
    CDynamicObject* object = BuildConstTypedObject(property, owned, 1);
    AddFace<DataModel::IFileSaver>(*object, new CCustomPropertyFileSaver(*property), ModelFaceIds::kFileSaver, true);
    return object;
}

Runtime::IDynamicObject* CreateCustomPropertyLoaderObject(const CModelObjectBuildContext& context,
                                                          DataModel::ICaptureCustomProperty* property, bool owned)
{
    VESK_ASSERT(property != nullptr);
    CDynamicObject* object =
        BuildConstTypedObject<const DataModel::Objects::IDynamicPropertyValue&, DataModel::Objects::IConstCustomPropertyInfo>(
            property, owned, kWritableCaptureFaces + 1);
    AddFace<DataModel::ICaptureCustomProperty>(*object, property, ModelFaceIds::kCaptureCustomProperty);
    AddFace<Core::ICapture>(*object, property, ModelFaceIds::kCapture);
    AddFace<DataModel::IFileLoader>(*object, new CCustomPropertyFileLoader(context, *property), ModelFaceIds::kFileLoader, true);
    auto* deserializer = new CCustomPropertyDeSerializer(context, *property);
    AddFace<Serialization::IValueSerializable>(*object, deserializer, ModelFaceIds::kValueSerializable, true);
    AddFace<Serialization::IValueDeSerialize>(*object, deserializer, ModelFaceIds::kValueDeSerialize);
    return object;
}

Runtime::IDynamicObject* CreateConstGroupObject(const CModelObjectBuildContext& context, DataModel::IConstObjectsGroup* group,
                                                bool owned)
{
    VESK_ASSERT(group != nullptr);
    return BuildConstGroupObject(context, group, owned);
}

Runtime::IDynamicObject* CreateGroupObject(const CModelObjectBuildContext& context, DataModel::IObjectsGroup* group, bool owned)
{
    VESK_ASSERT(group != nullptr);
    CDynamicObject* object = BuildConstGroupObject(context, group, owned);
    AddWritableCaptureFaces(*object, group, new CObjectsGroupContentValueDeSerializer(*group, context.m_policy));
    return object;
}

Runtime::IDynamicObject* CreateConstCollectionObject(const CModelObjectBuildContext& context,
                                                     DataModel::IConstCollection* collection, bool owned)
{
    (void)context;
    VESK_ASSERT(collection != nullptr);
    auto* object = new CDynamicObject();
    AddFace<DataModel::IConstCollection>(*object, collection, ModelFaceIds::kConstCollection, owned);
    return object;
}

Runtime::IDynamicObject* CreateCollectionObject(const CModelObjectBuildContext& context, DataModel::ICollection* collection,
                                                bool owned)
{
    (void)context;
    VESK_ASSERT(collection != nullptr);
    auto* object = new CDynamicObject();
    AddFace<DataModel::IConstCollection>(*object, collection, ModelFaceIds::kConstCollection);
    AddFace<DataModel::ICollection>(*object, collection, ModelFaceIds::kCollection, owned);
    return object;
}

Runtime::IDynamicObject* CreateConstActionObject(const CModelObjectBuildContext& context,
                                                 DataModel::Objects::IConstAction* action, bool owned)
{
    (void)context;
    VESK_ASSERT(action != nullptr);
    auto* object = new CDynamicObject();
    AddFace<DataModel::Objects::IConstAction>(*object, action, ModelFaceIds::kConstAction, owned);
    return object;
}

} // namespace Vesk::AppEngine
