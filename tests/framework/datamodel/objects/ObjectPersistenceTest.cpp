/*
 * Checks how an object's value and the metadata items of its record travel to and from a keyed
 * store. The value is stored under the object's name and the writable items in a nested store
 * called name plus ".meta"; the store's context, "Undo" or "Preset", decides together with the
 * items what is written and read. Most tests build a parameter with metadata, wrap it in a dynamic
 * object, pass it through WriteObjectValue or ReadObjectValue and then look at the names in the
 * store or at the items behind the record's factory. The last ones cover the order in which a
 * whole dictionary is read, and the default and reset helpers.
 */
#include "framework/datamodel/objects/ObjectPersistence.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/core/serialization/CDataBuffer.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/datamodel/FakeModelObjects.h"

namespace Vesk::DataModel::Objects {
namespace {

using Serialization::CMemDataObject;
using TestSupport::MakeParamObject;

// Lists one level: a nested ".meta" counts as a single name, and its content needs a call of its
// own. The set makes comparisons independent of the order in which the store visits its entries.
std::set<std::string> NamesIn(const CMemDataObject& stream)
{
    std::set<std::string> names;
    stream.ForEach([&](const char* name, const Serialization::CDataBuffer&) { names.insert(name); });
    return names;
}

// The name must exist and hold a nested object. ASSERT macros need a function returning void, so
// the EXPECTs here record a failure but do not stop the dereference. The reference leads into the
// stream, which has to outlive it.
const CMemDataObject& Nested(const CMemDataObject& stream, const char* name)
{
    const Serialization::CDataBuffer* buffer = stream.GetBuffer(name);
    EXPECT_NE(buffer, nullptr) << name;
    EXPECT_NE(buffer->GetObject(), nullptr) << name;
    return *buffer->GetObject();
}

// The factory hands out a new object for the item, which the unique_ptr deletes. A missing item
// gives -99, a value that no test stores, so it cannot pass for a real one.
double ParamItem(const IConstParamInfo& info, const char* name)
{
    // The cast holds because the type id asked for names the same interface; change both together.
    std::unique_ptr<IConstCaptureParam> item(static_cast<IConstCaptureParam*>(
        info.GetFactory()->CreateNamedObject(name, Runtime::TTypeInfo<IConstCaptureParam>::Id(), nullptr)));
    return item ? item->GetValue() : -99.0;
}

std::string StringItem(const IConstParamInfo& info, const char* name)
{
    std::unique_ptr<ICaptureString> item(static_cast<ICaptureString*>(
        info.GetFactory()->CreateNamedObject(name, Runtime::TTypeInfo<ICaptureString>::Id(), nullptr)));
    return item ? item->GetValue() : "<absent>";
}

// Writes through a temporary object: the value stays with the record's metadata after that object
// is deleted, and a later ParamItem on the same record finds it. The writable interface is asked
// for here, unlike in ParamItem.
void SetParamItem(const IConstParamInfo& info, const char* name, double value)
{
    std::unique_ptr<ICaptureParam> item(static_cast<ICaptureParam*>(
        info.GetFactory()->CreateNamedObject(name, Runtime::TTypeInfo<ICaptureParam>::Id(), nullptr)));
    // A failing ASSERT leaves this helper, not the test that called it.
    ASSERT_TRUE(item) << name;
    item->SetValue(value);
}

void SetStringItem(const IConstParamInfo& info, const char* name, const char* value)
{
    std::unique_ptr<ICaptureString> item(static_cast<ICaptureString*>(
        info.GetFactory()->CreateNamedObject(name, Runtime::TTypeInfo<ICaptureString>::Id(), nullptr)));
    ASSERT_TRUE(item) << name;
    item->SetValue(value);
}

// A parameter 0..10 (default 1) whose record carries the standard items: read-only "persistent",
// "persistent_when_default" and "persistence_priority", writable "locked" and "lock_context".
class CStandardParam {
public:
    explicit CStandardParam(double persistent = 1.0, double whenDefault = 1.0, double locked = 0.0)
    {
        // This local is gone when the constructor ends, so the record has to keep a copy of its
        // own of what CopyFrom is given.
        CMTSharedMetadata metadata;
        metadata.AddPersistentMetadata(persistent);
        metadata.AddPersistentWhenDefaultMetadata(whenDefault);
        metadata.AddParam("persistence_priority",
                          CParamInfo(kParamBoolean, "Priority", nullptr, nullptr, nullptr, 0.0, 1.0, 1.0));
        metadata.AddLockedMetadata(locked);
        metadata.AddLockContextMetadata("Preset");
        param.GetInfoRecord().CopyFrom(
            CParamInfo(kParamContinuous, "A", nullptr, nullptr, nullptr, 0.0, 10.0, 1.0, nullptr, &metadata));
        // Starts the parameter at its default, which the "persistent_when_default" case relies on.
        param.SetValue(1.0);
        object = MakeParamObject(param);
    }
    const IConstParamInfo& Info() const { return param.GetInfo(); }

    // The object refers to the parameter, so the parameter is declared first and destroyed last.
    CCaptureParam param;
    std::unique_ptr<Runtime::CDynamicObject> object;
};

class ObjectPersistenceTest : public ::testing::Test {
protected:
    const IDataModelPersistencyPolicy* policy = &CDataModelPersistencyPolicy::GetInstance();
    // The streams are given the addresses of these contexts. As fixture members they outlive every
    // stream that a test body declares.
    Containers::CNamedAttributes undo = TestSupport::ApplicativeContext("Undo");
    Containers::CNamedAttributes preset = TestSupport::ApplicativeContext("Preset");
};

TEST_F(ObjectPersistenceTest, StandardMetadataRoundTripsInTheMetaLayout)
{
    CStandardParam a;
    // Value 3 and "locked" 1 differ from what a new CStandardParam holds, so that the read into
    // another one further down proves something.
    a.param.SetValue(3.0);
    SetParamItem(a.Info(), "locked", 1.0);
    SetStringItem(a.Info(), "lock_context", "Undo;Preset");

    CMemDataObject stream(&undo);
    ASSERT_TRUE(WriteObjectValue(stream, "A", *a.object, policy));
    // In "Undo" the lock applies (its context lists "Undo"), so "locked" stays out; read-only
    // items never travel.
    EXPECT_EQ(NamesIn(stream), (std::set<std::string>{"A.meta", "A"}));
    double value = 0.0;
    EXPECT_TRUE(stream.ReadDouble("A", value));
    EXPECT_EQ(value, 3.0);
    const CMemDataObject& meta = Nested(stream, "A.meta");
    EXPECT_EQ(NamesIn(meta), (std::set<std::string>{"lock_context"}));
    char* text = nullptr;
    ASSERT_TRUE(meta.ReadString("lock_context", text));
    EXPECT_STREQ(text, "Undo;Preset");
    // ReadString hands over a new array, which the caller frees with delete[].
    delete[] text;

    // Outside the lock's contexts "locked" is written too, and both come back.
    SetStringItem(a.Info(), "lock_context", "Preset");
    CMemDataObject other(&undo);
    ASSERT_TRUE(WriteObjectValue(other, "A", *a.object, policy));
    EXPECT_EQ(NamesIn(Nested(other, "A.meta")), (std::set<std::string>{"locked", "lock_context"}));

    CStandardParam b;
    // The target starts with value 1 and "locked" 0, so 3 and 1 must come from the stream. The
    // "locked" 1 that comes in does not block the value, because its context lists "Preset" and
    // this store is in "Undo".
    ASSERT_TRUE(ReadObjectValue(other, "A", *b.object, policy));
    EXPECT_EQ(b.param.GetValue(), 3.0);
    EXPECT_EQ(ParamItem(b.Info(), "locked"), 1.0);
    EXPECT_EQ(StringItem(b.Info(), "lock_context"), "Preset");
    // The read-only items keep what the target was built with, as the stream holds nothing for
    // them.
    EXPECT_EQ(ParamItem(b.Info(), "persistent"), 1.0);
    EXPECT_EQ(ParamItem(b.Info(), "persistent_when_default"), 1.0);
    EXPECT_EQ(ParamItem(b.Info(), "persistence_priority"), 1.0);
}

TEST_F(ObjectPersistenceTest, WhatIsWritten)
{
    // No metadata: written under its name, whatever the policy.
    CCaptureParam bare;
    // The range is widened before the value is set, so that 4 lies within it.
    bare.GetInfoRecord().SetMax(10.0);
    bare.SetValue(4.0);
    auto bareObject = MakeParamObject(bare);
    CMemDataObject plain(&preset);
    EXPECT_TRUE(WriteObjectValue(plain, "P", *bareObject, policy));
    EXPECT_EQ(NamesIn(plain), (std::set<std::string>{"P"}));

    // Only read-only items: no ".meta".
    CMTSharedMetadata readOnly;
    readOnly.AddPersistentMetadata(1.0);
    CCaptureParam described;
    described.GetInfoRecord().SetFactory(&readOnly);
    auto describedObject = MakeParamObject(described);
    CMemDataObject noMeta(&preset);
    EXPECT_TRUE(WriteObjectValue(noMeta, "D", *describedObject, policy));
    EXPECT_EQ(NamesIn(noMeta), (std::set<std::string>{"D"}));

    // "persistent" 0: the ".meta" still goes, the value does not.
    CStandardParam hidden(0.0);
    CMemDataObject metaOnly(&undo);
    EXPECT_TRUE(WriteObjectValue(metaOnly, "H", *hidden.object, policy));
    EXPECT_EQ(NamesIn(metaOnly), (std::set<std::string>{"H.meta"}));

    // "persistent_when_default" 0: nothing at the default, the value after a change.
    CStandardParam sparse(1.0, 0.0);
    CMemDataObject atDefault(&undo);
    // Leaving a value out on purpose still counts as success; the result does not tell whether
    // something was written. The check below looks at the value's name alone, as the writable
    // items may go regardless.
    EXPECT_TRUE(WriteObjectValue(atDefault, "S", *sparse.object, policy));
    EXPECT_FALSE(atDefault.HasValue("S"));
    sparse.param.SetValue(2.0);
    CMemDataObject changed(&undo);
    EXPECT_TRUE(WriteObjectValue(changed, "S", *sparse.object, policy));
    EXPECT_TRUE(changed.HasValue("S"));

    // No value serializer: false.
    auto unwritable = MakeParamObject(bare, true, false);
    // Unlike a value left out by its metadata, an object that cannot be written makes the call
    // fail.
    EXPECT_FALSE(WriteObjectValue(plain, "U", *unwritable, policy));
}

// An item whose own record carries metadata writes that metadata in a ".meta" of its own within the
// object's, beside its value.
TEST_F(ObjectPersistenceTest, AnItemWithMetadataOfItsOwnWritesIt)
{
    CMTSharedMetadata noteMetadata;
    // A read-only item beside the writable one, to show that the rule for read-only items holds
    // one level deeper too: "note.meta" must list "lock_context" alone.
    noteMetadata.AddPersistentMetadata(1.0);
    noteMetadata.AddLockContextMetadata("Mine");
    CMTSharedMetadata metadata;
    metadata.AddLockedMetadata(1.0);
    // Nothing sets the note later, so the "Text" read back below is the default from this record.
    metadata.AddWritableString("note", CStringInfo("Note", nullptr, "Text", &noteMetadata));
    CCaptureParam param;
    param.GetInfoRecord().SetFactory(&metadata);
    auto object = MakeParamObject(param);

    CMemDataObject stream(&undo);
    ASSERT_TRUE(WriteObjectValue(stream, "A", *object, policy));
    const CMemDataObject& meta = Nested(stream, "A.meta");
    // "locked" 1 is written in "Undo" here because no "lock_context" stands beside it. In the
    // first test a "lock_context" listing "Undo" kept it out.
    EXPECT_EQ(NamesIn(meta), (std::set<std::string>{"locked", "note", "note.meta"}));
    const CMemDataObject& noteMeta = Nested(meta, "note.meta");
    EXPECT_EQ(NamesIn(noteMeta), (std::set<std::string>{"lock_context"}));
    char* text = nullptr;
    ASSERT_TRUE(noteMeta.ReadString("lock_context", text));
    EXPECT_STREQ(text, "Mine");
    delete[] text;
    ASSERT_TRUE(meta.ReadString("note", text));
    EXPECT_STREQ(text, "Text");
    delete[] text;
    double locked = 0.0;
    EXPECT_TRUE(meta.ReadDouble("locked", locked));
    EXPECT_EQ(locked, 1.0);
}

// An item whose own record keeps it out of the operation is left out of the object's ".meta" like
// any later item; when no other item goes, no ".meta" is written at all.
TEST_F(ObjectPersistenceTest, AnItemItsRecordKeepsOutStartsNoMeta)
{
    // An empty optional or a null context means that the item is not added at all, which is a
    // different case from adding it with 0.
    struct SCase {
        const char* label;
        std::optional<double> persistent;
        const char* persistenceContext;
        bool noteWritten;
    };
    // The store is in "Undo" throughout. A plain context lets the note through when it names
    // "Undo", and a leading "-" keeps the note out of the context it names.
    const SCase cases[] = {
        {"record without metadata", std::nullopt, nullptr, true},
        {"persistent 1", 1.0, nullptr, true},
        {"persistent 0", 0.0, nullptr, false},
        {"context Undo", std::nullopt, "Undo", true},
        {"context Preset only", std::nullopt, "Preset", false},
        {"context -Undo", std::nullopt, "-Undo", false},
    };
    for (const SCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        CMTSharedMetadata noteMetadata;
        if (entry.persistent)
            noteMetadata.AddPersistentMetadata(*entry.persistent);
        if (entry.persistenceContext != nullptr)
            noteMetadata.AddPersistenceContextMetadata(entry.persistenceContext);
        // With neither item the record gets a null factory rather than an empty one, so the first
        // case really has no metadata.
        const bool described = entry.persistent || entry.persistenceContext != nullptr;
        const CStringInfo note("Note", nullptr, "Text", described ? &noteMetadata : nullptr);
        // The note is added before the lock. Without the lock, a note kept out must leave no empty
        // ".meta" behind; with it, the skipped first item must not stop "locked" from being
        // written.
        for (const bool withLock : {false, true}) {
            CMTSharedMetadata metadata;
            metadata.AddWritableString("note", note);
            if (withLock)
                metadata.AddLockedMetadata(1.0);
            CCaptureParam param;
            param.GetInfoRecord().SetFactory(&metadata);
            auto object = MakeParamObject(param);
            CMemDataObject stream(&undo);
            ASSERT_TRUE(WriteObjectValue(stream, "A", *object, policy));
            std::set<std::string> metaNames;
            if (entry.noteWritten)
                metaNames.insert("note");
            if (withLock)
                metaNames.insert("locked");
            // For "persistent 0" without the lock no item is left, so there is no "A.meta" for
            // Nested to open and the names of the outer store are compared instead. With the lock,
            // the same case expects "A.meta" with "locked" alone.
            if (metaNames.empty()) {
                EXPECT_EQ(NamesIn(stream), (std::set<std::string>{"A"}));
                continue;
            }
            EXPECT_EQ(NamesIn(Nested(stream, "A.meta")), metaNames) << "with lock " << withLock;
        }
    }
}

// A preset must not lift a lock: its ".meta" may carry a "lock_context" that would take the lock
// out of "Preset" and a "locked" 0; neither is read while the object is locked.
TEST_F(ObjectPersistenceTest, PresetCannotUnlockALockedObject)
{
    // "locked" is 1 and its context is "Preset", so the lock applies to the first stream below.
    // Value 2 differs from both the default 1 and the stored 7, so any change would show.
    CStandardParam locked(1.0, 1.0, 1.0);
    locked.param.SetValue(2.0);

    // What a preset saved where the lock did not apply.
    struct CMeta : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream& stream) const override
        {
            // The context comes first on purpose: if it were taken, the lock would no longer apply
            // to "Preset" and the "locked" 0 after it could get through.
            return stream.WriteString("lock_context", "Undo") && stream.WriteDouble("locked", 0.0);
        }
    } meta;
    CMemDataObject stream(&preset);
    EXPECT_TRUE(stream.WriteObject("A.meta", meta));
    EXPECT_TRUE(stream.WriteDouble("A", 7.0));

    // Passing over a locked object is not an error, so the call returns true although nothing
    // changes.
    EXPECT_TRUE(ReadObjectValue(stream, "A", *locked.object, policy));
    EXPECT_EQ(locked.param.GetValue(), 2.0);
    EXPECT_EQ(ParamItem(locked.Info(), "locked"), 1.0);
    EXPECT_EQ(StringItem(locked.Info(), "lock_context"), "Preset");

    // An unlocked object takes the preset's value (and a "lock_context", which unlocks nothing).
    CStandardParam open;
    EXPECT_TRUE(ReadObjectValue(stream, "A", *open.object, policy));
    EXPECT_EQ(open.param.GetValue(), 7.0);
    EXPECT_EQ(ParamItem(open.Info(), "locked"), 0.0);
    EXPECT_EQ(StringItem(open.Info(), "lock_context"), "Undo");

    // In "Undo" the lock does not apply: the item is read.
    struct CUnlock : Serialization::ISerialize {
        bool Serialize(Serialization::IWriteDataStream& stream) const override { return stream.WriteDouble("locked", 0.0); }
    } unlock;
    CMemDataObject undoStream(&undo);
    EXPECT_TRUE(undoStream.WriteObject("A.meta", unlock));
    EXPECT_TRUE(undoStream.WriteDouble("A", 7.0));
    // The lock is still 1 with context "Preset" when this starts. The store is in "Undo", so first
    // "locked" 0 and then the value 7 are taken.
    EXPECT_TRUE(ReadObjectValue(undoStream, "A", *locked.object, policy));
    EXPECT_EQ(ParamItem(locked.Info(), "locked"), 0.0);
    EXPECT_EQ(locked.param.GetValue(), 7.0);
}

TEST_F(ObjectPersistenceTest, AbsentMetaRunsTheItemsOverAnEmptyStore)
{
    CStandardParam a;
    // Both items are moved off their defaults first, so that falling back to them can be seen.
    SetParamItem(a.Info(), "locked", 1.0);
    SetStringItem(a.Info(), "lock_context", "Nowhere");
    CMemDataObject stream(&undo);
    EXPECT_TRUE(stream.WriteDouble("A", 5.0));
    EXPECT_TRUE(ReadObjectValue(stream, "A", *a.object, policy));
    // The items met their absent value: back to their defaults; then the value was read.
    EXPECT_EQ(ParamItem(a.Info(), "locked"), 0.0);
    EXPECT_EQ(StringItem(a.Info(), "lock_context"), "Preset");
    EXPECT_EQ(a.param.GetValue(), 5.0);

    // An incremental store leaves absent items alone.
    SetParamItem(a.Info(), "locked", 1.0);
    CMemDataObject incremental(&undo);
    // The flag is set before the read, which is when absent items are decided. "locked" stays 1,
    // yet 6 is still read, because the lock context is back to "Preset" and the store is in
    // "Undo".
    incremental.m_incremental = true;
    EXPECT_TRUE(incremental.WriteDouble("A", 6.0));
    EXPECT_TRUE(ReadObjectValue(incremental, "A", *a.object, policy));
    EXPECT_EQ(ParamItem(a.Info(), "locked"), 1.0);
    EXPECT_EQ(a.param.GetValue(), 6.0);
}

TEST_F(ObjectPersistenceTest, ReadObjectsReadsPriorityFirst)
{
    // The listeners hold a reference to this vector, so it is declared before the entries that own
    // them.
    std::vector<std::string> order;
    // Each entry lives on the heap, so the addresses given to the object, the listener and the
    // dictionary stay valid while the vector of entries grows.
    struct CEntry {
        CCaptureParam param;
        std::unique_ptr<Runtime::CDynamicObject> object;
        std::unique_ptr<Core::ICommand> listener;
    };
    std::vector<std::unique_ptr<CEntry>> entries;
    Runtime::CDynamicObjectsDictionary dictionary;
    CMemDataObject stream;
    // NaN and 0 go to the second pass.
    const std::vector<std::pair<std::string, double>> priorities = {
        {"a", -1.0}, {"b", 2.0}, {"c", 0.0}, {"d", std::nan("")}, {"e", 0.5}};
    for (const auto& [name, priority] : priorities) {
        auto entry = std::make_unique<CEntry>();
        CMTSharedMetadata metadata;
        // NaN needs its own test, as every ordered comparison with it is false and "d" would
        // otherwise lose its item.
        if (priority >= 0.0 || std::isnan(priority))
            metadata.AddParam("persistence_priority",
                              CParamInfo(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 0.0, 5.0, priority));
        entry->param.GetInfoRecord().CopyFrom(
            CParamInfo(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 0.0, 10.0, 0.0, nullptr, &metadata));
        entry->object = MakeParamObject(entry->param);
        // Logs its name whenever the value of its parameter changes, which turns the order of
        // reading into an order of names.
        struct CLog : Core::ICommand {
            CLog(std::vector<std::string>& log, std::string name) : log(log), name(std::move(name)) {}
            void Execute() override { log.push_back(name); }
            std::vector<std::string>& log;
            std::string name;
        };
        entry->listener = std::make_unique<CLog>(order, name);
        entry->param.GetValueChangedEventProvider().AddListenerRef(*entry->listener);
        // The dictionary gets a bare pointer; the entry keeps the object.
        dictionary.Add(name.c_str(), entry->object.get(), false);
        // 3 differs from the default 0, so reading it fires the change event exactly when the
        // entry is read.
        EXPECT_TRUE(stream.WriteDouble(name.c_str(), 3.0));
        entries.push_back(std::move(entry));
    }
    EXPECT_TRUE(ReadObjects(stream, dictionary, policy));
    ASSERT_EQ(order.size(), 5u);
    // The first two are compared as a set: "b" and "e" must come before the others, but their
    // order between themselves is left open.
    std::set<std::string> first(order.begin(), order.begin() + 2);
    EXPECT_EQ(first, (std::set<std::string>{"b", "e"}));
    // Within an entry the listener is destroyed before the parameter, so it is taken off the event
    // first; the parameter would otherwise refer to a deleted listener.
    for (auto& entry : entries)
        entry->param.GetValueChangedEventProvider().RemoveListenerRef(*entry->listener);
    // Drops the bare pointers while the objects they lead to still exist.
    dictionary.Clear();
}

TEST_F(ObjectPersistenceTest, DefaultsAndResets)
{
    CCaptureCurve curve;
    curve.GetInfoRecord().SetDefaultFunction(Math::CConstantFunction(2.0));
    auto curveObject = std::make_unique<Runtime::CDynamicObject>();
    // The curve is offered under a read-only and a writable interface, each with its own type id.
    // GetObjectTypeId reports the read-only one, as it does for the parameter below.
    TestSupport::AddFace<IConstCaptureCurve>(*curveObject, &curve, Runtime::TTypeInfo<IConstCaptureCurve>::Id());
    TestSupport::AddFace<ICaptureCurve>(*curveObject, &curve, Runtime::TTypeInfo<ICaptureCurve>::Id());
    // A clone of the default function is not the default function.
    curve.SetValue(curve.GetInfo().GetDefaultFunction());
    // The comparison goes by identity, not content: a function that gives the same constant 2
    // still counts as a changed curve.
    EXPECT_FALSE(IsObjectAtDefault(*curveObject));
    EXPECT_EQ(GetObjectTypeId(*curveObject), Runtime::TTypeInfo<IConstCaptureCurve>::Id());

    CStandardParam a;
    a.param.SetValue(6.0);
    EXPECT_FALSE(IsObjectAtDefault(*a.object));
    EXPECT_TRUE(ResetObjectToDefault(*a.object));
    EXPECT_EQ(a.param.GetValue(), 1.0);
    EXPECT_TRUE(IsObjectAtDefault(*a.object));
    EXPECT_EQ(GetObjectTypeId(*a.object), Runtime::TTypeInfo<IConstCaptureParam>::Id());
    // The item's default is the "Preset" its metadata was built with, so setting "Undo" moves it
    // off.
    EXPECT_TRUE(IsMetadataItemAtDefault(*a.Info().GetFactory(), "lock_context"));
    SetStringItem(a.Info(), "lock_context", "Undo");
    EXPECT_FALSE(IsMetadataItemAtDefault(*a.Info().GetFactory(), "lock_context"));

    CCaptureString text("x");
    auto textObject = TestSupport::MakeStringObject(text);
    EXPECT_FALSE(IsObjectAtDefault(*textObject));
    EXPECT_TRUE(ResetToDefault(*textObject));
    EXPECT_STREQ(text.GetValue(), "");

    // An object without any interface cannot be reset, is not at a default and has a null type id;
    // callers have to expect that null.
    Runtime::CDynamicObject nothing;
    EXPECT_FALSE(ResetToDefault(nothing));
    EXPECT_FALSE(ResetObjectToDefault(nothing));
    EXPECT_FALSE(IsObjectAtDefault(nothing));
    EXPECT_EQ(GetObjectTypeId(nothing), nullptr);
}

} // namespace
} // namespace Vesk::DataModel::Objects
