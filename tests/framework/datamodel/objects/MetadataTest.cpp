// Object metadata: items attach to every kind of record, notify, and clone with their object.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/core/runtime/IUnchangingNamedObjectsFactory.h"
#include "framework/core/runtime/TObjectFactory.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/datamodel/objects/CMTCaptureParam.h"
#include "framework/datamodel/objects/CMTCaptureString.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/IDynamicPropertyValueLoader.h"
#include "framework/datamodel/objects/MetadataReaders.h"
#include "framework/datamodel/objects/TRuntimeObjectFactory.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace {

using namespace Vesk;
using namespace Vesk::DataModel;
using namespace Vesk::DataModel::Objects;
using TestSupport::CRecordingListener;

template <class I>
std::unique_ptr<I> Create(const Runtime::IClonableNamedObjectsFactory* metadata, const char* name)
{
    return std::unique_ptr<I>(static_cast<I*>(metadata->CreateNamedObject(name, Runtime::TTypeInfo<I>::Id(), nullptr)));
}

// A handle on an item's face filed under an identifier of its own (no type record).
template <class I>
std::unique_ptr<I> CreateAs(const Runtime::IClonableNamedObjectsFactory* metadata, const char* name, const char* id)
{
    return std::unique_ptr<I>(static_cast<I*>(metadata->CreateNamedObject(name, id, nullptr)));
}

// Builds ten items of mixed kinds. The name count of 10 in the first test and the item tables
// further down depend on this list, so an item added or renamed here has to be followed there.
CMTSharedMetadata StandardMetadata()
{
    CMTSharedMetadata metadata;
    metadata.AddPersistentMetadata(1);
    metadata.AddPersistentWhenDefaultMetadata(0);
    // Given a value, the locked item also answers the writable ICaptureParam face; added without
    // an argument, as readOnlyLock does in the first test, it does not.
    metadata.AddLockedMetadata(1);
    metadata.AddLockContextMetadata("Preset");
    metadata.AddPersistenceContextMetadata("-Incremental");
    // The argument serves twice: it is the item's value and the maximum in its parameter record,
    // so both read back as 10.
    metadata.AddMaxSlopeMetadata(10);
    metadata.AddWritableParam("priority", CParamInfo(kParamBoolean, "Priority", nullptr, nullptr, nullptr, 0, 1, 1));
    metadata.AddCurve("shape", CCurveInfo("Shape"));
    metadata.AddSurface("field", CSurfaceInfo("Field"));
    metadata.AddWritableCustomProperty("slot", CCustomPropertyInfo("Slot"));
    // The local is an lvalue inside this expression, so the result is built by the copy
    // constructor and the original is destroyed on return. Each test therefore starts from a copy
    // that has outlived the metadata its items were added to.
    return CMTSharedMetadata(metadata);
}

// A look-up has to match both the name and the requested interface, so one item can give a handle
// for one face and null for another. The test goes through the items by kind, then through the
// list of names, and ends with the rules for duplicates and for finding the lock.
TEST(MetadataTest, StandardItemsAnswerThroughTheirInterfaces)
{
    CMTSharedMetadata metadata = StandardMetadata();
    EXPECT_NE(Create<IConstCaptureParam>(&metadata, "persistent"), nullptr);
    EXPECT_EQ(Create<ICaptureParam>(&metadata, "persistent"), nullptr);       // read-only item
    EXPECT_EQ(Create<IConstCaptureString>(&metadata, "persistent"), nullptr); // another kind
    EXPECT_EQ(Create<IConstCaptureParam>(&metadata, "missing"), nullptr);

    auto slope = Create<IConstCaptureParam>(&metadata, "max_slope");
    ASSERT_NE(slope, nullptr);
    EXPECT_EQ(slope->GetValue(), 10);
    EXPECT_EQ(slope->GetInfo().GetMax(), 10);
    EXPECT_STREQ(slope->GetInfo().GetName(), "Max Parameter Slope");

    auto persistent = Create<IConstCaptureParam>(&metadata, "persistent");
    // The text is handed over as an array the caller must free, hence the char[] form of
    // unique_ptr, which releases it with delete[]. The value 1 of this item reads as "Yes".
    std::unique_ptr<char[]> text(persistent->GetValueText());
    EXPECT_STREQ(text.get(), "Yes");
    EXPECT_STREQ(persistent->GetInfo().GetDescription(), "Object not saved if false");

    auto context = Create<ICaptureString>(&metadata, "lock_context");
    ASSERT_NE(context, nullptr);
    EXPECT_STREQ(context->GetValue(), "Preset");
    EXPECT_NE(Create<IConstCaptureCurve>(&metadata, "shape"), nullptr);
    EXPECT_NE(Create<IConstCaptureSurface>(&metadata, "field"), nullptr);
    EXPECT_NE(Create<ICaptureCustomProperty>(&metadata, "slot"), nullptr);

    std::set<std::string> names;
    // The iterator belongs to the caller and has to be positioned with First() before the loop
    // tests IsEnd().
    std::unique_ptr<Containers::IConstValueIterator<const char*>> it(metadata.NewNamesIterator());
    for (it->First(); !it->IsEnd(); it->Next())
        names.insert(it->GetValue());
    // The set drops repeats, so a size of 10 means ten distinct names, one for each Add call in
    // StandardMetadata.
    EXPECT_EQ(names.size(), 10u);
    EXPECT_EQ(names.count("locked"), 1u);

    // Adding a name twice keeps the first item.
    EXPECT_EQ(metadata.AddLockedMetadata(), nullptr);
    // The result is a writable face owned by the caller. That is why a read-only lock gives null
    // just as an absent factory does, and why callers have to test the pointer before using it.
    std::unique_ptr<ICaptureParam> locked(FindLockedItem(&metadata));
    EXPECT_NE(locked, nullptr);
    CMTSharedMetadata readOnlyLock;
    readOnlyLock.AddLockedMetadata();
    EXPECT_EQ(FindLockedItem(&readOnlyLock), nullptr);
    EXPECT_EQ(FindLockedItem(nullptr), nullptr);
}

TEST(MetadataTest, EveryItemOfACloneAnswersItsRecordEventsAndCaptureFacesAndOnlyAWritableOneItsWritableFace)
{
    // The faces are requested from a clone rather than from the source, so the test also shows
    // that cloning loses none of them.
    const CMTSharedMetadata source = StandardMetadata();
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(source.Clone());
    // The item column is the look-up key and the record column is the name stored in the item's
    // record; the two differ, as in "lock_context" against "Lock Context". For "priority", "shape"
    // and "slot" the record name is the one given to the info object in StandardMetadata.
    const struct {
        const char* item;
        const char* record;
        bool writable;
    } cases[] = {
        {"persistent", "Persistent", false},
        {"locked", "Locked", true},
        {"lock_context", "Lock Context", true},
        {"persistence_context", "Persistence Context", false},
        {"priority", "Priority", true},
        {"shape", "Shape", false},
        {"slot", "Slot", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        auto record = CreateAs<IConstObjectInfo>(clone.get(), c.item, kConstObjectInfoId);
        // The assertion ends the test on null, because the next line dereferences the record.
        ASSERT_NE(record, nullptr);
        EXPECT_STREQ(record->GetName(), c.record);
        EXPECT_NE(CreateAs<Core::IValueChangedEventProvider>(clone.get(), c.item, kValueChangedEventProviderId), nullptr);
        const bool isParam = Create<IConstCaptureParam>(clone.get(), c.item) != nullptr;
        const bool isString = Create<IConstCaptureString>(clone.get(), c.item) != nullptr;
        const bool isCurve = Create<IConstCaptureCurve>(clone.get(), c.item) != nullptr;
        const bool isProperty = Create<IConstCaptureCustomProperty>(clone.get(), c.item) != nullptr;
        // Each bool counts as 0 or 1 in the sum, so 1 means the item is of exactly one kind. For
        // "slot" the sum is 0 + 0 + 0 + 1; an item answering as both a parameter and a string
        // would give 2.
        EXPECT_EQ(isParam + isString + isCurve + isProperty, 1);
        // All four writable faces are tried because the table does not give the kind of an item.
        // "shape" is a curve but answers none of them, so the result is false, as its row expects.
        const bool writable = Create<ICaptureParam>(clone.get(), c.item) != nullptr ||
                              Create<ICaptureString>(clone.get(), c.item) != nullptr ||
                              Create<ICaptureCurve>(clone.get(), c.item) != nullptr ||
                              Create<ICaptureCustomProperty>(clone.get(), c.item) != nullptr;
        EXPECT_EQ(writable, c.writable);
    }
    // A face requested by an id of its own follows the same rule as the others: an unknown name
    // gives null.
    EXPECT_EQ(CreateAs<IConstObjectInfo>(clone.get(), "missing", kConstObjectInfoId), nullptr);
}

// Copies share the items until one is written through: what one copy writes reaches neither its
// source nor the other copies, handles taken before the write included, and a copy of the written
// one carries what was written.
TEST(MetadataTest, AWriteThroughOneCopyReachesNeitherItsSourceNorTheOtherCopies)
{
    const CMTSharedMetadata source = StandardMetadata();
    // Both copies are taken before anything is written, so source, a and b start out with the same
    // items.
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> a(source.Clone());
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> b(source.Clone());
    // This handle is kept open across the writes to a. Reading 1 through it afterwards shows that
    // the writes did not change the item it had already been given.
    auto bLocked = Create<IConstCaptureParam>(b.get(), "locked");
    // CreateReadingObject takes the factory by reference and returns an untyped pointer, so the
    // requested id must again match the type of the cast.
    std::unique_ptr<IConstCaptureParam> aReading(
        static_cast<IConstCaptureParam*>(CreateReadingObject(*a, "locked", Runtime::TTypeInfo<IConstCaptureParam>::Id())));
    ASSERT_NE(aReading, nullptr);
    EXPECT_EQ(aReading->GetValue(), 1);
    // The reading handle is released here, so none is open on a when its items are written for the
    // first time.
    aReading.reset();

    // The writing handle is a temporary that dies at the end of the statement. The values are read
    // back through new handles, which shows that the write stayed in the metadata and not just in
    // the handle.
    Create<ICaptureParam>(a.get(), "locked")->SetValue(0);
    Create<ICaptureString>(a.get(), "lock_context")->SetValue("Elsewhere");
    EXPECT_EQ(Create<IConstCaptureParam>(a.get(), "locked")->GetValue(), 0);
    EXPECT_STREQ(Create<IConstCaptureString>(a.get(), "lock_context")->GetValue(), "Elsewhere");
    // The casts give both entries one type. Without them one would be a pointer to const
    // CMTSharedMetadata and the other a pointer to the non-const base, and no element type could
    // be deduced for the braced list.
    for (const Runtime::IClonableNamedObjectsFactory* other :
         {static_cast<const Runtime::IClonableNamedObjectsFactory*>(&source),
          static_cast<const Runtime::IClonableNamedObjectsFactory*>(b.get())}) {
        EXPECT_EQ(Create<IConstCaptureParam>(other, "locked")->GetValue(), 1);
        EXPECT_STREQ(Create<IConstCaptureString>(other, "lock_context")->GetValue(), "Preset");
    }
    EXPECT_EQ(bLocked->GetValue(), 1);

    // This copy is taken after the write, so it starts from 0 and not from the 1 of the source.
    // Setting it to 1 must then leave a at 0, so a copy of a changed copy is independent as well.
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> c(a->Clone());
    EXPECT_EQ(Create<IConstCaptureParam>(c.get(), "locked")->GetValue(), 0);
    Create<ICaptureParam>(c.get(), "locked")->SetValue(1);
    EXPECT_EQ(Create<IConstCaptureParam>(a.get(), "locked")->GetValue(), 0);
    // The read-only items answer alike in every copy.
    EXPECT_EQ(Create<IConstCaptureParam>(c.get(), "max_slope")->GetValue(), 10);
    EXPECT_EQ(Create<ICaptureParam>(c.get(), "max_slope"), nullptr);
}

// A read in place answers what a reading handle answers, in the source, in a copy that took and
// changed its own writable items and in a copy still sharing them; a face an item lacks, a writable
// face and a missing name run no read.
TEST(MetadataTest, AReadInPlaceSeesWhatAReadingHandleSees)
{
    const CMTSharedMetadata source = StandardMetadata();
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> changed(source.Clone());
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> sharing(source.Clone());
    // Both writes come before the table is read, so the second row has items of its own while the
    // third has not been written through.
    Create<ICaptureParam>(changed.get(), "locked")->SetValue(0);
    Create<ICaptureString>(changed.get(), "lock_context")->SetValue("Elsewhere");
    const struct {
        const Runtime::IClonableNamedObjectsFactory* metadata;
        const char* what;
        double locked;
        const char* lockContext;
    } cases[] = {{&source, "source", 1, "Preset"},
                 {changed.get(), "changed copy", 0, "Elsewhere"},
                 {sharing.get(), "sharing copy", 1, "Preset"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The starting value of -1 is none of the expected results (0, 1 and 10), so a callback
        // that never ran could not pass for a correct read.
        double value = -1;
        EXPECT_TRUE(ReadItem<IConstCaptureParam>(*c.metadata, "locked",
                                                 [&](const IConstCaptureParam& item) { value = item.GetValue(); }));
        EXPECT_EQ(value, c.locked);
        std::string text;
        // The callback copies the text into a std::string, so the comparison that follows does not
        // depend on the item reference after the read has ended.
        EXPECT_TRUE(ReadItem<IConstCaptureString>(*c.metadata, "lock_context",
                                                  [&](const IConstCaptureString& item) { text = item.GetValue(); }));
        EXPECT_EQ(text, c.lockContext);
        EXPECT_TRUE(ReadItem<IConstCaptureParam>(*c.metadata, "max_slope",
                                                 [&](const IConstCaptureParam& item) { value = item.GetInfo().GetMax(); }));
        EXPECT_EQ(value, 10);
        std::string recordName;
        // The record face is filed under an id of its own, so the id is passed explicitly as the
        // last argument, as CreateAs does for handles.
        EXPECT_TRUE(ReadItem<IConstObjectInfo>(
            *c.metadata, "persistent", [&](const IConstObjectInfo& info) { recordName = info.GetName(); }, kConstObjectInfoId));
        EXPECT_EQ(recordName, "Persistent");

        bool ran = false;
        // The generic parameter lets one callback stand in for any item type. The flag is shared
        // by the four reads below and checked once after them, so a single callback run in any of
        // them is caught.
        const auto mark = [&](const auto&) { ran = true; };
        EXPECT_FALSE(ReadItem<IConstCaptureString>(*c.metadata, "locked", mark));
        // This item does have a writable face, and Create would return it; reading in place
        // refuses it all the same, so a change has to go through a handle.
        EXPECT_FALSE(ReadItem<ICaptureParam>(*c.metadata, "locked", mark));
        EXPECT_FALSE(ReadItem<IConstCaptureParam>(*c.metadata, "display_name", mark));
        // A null name is accepted and treated like a missing one: the read returns false.
        EXPECT_FALSE(ReadItem<IConstCaptureParam>(*c.metadata, nullptr, mark));
        EXPECT_FALSE(ran);
    }
    // A read of the sharing copy left it sharing: a write through it still reaches no other copy.
    Create<ICaptureParam>(sharing.get(), "locked")->SetValue(0);
    EXPECT_EQ(Create<IConstCaptureParam>(&source, "locked")->GetValue(), 1);
}

// The shared metadata behind a factory reference is found whichever way the reference was taken,
// and no other factory is taken for one.
TEST(MetadataTest, OnlyASharedMetadataIsSeenAsOne)
{
    const CMTSharedMetadata source = StandardMetadata();
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(source.Clone());
    // An aggregate is a factory too, but not a shared metadata, so it serves as the case that must
    // give null.
    const CNamedObjectsFactoryAggregate aggregate;
    const Runtime::IClonableNamedObjectsFactory& viaBase = source;
    EXPECT_EQ(AsSharedMetadata(viaBase), &source);
    // If both sides were null this comparison would still hold, which is why the next line checks
    // separately that the result is not null.
    EXPECT_EQ(AsSharedMetadata(*clone), dynamic_cast<const CMTSharedMetadata*>(clone.get()));
    EXPECT_NE(AsSharedMetadata(*clone), nullptr);
    EXPECT_EQ(AsSharedMetadata(aggregate), nullptr);
}

// More names than the metadata keeps bits for its look-ups: every item is found, in the metadata
// and in its clone, with its own value, and names it lacks are not.
TEST(MetadataTest, ManyItemsAreEachFoundAndMissingNamesAreNot)
{
    constexpr int kItems = 150;
    CMTSharedMetadata metadata;
    for (int i = 0; i < kItems; ++i) {
        const std::string name = "item " + std::to_string(i);
        // The index is also the value, so reading item 37 as 37 proves that the right item was
        // found and not a neighbour. The range of 0 to 1000 holds every index up to 149. The name
        // string dies at the end of each pass while the look-ups run later, so they cannot rely on
        // this pointer.
        metadata.AddParam(name.c_str(), CParamInfo(kParamContinuous, name.c_str(), nullptr, nullptr, nullptr, 0, 1000, i));
    }
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(metadata.Clone());
    for (const Runtime::IClonableNamedObjectsFactory* factory :
         {static_cast<const Runtime::IClonableNamedObjectsFactory*>(&metadata),
          static_cast<const Runtime::IClonableNamedObjectsFactory*>(clone.get())}) {
        for (int i = 0; i < kItems; ++i) {
            const std::string name = "item " + std::to_string(i);
            auto item = Create<IConstCaptureParam>(factory, name.c_str());
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->GetValue(), i) << name;
            EXPECT_EQ(Create<IConstCaptureParam>(factory, ("missing " + std::to_string(i)).c_str()), nullptr);
        }
        EXPECT_EQ(Create<IConstCaptureParam>(factory, ""), nullptr);
        // "item" is the beginning of all 150 names, yet it must find nothing: a name matches as a
        // whole, not by prefix.
        EXPECT_EQ(Create<IConstCaptureParam>(factory, "item"), nullptr);
    }
}

// Runs the same checks on the records of five kinds of object, then follows the changed lock value
// through both ways of copying a record, and ends with what the helper queries answer when there
// is no metadata.
TEST(MetadataTest, ItemsAttachToEveryKindOfObjectNotifyAndCloneWithIt)
{
    CMTSharedMetadata metadata = StandardMetadata();
    CCaptureParam param;
    CCaptureString text;
    CCaptureCurve curve;
    CCaptureSurface surface;
    CCaptureCustomProperty property;
    param.GetInfoRecord().SetFactory(&metadata);
    text.GetInfoRecord().SetFactory(&metadata);
    curve.GetInfoRecord().SetFactory(&metadata);
    surface.GetInfoRecord().SetFactory(&metadata);
    property.GetInfoRecord().SetFactory(&metadata);
    // The five records are viewed through their common read interface, so one loop covers all the
    // kinds.
    const IConstObjectInfo* records[] = {&param.GetObjectInfo(), &text.GetObjectInfo(), &curve.GetObjectInfo(),
                                         &surface.GetObjectInfo(), &property.GetObjectInfo()};
    for (const IConstObjectInfo* record : records) {
        ASSERT_NE(record->GetFactory(), nullptr);
        EXPECT_NE(record->GetFactory(), &metadata); // each record keeps its own clone
        EXPECT_TRUE(IsPersistent(*record));
        EXPECT_FALSE(IsReadOnly(*record));
        auto locked = Create<ICaptureParam>(record->GetFactory(), "locked");
        ASSERT_NE(locked, nullptr);
        // The listener has to be attached before the write to see it. The lock starts at 1, so
        // setting 0 is a real change and must be reported exactly once. Declared after the handle,
        // the listener is destroyed before the handle whose provider it was given.
        CRecordingListener changes(locked->GetValueChangedEventProvider());
        locked->SetValue(0);
        EXPECT_EQ(changes.GetCount(), 1);
        // A second handle sees the same item.
        EXPECT_EQ(Create<IConstCaptureParam>(record->GetFactory(), "locked")->GetValue(), 0);
    }

    // A copied record carries a deep copy: the changed value, independent from then on.
    CParamInfo copy(param.GetInfo());
    // The loop above left the lock of param at 0, and the copy has to carry that value rather than
    // the original 1.
    EXPECT_EQ(Create<IConstCaptureParam>(copy.GetFactory(), "locked")->GetValue(), 0);
    Create<ICaptureParam>(copy.GetFactory(), "locked")->SetValue(1);
    EXPECT_EQ(Create<IConstCaptureParam>(param.GetInfo().GetFactory(), "locked")->GetValue(), 0);
    CCaptureParam other;
    // CopyFrom fills a record that already exists, a different path from the copy constructor
    // above, and it must bring the metadata along too.
    other.GetInfoRecord().CopyFrom(param.GetInfo());
    EXPECT_EQ(Create<IConstCaptureParam>(other.GetInfo().GetFactory(), "locked")->GetValue(), 0);
    EXPECT_STREQ(Create<IConstCaptureString>(other.GetInfo().GetFactory(), "persistence_context")->GetValue(), "-Incremental");

    // Metadata of a record without metadata, or without the item.
    CParamInfo bare;
    // With no factory the queries fall back to defaults: a record counts as persistent and not as
    // a reference.
    EXPECT_TRUE(IsPersistent(bare));
    EXPECT_FALSE(IsReference(bare));
    CMTSharedMetadata selfPlugin;
    // This single call turns all three answers round: the record becomes non-persistent, read-only
    // and a reference.
    selfPlugin.AddSelfPluginMetadata();
    bare.SetFactory(&selfPlugin);
    EXPECT_FALSE(IsPersistent(bare));
    EXPECT_TRUE(IsReadOnly(bare));
    EXPECT_TRUE(IsReference(bare));
}

struct CLoader : IDynamicPropertyValueLoader {
    static constexpr const char* ClassId = "{7A0D2B31-5C1E-4E8A-9D0B-2F4C6A8E1B3D}";
    IDynamicPropertyValue* Load(const char*) override { return nullptr; }
};

// A string item and an object factory share one name here, and the requested interface decides
// between them: the loader id reaches the factory, while a request for a string still finds the
// item.
TEST(MetadataTest, AggregateAnswersFirst)
{
    // The class is registered before an object is requested, because the runtime factory below is
    // given just a name and a class id and no way of its own to construct a CLoader.
    Runtime::RegisterClass(CLoader::ClassId, IDynamicPropertyValueLoader::InterfaceId,
                           &Runtime::TObjectFactory<CLoader, IDynamicPropertyValueLoader>::GetInstance());
    CMTSharedMetadata metadata;
    metadata.AddString("wav_file_loader", CStringInfo("Loader"));
    metadata.AddObjectsFactory(
        TRuntimeObjectFactory<IDynamicPropertyValueLoader, IDynamicPropertyValueLoader>("wav_file_loader", CLoader::ClassId));
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> clone(metadata.Clone());
    void* loader = clone->CreateNamedObject("wav_file_loader", IDynamicPropertyValueLoader::InterfaceId, nullptr);
    ASSERT_NE(loader, nullptr);
    // The object came back as an untyped pointer, which cannot be deleted directly, so it goes
    // back to the factory that made it, with the same interface id.
    EXPECT_TRUE(clone->DestroyNamedObject(loader, IDynamicPropertyValueLoader::InterfaceId));
    EXPECT_EQ(clone->CreateNamedObject("other", IDynamicPropertyValueLoader::InterfaceId, nullptr), nullptr);
    EXPECT_NE(Create<IConstCaptureString>(clone.get(), "wav_file_loader"), nullptr);
}

// A factory that never changes, counting how often it is cloned.
struct CCountedUnchangingFactory : Runtime::IUnchangingNamedObjectsFactory {
    // The counter is held by reference, so all clones count in the same int, which therefore has
    // to outlive them.
    explicit CCountedUnchangingFactory(int& clones) : clones(clones) {}
    void* CreateNamedObject(const char* name, const char*, void*) const override
    {
        // Answers with the address of the counter, which is the same in every clone, so a test can
        // tell by comparing pointers that this factory was reached. The null check comes first
        // because a std::string must not be built from a null pointer.
        return name != nullptr && std::string(name) == "answer" ? const_cast<int*>(&clones) : nullptr;
    }
    // What CreateNamedObject returned is the test's own counter and not an allocated object, so
    // there is nothing to destroy.
    bool DestroyNamedObject(void*, const char*) const override { return false; }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    IClonableNamedObjectsFactory* Clone() const override
    {
        // The counter can change in a const method because constness does not extend through a
        // reference member.
        ++clones;
        return new CCountedUnchangingFactory(clones);
    }
    int& clones;
};

TEST(MetadataTest, CopiesShareFactoriesThatNeverChangeAndCloneTheOthers)
{
    int clones = 0;
    auto metadata = std::make_unique<CMTSharedMetadata>();
    metadata->AddObjectsFactory(CCountedUnchangingFactory(clones));
    // A metadata is a factory that changes: its items can be set.
    CMTSharedMetadata inner;
    inner.AddWritableParam("level", CParamInfo(kParamContinuous, "Level", nullptr, nullptr, nullptr, 0, 1, 0.25));
    metadata->AddObjectsFactory(inner);
    // Adding the temporary takes one clone, since the metadata cannot keep an argument that dies
    // with the statement. The count must then stay at 1 through both copies below.
    ASSERT_EQ(clones, 1);

    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> copy(metadata->Clone());
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> copyOfCopy(copy->Clone());
    EXPECT_EQ(clones, 1);
    // The shared factory outlives the metadata it was added to.
    metadata.reset();
    // The metadata the factory was added to is gone by now, yet a copy of its copy still reaches
    // it, so the copies keep it alive between them.
    EXPECT_EQ(copyOfCopy->CreateNamedObject("answer", "any", nullptr), &clones);

    // Each copy has a level of its own.
    auto level = Create<ICaptureParam>(copy.get(), "level");
    ASSERT_NE(level, nullptr);
    level->SetValue(0.75);
    EXPECT_EQ(Create<IConstCaptureParam>(copy.get(), "level")->GetValue(), 0.75);
    // copyOfCopy was cloned from copy before the write, so it keeps the original 0.25 while copy
    // reads 0.75.
    EXPECT_EQ(Create<IConstCaptureParam>(copyOfCopy.get(), "level")->GetValue(), 0.25);

    // A factory added after a copy was taken reaches only the metadata it was added to.
    CMTSharedMetadata source;
    source.AddObjectsFactory(CCountedUnchangingFactory(clones));
    // This copy shares the list of factories as it stands now; the addition on the next line must
    // not show up in it.
    std::unique_ptr<Runtime::IClonableNamedObjectsFactory> before(source.Clone());
    source.AddObjectsFactory(inner);
    EXPECT_NE(Create<IConstCaptureParam>(&source, "level"), nullptr);
    EXPECT_EQ(Create<IConstCaptureParam>(before.get(), "level"), nullptr);
    EXPECT_EQ(before->CreateNamedObject("answer", "any", nullptr), &clones);
}

// A metadata of read-only items and factories that never change (the file loaders a mixer hands
// every plug-in slot) is shared by the copies of a metadata it is added to, as such a factory is;
// one with a writable item, or with a factory that changes, is cloned with every copy.
TEST(MetadataTest, AMetadataThatCannotChangeIsSharedLikeAnUnchangingFactory)
{
    // The count is not checked in this test; the address of the variable is what identifies the
    // factory further down.
    int clones = 0;
    struct SCase {
        const char* what;
        bool writableItem;
        bool changingFactory;
        bool unchanging;
    };
    // The first case has nothing that can change, and the other two each switch on one flag, so
    // either cause is shown to be sufficient without the other.
    for (const SCase& c : {SCase{"read-only items, unchanging factories", false, false, true},
                           SCase{"a writable item", true, false, false}, SCase{"a factory that changes", false, true, false}}) {
        SCOPED_TRACE(c.what);
        CMTSharedMetadata inner;
        inner.AddReadOnlyMetadata();
        inner.AddObjectsFactory(CCountedUnchangingFactory(clones));
        const CParamInfo level(kParamContinuous, "Level", nullptr, nullptr, nullptr, 0, 1, 0.25);
        if (c.writableItem)
            inner.AddWritableParam("level", level);
        if (c.changingFactory) {
            CMTSharedMetadata changing;
            changing.AddWritableParam("level", level);
            // The local metadata goes out of scope at the end of this block, so inner has to hold
            // something of its own rather than a pointer to it.
            inner.AddObjectsFactory(changing);
        }
        // One writable item is enough, even one level down. In the third case inner itself has
        // just a read-only item, but the "level" inside the factory it holds makes the answer
        // false.
        EXPECT_EQ(inner.IsUnchanging(), c.unchanging);

        CNamedObjectsFactoryAggregate aggregate;
        // No pointer to this clone is kept here, so releasing it is left to the aggregate.
        aggregate.Add(inner.Clone());
        EXPECT_EQ(aggregate.IsUnchanging(), c.unchanging);

        // The metadata it is added to is then as unchanging as it, and its copies still answer
        // through it.
        CMTSharedMetadata outer;
        outer.AddObjectsFactory(inner);
        EXPECT_EQ(outer.IsUnchanging(), c.unchanging);
        std::unique_ptr<Runtime::IClonableNamedObjectsFactory> copy(outer.Clone());
        // The request passes through two levels, from the copy to inner and from there to the
        // counting factory, and still comes back with the same address.
        EXPECT_EQ(copy->CreateNamedObject("answer", "any", nullptr), &clones);
        EXPECT_NE(Create<IConstCaptureParam>(copy.get(), "read_only"), nullptr);
    }
}

} // namespace
