#pragma once
// The detached snapshot of a skin model's persistent values: what presets, undo snapshots, the
// plug-in's skin state and sub-skins keep of a skin. It is captured from a dictionary of model
// objects, written and read through data streams, and applied back to a dictionary.
//
// A state read from a stream is outside input: list counts are believed only as far as the stream
// holds their items, collection counts are capped at kMaxCollectionCount before any collection is
// resized, and nested states (groups, metadata) stop at kMaxNestingDepth.
//
// No lock: one thread at a time, the thread that owns the model's objects.
#include <cstdint>
#include <list>
#include <vector>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/datamodel/IConstObjectInfo.h"
#include "framework/core/runtime/IConstDynamicObjectsDictionary.h"
#include "framework/core/runtime/IDynamicObjectsDictionary.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/TSerializableNamedTypedPointer.h"
#include "framework/core/serialization/TSerializableNamedValue.h"
#include "framework/datamodel/IObjectsGroup.h"
#include "framework/datamodel/objects/IConstCustomPropertyInfo.h"
#include "framework/datamodel/objects/ICustomPropertyInitFactory.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "framework/math/IBinaryFunction.h"
#include "framework/math/IFunction.h"

namespace Vesk::AppEngine {

class CModelState : public virtual Serialization::ISerializable {
public:
    using CParamEntry = Serialization::TSerializableNamedValue<double>;
    using CCurveEntry = Serialization::TSerializableNamedTypedPointer<Math::IFunction>;
    using CSurfaceEntry = Serialization::TSerializableNamedTypedPointer<Math::IBinaryFunction>;
    using CStringEntry = Serialization::TSerializableNamedValue<char*>;
    using CPropertyEntry = Serialization::TSerializableNamedTypedPointer<DataModel::Objects::IDynamicPropertyValue>;
    using CCountEntry = Serialization::TSerializableNamedValue<std::int32_t>;
    using CStateEntry = Serialization::TSerializableNamedValue<CModelState>;

    // The version written; readers know versions 0 to 5.
    static constexpr std::int32_t kVersion = 5;
    // No collection is resized beyond this many items by a state.
    static constexpr std::int32_t kMaxCollectionCount = 4096;
    // Nested states (groups and metadata) deeper than this are neither captured nor read.
    static constexpr int kMaxNestingDepth = 8;
    // Restarts of the collection-count walk of one ApplyTo, beyond which the walk goes on to its end.
    static constexpr int kMaxCountRestarts = 1024;

    // The init factory (not owned, may be null) prepares the custom-property values the state makes.
    explicit CModelState(DataModel::Objects::ICustomPropertyInitFactory* initFactory = nullptr);
    // Own lists, nested states, names and texts; curve, surface and property values and the entries'
    // commands are shared with the other state.
    CModelState(const CModelState& other);
    CModelState(CModelState&& other);
    CModelState& operator=(const CModelState& other);
    ~CModelState() override;

    // Empties the eight lists and the context; inits ready and partial become false. The init
    // factory stays.
    void Clear();
    // Replaces the init factory and renews the commands of every custom-property entry, nested
    // states included.
    void SetCapture(DataModel::Objects::ICustomPropertyInitFactory* initFactory);
    // Replaces the content by the persistent values of the objects, as the persistency policy allows
    // in the context (may be null).
    void CaptureFrom(const Runtime::IConstDynamicObjectsDictionary& objects, const Containers::IConstNamedAttributes* context);
    // Writes the state into the objects: collection counts first, then metadata, groups, the reset of
    // unmentioned objects (full states only) and the values.
    void ApplyTo(Runtime::IDynamicObjectsDictionary& objects);

    [[nodiscard]] bool Serialize(Serialization::IWriteDataStream& stream) const override;
    // False only for a full stream with a section that failed; a partial stream never fails.
    [[nodiscard]] bool DeSerialize(const Serialization::IReadDataStream& stream) override;

    const std::list<CParamEntry>& GetParams() const { return m_params; }
    const std::list<CCurveEntry>& GetCurves() const { return m_curves; }
    const std::list<CSurfaceEntry>& GetSurfaces() const { return m_surfaces; }
    const std::list<CStringEntry>& GetStrings() const { return m_strings; }
    const std::list<CPropertyEntry>& GetProperties() const { return m_properties; }
    const std::list<CCountEntry>& GetCollectionCounts() const { return m_collectionCounts; }
    const std::list<CStateEntry>& GetGroups() const { return m_groups; }
    const std::list<CStateEntry>& GetMeta() const { return m_meta; }
    const Containers::CNamedAttributes& GetContext() const { return m_context; }
    DataModel::Objects::ICustomPropertyInitFactory* GetInitFactory() const { return m_initFactory; }
    bool AreInitsReady() const { return m_initsReady; }
    bool IsPartial() const { return m_partial; }

    // The post-create command of a custom-property entry: a new initializer of the factory, connected
    // to info when info is given; null when the factory is null or makes no initializer.
    [[nodiscard]] static Core::TIArgCommand<DataModel::Objects::IDynamicPropertyValue*>*
    NewInitCommand(DataModel::Objects::ICustomPropertyInitFactory* initFactory,
                   const DataModel::Objects::IConstCustomPropertyInfo* info);

    // How deep this state sits below the state that holds it (0 for a top-level state); set on the
    // nested states a state makes.
    int GetNestingDepth() const { return m_nestingDepth; }
    void SetNestingDepth(int depth) { m_nestingDepth = depth; }

private:
    // Capture (CModelStateCapture.cpp). path: the groups being captured, outermost first; a group
    // already on it is not captured again.
    using CGroupPath = std::vector<const void*>;
    void CaptureFrom(const Runtime::IConstDynamicObjectsDictionary& objects, const Containers::IConstNamedAttributes* context,
                     CGroupPath& path);
    void CaptureCollectionCount(const char* name, Runtime::IDynamicObject& object);
    void CaptureMetadata(const char* name, const Runtime::IDynamicObject& object, CGroupPath& path);
    void CaptureValue(const char* name, Runtime::IDynamicObject& object, CGroupPath& path);
    void CaptureGroup(const char* name, Runtime::IDynamicObject& object, DataModel::IObjectsGroup& group, CGroupPath& path);
    bool CanSave(const DataModel::IConstObjectInfo& info, const Runtime::IDynamicObject& object) const;
    CModelState NewNestedState() const;

    // Apply (CModelStateApply.cpp).
    bool ApplyCollectionCount(const CCountEntry& entry, Runtime::IDynamicObjectsDictionary& objects) const;
    void ApplyCollectionCounts(Runtime::IDynamicObjectsDictionary& objects) const;
    void ApplyMetadata(Runtime::IDynamicObjectsDictionary& objects);
    void ApplyGroups(Runtime::IDynamicObjectsDictionary& objects);
    // The objects the entries' names find, learnt by the reset walk (CModelStateApply.cpp).
    class CEntryObjects;
    void ResetUnmentioned(Runtime::IDynamicObjectsDictionary& objects, CEntryObjects& entryObjects) const;
    void ApplyValues(CEntryObjects& entryObjects);
    void ApplyProperties(CEntryObjects& entryObjects);
    bool CanLoad(const DataModel::IConstObjectInfo& info) const;

    void SortLists();
    void CopyFrom(const CModelState& other);

    std::list<CParamEntry> m_params;
    std::list<CCurveEntry> m_curves;
    std::list<CSurfaceEntry> m_surfaces;
    std::list<CStringEntry> m_strings;
    std::list<CPropertyEntry> m_properties;
    std::list<CCountEntry> m_collectionCounts;
    std::list<CStateEntry> m_groups;
    std::list<CStateEntry> m_meta;
    Containers::CNamedAttributes m_context;
    DataModel::Objects::ICustomPropertyInitFactory* m_initFactory;
    bool m_initsReady = false;
    bool m_partial = false;
    int m_nestingDepth = 0;
};

} // namespace Vesk::AppEngine
