// The model state: its serialised form (memory and XML data objects), capture and apply with the
// persistency policy, partial streams, collection counts and the limits on what a stored state may
// ask for.
#include "framework/appengine/model/CModelState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/serialization/CDataBuffer.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "framework/datamodel/objects/GenericPropertyValueWrapper.h"
#include "framework/math/CConstantFunction.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/ModelStateTestModel.h"
#include "tests/support/serialization/CIncrementalView.h"
#include "tests/support/serialization/CWriter.h"
#include "tests/support/serialization/XmlText.h"

namespace Vesk::AppEngine {
namespace {

using DataModel::Objects::CFunctionPropertyValue;
using DataModel::Objects::CMTSharedMetadata;
using Serialization::CMemDataObject;
using Serialization::IWriteDataStream;
using Testing::CTestModel;
using TestSupport::CWriter;

// Gathers the names into a set, so a comparison with an expected set ignores the order in which
// the stream holds them yet still fails on a missing name as well as on an extra one.
std::set<std::string> NamesIn(const CMemDataObject& stream)
{
    std::set<std::string> names;
    stream.ForEach([&](const char* name, const Serialization::CDataBuffer&) { names.insert(name); });
    return names;
}

// Falls back to one shared empty object when the name is missing or its buffer holds no object.
// Calls can therefore be chained without null checks: a missing section shows up as a failed read
// or as "<absent>" in an expectation. The returned reference points into the given stream, which
// must outlive it.
const CMemDataObject& Nested(const CMemDataObject& stream, const char* name)
{
    static const CMemDataObject empty;
    const Serialization::CDataBuffer* buffer = stream.GetBuffer(name);
    return buffer != nullptr && buffer->GetObject() != nullptr ? *buffer->GetObject() : empty;
}

// Turns the outcome of a string read into text that can be compared: "<absent>" when the read
// fails, "<null>" when it succeeds but leaves no text, otherwise the text itself.
std::string TextOf(const CMemDataObject& stream, const char* name)
{
    char* text = nullptr;
    if (!stream.ReadString(name, text))
        return "<absent>";
    // The array that the read handed over is released here. The returned std::string is built
    // before this local is destroyed, so the copy is taken while the characters still exist.
    const std::unique_ptr<char[]> owned(text);
    return text != nullptr ? text : "<null>";
}

// Writes a params section of the given entries: name (null: none written) and value.
bool WriteParams(IWriteDataStream& stream, std::int32_t count,
                 std::initializer_list<std::tuple<int, const char*, double>> entries)
{
    // The count is written exactly as given and is not derived from the entries, so a test can
    // claim 2000000000 entries and supply one. The index in each entry picks its key, for example
    // 0 gives "p0".
    return stream.WriteObject("params", CWriter([&](IWriteDataStream& params) {
                                  bool ok = params.WriteInt("pCount", count);
                                  for (const auto& [index, name, value] : entries) {
                                      const std::string key = "p" + std::to_string(index);
                                      // The write stands to the left of "&& ok", so later entries
                                      // are still written after one has failed, while a single
                                      // failure is enough to make the result false. The names are
                                      // captured with initialisers because C++17 does not allow a
                                      // lambda to capture structured bindings directly.
                                      ok = params.WriteObject(key.c_str(),
                                                              CWriter([&, name = name, value = value](IWriteDataStream& entry) {
                                                                  return (name == nullptr || entry.WriteString("name", name)) &&
                                                                         entry.WriteDouble("value", value);
                                                              })) &&
                                           ok;
                                  }
                                  return ok;
                              }));
}

// The state's form in an XML document, where values keep the order in which they were written.
std::string XmlOf(const CModelState& state)
{
    // A new document is made for each call, so two results can be compared as plain text. Since
    // the XML keeps the written order, a difference in the order of entries counts as a difference
    // too.
    Serialization::CXmlDataObject xml("Root", Serialization::CXmlDataObject::eTypedElementMode);
    return state.Serialize(xml) ? TestSupport::XmlText(xml) : "<failed>";
}

Containers::CNamedAttributes Context(const char* applicative)
{
    return TestSupport::ApplicativeContext(applicative);
}

// Counts what the initializers of a custom-property factory are asked to do.
struct CInitCounts {
    int created = 0;
    int connected = 0;
    int executed = 0;
};

// Counts into a record owned by the factory, so the numbers remain readable after the command
// itself has been deleted. The factory must outlive the commands it made. Execute leaves the value
// it is given untouched, so counting does not alter what a test reads back.
class CCountingInit : public DataModel::Objects::ICustomPropertyInit {
public:
    explicit CCountingInit(CInitCounts& counts) : m_counts(counts) {}
    void Connect(const DataModel::Objects::IConstCustomPropertyInfo*) override { ++m_counts.connected; }
    void Execute(DataModel::Objects::IDynamicPropertyValue&) override { ++m_counts.executed; }

private:
    CInitCounts& m_counts;
};

class CCountingInitFactory : public DataModel::Objects::ICustomPropertyInitFactory {
public:
    // The factory keeps no pointer to the new command, so whoever asked for it has to delete it.
    DataModel::Objects::ICustomPropertyInit* CreateCustomPropertyInit() override
    {
        ++counts.created;
        return new CCountingInit(counts);
    }
    // Open to the tests, which set it back to zeros between two phases. Assigning to it keeps its
    // address, so commands made earlier still count into the same record.
    CInitCounts counts;
};

// --- The serialised form ----------------------------------------------------------------------------

TEST(CModelStateFormTest, AnEmptyStateWritesOnlyVersionFive)
{
    CModelState state;
    CMemDataObject memory;
    ASSERT_TRUE(state.Serialize(memory));
    // Comparing the whole set shows that an empty list leaves no section behind, not even one with
    // a count of zero.
    EXPECT_EQ(NamesIn(memory), (std::set<std::string>{"version"}));
    std::int32_t version = 0;
    ASSERT_TRUE(memory.ReadInt("version", version));
    EXPECT_EQ(version, 5);

    Serialization::CXmlDataObject xml("Root", Serialization::CXmlDataObject::eTypedElementMode);
    ASSERT_TRUE(state.Serialize(xml));
    EXPECT_EQ(TestSupport::XmlText(xml),
              std::string(TestSupport::kXmlDeclaration) + "<Root><INTEGER name=\"version\">5</INTEGER></Root>");
}

TEST(CModelStateFormTest, EntriesAreWrittenSortedByNameUnderTheirPrefix)
{
    CTestModel model;
    // Added in the order "mute", "gain" on purpose: "gain" must still come out as p0, so the
    // numbering follows the sorted names and not the order of insertion.
    model.AddParam("mute").SetValue(0.0);
    model.AddParam("gain").SetValue(0.5);
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);

    CMemDataObject memory;
    ASSERT_TRUE(state.Serialize(memory));
    EXPECT_EQ(NamesIn(memory), (std::set<std::string>{"version", "params"}));
    const CMemDataObject& params = Nested(memory, "params");
    EXPECT_EQ(NamesIn(params), (std::set<std::string>{"pCount", "p0", "p1"}));
    EXPECT_EQ(TextOf(Nested(params, "p0"), "name"), "gain");
    EXPECT_EQ(TextOf(Nested(params, "p1"), "name"), "mute");

    Serialization::CXmlDataObject xml("Root", Serialization::CXmlDataObject::eTypedElementMode);
    ASSERT_TRUE(state.Serialize(xml));
    // The sets above cannot show order, whereas this text fixes it: the version first, the count
    // ahead of the entries, and the name ahead of the value in each entry.
    EXPECT_EQ(TestSupport::XmlText(xml), std::string(TestSupport::kXmlDeclaration) +
                                             "<Root><INTEGER name=\"version\">5</INTEGER><OBJECT name=\"params\">"
                                             "<INTEGER name=\"pCount\">2</INTEGER>"
                                             "<OBJECT name=\"p0\"><STRING name=\"name\">gain</STRING>"
                                             "<DOUBLE name=\"value\">0.5</DOUBLE></OBJECT>"
                                             "<OBJECT name=\"p1\"><STRING name=\"name\">mute</STRING>"
                                             "<DOUBLE name=\"value\">0</DOUBLE></OBJECT>"
                                             "</OBJECT></Root>");
}

TEST(CModelStateFormTest, CapturedListsFollowByteOrderWhateverTheSharedPrefixes)
{
    // Long shared prefixes, a name that is a prefix of another, upper case and bytes above 127.
    const std::vector<std::string> names{"strip10.gain2", "strip10.gain10", "strip10.gain",  "strip1", "Strip10.gain",
                                         "strip10.gai",   "\xC3\xA9tage",   "strip10.gain1", "a",      "strip10.gain\x7F"};
    // The parameters go in unsorted, as the list above has them, so a capture that simply kept the
    // order of insertion would fail.
    CTestModel model;
    for (const std::string& name : names)
        model.AddParam(name.c_str());
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);

    std::vector<std::string> expected = names;
    // strcmp compares bytes as unsigned values and puts a prefix before its longer forms. The
    // expected order is therefore "Strip10.gain", "a", "strip1", "strip10.gai", "strip10.gain",
    // then the endings "gain1", "gain10", "gain2" and "gain\x7F", and last the name that begins
    // with 0xC3. Digits are not read as numbers: "gain10" comes before "gain2".
    std::sort(expected.begin(), expected.end(),
              [](const std::string& a, const std::string& b) { return std::strcmp(a.c_str(), b.c_str()) < 0; });
    std::vector<std::string> captured;
    // Reads the entries of the captured list directly, without a stream, so the order is shown to
    // be that of the list itself and not something added while writing.
    for (const CModelState::CParamEntry& entry : state.GetParams())
        captured.emplace_back(entry.GetName());
    EXPECT_EQ(captured, expected);
}

TEST(CModelStateFormTest, EverySectionHasItsKeyAndItemPrefix)
{
    // One object of each kind gives each section checked below exactly one entry, so a single
    // expected count of 1 serves for all of them.
    CTestModel model;
    model.AddParam("p").SetValue(1.0);
    model.AddCurve("c").SetValue(Math::CConstantFunction(2.0));
    model.AddString("s", "text");
    model.AddProperty("prop").SetValue(CFunctionPropertyValue(Math::CConstantFunction(3.0)));
    model.AddCollection("list", 8).SetCount(2);
    model.AddGroupParam(model.AddGroup("g"), "member", 0.0).SetValue(4.0);
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);
    CMemDataObject memory;
    ASSERT_TRUE(state.Serialize(memory));

    // Prefixes repeat between sections: "params" and "properties" both use "p", "curves" and
    // "collectionCounts" both use "c". An item key therefore has a meaning only inside its
    // section.
    const std::map<std::string, std::string> prefixes{{"params", "p"},           {"curves", "c"},     {"strings", "s"},
                                                      {"collectionCounts", "c"}, {"properties", "p"}, {"groups", "g"}};
    for (const auto& [key, prefix] : prefixes) {
        std::int32_t count = 0;
        // The count's key is the prefix followed by "Count", for example "gCount" in "groups". If
        // the section were missing, Nested would give the empty object, the read would fail and
        // the message would name the section.
        EXPECT_TRUE(Nested(memory, key.c_str()).ReadInt((prefix + "Count").c_str(), count)) << key;
        EXPECT_EQ(count, 1) << key;
    }
    // A collection is not stored under its own name: the count of "list" is filed as "list.count".
    // The hand-written streams in the tests further down depend on this form.
    EXPECT_EQ(TextOf(Nested(Nested(memory, "collectionCounts"), "c0"), "name"), "list.count");
    // Nothing in this model yields an entry for these two sections, so their keys must be absent
    // and not present with an empty list.
    EXPECT_EQ(memory.HasValue("surfaces"), false);
    EXPECT_EQ(memory.HasValue("meta"), false);
    // A curve's value is an object of its own inside the entry, and its "type" text names the
    // class of the curve.
    const CMemDataObject& curve = Nested(Nested(Nested(memory, "curves"), "c0"), "value");
    EXPECT_EQ(TextOf(curve, "type"), Math::CConstantFunction::ClassId);
}

// --- Round trips --------------------------------------------------------------------------------------

// Two models of one layout: every value of the first reaches the second through a stream.
TEST(CModelStateRoundTripTest, EveryKindTravelsThroughMemoryAndXml)
{
    // Factories instead of ready streams, so each pass starts with an empty stream of its own. The
    // same steps then run against the memory form and both XML modes.
    const std::function<std::unique_ptr<Serialization::IReadWriteDataStream>()> streams[] = {
        [] { return std::make_unique<CMemDataObject>(); },
        [] { return std::make_unique<Serialization::CXmlDataObject>("Root", Serialization::CXmlDataObject::eTypedElementMode); },
        [] { return std::make_unique<Serialization::CXmlDataObject>("Root", Serialization::CXmlDataObject::eAttributeMode); }};
    for (const auto& makeStream : streams) {
        // Both models get the same names and defaults. Only the source is changed afterwards, to
        // values that differ from the defaults, such as 7.25 against 1.0 for "gain", so a target
        // that received nothing would be noticed.
        auto build = [](CTestModel& model) {
            model.AddParam("gain", 1.0);
            model.AddString("label", "none");
            model.AddCurve("shape");
            model.AddProperty("prop");
            model.AddGroupParam(model.AddGroup("group"), "member", 2.0);
            model.AddCollection("voices", 16);
        };
        CTestModel source, target;
        build(source);
        build(target);
        source.Param("gain").SetValue(7.25);
        source.String("label").SetValue("lead");
        // GetMember is asked by interface id, and the cast must name that same interface. The
        // result of Find is used without a check, so the name has to be one that build added.
        auto* shape = static_cast<DataModel::ICaptureCurve*>(
            source.objects.Find("shape")->GetMember(Runtime::TTypeInfo<DataModel::ICaptureCurve>::Id()));
        shape->SetValue(Math::CConstantFunction(0.75));
        auto* property = static_cast<DataModel::ICaptureCustomProperty*>(
            source.objects.Find("prop")->GetMember(Runtime::TTypeInfo<DataModel::ICaptureCustomProperty>::Id()));
        property->SetValue(CFunctionPropertyValue(Math::CConstantFunction(9.0)));
        auto* group = static_cast<DataModel::IObjectsGroup*>(
            source.objects.Find("group")->GetMember(Runtime::TTypeInfo<DataModel::IObjectsGroup>::Id()));
        static_cast<DataModel::ICaptureParam*>(
            group->GetObjects().Find("member")->GetMember(Runtime::TTypeInfo<DataModel::ICaptureParam>::Id()))
            ->SetValue(3.5);
        auto* voices = static_cast<DataModel::ICollection*>(
            source.objects.Find("voices")->GetMember(Runtime::TTypeInfo<DataModel::ICollection>::Id()));
        voices->SetCount(5);

        CModelState saved;
        saved.CaptureFrom(source.objects, nullptr);
        // One stream object is first written and then read, so the state that is loaded depends on
        // nothing but what the saved state put there.
        auto stream = makeStream();
        ASSERT_TRUE(saved.Serialize(*stream));
        CModelState loaded;
        ASSERT_TRUE(loaded.DeSerialize(*stream));
        loaded.ApplyTo(target.objects);

        // The target is captured once more after the apply. The group's member and the custom
        // property have no direct expectation below; it is the comparison of the two captured
        // forms that covers them.
        CModelState check;
        check.CaptureFrom(target.objects, nullptr);
        EXPECT_EQ(target.Param("gain").GetValue(), 7.25);
        EXPECT_STREQ(target.String("label").GetValue(), "lead");
        auto* targetShape = static_cast<DataModel::IConstCaptureCurve*>(
            target.objects.Find("shape")->GetMember(Runtime::TTypeInfo<DataModel::IConstCaptureCurve>::Id()));
        EXPECT_EQ(targetShape->GetValue().Evaluate(0.0), 0.75);
        auto* targetVoices = static_cast<DataModel::ICollection*>(
            target.objects.Find("voices")->GetMember(Runtime::TTypeInfo<DataModel::ICollection>::Id()));
        EXPECT_EQ(targetVoices->GetCount(), 5);
        // What the target holds now captures to the very same form (the property value, shared by
        // clones, is the one the stream made).
        EXPECT_EQ(XmlOf(check), XmlOf(saved));
    }
}

TEST(CModelStateRoundTripTest, ApplyingTwiceEqualsApplyingOnce)
{
    CTestModel source;
    source.AddParam("a").SetValue(3.0);
    source.AddString("s", "x").SetValue("y");
    source.AddCollection("list", 8, true).SetCount(3);
    source.Param("a").SetValue(3.0);
    CModelState state;
    state.CaptureFrom(source.objects, nullptr);

    CTestModel target;
    // Starts at a value that differs from the stored 3.0, so the first apply has something to
    // change.
    target.AddParam("a").SetValue(9.0);
    target.AddString("s", "x");
    auto& list = target.AddCollection("list", 8, true);
    state.ApplyTo(target.objects);
    // Taken between the two applies. Captured any later, it would describe the result of the
    // second apply and the comparison would prove nothing.
    CModelState once;
    once.CaptureFrom(target.objects, nullptr);
    state.ApplyTo(target.objects);
    CModelState twice;
    twice.CaptureFrom(target.objects, nullptr);

    EXPECT_EQ(XmlOf(twice), XmlOf(once));
    EXPECT_EQ(target.Param("a").GetValue(), 3.0);
    EXPECT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.requested, (std::vector<int>{3})); // the second apply found the count in place
}

// Applying a state changes values, and listeners may alter the dictionary meanwhile. Pointers
// looked up before the resets could then refer to destroyed objects, so the test demands that "b"
// be found again before its stored value is written.
TEST(CModelStateRoundTripTest, ValuesLandInTheObjectsTheDictionaryHoldsAfterTheResets)
{
    CTestModel source;
    source.AddParam("b").SetValue(7.0);
    CModelState state;
    state.CaptureFrom(source.objects, nullptr);

    // Resetting the unmentioned "a" files another object under "b" and destroys the first one.
    DataModel::Objects::CCaptureParam replacement;
    // Raises the upper limit so that the stored 7.0 fits the range of the replacement.
    replacement.GetInfoRecord().SetMax(10.0);
    // Declared after the replacement and therefore destroyed before it, so the object to which the
    // dictionary will refer outlives the dictionary.
    CTestModel target;
    auto& a = target.AddParam("a");
    // Set away from the default so that the reset to 0.0 is a real change and raises the event. It
    // happens before the listener is attached, otherwise this very call would already swap "b".
    a.SetValue(4.0);
    target.AddParam("b");
    // Remove has to come first, since the new object is filed under the same name. The wrapper is
    // released from its smart pointer as it is handed to the dictionary.
    TestSupport::CFunctionCommand replace([&target, &replacement] {
        target.objects.Remove("b");
        target.objects.Add(
            "b", Testing::MakeKindObject<DataModel::ICaptureParam, DataModel::IConstCaptureParam>(replacement).release(), true);
    });
    a.GetValueChangedEventProvider().AddListenerRef(replace);
    state.ApplyTo(target.objects);
    // The command is declared last and so destroyed first. It has to be detached while it still
    // exists, or the event would keep a reference to a dead listener.
    a.GetValueChangedEventProvider().RemoveListenerRef(replace);

    EXPECT_EQ(a.GetValue(), 0.0);
    EXPECT_EQ(replacement.GetValue(), 7.0);
}

// --- Full and partial streams -----------------------------------------------------------------------------

TEST(CModelStateStreamTest, AnEmptyFullStateResetsEveryPersistentObject)
{
    CTestModel model;
    // Default and current value differ in each object here, 2.0 against 8.0 for this one, so a
    // reset can be told from a value that was left alone.
    model.AddParam("a", 2.0).SetValue(8.0);
    model.AddString("s", "default").SetValue("changed");
    auto& member = model.AddGroupParam(model.AddGroup("g"), "m", 1.0);
    member.SetValue(6.0);
    auto& list = model.AddCollection("list", 8);
    list.SetCount(4);

    CMemDataObject memory;
    // The empty state goes through a stream, so the state applied below is one that was read in
    // full. For such a state a missing entry means "back to the default" and not "leave as it is".
    ASSERT_TRUE(CModelState().Serialize(memory));
    CModelState state;
    ASSERT_TRUE(state.DeSerialize(memory));
    state.ApplyTo(model.objects);
    EXPECT_EQ(model.Param("a").GetValue(), 2.0);
    EXPECT_STREQ(model.String("s").GetValue(), "default");
    EXPECT_EQ(member.GetValue(), 1.0);
    EXPECT_EQ(list.GetCount(), 4); // collections have no default to go back to
}

TEST(CModelStateStreamTest, AVersionOneStreamReadsOnlyItsFourSections)
{
    CMemDataObject memory;
    ASSERT_TRUE(memory.WriteInt("version", 1));
    ASSERT_TRUE(WriteParams(memory, 1, {{0, "a", 4.0}}));
    // Sections a version-1 writer did not know are not read from a version-1 stream.
    ASSERT_TRUE(memory.WriteObject("collectionCounts", CWriter([](IWriteDataStream& counts) {
                                       return counts.WriteInt("cCount", 1) &&
                                              counts.WriteObject("c0", CWriter([](IWriteDataStream& entry) {
                                                                     return entry.WriteString("name", "list.count") &&
                                                                            entry.WriteInt("value", 7);
                                                                 }));
                                   })));
    CModelState state;
    ASSERT_TRUE(state.DeSerialize(memory));
    EXPECT_EQ(state.GetParams().size(), 1u);
    EXPECT_TRUE(state.GetCollectionCounts().empty());
    // None of these lists can come from this stream, yet an apply still acts on the objects they
    // stand for, as the second half of the test shows.
    EXPECT_TRUE(state.GetProperties().empty() && state.GetGroups().empty() && state.GetMeta().empty());

    CTestModel model;
    model.AddParam("a").SetValue(1.0);
    // The stream says nothing about this member, and a version-1 stream could not. The full apply
    // still takes it from 5.0 back to its default 1.0, and the property below back to the default
    // of its own record.
    auto& member = model.AddGroupParam(model.AddGroup("g"), "m", 1.0);
    member.SetValue(5.0);
    auto& property = model.AddProperty("prop");
    property.SetValue(CFunctionPropertyValue(Math::CConstantFunction(3.0)));
    auto& list = model.AddCollection("list", 8);
    list.SetCount(2);
    state.ApplyTo(model.objects);
    EXPECT_EQ(model.Param("a").GetValue(), 4.0);
    EXPECT_EQ(member.GetValue(), 1.0);
    EXPECT_TRUE(property.GetValue().Equals(property.GetInfo().GetDefault()));
    // Neither the stored 7 nor a reset to zero reaches the collection: the section was ignored,
    // and without an entry the count of 2 stays.
    EXPECT_EQ(list.GetCount(), 2);
}

TEST(CModelStateStreamTest, APartialStreamChangesOnlyTheEntriesItCarries)
{
    CTestModel model;
    // The values all start at 1.0, so any entry that the difference touches by mistake would stand
    // out against its neighbours.
    for (const char* name : {"a", "b", "c", "d", "e"})
        model.AddParam(name).SetValue(1.0);
    model.AddString("s", "keep");

    // As the skin model reads an undo difference: capture first, then read the difference over it.
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);
    CMemDataObject difference;
    // No "version" and no count: the fourth entry (d, after sorting) gets a new value only.
    ASSERT_TRUE(difference.WriteObject(
        "params", CWriter([](IWriteDataStream& params) {
            // The index is zero-based in the sorted list a, b, c, d, e, so "p3" is "d". The entry
            // has no name of its own and keeps the one that the capture gave it, which is why the
            // capture must come before this read.
            return params.WriteObject("p3", CWriter([](IWriteDataStream& entry) { return entry.WriteDouble("value", 9.0); }));
        })));
    model.Param("a").SetValue(5.0); // changed after the capture: a partial apply keeps the captured value
    // The wrapper is what makes the read a partial one; the data underneath is an ordinary memory
    // object.
    ASSERT_TRUE(state.DeSerialize(TestSupport::CIncrementalView(difference)));
    EXPECT_TRUE(state.IsPartial());
    state.ApplyTo(model.objects);
    EXPECT_EQ(model.Param("a").GetValue(), 1.0);
    EXPECT_EQ(model.Param("c").GetValue(), 1.0);
    EXPECT_EQ(model.Param("d").GetValue(), 9.0);
    EXPECT_EQ(model.Param("e").GetValue(), 1.0);
    // The string is not mentioned in the difference either, so it must not fall back to a default
    // as it would after a full read.
    EXPECT_STREQ(model.String("s").GetValue(), "keep");
}

TEST(CModelStateStreamTest, AMissingSectionEmptiesItsListOnlyInAFullStream)
{
    CTestModel model;
    model.AddParam("a", 0.0).SetValue(3.0);
    for (const bool partial : {false, true}) {
        CModelState state;
        state.CaptureFrom(model.objects, nullptr);
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteInt("version", 5));
        // The stream holds a version and no sections in both passes; only the wrapper differs. The
        // full read drops the captured "a" and leaves 0 entries, the partial read keeps it and
        // leaves 1.
        ASSERT_TRUE(partial ? state.DeSerialize(TestSupport::CIncrementalView(stream)) : state.DeSerialize(stream));
        EXPECT_EQ(state.GetParams().size(), partial ? 1u : 0u) << partial;
    }
}

// --- The persistency policy --------------------------------------------------------------------------------

TEST(CModelStatePolicyTest, AValueLeftOutAtItsDefaultIsResetByAFullApply)
{
    // The metadata is declared ahead of the models whose parameters are given its address, so it
    // is destroyed after them.
    CMTSharedMetadata metadata;
    metadata.AddPersistentWhenDefaultMetadata(0.0);
    CTestModel model;
    auto& param = model.AddParam("a", 2.0, &metadata);
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);
    EXPECT_TRUE(state.GetParams().empty());

    param.SetValue(6.0);
    // The same state is captured again, now that the value 6.0 differs from the default 2.0, and
    // the entry appears. The pair of captures shows that it is the value that decides, not the
    // metadata alone.
    state.CaptureFrom(model.objects, nullptr);
    ASSERT_EQ(state.GetParams().size(), 1u);

    CModelState atDefault; // captured while at the default: nothing stored, and a full apply resets
    CTestModel other;
    other.AddParam("a", 2.0, &metadata).SetValue(9.0);
    CMemDataObject stream;
    ASSERT_TRUE(atDefault.Serialize(stream));
    // The state reads back what it wrote itself. With no entry for "a", the apply that follows
    // takes the other model's 9.0 to the default 2.0.
    ASSERT_TRUE(atDefault.DeSerialize(stream));
    atDefault.ApplyTo(other.objects);
    EXPECT_EQ(other.Param("a").GetValue(), 2.0);
}

TEST(CModelStatePolicyTest, ANonPersistentObjectIsNeitherStoredNorReset)
{
    CMTSharedMetadata metadata;
    metadata.AddPersistentMetadata(0.0);
    CTestModel model;
    model.AddParam("a", 0.0, &metadata).SetValue(4.0);
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);
    EXPECT_TRUE(state.GetParams().empty());
    // The state holds no entry for "a", which for a persistent object would mean a reset to 0.0.
    // The policy has to be asked during the apply as well as during the capture, or the 4.0 would
    // be lost.
    state.ApplyTo(model.objects);
    EXPECT_EQ(model.Param("a").GetValue(), 4.0);
}

// A parameter whose writable "locked" item is on, with "lock_context" "Preset".
CMTSharedMetadata LockableMetadata()
{
    CMTSharedMetadata metadata;
    // The item starts at 0.0. Tests that need the lock switched on write 1.0 through SetItem.
    metadata.AddLockedMetadata(0.0);
    metadata.AddLockContextMetadata("Preset");
    return metadata;
}

// Writes through a temporary face made by the factory of the parameter's record. The value stays
// behind when the face is deleted, as ParamItem makes another face to read it. The function
// returns void because ASSERT_TRUE needs that, and a failed assertion leaves only this function,
// not the calling test.
void SetItem(DataModel::Objects::CCaptureParam& param, const char* item, double value)
{
    std::unique_ptr<DataModel::ICaptureParam> face(static_cast<DataModel::ICaptureParam*>(
        param.GetInfo().GetFactory()->CreateNamedObject(item, Runtime::TTypeInfo<DataModel::ICaptureParam>::Id(), nullptr)));
    ASSERT_TRUE(face) << item;
    face->SetValue(value);
}

double ParamItem(DataModel::Objects::CCaptureParam& param, const char* item)
{
    std::unique_ptr<DataModel::IConstCaptureParam> face(static_cast<DataModel::IConstCaptureParam*>(
        param.GetInfo().GetFactory()->CreateNamedObject(item, Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id(), nullptr)));
    return face ? face->GetValue() : -1.0;
}

// Returns a std::string and not the raw pointer, because the text is copied before the temporary
// face is deleted at the end of the function.
std::string StringItem(DataModel::Objects::CCaptureParam& param, const char* item)
{
    std::unique_ptr<DataModel::IConstCaptureString> face(
        static_cast<DataModel::IConstCaptureString*>(param.GetInfo().GetFactory()->CreateNamedObject(
            item, Runtime::TTypeInfo<DataModel::IConstCaptureString>::Id(), nullptr)));
    return face ? face->GetValue() : "<absent>";
}

// Flattens the metadata to names such as "a.meta:locked". Each meta entry holds a state of its
// own, and its numeric and text items sit in separate lists, so both are walked.
std::set<std::string> MetaItems(const CModelState& state)
{
    std::set<std::string> names;
    for (const CModelState::CStateEntry& entry : state.GetMeta()) {
        for (const auto& param : entry.GetValue().GetParams())
            names.insert(std::string(entry.GetName()) + ":" + param.GetName());
        for (const auto& string : entry.GetValue().GetStrings())
            names.insert(std::string(entry.GetName()) + ":" + string.GetName());
    }
    return names;
}

TEST(CModelStatePolicyTest, ALockedItemIsNeitherStoredNorRestoredWhereTheLockApplies)
{
    const CMTSharedMetadata metadata = LockableMetadata();
    CTestModel model;
    auto& param = model.AddParam("a", 0.0, &metadata);
    SetItem(param, "locked", 1.0);

    const Containers::CNamedAttributes preset = Context("Preset"), undo = Context("Undo");
    CModelState inPreset, inUndo;
    // The model is the same for both captures; the context is the only difference. Under "Preset"
    // the lock applies and "locked" is left out, under "Undo" it does not apply and the item is
    // stored. The lock's own context is stored both times.
    inPreset.CaptureFrom(model.objects, &preset);
    inUndo.CaptureFrom(model.objects, &undo);
    EXPECT_EQ(MetaItems(inPreset), (std::set<std::string>{"a.meta:lock_context"}));
    EXPECT_EQ(MetaItems(inUndo), (std::set<std::string>{"a.meta:locked", "a.meta:lock_context"}));

    // The "Undo" state carries locked = 1; applied where the lock applies it leaves "locked" alone.
    CTestModel other;
    auto& target = other.AddParam("a", 0.0, &metadata);
    // The context is attached to the stream, since ApplyTo takes none. The two runs below
    // serialise the same state and differ only in this attribute, so it alone decides whether
    // "locked" arrives.
    CMemDataObject stream(&preset);
    ASSERT_TRUE(inUndo.Serialize(stream));
    CModelState read;
    ASSERT_TRUE(read.DeSerialize(stream));
    read.ApplyTo(other.objects);
    EXPECT_EQ(ParamItem(target, "locked"), 0.0);

    // Where the lock does not apply, the item travels.
    CMemDataObject undoStream(&undo);
    ASSERT_TRUE(inUndo.Serialize(undoStream));
    CModelState undoRead;
    ASSERT_TRUE(undoRead.DeSerialize(undoStream));
    undoRead.ApplyTo(other.objects);
    // The target's item was still 0.0 after the first run, so the 1.0 seen here must have come
    // from the second one.
    EXPECT_EQ(ParamItem(target, "locked"), 1.0);
}

TEST(CModelStatePolicyTest, LoadedDataCannotLiftALockByRewritingItsContext)
{
    const CMTSharedMetadata metadata = LockableMetadata();
    // A state whose "a" was saved with lock_context "Undo" and the value 7.
    CTestModel source;
    auto& sourceParam = source.AddParam("a", 0.0, &metadata);
    sourceParam.SetValue(7.0);
    std::unique_ptr<DataModel::ICaptureString> context(
        static_cast<DataModel::ICaptureString*>(sourceParam.GetInfo().GetFactory()->CreateNamedObject(
            "lock_context", Runtime::TTypeInfo<DataModel::ICaptureString>::Id(), nullptr)));
    // Rewrites the context at the source, so the saved state carries "Undo" where the target has
    // "Preset".
    context->SetValue("Undo");
    const Containers::CNamedAttributes undo = Context("Undo"), preset = Context("Preset");
    CModelState saved;
    saved.CaptureFrom(source.objects, &undo);

    // Loaded as a preset into a model whose "a" the user locked for presets.
    CTestModel target;
    auto& param = target.AddParam("a", 0.0, &metadata);
    // The value is given before the lock is switched on, and it differs from both the default 0.0
    // and the stored 7.0, so a reset and a restore would each be visible.
    param.SetValue(2.0);
    SetItem(param, "locked", 1.0);
    CMemDataObject stream(&preset);
    ASSERT_TRUE(saved.Serialize(stream));
    CModelState read;
    ASSERT_TRUE(read.DeSerialize(stream));
    read.ApplyTo(target.objects);
    // The order of restoring matters here. If the stored "Undo" were written first, the lock would
    // no longer match the preset context, and the 7.0 would then be let through. Both the context
    // and the value must therefore stay as the target had them.
    EXPECT_EQ(StringItem(param, "lock_context"), "Preset");
    EXPECT_EQ(param.GetValue(), 2.0);
}

// --- Collection counts ----------------------------------------------------------------------------------------

TEST(CModelStateCountsTest, CountsApplyBeforeTheValuesOfTheirItems)
{
    CTestModel source;
    auto& list = source.AddCollection("voices", 8, true);
    list.SetCount(3);
    // Gives the three items the values 10, 20 and 30, all different, so a value that landed in the
    // wrong item would be noticed.
    for (int index = 0; index < 3; ++index)
        list.Item(index).SetValue(10.0 * (index + 1));
    CModelState state;
    state.CaptureFrom(source.objects, nullptr);
    ASSERT_EQ(state.GetCollectionCounts().size(), 1u);
    EXPECT_STREQ(state.GetCollectionCounts().front().GetName(), "voices.count");

    CTestModel target;
    // Starts without items, so there is nothing to receive the stored values until the count has
    // been raised to 3.
    auto& empty = target.AddCollection("voices", 8, true);
    state.ApplyTo(target.objects);
    // An assertion and not an expectation, because the loop below reaches for three items and must
    // not run if they do not exist.
    ASSERT_EQ(empty.GetCount(), 3);
    for (int index = 0; index < 3; ++index)
        EXPECT_EQ(empty.Item(index).GetValue(), 10.0 * (index + 1)) << index;
}

// A collection that clamps a stored count stays different from it on every pass: the walk goes on.
TEST(CModelStateCountsTest, AClampedCountEndsTheWalk)
{
    CTestModel target;
    auto& first = target.AddCollection("a", 8);
    auto& clamping = target.AddCollection("b", 5);
    CModelState state;
    {
        // The inner scope destroys the source before the apply, so the state has to get by on what
        // it captured. The source's "b" allows up to 100, which lets the 10 be stored although the
        // target's "b" stops at 5.
        CTestModel source;
        source.AddCollection("a", 8).SetCount(2);
        source.AddCollection("b", 100).SetCount(10);
        state.CaptureFrom(source.objects, nullptr);
    }
    state.ApplyTo(target.objects);
    EXPECT_EQ(first.GetCount(), 2);
    EXPECT_EQ(clamping.GetCount(), 5);
    // After the first request "b" holds 5, which still differs from 10, so it is asked once more
    // and then no further. Repeating until stored and actual counts agree would never finish here.
    EXPECT_EQ(clamping.requested, (std::vector<int>{10, 10}));
}

TEST(CModelStateCountsTest, StoredCountsAreCappedBeforeAnyCollectionIsResized)
{
    struct CCase {
        std::int32_t stored;
        int expected;
    };
    // The cases cover both ends of the allowed range: 1000000 is cut to 4096, 4096 itself passes
    // unchanged, -5 becomes 0, and 7 in the middle is kept.
    for (const CCase& test : {CCase{1000000, 4096}, CCase{4096, 4096}, CCase{-5, 0}, CCase{7, 7}}) {
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteInt("version", 5));
        ASSERT_TRUE(stream.WriteObject("collectionCounts", CWriter([&](IWriteDataStream& counts) {
                                           return counts.WriteInt("cCount", 1) &&
                                                  counts.WriteObject("c0", CWriter([&](IWriteDataStream& entry) {
                                                                         return entry.WriteString("name", "list.count") &&
                                                                                entry.WriteInt("value", test.stored);
                                                                     }));
                                       })));
        CModelState state;
        ASSERT_TRUE(state.DeSerialize(stream));
        CTestModel model;
        // The collection's own maximum lies far above the stored values, so it is the state and
        // not the collection that does the limiting.
        auto& list = model.AddCollection("list", 1 << 30);
        // Starting from 3 makes the expected 0 for the stored -5 a real change. The request
        // recorded by this call is cleared next, so that only those made by the apply remain.
        list.SetCount(3);
        list.requested.clear();
        state.ApplyTo(model.objects);
        EXPECT_EQ(list.GetCount(), test.expected) << test.stored;
        // The first request is what counts: asking for 1000000 and correcting it afterwards would
        // reach the right final count but fail here. The check for an empty list comes first
        // because front() needs an element.
        if (!list.requested.empty()) {
            EXPECT_EQ(list.requested.front(), test.expected) << test.stored;
        }
    }
}

TEST(CModelStateCountsTest, ACountThePolicyRefusesIsLeftAlone)
{
    CMTSharedMetadata metadata;
    metadata.AddPersistentMetadata(0.0);
    CTestModel source, target;
    source.AddCollection("list", 8).SetCount(4);
    auto& list = target.AddCollection("list", 8);
    // Replaces the record that describes the target's count with one that carries the metadata
    // marking it as not persistent. The source keeps its usual record, so the state does hold the
    // count 4 and the refusal has to happen during the apply.
    list.countInfo = std::make_unique<DataModel::Objects::CParamInfo>(DataModel::Objects::kParamContinuous, "count", nullptr,
                                                                      nullptr, nullptr, 0.0, 8.0, 0.0, nullptr, &metadata);
    CModelState state;
    state.CaptureFrom(source.objects, nullptr);
    state.ApplyTo(target.objects);
    EXPECT_EQ(list.GetCount(), 0);
    // The final count alone could hide a resize that was undone later; the empty list shows that
    // the collection was not asked at all.
    EXPECT_TRUE(list.requested.empty());
}

// --- Outside input -------------------------------------------------------------------------------------------

TEST(CModelStateInputTest, AListCountIsBelievedOnlyAsFarAsTheStreamHoldsItsItems)
{
    for (const bool partial : {false, true}) {
        CMemDataObject stream;
        ASSERT_TRUE(stream.WriteInt("version", 5));
        // Claims 2000000000 entries and supplies one. Room reserved for the claimed number would
        // be requested before the missing items were noticed.
        ASSERT_TRUE(WriteParams(stream, 2000000000, {{0, "a", 1.0}}));
        CModelState state;
        // The expected result equals the flag: a full read fails because the promised items are
        // missing, while a partial read succeeds because entries may be absent there. In neither
        // case may the list grow to the claimed size.
        EXPECT_EQ(partial ? state.DeSerialize(TestSupport::CIncrementalView(stream)) : state.DeSerialize(stream), partial);
        EXPECT_LE(state.GetParams().size(), 1u);
    }
}

// A group state nested depth times, each level holding the next.
void WriteNestedGroups(IWriteDataStream& stream, int depth)
{
    ASSERT_TRUE(stream.WriteInt("version", 5));
    if (depth == 0)
        return;
    ASSERT_TRUE(stream.WriteObject(
        "groups", CWriter([depth](IWriteDataStream& groups) {
            return groups.WriteInt("gCount", 1) &&
                   groups.WriteObject("g0", CWriter([depth](IWriteDataStream& entry) {
                                          bool ok = entry.WriteString("name", "g");
                                          return entry.WriteObject("value", CWriter([depth](IWriteDataStream& nested) {
                                                                       WriteNestedGroups(nested, depth - 1);
                                                                       return true;
                                                                   })) &&
                                                 ok;
                                      }));
        })));
}

// A state without groups has depth 0; otherwise the result is one more than that of its deepest
// group.
int DepthOf(const CModelState& state)
{
    int depth = 0;
    for (const auto& group : state.GetGroups())
        depth = std::max(depth, 1 + DepthOf(group.GetValue()));
    return depth;
}

TEST(CModelStateInputTest, NestedStatesStopAtTheDepthLimit)
{
    CMemDataObject shallow, deep;
    WriteNestedGroups(shallow, CModelState::kMaxNestingDepth);
    // The pair brackets the limit: exactly kMaxNestingDepth levels must be read completely, and
    // anything deeper must be refused instead of being cut short in silence.
    WriteNestedGroups(deep, CModelState::kMaxNestingDepth + 8);
    CModelState state;
    EXPECT_TRUE(state.DeSerialize(shallow));
    EXPECT_EQ(DepthOf(state), CModelState::kMaxNestingDepth);
    CModelState refused;
    EXPECT_FALSE(refused.DeSerialize(deep));
    // Even the refused state may have taken in some levels before the read stopped, but not more
    // than the limit.
    EXPECT_LE(DepthOf(refused), CModelState::kMaxNestingDepth);
}

// Metadata whose one item "self" is a parameter whose record carries the same metadata again.
class CSelfNestingMetadata : public Runtime::IClonableNamedObjectsFactory {
public:
    // Each result is cast to exactly the interface that was asked for before it becomes a void
    // pointer. The caller casts that pointer back to the same interface, and for a class with
    // several bases any other address would be wrong.
    void* CreateNamedObject(const char* name, const char* interfaceId, void*) const override
    {
        // Null arguments are turned into empty text first, as constructing a std::string from a
        // null pointer is undefined.
        const std::string id(interfaceId != nullptr ? interfaceId : "");
        if (std::string(name != nullptr ? name : "") != "self")
            return nullptr;
        if (id == DataModel::kConstObjectInfoId) {
            auto* info = new DataModel::Objects::CParamInfo();
            info->SetFactory(this);
            return static_cast<DataModel::IConstObjectInfo*>(info);
        }
        if (id != Runtime::TTypeInfo<DataModel::ICaptureParam>::Id() &&
            id != Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id())
            return nullptr;
        auto* item = new DataModel::Objects::CCaptureParam();
        // Handing the new item this same factory is what continues the chain: the item's metadata
        // again offers "self".
        item->GetInfoRecord().SetFactory(this);
        if (id == Runtime::TTypeInfo<DataModel::ICaptureParam>::Id())
            return static_cast<DataModel::ICaptureParam*>(item);
        return static_cast<DataModel::IConstCaptureParam*>(item);
    }
    // Deletes through the interface under which the object was handed out, so the id must be the
    // one used to create it. An unknown id deletes nothing and returns false.
    bool DestroyNamedObject(void* object, const char* interfaceId) const override
    {
        const std::string id(interfaceId != nullptr ? interfaceId : "");
        if (id == DataModel::kConstObjectInfoId)
            delete static_cast<DataModel::IConstObjectInfo*>(object);
        else if (id == Runtime::TTypeInfo<DataModel::ICaptureParam>::Id())
            delete static_cast<DataModel::ICaptureParam*>(object);
        else if (id == Runtime::TTypeInfo<DataModel::IConstCaptureParam>::Id())
            delete static_cast<DataModel::IConstCaptureParam*>(object);
        else
            return false;
        return true;
    }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return new COneName(); }
    IClonableNamedObjectsFactory* Clone() const override { return new CSelfNestingMetadata(); }

private:
    // Walks a list of one name. Position 0 is the name and any other position is the end, so
    // First, one value, then Next completes the walk.
    class COneName : public Containers::IConstValueIterator<const char*> {
    public:
        bool IsEnd() const override { return m_at != 0; }
        void Reset() override { m_at = 1; }
        void First() override { m_at = 0; }
        void Next() override { ++m_at; }
        const char* GetValue() const override { return "self"; }

    private:
        // Begins at the end position, so a loop has to call First before it finds the name.
        int m_at = 1;
    };
};

// Counts levels of metadata in the way DepthOf counts groups: 0 without any, otherwise one more
// than the deepest nested state.
int MetaDepthOf(const CModelState& state)
{
    int depth = 0;
    for (const auto& meta : state.GetMeta())
        depth = std::max(depth, 1 + MetaDepthOf(meta.GetValue()));
    return depth;
}

TEST(CModelStateInputTest, MetadataThatNestsForEverIsCapturedToTheDepthLimit)
{
    CSelfNestingMetadata metadata;
    CTestModel model;
    auto& param = model.AddParam("a");
    // The factory is installed by address, and it is declared before the model so that it is
    // destroyed after it.
    param.GetInfoRecord().SetFactory(&metadata);
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);
    // The depth must equal the limit exactly: less would mean that valid levels were dropped, more
    // that the limit does not hold for captures.
    EXPECT_EQ(MetaDepthOf(state), CModelState::kMaxNestingDepth);
    EXPECT_STREQ(state.GetMeta().front().GetName(), "a.meta");
}

TEST(CModelStateInputTest, AGroupThatHoldsItselfIsCapturedOnce)
{
    CTestModel model;
    auto& group = model.AddGroup("g");
    model.AddGroupParam(group, "m", 0.0).SetValue(3.0);
    // Files the group inside itself under a second name, which makes a cycle. Following it without
    // a check would visit "g" without end.
    ASSERT_TRUE(group.AddObject("again", model.objects.Find("g")));
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);
    ASSERT_EQ(state.GetGroups().size(), 1u);
    const CModelState& nested = state.GetGroups().front().GetValue();
    // The entry "again" is left out of the nested state, while its neighbour "m" is still
    // captured: a cycle costs only the entry that closes it.
    EXPECT_TRUE(nested.GetGroups().empty());
    ASSERT_EQ(nested.GetParams().size(), 1u);
    EXPECT_EQ(nested.GetParams().front().GetValue(), 3.0);
    // Breaks the cycle while the model is still alive, so the group no longer refers to itself
    // when the model is destroyed.
    group.RemoveObject("again");
}

// --- Custom properties and their initializers ------------------------------------------------------------------

TEST(CModelStatePropertyTest, ValuesMadeByReadingArePreparedOnceAndAgainOnTheFirstApply)
{
    CTestModel source;
    source.AddProperty("prop").SetValue(CFunctionPropertyValue(Math::CConstantFunction(5.0)));
    CCountingInitFactory factory;
    CModelState saved(&factory);
    saved.CaptureFrom(source.objects, nullptr);
    EXPECT_TRUE(saved.AreInitsReady());
    EXPECT_EQ(factory.counts.created, 1); // the entry's command, connected to the property's record
    EXPECT_EQ(factory.counts.connected, 1);
    CMemDataObject stream;
    ASSERT_TRUE(saved.Serialize(stream));

    // From here on the numbers cover reading and applying only, and they add up over both steps.
    factory.counts = {};
    CModelState read(&factory);
    ASSERT_TRUE(read.DeSerialize(stream));
    // Reading has no model at hand, so no command could be connected to a property's record yet;
    // that part waits for the first apply.
    EXPECT_FALSE(read.AreInitsReady());
    EXPECT_EQ(factory.counts.created, 1);  // the post-create command of the new entry
    EXPECT_EQ(factory.counts.executed, 1); // run on the value that reading created

    CTestModel target;
    auto& property = target.AddProperty("prop");
    read.ApplyTo(target.objects);
    EXPECT_TRUE(read.AreInitsReady());
    // The total goes from 1 to 2 because the apply makes a second command. This one is connected
    // to the target property's record and then run on the value, which explains 1 connection and 2
    // executions overall.
    EXPECT_EQ(factory.counts.created, 2);
    EXPECT_EQ(factory.counts.connected, 1);
    EXPECT_EQ(factory.counts.executed, 2);
    // The value is asked for its function by interface id. The pointer refers to something inside
    // the value that the property holds, so the test must not delete it.
    auto* function = static_cast<const Math::IFunction*>(property.GetValue().QueryInterfaceConst(Math::IFunction::InterfaceId));
    ASSERT_NE(function, nullptr);
    EXPECT_EQ(function->Evaluate(0.0), 5.0);

    read.ApplyTo(target.objects); // ready now: no new initializer
    EXPECT_EQ(factory.counts.created, 2);
}

TEST(CModelStatePropertyTest, ACopyOwnsItsNestedStatesAndSharesItsValues)
{
    CTestModel model;
    model.AddCurve("c").SetValue(Math::CConstantFunction(1.0));
    model.AddGroupParam(model.AddGroup("g"), "m", 0.0).SetValue(2.0);
    CModelState state;
    state.CaptureFrom(model.objects, nullptr);
    CModelState copy(state);
    // Comparing addresses and not results tells sharing from copying: the curve must be the very
    // same object in both states, the nested group states must be two different ones.
    EXPECT_EQ(copy.GetCurves().front().GetObject(), state.GetCurves().front().GetObject());
    EXPECT_NE(&copy.GetGroups().front().GetValue(), &state.GetGroups().front().GetValue());
    // Empties the original before the copy is read. The copy's group must still give 2.0, and the
    // shared curve must stay alive through the copy alone.
    state.Clear();
    EXPECT_EQ(copy.GetGroups().front().GetValue().GetParams().front().GetValue(), 2.0);
    EXPECT_EQ(copy.GetCurves().front().GetObject()->Evaluate(0.0), 1.0);
}

TEST(CModelStatePropertyTest, AssigningOverwritesInOrderAndDropsTheSurplus)
{
    CTestModel small;
    CTestModel large;
    for (const char* name : {"a", "b", "c"})
        small.AddParam(name).SetValue(0.25);
    for (const char* name : {"p", "q", "r", "s", "t"})
        large.AddParam(name).SetValue(0.75);
    small.AddCurve("k").SetValue(Math::CConstantFunction(3.0));
    CModelState three;
    three.CaptureFrom(small.objects, nullptr);
    CModelState five;
    five.CaptureFrom(large.objects, nullptr);
    // Assigns three entries over five. The names and values differ throughout, "a" at 0.25 against
    // "p" at 0.75, so an entry that was not overwritten or a surplus "s" or "t" would show up.
    five = three;
    ASSERT_EQ(five.GetParams().size(), 3u);
    // The size was asserted just before, so three steps of this iterator stay inside the list.
    auto entry = five.GetParams().begin();
    for (const char* name : {"a", "b", "c"}) {
        EXPECT_STREQ(entry->GetName(), name);
        EXPECT_EQ(entry->GetValue(), 0.25);
        ++entry;
    }
    // The curve is shared with the source, not copied.
    ASSERT_EQ(five.GetCurves().size(), 1u);
    EXPECT_EQ(five.GetCurves().front().GetObject(), three.GetCurves().front().GetObject());
    // Going through a reference assigns the state to itself without writing it so plainly that a
    // compiler would warn. Its entries must survive, which an assignment that first cleared its
    // target would not manage.
    const CModelState& alias = five;
    five = alias;
    EXPECT_EQ(five.GetParams().size(), 3u);
}

} // namespace
} // namespace Vesk::AppEngine
