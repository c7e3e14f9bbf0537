/*
 * Gives tests named model objects that can be looked up through a dictionary, along with typed
 * references for changing them directly. An Add call on CTestModel creates the object in an owning
 * container, sets it up, wraps it in a dynamic object and hands that wrapper to the dictionary or,
 * for a group's parameter, to the group. Wrappers hold plain pointers, so they have to go before
 * the objects they point at. CFakeCollection can add and remove entries in the same dictionary as
 * its count changes, which ties its lifetime to the dictionary's.
 */
#pragma once
// A small model of persistent objects for the model-state tests: parameters, strings, curves,
// custom properties, groups and collections, each registered in one dictionary as a dynamic
// object with the faces the skin model gives its objects. The model objects live here; the
// dictionary's dynamic objects only refer to them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/ICollection.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "tests/support/datamodel/FakeModelObjects.h"

namespace Vesk::AppEngine::Testing {

// The read-only and writable kind faces and the record of a model object.
template <class Writable, class Const, class Model>
std::unique_ptr<Runtime::CDynamicObject> MakeKindObject(Model& model)
{
    // The faces are plain pointers into model, so model must outlive the returned object. Both
    // kind faces lead to the same instance: a write through Writable is seen through Const.
    auto object = std::make_unique<Runtime::CDynamicObject>();
    TestSupport::AddFace<Const>(*object, &model, Runtime::TTypeInfo<Const>::Id());
    TestSupport::AddFace<Writable>(*object, &model, Runtime::TTypeInfo<Writable>::Id());
    // The record is reached through a const reference, and the const_cast only fits it to the
    // pointer AddFace takes. The face is registered under the read-only record id.
    TestSupport::AddFace<DataModel::IConstObjectInfo>(*object, const_cast<DataModel::IConstObjectInfo*>(&model.GetObjectInfo()),
                                                      DataModel::kConstObjectInfoId);
    return object;
}

// A collection whose count stays within [0, max]; optionally each item i publishes a parameter
// named name + "[" + i + "].gain" in the dictionary it was given.
class CFakeCollection : public virtual DataModel::ICollection {
public:
    // itemsInto is not owned and may be null, which turns publishing off. When given, it must
    // outlive the collection, because shrinking and destruction still call Remove on it.
    CFakeCollection(std::string name, int max, Runtime::IDynamicObjectsDictionary* itemsInto = nullptr)
        : m_name(std::move(name)), m_max(max), m_itemsInto(itemsInto)
    {
    }
    // Shrinking to zero takes the published names out of the dictionary before the parameters
    // behind them are freed.
    ~CFakeCollection() override { Resize(0); }

    int GetCount() const override { return m_count; }
    void SetCount(int count) override
    {
        // The raw request is recorded before clamping, so a test can see what was asked for as
        // well as what took effect. With max 4, SetCount(9) records 9 and gives a count of 4;
        // SetCount(-1) records -1 and gives 0. Neither count event is raised.
        requested.push_back(count);
        Resize(count < 0 ? 0 : (count > m_max ? m_max : count));
    }
    const DataModel::Objects::IConstParamInfo* GetCountInfo() const override { return countInfo.get(); }
    Core::TIArgEventProvider<int>& GetCountChangingEvent() override { return m_changing; }
    Core::IEventProvider& GetCountChangedEvent() override { return m_changed; }
    DataModel::ICollectionItem* GetItem(int) override { return nullptr; }
    bool Precompile() override { return true; }
    void Disconnect() override {}

    // Throws std::out_of_range for an index outside the current count; a negative one becomes a
    // huge unsigned value and throws too. The reference survives growth, since items are held by
    // pointer, but not the removal of that item.
    DataModel::Objects::CCaptureParam& Item(int index) { return *m_items.at(static_cast<std::size_t>(index)); }

    std::vector<int> requested;
    // Null until a test fills it in, and GetCountInfo then returns null as well.
    std::unique_ptr<DataModel::Objects::CParamInfo> countInfo;

private:
    std::string ItemName(int index) const { return m_name + "[" + std::to_string(index) + "].gain"; }
    void Resize(int count)
    {
        // Items leave from the end. The count drops first so that it equals the index of the item
        // being removed: going from 3 to 2 removes "[2].gain". The dictionary entry goes before
        // pop_back because it points at that parameter.
        while (m_count > count) {
            --m_count;
            if (m_itemsInto != nullptr)
                m_itemsInto->Remove(ItemName(m_count).c_str());
            m_items.pop_back();
        }
        // Before the increment m_count is the new item's index, so growing from 1 to 3 publishes
        // "[1].gain" and then "[2].gain". Moving the unique_ptr into m_items leaves the
        // parameter's address unchanged, so the wrapper made just before stays valid.
        while (m_count < count) {
            auto param = std::make_unique<DataModel::Objects::CCaptureParam>();
            param->GetInfoRecord().SetMax(100.0);
            if (m_itemsInto != nullptr)
                m_itemsInto->Add(ItemName(m_count).c_str(),
                                 MakeKindObject<DataModel::ICaptureParam, DataModel::IConstCaptureParam>(*param).release(), true);
            m_items.push_back(std::move(param));
            ++m_count;
        }
    }

    std::string m_name;
    int m_max;
    Runtime::IDynamicObjectsDictionary* m_itemsInto;
    int m_count = 0;
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_items;
    Core::TArgEventProvider<int> m_changing;
    Core::CEventProvider m_changed;
};

class CTestModel {
public:
    // Members are destroyed in reverse order, which would free the model objects while objects
    // still held wrappers pointing at them. Clearing here drops the wrappers first.
    ~CTestModel() { objects.Clear(); }

    // A parameter 0..10 with the given default (and value), its record carrying the metadata.
    DataModel::Objects::CCaptureParam& AddParam(const std::string& name, double defaultValue = 0.0,
                                                const DataModel::Objects::CMTSharedMetadata* metadata = nullptr)
    {
        auto& param = Keep(m_params, name);
        // The record is filled before the value is set, so the value arrives with its 0..10 range
        // and default already in place.
        param.GetInfoRecord().CopyFrom(DataModel::Objects::CParamInfo(DataModel::Objects::kParamContinuous, name.c_str(), nullptr,
                                                                      nullptr, nullptr, 0.0, 10.0, defaultValue, nullptr,
                                                                      metadata));
        param.SetValue(defaultValue);
        Register(name, MakeKindObject<DataModel::ICaptureParam, DataModel::IConstCaptureParam>(param));
        return param;
    }
    DataModel::Objects::CCaptureString& AddString(const std::string& name, const char* defaultText)
    {
        auto& string = Keep(m_strings, name);
        string.GetInfoRecord().CopyFrom(DataModel::Objects::CStringInfo(name.c_str(), nullptr, defaultText));
        string.SetValue(defaultText);
        Register(name, MakeKindObject<DataModel::ICaptureString, DataModel::IConstCaptureString>(string));
        return string;
    }
    DataModel::Objects::CCaptureCurve& AddCurve(const std::string& name)
    {
        auto& curve = Keep(m_curves, name);
        Register(name, MakeKindObject<DataModel::ICaptureCurve, DataModel::IConstCaptureCurve>(curve));
        return curve;
    }
    DataModel::Objects::CCaptureCustomProperty& AddProperty(const std::string& name,
                                                            DataModel::Objects::ICustomPropertyInitFactory* factory = nullptr)
    {
        // Keep can only default-construct, so the property is emplaced directly to pass the
        // factory on. For a name already in use the map keeps the first property, and the new
        // factory goes unused.
        auto& property =
            *m_properties.emplace(name, std::make_unique<DataModel::Objects::CCaptureCustomProperty>(factory)).first->second;
        Register(name, MakeKindObject<DataModel::ICaptureCustomProperty, DataModel::IConstCaptureCustomProperty>(property));
        return property;
    }
    DataModel::CObjectsGroup& AddGroup(const std::string& name)
    {
        auto& group = Keep(m_groups, name);
        Register(name, TestSupport::MakeGroupObject(group, nullptr));
        return group;
    }
    // A parameter 0..10 that only the group holds, under its name in the group.
    DataModel::Objects::CCaptureParam& AddGroupParam(DataModel::CObjectsGroup& group, const std::string& name,
                                                     double defaultValue)
    {
        // The parameter goes into neither m_params nor objects, so Param(name) doesn't find it.
        // The reference is to the heap object and stays valid when the vector grows.
        auto& param = *m_groupParams.emplace_back(std::make_unique<DataModel::Objects::CCaptureParam>());
        param.GetInfoRecord().CopyFrom(DataModel::Objects::CParamInfo(DataModel::Objects::kParamContinuous, name.c_str(), nullptr,
                                                                      nullptr, nullptr, 0.0, 10.0, defaultValue));
        param.SetValue(defaultValue);
        auto& object =
            m_groupObjects.emplace_back(MakeKindObject<DataModel::ICaptureParam, DataModel::IConstCaptureParam>(param));
        // The group gets a raw pointer while m_groupObjects keeps ownership of the wrapper.
        group.AddObject(name.c_str(), object.get());
        return param;
    }
    CFakeCollection& AddCollection(const std::string& name, int max, bool publishItems = false)
    {
        // A new collection has a count of 0, so even with publishItems no item name exists until
        // SetCount raises it. For "bands" and SetCount(2), objects then gains "bands[0].gain" and
        // "bands[1].gain".
        auto& collection =
            *m_collections.emplace(name, std::make_unique<CFakeCollection>(name, max, publishItems ? &objects : nullptr))
                 .first->second;
        auto object = std::make_unique<Runtime::CDynamicObject>();
        // Only the collection face is added; there is no object record face as MakeKindObject
        // would give.
        TestSupport::AddFace<DataModel::ICollection>(*object, &collection, Runtime::TTypeInfo<DataModel::ICollection>::Id());
        Register(name, std::move(object));
        return collection;
    }

    // Finds only what AddParam created; an unknown name, a group's parameter or a collection's
    // item throws std::out_of_range.
    DataModel::Objects::CCaptureParam& Param(const std::string& name) { return *m_params.at(name); }
    DataModel::Objects::CCaptureString& String(const std::string& name) { return *m_strings.at(name); }

    // Declared first so that it is destroyed last: collections that publish items still call
    // Remove on it from their destructors.
    Runtime::CDynamicObjectsDictionary objects;

private:
    template <class T>
    T& Keep(std::map<std::string, std::unique_ptr<T>>& into, const std::string& name)
    {
        // If the name is taken, emplace leaves the map alone and this returns the earlier object,
        // which the caller then sets up again.
        return *into.emplace(name, std::make_unique<T>()).first->second;
    }
    void Register(const std::string& name, std::unique_ptr<Runtime::CDynamicObject> object)
    {
        // Passing true hands the released wrapper to the dictionary, while the object it points at
        // stays with this model.
        objects.Add(name.c_str(), object.release(), true);
    }

    std::map<std::string, std::unique_ptr<DataModel::Objects::CCaptureParam>> m_params;
    std::map<std::string, std::unique_ptr<DataModel::Objects::CCaptureString>> m_strings;
    std::map<std::string, std::unique_ptr<DataModel::Objects::CCaptureCurve>> m_curves;
    std::map<std::string, std::unique_ptr<DataModel::Objects::CCaptureCustomProperty>> m_properties;
    // Group members outlive their groups.
    std::vector<std::unique_ptr<DataModel::Objects::CCaptureParam>> m_groupParams;
    std::vector<std::unique_ptr<Runtime::CDynamicObject>> m_groupObjects;
    std::map<std::string, std::unique_ptr<DataModel::CObjectsGroup>> m_groups;
    std::map<std::string, std::unique_ptr<CFakeCollection>> m_collections;
};

} // namespace Vesk::AppEngine::Testing
