/*
 * Checks how the objects of one skin model, the source, get into another, the destination.
 * ImportModelObjectsMT hands over proxies and a handle on the source model, while
 * ImportExposedObjects and ImportModelObjects enter the source's own objects in the destination's
 * dictionary. Imported identifiers start with the source's name and a dot, so the tests that want
 * a prefix call SetName before they import. The two models have separate queueing invokers, so a
 * test decides when a change of the source reaches a proxy by draining the destination's queue.
 */
#include "framework/appengine/model/SkinModelSharing.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/CAppObjectsDictionary.h"
#include "framework/appengine/model/CSkinModel.h"
#include "framework/appengine/model/CSkinModelExposure.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/CObjectsGroup.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureCustomProperty.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/appengine/PublishObject.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/FakeModelObjects.h"

using namespace Vesk;
using namespace Vesk::AppEngine;
using TestSupport::CQueueInvoker;

namespace {

// Two models of one thread: the inner one (the source) offers a writable parameter gain, a
// read-only string label and a group, all exposed, and a parameter hidden that is not; the outer
// one (the destination) logs refused identifiers.
struct SkinModelSharingTest : ::testing::Test {
    SkinModelSharingTest()
    {
        // Set ahead of publishing and importing, because the first test reads the minimum back
        // through the proxy. The values written later, -12 and 3, lie inside this range.
        gain.GetInfoRecord().SetMin(-60.0);
        gain.GetInfoRecord().SetMax(6.0);
        Publish(inner, "gain", TestSupport::MakeParamObject(gain), true);
        Publish(inner, "label", TestSupport::MakeStringObject(label, false), true);
        Publish(inner, "group", TestSupport::MakeGroupObject(group, nullptr), true);
        Publish(inner, "hidden", TestSupport::MakeParamObject(hidden), false);
    }

    // ASSERT_TRUE returns from the function it stands in, which therefore has to return void and
    // cannot be a constructor. That is why the constructor publishes through this helper.
    static void Publish(CSkinModel& model, const char* id, std::unique_ptr<Runtime::CDynamicObject> object, bool exposed)
    {
        ASSERT_TRUE(TestSupport::PublishObject(model, id, std::move(object), exposed)) << id;
    }
    // Looks in the destination's main dictionary and gives null for an unknown identifier; the
    // tests use that null as proof that an object was not imported.
    Runtime::IDynamicObject* Find(const char* id) const { return outer.GetObjects().Find(id); }
    // Sorted, so that a comparison with a fixed list does not depend on the order in which the
    // import refused the names.
    std::vector<std::string> LoggedTexts() const
    {
        std::vector<std::string> texts;
        for (int i = 0; i < log.CountMessages(); ++i)
            texts.emplace_back(log.GetMessageText(i));
        std::sort(texts.begin(), texts.end());
        return texts;
    }

    // The objects outlive both models, the source model outlives the destination.
    DataModel::Objects::CCaptureParam gain;
    DataModel::Objects::CCaptureParam hidden;
    DataModel::Objects::CCaptureString label{"idle"};
    DataModel::CObjectsGroup group;
    // The invokers and the log are declared ahead of the models that hold pointers to them.
    // Members are destroyed in reverse order, so both models are gone before these are.
    CQueueInvoker innerInvoker;
    CQueueInvoker outerInvoker;
    CoreUtilities::CMemMessageLog log;
    // Built without a log, so the messages counted by the tests come from the destination alone.
    CSkinModel inner{nullptr, &innerInvoker, nullptr, nullptr};
    CSkinModel outer{nullptr, &outerInvoker, nullptr, &log};
};

TEST_F(SkinModelSharingTest, ThroughProxiesAWritableObjectStaysWritableAndTheModelGetsAHandle)
{
    inner.SetName("w");
    ASSERT_TRUE(ImportModelObjectsMT(outer, inner, nullptr));

    Runtime::IDynamicObject* handle = Find("w");
    ASSERT_NE(handle, nullptr);
    // The handle leads to the source model itself, not to a proxy of it, and also offers the
    // factory used below.
    EXPECT_EQ(handle->GetMemberAs<ISkinModel>(), &inner);
    auto* factory = handle->GetMemberAs<Runtime::INamedObjectsFactory>();
    ASSERT_NE(factory, nullptr);
    // Later proxies of any object of the source, exposed or not, for the destination's thread.
    hidden.GetInfoRecord().SetMax(1.0);
    // Written after the import, so reading 0.5 below shows that a proxy made later starts with the
    // value the source has at that moment.
    hidden.SetValue(0.5);
    const char* constParamId = Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id();
    // The factory is told by identifier which interface to deliver, so the cast must name the
    // interface that constParamId belongs to. The invoker passed last is the destination's, since
    // that is where the proxy will be used.
    auto* later = static_cast<DataModel::IConstCaptureParam*>(
        factory->CreateNamedObject("hidden", constParamId, static_cast<System::IThreadInvoker*>(&outerInvoker)));
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->GetValue(), 0.5);
    // A proxy made on request belongs to the caller and goes back to the same factory under the
    // same interface identifier.
    EXPECT_TRUE(factory->DestroyNamedObject(later, constParamId));

    ASSERT_NE(Find("w.gain"), nullptr);
    auto* gainProxy = Find("w.gain")->GetMemberAs<DataModel::ICaptureParam>();
    ASSERT_NE(gainProxy, nullptr) << "a writable parameter becomes a writable proxy";
    EXPECT_NE(static_cast<void*>(gainProxy), static_cast<void*>(&gain)) << "a proxy, not the object itself";
    EXPECT_EQ(gainProxy->GetInfo().GetMin(), -60.0);
    ASSERT_NE(Find("w.label"), nullptr);
    EXPECT_EQ(Find("w.label")->GetMemberAs<DataModel::ICaptureString>(), nullptr) << "a read-only string stays read-only";
    auto* labelProxy = Find("w.label")->GetMemberAs<DataModel::IConstCaptureString>();
    ASSERT_NE(labelProxy, nullptr);
    EXPECT_STREQ(labelProxy->GetValue(), "idle");

    EXPECT_EQ(Find("w.group"), nullptr) << "groups do not cross threads";
    EXPECT_EQ(Find("w.hidden"), nullptr) << "only exposed objects are imported";
    EXPECT_EQ(Find("gain"), nullptr);

    // Writes travel both ways: to the source at once, from it with the next delivery.
    gainProxy->SetValue(-12.0);
    // No queue is drained before this check: a write through the proxy has to be in the source
    // when SetValue returns.
    EXPECT_EQ(gain.GetValue(), -12.0);
    // Attached after the write of -12, so the count below covers just the change made at the
    // source.
    TestSupport::CRecordingListener changed(gainProxy->GetValueChangedEventProvider());
    gain.SetValue(3.0);
    // Plays the part of the destination's thread: the change to 3.0 waits in this queue, and the
    // proxy takes it over and notifies its listeners once the queue runs.
    outerInvoker.RunPending();
    EXPECT_EQ(changed.GetCount(), 1);
    EXPECT_EQ(gainProxy->GetValue(), 3.0);
}

// One object of every kind that crosses threads, registered in the source as a skin would.
TEST_F(SkinModelSharingTest, EveryKindBecomesAProxyOfItsOwnFlavour)
{
    using namespace DataModel::Objects;
    // Counts runs of the source's command, so that the end of the test can tell whether the
    // proxy's Execute got through to it.
    int executed = 0;
    TestSupport::CFunctionCommand run([&] { ++executed; });
    // The final 1 hands the new object over to the model, which then deletes it; objects living on
    // the stack are registered with 0 instead.
    ASSERT_TRUE(inner.AddSurface("surface", new CCaptureSurface, nullptr, 1));
    ASSERT_TRUE(inner.AddConstSurface("constSurface", new CCaptureSurface, nullptr, 1));
    ASSERT_TRUE(inner.AddCurve("curve", new CCaptureCurve, nullptr, 1));
    ASSERT_TRUE(inner.AddConstCurve("constCurve", new CCaptureCurve, nullptr, 1));
    ASSERT_TRUE(inner.AddCustomProperty("property", new CCaptureCustomProperty, nullptr, 1));
    ASSERT_TRUE(inner.AddConstCustomProperty("constProperty", new CCaptureCustomProperty, nullptr, 1));
    ASSERT_TRUE(inner.AddAction("action", new CAction(&run, false), nullptr, 1));
    ASSERT_TRUE(inner.AddConstParam("constParam", new CCaptureParam, nullptr, 1));
    ASSERT_TRUE(inner.AddConstString("constString", new CCaptureString, nullptr, 1));
    // One expected result: the read-only face must be there for every kind, the writable one where
    // it is named.
    struct SKind {
        const char* id;
        const char* constFace;
        const char* writableFace; // null: read-only
    };
    // Besides the objects added above, the table takes in gain and label from the fixture, which
    // supply the writable parameter and one more read-only string.
    const SKind kinds[] = {
        {"surface", Runtime::TTypeInfo<DataModel::IConstCaptureSurface>::Id(),
         Runtime::TTypeInfo<DataModel::ICaptureSurface>::Id()},
        {"constSurface", Runtime::TTypeInfo<DataModel::IConstCaptureSurface>::Id(), nullptr},
        {"curve", Runtime::TTypeInfo<DataModel::IConstCaptureCurve>::Id(), Runtime::TTypeInfo<DataModel::ICaptureCurve>::Id()},
        {"constCurve", Runtime::TTypeInfo<DataModel::IConstCaptureCurve>::Id(), nullptr},
        {"property", Runtime::TTypeInfo<DataModel::IConstCaptureCustomProperty>::Id(),
         Runtime::TTypeInfo<DataModel::ICaptureCustomProperty>::Id()},
        {"constProperty", Runtime::TTypeInfo<DataModel::IConstCaptureCustomProperty>::Id(), nullptr},
        {"action", IConstAction::InterfaceId, nullptr},
        {"gain", Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), Runtime::TTypeInfo<DataModel::ICaptureParam>::Id()},
        {"constParam", Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), nullptr},
        {"label", Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id(), nullptr},
        {"constString", Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id(), nullptr},
    };
    // The constructor has already exposed gain and label, so this also expects true for an object
    // that is exposed a second time.
    for (const SKind& kind : kinds)
        EXPECT_TRUE(inner.AddExposedObject(kind.id, nullptr)) << kind.id;
    inner.SetName("w");
    ASSERT_TRUE(ImportModelObjectsMT(outer, inner, nullptr));

    for (const SKind& kind : kinds) {
        SCOPED_TRACE(kind.id);
        // For "surface" this looks up "w.surface". The temporary string lives until the end of the
        // full expression, so the pointer from c_str() stays valid during the call.
        Runtime::IDynamicObject* imported = Find(("w." + std::string(kind.id)).c_str());
        ASSERT_NE(imported, nullptr);
        Runtime::IDynamicObject* original = inner.GetObjects().Find(kind.id);
        EXPECT_NE(imported->GetMember(kind.constFace), nullptr);
        // Compares the same face on both sides; a different address shows that the destination did
        // not get the source's object.
        EXPECT_NE(imported->GetMember(kind.constFace), original->GetMember(kind.constFace)) << "a proxy";
        if (kind.writableFace != nullptr) {
            EXPECT_NE(imported->GetMember(kind.writableFace), nullptr);
        }
    }
    // The loop says nothing about a writable face where the table has null, so its absence is
    // checked here for a parameter and a curve.
    EXPECT_EQ(Find("w.constParam")->GetMemberAs<DataModel::ICaptureParam>(), nullptr);
    EXPECT_EQ(Find("w.constCurve")->GetMemberAs<DataModel::ICaptureCurve>(), nullptr);
    auto* action = static_cast<IConstAction*>(Find("w.action")->GetMember(IConstAction::InterfaceId));
    // Neither queue is drained before the check, so the source's command has to run within this
    // call.
    action->Execute();
    EXPECT_EQ(executed, 1) << "the action proxy runs the source action";
}

// One row of the table below. The label becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct SFilterCase {
    const char* label;
    const char* sourceName;
    std::vector<const char*> rules; // empty: no filter at all
    bool includeParents;
    std::vector<const char*> present;
    std::vector<const char*> absent;
};

// Deriving from the plain fixture gives each row a fresh pair of models with the same four
// published objects.
class SkinModelSharingFilterTest : public SkinModelSharingTest, public ::testing::WithParamInterface<SFilterCase> {};

TEST_P(SkinModelSharingFilterTest, TheFilterDecidesByFullName)
{
    const SFilterCase& c = GetParam();
    inner.SetName(c.sourceName);
    CSkinModelExposure filter(c.includeParents);
    for (const char* rule : c.rules)
        filter.Add(rule);
    // Without rules a null pointer is passed, which lets everything through; the empty filter
    // object is not used in that case.
    EXPECT_TRUE(ImportModelObjectsMT(outer, inner, c.rules.empty() ? nullptr : &filter));
    for (const char* id : c.present)
        EXPECT_NE(Find(id), nullptr) << id;
    for (const char* id : c.absent)
        EXPECT_EQ(Find(id), nullptr) << id;
}

// In the second row the rule "w.gain.value_changed" also lets in its parents "w" and "w.gain", but
// not the sibling "w.gain.unit". In the last row ".gain" must be missing because an empty name
// adds no dot either.
INSTANTIATE_TEST_SUITE_P(Filters, SkinModelSharingFilterTest,
                         ::testing::Values(
                             // An object accepted without its model's name comes without a model handle.
                             SFilterCase{"ObjectWithoutModel", "w", {"w.gain"}, false, {"w.gain"}, {"w", "w.label"}},
                             // The skin's required set (parents included) asks for the model and the object as well, and
                             // the filter goes on to the sub-objects.
                             SFilterCase{"RequiredSetWithParents",
                                         "w",
                                         {"w.gain.value_changed"},
                                         true,
                                         {"w", "w.gain", "w.gain.value_changed"},
                                         {"w.label", "w.gain.unit"}},
                             // An unnamed source gets no handle and its objects keep their own identifiers.
                             SFilterCase{"UnnamedSource", "", {}, false, {"gain", "label"}, {"", ".gain", "group", "hidden"}}),
                         [](const ::testing::TestParamInfo<SFilterCase>& info) { return std::string(info.param.label); });

// A refused name does not stop the import: the remaining names are still tried, and each refusal
// leaves a message of its own.
TEST_F(SkinModelSharingTest, ImportingTwiceFailsForEveryNameAndLogsEachOnce)
{
    inner.SetName("w");
    ASSERT_TRUE(ImportModelObjectsMT(outer, inner, nullptr));
    log.Clear();
    EXPECT_FALSE(ImportModelObjectsMT(outer, inner, nullptr));
    const std::vector<std::string> expected{
        "'w' : this object identifier already exists, use another identifier.",
        "'w.gain' : this object identifier already exists, use another identifier.",
        "'w.label' : this object identifier already exists, use another identifier.",
    };
    EXPECT_EQ(LoggedTexts(), expected);
    EXPECT_EQ(log.CountMessages(0), 3);

    log.Clear();
    // This import makes no model handle, so "w" is not tried again and two messages remain instead
    // of three.
    EXPECT_FALSE(ImportExposedObjects(outer, inner, nullptr)) << "w.group is new, w.gain and w.label are taken";
    EXPECT_EQ(log.CountMessages(0), 2);
}

TEST_F(SkinModelSharingTest, OneThreadImportsBorrowTheSourceObjects)
{
    inner.SetName("w");
    ASSERT_TRUE(ImportExposedObjects(outer, inner, nullptr));
    EXPECT_EQ(Find("w.group"), inner.GetObjects().Find("group")) << "the very object, groups included";
    EXPECT_EQ(Find("w.gain"), inner.GetObjects().Find("gain"));
    EXPECT_EQ(Find("w.hidden"), nullptr);

    // Rules are matched against the prefixed names, hence "w.*" and not "*". The false means that
    // parents of a match are not added.
    CSkinModelExposure include(false);
    include.Add("w.*");
    CSkinModelExposure exclude(false);
    // Matches "w.gain" and "w.group". Both also match the include rule, so their absence below
    // shows that exclusion wins.
    exclude.Add("w.g*");
    CSkinModel other{nullptr, &outerInvoker, nullptr, nullptr};
    ASSERT_TRUE(ImportModelObjects(other, inner, &include, &exclude));
    // hidden was never exposed; it arrives because ImportModelObjects goes through all the
    // source's objects and not just the exposed ones.
    EXPECT_EQ(other.GetObjects().Find("w.hidden"), inner.GetObjects().Find("hidden")) << "the whole main dictionary";
    EXPECT_NE(other.GetObjects().Find("w.label"), nullptr);
    EXPECT_EQ(other.GetObjects().Find("w.gain"), nullptr) << "excluded";
    EXPECT_EQ(other.GetObjects().Find("w.group"), nullptr) << "excluded";

    // The borrowers go first and leave the source's objects alone (ASan would see a second delete).
    other.Clear();
    outer.Clear();
    EXPECT_NE(inner.GetObjects().Find("gain")->GetMemberAs<DataModel::IConstCaptureParam>(), nullptr);
}

// The source has no name here, so its objects arrive without a prefix and its master collides with
// the destination's.
TEST_F(SkinModelSharingTest, RemovingImportsLeavesASameNamedOuterObjectAlone)
{
    DataModel::Objects::CCaptureParam master;
    DataModel::Objects::CCaptureParam innerMaster;
    Publish(outer, "master", TestSupport::MakeParamObject(master), true);
    Runtime::IDynamicObject* outerMaster = Find("master");
    Publish(inner, "master", TestSupport::MakeParamObject(innerMaster), false);

    // The result is false for the one refused name, yet gain, label, group and hidden are in the
    // destination afterwards.
    EXPECT_FALSE(ImportModelObjects(outer, inner, nullptr, nullptr)) << "master is taken";
    ASSERT_NE(Find("gain"), nullptr);
    // Enters the borrowed gain in a second dictionary of the destination, so that the removal has
    // more than the main one to clear.
    ASSERT_TRUE(outer.AddExposedObject("gain", nullptr));
    // A shared name is not enough for removal: "master" exists in both models but stands for
    // different objects, and the destination's has to stay.
    RemoveImportedObjects(outer, inner);

    EXPECT_EQ(Find("master"), outerMaster) << "the outer model's own master stays";
    EXPECT_EQ(outer.GetExposedObjects().Find("master"), outerMaster);
    for (const char* id : {"gain", "label", "group", "hidden"})
        EXPECT_EQ(Find(id), nullptr) << id;
    EXPECT_EQ(outer.GetExposedObjects().Find("gain"), nullptr) << "gone from every dictionary";
    EXPECT_NE(inner.GetObjects().Find("gain"), nullptr) << "the source keeps its objects";
    EXPECT_NE(inner.GetObjects().Find("master"), nullptr);
}

} // namespace
