/*
 * Checks a factory that makes proxies for the members of named dynamic objects, chosen by object
 * name and identifier text. The fixture fills a dictionary with a full object, one that lacks the
 * writing interfaces, and an empty one; the first two point to the same fixture members. So a test
 * changes a member directly and looks at the proxy, or works through the proxy and looks at the
 * member. Without a proxy invoker changes are heard at once, and with one the events wait until
 * its queue is run.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/core/TOwnership.h"
#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/core/runtime/CDynamicObjectsDictionary.h"
#include "framework/core/serialization/IValueSerializable.h"
#include "framework/datamodel/CaptureObjectProxies.h"
#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CNamedObjectsMTProxyFactory.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/datamodel/CRecordingListener.h"
#include "tests/support/datamodel/TFakeCaptureObject.h"

using namespace Vesk;
using namespace Vesk::DataModel;
using namespace Vesk::DataModel::Objects;
using TestSupport::CQueueInvoker;
using TestSupport::CRecordingListener;

namespace {

// Counts calls instead of storing anything, so a test can tell that a call made on a proxy reached
// this object.
struct CSerializable : Serialization::IValueSerializable {
    bool Serialize(Serialization::IWriteDataHolder&) const override
    {
        ++writes;
        return true;
    }
    bool DeSerialize(const Serialization::IReadDataHolder&) override
    {
        ++reads;
        return true;
    }
    mutable int writes = 0;
    int reads = 0;
};

// Accepts everything and keeps nothing: Serialize has to be given a writer, and CSerializable
// never uses it.
struct CNullWriter : Serialization::IWriteDataHolder {
    bool WriteBool(const bool&) override { return true; }
    bool WriteInt(const std::int32_t&) override { return true; }
    bool WriteInt64(const std::int64_t&) override { return true; }
    bool WriteFloat(const float&) override { return true; }
    bool WriteDouble(const double&) override { return true; }
    bool WriteString(const char*) override { return true; }
    bool WriteData(const void*, std::size_t) override { return true; }
    bool WriteObject(const Serialization::ISerialize&) override { return true; }
};

// Callers name T, so the member's address is converted to that interface before it is stored. With
// several base classes the interfaces of one object can lie at different addresses, and the
// pointer must match the identifier it is filed under.
template <class T>
void Add(Runtime::CDynamicObject& object, const char* id, T* member)
{
    // Passing false leaves ownership with the fixture, whose members are not heap objects of their
    // own.
    object.AddMember(new Core::TOwnership<T>(member, false), id);
}

template <class I>
const char* Id()
{
    return Runtime::TTypeInfo<I>::Id();
}

struct MTProxyFactoryTest : ::testing::Test {
    TestSupport::CFakeParam param;
    TestSupport::CFakeString text;
    TestSupport::CFakeCurve curve;
    TestSupport::CFakeSurface surface;
    TestSupport::CFakeCustomProperty property;
    CAction action;
    CSerializable serializable;
    CObjectInfo info{"Gain"};
    CQueueInvoker sourceInvoker;
    // Declared last and so destroyed first, while the members that its objects point to still
    // exist.
    Runtime::CDynamicObjectsDictionary dictionary;

    void SetUp() override
    {
        auto* full = new Runtime::CDynamicObject;
        auto* readOnly = new Runtime::CDynamicObject;
        for (Runtime::CDynamicObject* object : {full, readOnly}) {
            const bool writable = object == full;
            // Interfaces that allow writing go into the full object only; the lines after this
            // block serve both objects.
            if (writable) {
                Add<ICaptureParam>(*object, Id<ICaptureParam>(), &param);
                Add<ICaptureString>(*object, Id<ICaptureString>(), &text);
                Add<ICaptureCurve>(*object, Id<ICaptureCurve>(), &curve);
                Add<ICaptureSurface>(*object, Id<ICaptureSurface>(), &surface);
                Add<ICaptureCustomProperty>(*object, Id<ICaptureCustomProperty>(), &property);
                Add<Serialization::IValueDeSerialize>(*object, kValueDeSerializeId, &serializable);
                Add<Serialization::IValueSerializable>(*object, kValueSerializableId, &serializable);
            }
            Add<IConstCaptureParam>(*object, Id<IConstCaptureParam>(), &param);
            Add<IConstCaptureString>(*object, Id<IConstCaptureString>(), &text);
            Add<IConstCaptureCurve>(*object, Id<IConstCaptureCurve>(), &curve);
            Add<IConstCaptureSurface>(*object, Id<IConstCaptureSurface>(), &surface);
            Add<IConstCaptureCustomProperty>(*object, Id<IConstCaptureCustomProperty>(), &property);
            Add<IConstAction>(*object, IConstAction::InterfaceId, &action);
            Add<Serialization::IValueSerialize>(*object, kValueSerializeId, &serializable);
            Add<IConstObjectInfo>(*object, kConstObjectInfoId, &info);
            // The parameter doubles as the event source, so setting its value drives the relay
            // test.
            Add<Core::IValueChangedEventProvider>(*object, kValueChangedEventProviderId, &param);
        }
        dictionary.Add("full", full, true);
        dictionary.Add("readonly", readOnly, true);
        // Present but without members, unlike the name "missing", which the dictionary does not
        // hold at all.
        dictionary.Add("empty", new Runtime::CDynamicObject, true);
    }
};

struct FactoryRow {
    const char* id;
    bool fromReadOnly; // the read-only object offers what this identifier asks for
};

// The letter case matters, since the table test checks that identifiers are matched exactly: 4a83
// in the first row must not be found as 4A83.
const std::vector<FactoryRow>& Rows()
{
    static const std::vector<FactoryRow> rows = {
        {"{0EDF723E-2CF6-4a83-A57A-8BEA35A7C866}", false}, {"{A8AA2B66-EB69-4C72-9AC9-37369F16311C}", false},
        {"{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}", true},  {"{BAC12AE3-7DDA-424B-A108-5576161281A6}", true},
        {"{1D41C51D-D802-4836-BFC9-14D33EDE6974}", false}, {"{F1B8BEA2-6A67-4A55-8861-D6F8FC80CB85}", false},
        {"{30196F3F-B5D5-4571-930A-83D3F0E32D16}", true},  {"{38FB6757-9CDB-44F1-AAF0-873477AE0819}", true},
        {"{AED469E0-03FF-49c1-B1C6-EE8EFB1A691B}", false}, {"{7DA8231B-9D60-4743-AF67-5D5DF1D40180}", false},
        {"{AAFF14E1-90D5-4e7b-96A5-FB6FE8A42F04}", true},  {"{C4A61C8A-65F0-4933-8949-A12FDCE557FD}", true},
        {"{98B642F9-935C-4f63-94FD-66A23E6E11B2}", false}, {"{2492DF0E-0252-4F8E-9EBA-88F489CF775E}", false},
        {"{72BCFC64-1048-4321-BA13-3A56808BD2F3}", true},  {"{91338A77-B291-40CF-8C1F-05E09722D0B5}", true},
        {"{D6F430BF-27F2-4412-95D9-BFCACAB3FDDD}", false}, {"{2224A92F-9E26-465A-910E-FEF1186B5FF1}", false},
        {"{3DBC9638-F75F-40c4-866D-74377031ECC8}", true},  {"{EF6F657A-84DA-4B14-B207-16850C0956A4}", true},
        {"{4C631B07-8FDD-4987-9124-736B79C0F3E0}", true},  {"{D1F0A0F3-3AD5-4A22-8010-78E0372FD076}", false},
        {"{953AB8FA-6848-432F-8E73-D4F694BF659F}", true},  {"{4D6801CB-A793-4C49-ABD4-A1DC158287FA}", false},
        {"{F72B56FD-F79E-4C90-9E81-D9C03EF13B48}", true},  {"{DC3A7CEB-F679-4717-9E05-43AA308C0208}", true},
    };
    return rows;
}

TEST_F(MTProxyFactoryTest, TheRegistryTableByFace)
{
    CNamedObjectsMTProxyFactory factory(dictionary, sourceInvoker);
    // Catches a row lost or added unnoticed; 14 of the 26 rows are also served by the read-only
    // object.
    ASSERT_EQ(Rows().size(), 26u);
    for (const FactoryRow& row : Rows()) {
        const std::string copy = row.id; // another pointer to the same text
        for (const char* name : {"full", "readonly", "empty", "missing"}) {
            const bool expected = std::string(name) == "full" || (std::string(name) == "readonly" && row.fromReadOnly);
            void* proxy = factory.CreateNamedObject(name, copy.c_str(), nullptr);
            EXPECT_EQ(proxy != nullptr, expected) << row.id << " on " << name;
            // For the combinations that gave no proxy this passes null and must still return true:
            // the result tells whether the identifier is known, not whether anything was deleted.
            EXPECT_TRUE(factory.DestroyNamedObject(proxy, row.id)) << row.id;
        }
        std::string upper = row.id;
        bool hasLower = false;
        for (char& c : upper) {
            // Looked at before the character is changed. An identifier without lower-case letters
            // equals its upper-case form and would be found, so it is left out below. The casts to
            // unsigned char are needed because the character functions are undefined for negative
            // values other than EOF.
            hasLower = hasLower || std::islower(static_cast<unsigned char>(c));
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        if (hasLower) {
            EXPECT_EQ(factory.CreateNamedObject("full", upper.c_str(), nullptr), nullptr) << upper;
            EXPECT_FALSE(factory.DestroyNamedObject(nullptr, upper.c_str()));
        }
    }
    EXPECT_EQ(factory.CreateNamedObject("full", nullptr, nullptr), nullptr);
    EXPECT_FALSE(factory.DestroyNamedObject(nullptr, "{00000000-0000-0000-0000-000000000000}"));
}

TEST_F(MTProxyFactoryTest, ProxiesAreDistinctAndFollowTheirObjects)
{
    CNamedObjectsMTProxyFactory factory(dictionary, sourceInvoker);
    const char* id = "{99671D9A-E4F3-4fd8-BCCD-6F28E23A6B3F}";
    // The factory returns void*, so the cast must name the very interface that the identifier
    // stands for; another base or a derived type could give a wrong address.
    auto* first = static_cast<IConstCaptureParam*>(factory.CreateNamedObject("full", id, nullptr));
    auto* second = static_cast<IConstCaptureParam*>(factory.CreateNamedObject("full", id, nullptr));
    EXPECT_NE(first, second);
    param.SetValue(0.5);
    EXPECT_EQ(first->GetValue(), 0.5);
    // One proxy is deleted directly and the other through the factory, as both ways must work for
    // a caller.
    delete first;
    factory.DestroyNamedObject(second, id);

    auto* writable = static_cast<ICaptureParamProxy*>(factory.CreateNamedObject("full", kCaptureParamProxyId, nullptr));
    writable->SetValue(0.25);
    EXPECT_EQ(param.GetValue(), 0.25);
    writable->EnableUpdates(false);
    delete writable;

    auto* serialize = static_cast<Serialization::IValueSerialize*>(factory.CreateNamedObject("full", kValueSerializeId, nullptr));
    CNullWriter writer;
    EXPECT_TRUE(serialize->Serialize(writer));
    EXPECT_EQ(serializable.writes, 1);
    factory.DestroyNamedObject(serialize, kValueSerializeId);

    auto* both =
        static_cast<Serialization::IValueSerializable*>(factory.CreateNamedObject("full", kValueSerializableId, nullptr));
    EXPECT_TRUE(both->Serialize(writer));
    // The counter belongs to the fixture and adds up: one write through the first proxy, one
    // through this.
    EXPECT_EQ(serializable.writes, 2);
    delete both;

    std::unique_ptr<Containers::IConstValueIterator<const char*>> names(factory.NewNamesIterator());
    int count = 0;
    for (names->First(); !names->IsEnd(); names->Next())
        ++count;
    // These are full, readonly and empty: a name counts even when its object has no members.
    EXPECT_EQ(count, 3);
}

TEST_F(MTProxyFactoryTest, ObjectInfoProxyFollowsRenames)
{
    CNamedObjectsMTProxyFactory factory(dictionary, sourceInvoker);
    CQueueInvoker proxyInvoker;
    // Same object and identifier, once with an invoker and once without, so one rename shows both
    // ways of delivery.
    std::unique_ptr<IConstObjectInfo> posted(
        static_cast<IConstObjectInfo*>(factory.CreateNamedObject("full", kConstObjectInfoId, &proxyInvoker)));
    std::unique_ptr<IConstObjectInfo> direct(
        static_cast<IConstObjectInfo*>(factory.CreateNamedObject("full", kConstObjectInfoId, nullptr)));
    CRecordingListener postedHeard(posted->GetEventProvider());
    CRecordingListener directHeard(direct->GetEventProvider());
    info.SetName("Volume");
    EXPECT_EQ(directHeard.GetCount(), 1);
    // The posted proxy must stay silent until its queue is run; the direct one has been heard
    // inside SetName.
    EXPECT_EQ(postedHeard.GetCount(), 0);
    proxyInvoker.RunPending();
    EXPECT_EQ(postedHeard.GetCount(), 1);
    EXPECT_STREQ(posted->GetName(), "Volume");
    EXPECT_STREQ(direct->GetName(), "Volume");
}

TEST_F(MTProxyFactoryTest, ValueChangedProviderProxyRelays)
{
    CNamedObjectsMTProxyFactory factory(dictionary, sourceInvoker);
    std::unique_ptr<Core::IValueChangedEventProvider> relay(
        static_cast<Core::IValueChangedEventProvider*>(factory.CreateNamedObject("full", kValueChangedEventProviderId, nullptr)));
    CRecordingListener heard(relay->GetValueChangedEventProvider());
    // Without an invoker the event has to arrive before SetValue returns.
    param.SetValue(0.75);
    EXPECT_EQ(heard.GetCount(), 1);
}

} // namespace
