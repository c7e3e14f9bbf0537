/*
 * Tests a group of named model objects that acts as one. It counts its capturing members and
 * announces only the first begin and the last end, relays member value changes, and is written to
 * and read from a memory stream under the persistency policy. A nested group becomes a data object
 * inside the parent stream. Groups link to members they do not own, so the tests declare the
 * members first and the group is destroyed before them.
 */
#include "framework/datamodel/CObjectsGroup.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/serialization/CDataBuffer.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/CDataModelPersistencyPolicy.h"
#include "framework/datamodel/CObjectsGroupContentDeSerializer.h"
#include "framework/datamodel/CObjectsGroupContentSerializer.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/FakeModelObjects.h"

namespace Vesk::DataModel {
namespace {

using Objects::CCaptureParam;
using Objects::CMTSharedMetadata;
using Objects::CParamInfo;
using Objects::kParamContinuous;
using Serialization::CMemDataObject;
using TestSupport::CRecordingListener;
using TestSupport::MakeParamObject;

// Lists the names on one level only: a nested group shows up as its own name, and its content has
// to be asked for separately. A set ignores the write order.
std::set<std::string> NamesIn(const CMemDataObject& stream)
{
    std::set<std::string> names;
    stream.ForEach([&](const char* name, const Serialization::CDataBuffer&) { names.insert(name); });
    return names;
}

// A parameter 0..10, default 1, with a writable "locked" item (so that it has a ".meta").
// skipAtDefault adds "persistent_when_default" 0.
struct CMember {
    // A priority below 0 means that no "persistence_priority" item is added. With serializer false
    // the object cannot be written, which the failure test uses.
    explicit CMember(double priority = -1.0, bool serializer = true, bool skipAtDefault = false)
    {
        CMTSharedMetadata metadata;
        metadata.AddLockedMetadata(0.0);
        if (skipAtDefault)
            metadata.AddPersistentWhenDefaultMetadata(0.0);
        if (priority >= 0.0)
            metadata.AddParam("persistence_priority",
                              CParamInfo(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 0.0, 5.0, priority));
        param.GetInfoRecord().CopyFrom(
            CParamInfo(kParamContinuous, nullptr, nullptr, nullptr, nullptr, 0.0, 10.0, 1.0, nullptr, &metadata));
        // The value starts equal to the record's default of 1, so a member nobody touches counts
        // as being at its default when it is written.
        param.SetValue(1.0);
        object = MakeParamObject(param, true, serializer);
    }
    // Declared before object, which is built around it, so the wrapper is destroyed first.
    CCaptureParam param;
    std::unique_ptr<Runtime::CDynamicObject> object;
};

TEST(CObjectsGroupTest, CaptureIsACountOfCapturingMembers)
{
    CMember a;
    CMember b;
    // Held by pointer so that the test can destroy the group while a member is still capturing.
    auto group = std::make_unique<CObjectsGroup>();
    // Not self-registering: the group goes before them.
    CRecordingListener begins([&] { return group->IsCapturing() ? 1.0 : 0.0; });
    CRecordingListener ends;
    group->GetBeginCaptureEventProvider().AddListenerRef(begins);
    group->GetEndCaptureEventProvider().AddListenerRef(ends);

    // Empty: nothing to do.
    group->BeginCapture();
    group->EndCapture();
    EXPECT_FALSE(group->IsCapturing());

    // The member is capturing before it joins, so adding it takes the count from 0 to 1 and raises
    // the group's begin.
    a.param.BeginCapture();
    ASSERT_TRUE(group->AddObject("a", a.object.get()));
    EXPECT_EQ(begins.GetCount(), 1);
    EXPECT_TRUE(group->IsCapturing());
    // The name is taken, so b is refused and stays free to join under its own name.
    EXPECT_FALSE(group->AddObject("a", b.object.get()));
    ASSERT_TRUE(group->AddObject("b", b.object.get()));
    // The count goes from 1 to 2, then to 1 and to 0. Only the last step raises an end, and b's
    // begin raises nothing because the group was already capturing.
    b.param.BeginCapture();
    a.param.EndCapture();
    EXPECT_EQ(ends.GetCount(), 0);
    b.param.EndCapture();
    EXPECT_EQ(begins.GetCount(), 1);
    EXPECT_EQ(ends.GetCount(), 1);
    // The listener samples IsCapturing while it is being notified, so 1.0 shows that the group's
    // state changes before its begin is raised.
    EXPECT_EQ(begins.GetSamples(), std::vector<double>{1.0});

    // The group's gesture reaches every member.
    group->BeginCapture();
    EXPECT_TRUE(a.param.IsCapturing());
    EXPECT_TRUE(b.param.IsCapturing());
    EXPECT_EQ(begins.GetCount(), 2);
    // Removing a capturing member lowers the count just as its end would: without a it is 1 and no
    // one is told, without b it is 0 and the end is raised.
    group->RemoveObject("a");
    EXPECT_EQ(ends.GetCount(), 1);
    group->RemoveObject("b");
    EXPECT_EQ(ends.GetCount(), 2);
    // Removing a name that is no longer there, or a null name, does nothing.
    group->RemoveObject("b");
    group->RemoveObject(nullptr);

    // Destroyed while a member captures: the listeners hear nothing.
    ASSERT_TRUE(group->AddObject("a", a.object.get()));
    // Removal did not end the member's own capture, so adding it again starts a third group
    // capture.
    EXPECT_EQ(begins.GetCount(), 3);
    group.reset();
    EXPECT_EQ(ends.GetCount(), 2);
    // The member is no longer followed.
    a.param.EndCapture();
    // This call and the one above would reach the destroyed group if it had left its listeners on
    // the member.
    a.param.SetValue(3.0);
}

TEST(CObjectsGroupTest, EveryMemberChangeIsRelayed)
{
    CMember a;
    CObjectsGroup group;
    CRecordingListener changes(group.GetValueChangedEventProvider());
    ASSERT_TRUE(group.AddObject("a", a.object.get()));
    // Three changes in a row give three notifications; they are not merged into one.
    a.param.SetValue(2.0);
    a.param.SetValue(3.0);
    a.param.SetValue(4.0);
    EXPECT_EQ(changes.GetCount(), 3);
    // The reset takes the member from 4 back to its default of 1, and that change is relayed like
    // any other, so the count goes from 3 to 4.
    group.ResetValue();
    EXPECT_EQ(a.param.GetValue(), 1.0);
    EXPECT_EQ(changes.GetCount(), 4);
    // Leaving the group is not a value change, so the count stays at 4, and later changes of the
    // member no longer reach the group.
    group.RemoveObject("a");
    EXPECT_EQ(changes.GetCount(), 4);
    a.param.SetValue(5.0);
    EXPECT_EQ(changes.GetCount(), 4);
}

class CObjectsGroupContentTest : public ::testing::Test {
protected:
    const IDataModelPersistencyPolicy* policy = &CDataModelPersistencyPolicy::GetInstance();
    // The policy lets the "locked" item travel in Undo but not in Preset, so streams with this
    // context get a ".meta" entry for members that have metadata.
    Containers::CNamedAttributes undo = TestSupport::ApplicativeContext("Undo");
};

TEST_F(CObjectsGroupContentTest, RoundTripWritesTheExpectedNames)
{
    CMember a;
    CMember b;
    CMember inner;
    CObjectsGroup nested;
    ASSERT_TRUE(nested.AddObject("I", inner.object.get()));
    auto nestedObject = TestSupport::MakeGroupObject(nested, policy);
    CObjectsGroup group;
    ASSERT_TRUE(group.AddObject("A", a.object.get()));
    ASSERT_TRUE(group.AddObject("B", b.object.get()));
    ASSERT_TRUE(group.AddObject("N", nestedObject.get()));
    a.param.SetValue(2.0);
    b.param.SetValue(3.0);
    inner.param.SetValue(4.0);

    CMemDataObject stream(&undo);
    ASSERT_TRUE(CObjectsGroupContentSerializer(group, policy).Serialize(stream));
    // The nested group has no metadata: no "N.meta".
    EXPECT_EQ(NamesIn(stream), (std::set<std::string>{"A.meta", "A", "B.meta", "B", "N"}));
    // The nested group's names are relative to its own data object: the member is "I" there, with
    // no trace of "N" in the name.
    const CMemDataObject* n = stream.GetBuffer("N")->GetObject();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(NamesIn(*n), (std::set<std::string>{"I.meta", "I"}));

    // 9 matches neither the written values nor the default of 1, so a member that the read passes
    // over would show up.
    a.param.SetValue(9.0);
    b.param.SetValue(9.0);
    inner.param.SetValue(9.0);
    CObjectsGroupContentDeSerializer reader(group, policy);
    EXPECT_TRUE(reader.DeSerialize(stream));
    EXPECT_TRUE(reader.m_read);
    EXPECT_EQ(a.param.GetValue(), 2.0);
    EXPECT_EQ(b.param.GetValue(), 3.0);
    EXPECT_EQ(inner.param.GetValue(), 4.0);

    // Without "N" the nested members meet their absent value (the default); the read reports it.
    CMemDataObject partial(&undo);
    // A and B get no ".meta" entry here, and their values are still read. A failed read does not
    // roll back: both keep the new values although the result is false.
    EXPECT_TRUE(partial.WriteDouble("A", 5.0));
    EXPECT_TRUE(partial.WriteDouble("B", 6.0));
    CObjectsGroupContentDeSerializer partialReader(group, policy);
    EXPECT_FALSE(partialReader.DeSerialize(partial));
    EXPECT_EQ(a.param.GetValue(), 5.0);
    EXPECT_EQ(b.param.GetValue(), 6.0);
    EXPECT_EQ(inner.param.GetValue(), 1.0);
}

// A member that the writer leaves out at its default is read back as its default, and the read
// succeeds; a member that the writer would have written still fails when it is missing.
TEST_F(CObjectsGroupContentTest, MembersLeftOutAtTheirDefaultReadBackWithSuccess)
{
    const Containers::CNamedAttributes preset = TestSupport::ApplicativeContext("Preset");
    // The casts give both entries the same type, which a braced list in a range-based for needs.
    // Both contexts have to behave alike, because neither is incremental.
    for (const Containers::IConstNamedAttributes* context : {static_cast<const Containers::IConstNamedAttributes*>(&preset),
                                                             static_cast<const Containers::IConstNamedAttributes*>(nullptr)}) {
        SCOPED_TRACE(context != nullptr ? "Preset" : "no context");
        // D has the skip item and stays at its default, so it is left out. C has the same item but
        // holds 2, so it is written. P has no skip item, so its entry is expected in the stream.
        CMember atDefault(-1.0, true, true);
        CMember changed(-1.0, true, true);
        CMember plain;
        CMember inner;
        CObjectsGroup nested;
        CMTSharedMetadata nestedMetadata;
        // A whole group can be left out too: this one carries the skip item and its only member
        // stays at 1, so "N" is never written.
        nestedMetadata.AddPersistentWhenDefaultMetadata(0.0);
        nested.GetInfoRecord().SetFactory(&nestedMetadata);
        ASSERT_TRUE(nested.AddObject("I", inner.object.get()));
        auto nestedObject = TestSupport::MakeGroupObject(nested, policy);
        CObjectsGroup group;
        ASSERT_TRUE(group.AddObject("D", atDefault.object.get()));
        ASSERT_TRUE(group.AddObject("C", changed.object.get()));
        ASSERT_TRUE(group.AddObject("P", plain.object.get()));
        ASSERT_TRUE(group.AddObject("N", nestedObject.get()));
        changed.param.SetValue(2.0);
        plain.param.SetValue(3.0);

        CMemDataObject stream(context);
        ASSERT_TRUE(CObjectsGroupContentSerializer(group, policy).Serialize(stream));
        EXPECT_FALSE(stream.HasValue("D"));
        EXPECT_FALSE(stream.HasValue("N"));
        EXPECT_TRUE(stream.HasValue("C"));

        // Inner is changed as well: it has no skip item of its own, yet its absence is no failure,
        // because the group around it was left out at its default.
        for (CMember* member : {&atDefault, &changed, &plain, &inner})
            member->param.SetValue(9.0);
        EXPECT_TRUE(CObjectsGroupContentDeSerializer(group, policy).DeSerialize(stream));
        EXPECT_EQ(atDefault.param.GetValue(), 1.0);
        EXPECT_EQ(changed.param.GetValue(), 2.0);
        EXPECT_EQ(plain.param.GetValue(), 3.0);
        EXPECT_EQ(inner.param.GetValue(), 1.0);

        // The policy would have had P written, so a missing "P" fails the read. The member is
        // still set to its default of 1 and does not keep the earlier 3.
        ASSERT_TRUE(stream.RemoveValue("P"));
        EXPECT_FALSE(CObjectsGroupContentDeSerializer(group, policy).DeSerialize(stream));
        EXPECT_EQ(plain.param.GetValue(), 1.0);
    }
}

TEST_F(CObjectsGroupContentTest, PriorityMembersAreReadFirst)
{
    CMember plain;
    CMember first(1.0);
    CObjectsGroup group;
    // The plain member joins first, so reading in the order of joining would show it the other's
    // starting value of 1 instead of 7.
    ASSERT_TRUE(group.AddObject("plain", plain.object.get()));
    ASSERT_TRUE(group.AddObject("first", first.object.get()));
    // The plain member reads the priority member's value when it is read.
    double seenByPlain = -1.0;
    struct CProbe : Core::ICommand {
        CProbe(double& seen, CCaptureParam& other) : seen(seen), other(other) {}
        // Runs inside the plain member's change notification, so it captures what the priority
        // member holds at that very moment.
        void Execute() override { seen = other.GetValue(); }
        double& seen;
        CCaptureParam& other;
    } probe(seenByPlain, first.param);
    plain.param.GetValueChangedEventProvider().AddListenerRef(probe);
    CMemDataObject stream;
    // 2 differs from the member's starting value of 1, so reading it is a real change and runs the
    // probe.
    EXPECT_TRUE(stream.WriteDouble("plain", 2.0));
    EXPECT_TRUE(stream.WriteDouble("first", 7.0));
    EXPECT_TRUE(CObjectsGroupContentDeSerializer(group, policy).DeSerialize(stream));
    EXPECT_EQ(seenByPlain, 7.0);
    // The probe is destroyed before the parameter, so it has to be unlinked first.
    plain.param.GetValueChangedEventProvider().RemoveListenerRef(probe);
}

TEST_F(CObjectsGroupContentTest, FailuresAndEmptyGroup)
{
    CObjectsGroup empty;
    CMemDataObject nothing;
    EXPECT_TRUE(CObjectsGroupContentSerializer(empty, policy).Serialize(nothing));
    EXPECT_EQ(nothing.GetCount(), 0u);
    CObjectsGroupContentDeSerializer emptyReader(empty, policy);
    EXPECT_TRUE(emptyReader.DeSerialize(nothing));
    // A read of an empty group still counts as done, even though there was nothing to fetch.
    EXPECT_TRUE(emptyReader.m_read);

    CMember good;
    CMember unwritable(-1.0, false);
    CObjectsGroup group;
    ASSERT_TRUE(group.AddObject("good", good.object.get()));
    ASSERT_TRUE(group.AddObject("bad", unwritable.object.get()));
    CMemDataObject stream(&undo);
    // One member that cannot be written makes the whole result false, but what the others wrote
    // stays. After a failure the stream may therefore be partly filled.
    EXPECT_FALSE(CObjectsGroupContentSerializer(group, policy).Serialize(stream));
    EXPECT_TRUE(stream.HasValue("good"));
    EXPECT_FALSE(stream.HasValue("bad"));
}

} // namespace
} // namespace Vesk::DataModel
