#include "framework/core/datamodel/CObjectInfo.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/events/TCommand.h"

using Vesk::DataModel::CObjectInfo;
using Vesk::DataModel::IConstObjectInfo;
using Vesk::Runtime::IClonableNamedObjectsFactory;

namespace {

int g_liveFactories = 0;

class CFakeFactory : public IClonableNamedObjectsFactory {
public:
    explicit CFakeFactory(int tag) : tag(tag) { ++g_liveFactories; }
    ~CFakeFactory() override { --g_liveFactories; }
    void* CreateNamedObject(const char*, const char*, void*) const override { return nullptr; }
    bool DestroyNamedObject(void*, const char*) const override { return false; }
    Vesk::Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    IClonableNamedObjectsFactory* Clone() const override { return new CFakeFactory(tag); }

    int tag;
};

int TagOf(const IConstObjectInfo& info)
{
    auto* factory = dynamic_cast<const CFakeFactory*>(info.GetFactory());
    return factory ? factory->tag : -1;
}

// Counts notifications and records the name listeners see.
class CChangeCounter {
public:
    explicit CChangeCounter(CObjectInfo& info) : m_info(info) { info.GetEventProvider().AddListener(&m_command); }
    ~CChangeCounter() { m_info.GetEventProvider().RemoveListenerRef(m_command); }
    void OnChange()
    {
        ++count;
        seenName = m_info.GetName();
    }

    int count = 0;
    std::string seenName;

private:
    CObjectInfo& m_info;
    Vesk::Core::TCommand<CChangeCounter> m_command{this, &CChangeCounter::OnChange};
};

class CObjectInfoTest : public testing::Test {
protected:
    void TearDown() override { EXPECT_EQ(g_liveFactories, 0); }
};

} // namespace

TEST_F(CObjectInfoTest, NullTextsReadAsEmptyAndCompareUnequal)
{
    CObjectInfo info;
    EXPECT_STREQ(info.GetName(), "");
    EXPECT_STREQ(info.GetDescription(), "");
    EXPECT_EQ(info.GetFactory(), nullptr);

    // A stored null text equals nothing, not even its own info.
    CObjectInfo noDescription("gain", nullptr);
    EXPECT_FALSE(noDescription.Equals(noDescription));

    CObjectInfo a("gain", "dB"), b("gain", "dB"), c("gain", "%");
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a.Equals(c));
    EXPECT_FALSE(a.Equals(noDescription));

    // Copies from the interface take the answers, so they are never null.
    CObjectInfo fromInterface(static_cast<const IConstObjectInfo&>(info));
    EXPECT_TRUE(fromInterface.Equals(fromInterface));
    CObjectInfo copy(info); // the copy constructor keeps nulls
    EXPECT_FALSE(copy.Equals(copy));
}

TEST_F(CObjectInfoTest, SettersNotifyAfterTheChange)
{
    CObjectInfo info("old", "text");
    CChangeCounter counter(info);

    info.SetName("new");
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(counter.seenName, "new");

    info.SetName(info.GetName()); // the stored pointer: no change, still a notification
    EXPECT_EQ(counter.count, 2);
    EXPECT_STREQ(info.GetName(), "new");

    info.SetDescription(nullptr);
    EXPECT_STREQ(info.GetDescription(), "");
    EXPECT_EQ(counter.count, 3);

    CObjectInfo source("src", "desc");
    info.CopyFrom(source);
    EXPECT_EQ(counter.count, 4); // once for the whole copy
    EXPECT_TRUE(info.Equals(source));
    info.CopyNames(CObjectInfo("n2", "d2"));
    EXPECT_EQ(counter.count, 5);
    info = source;
    EXPECT_EQ(counter.count, 6);

    info.CopyValues(CObjectInfo("quiet", "q"));
    info.CopyNamesValues(CObjectInfo("quieter", "q"));
    info.SetFactoryValue(nullptr);
    EXPECT_EQ(counter.count, 6);
    EXPECT_STREQ(info.GetName(), "quieter");
}

// The provider is made when first asked for: a record changed before anyone listened tells a
// later listener only the later changes, and copies (made either way) tell only their own.
TEST_F(CObjectInfoTest, ListenersOfCopiesAndLateListenersHearOnlyTheirOwnRecord)
{
    CObjectInfo source("a", nullptr);
    source.SetName("b"); // nobody listens yet

    CObjectInfo constructed(source);
    CObjectInfo assigned;
    CChangeCounter onSource(source);
    CChangeCounter onConstructed(constructed);
    assigned = source;
    CChangeCounter onAssigned(assigned);
    CObjectInfo lateCopy(source);
    CChangeCounter onLateCopy(lateCopy);
    EXPECT_EQ(onSource.count, 0);

    source.SetName("c");
    EXPECT_EQ(onSource.count, 1);
    EXPECT_EQ(onSource.seenName, "c");
    constructed.SetName("d");
    assigned.SetDescription("e");
    lateCopy.SetName("f");
    EXPECT_EQ(onSource.count, 1);
    EXPECT_EQ(onConstructed.count, 1);
    EXPECT_EQ(onAssigned.count, 1);
    EXPECT_EQ(onLateCopy.count, 1);
    EXPECT_EQ(onLateCopy.seenName, "f");
}
TEST_F(CObjectInfoTest, FactoriesAreClonedAndOwned)
{
    CFakeFactory prototype(7);
    CObjectInfo info("n", "d", &prototype);
    ASSERT_NE(info.GetFactory(), nullptr);
    EXPECT_NE(info.GetFactory(), &prototype);
    EXPECT_EQ(TagOf(info), 7);
    EXPECT_EQ(g_liveFactories, 2);

    CObjectInfo copy(info);
    EXPECT_EQ(TagOf(copy), 7);
    EXPECT_NE(copy.GetFactory(), info.GetFactory());
    EXPECT_EQ(g_liveFactories, 3);

    info.SetFactory(info.GetFactory()); // its own factory: replaced by a clone, the old one freed
    EXPECT_EQ(TagOf(info), 7);
    EXPECT_EQ(g_liveFactories, 3);

    CChangeCounter counter(copy);
    copy.SetFactory(nullptr); // deletes the owned factory
    EXPECT_EQ(copy.GetFactory(), nullptr);
    EXPECT_EQ(counter.count, 1);
    EXPECT_EQ(g_liveFactories, 2);
}

TEST_F(CObjectInfoTest, AttachedFactoryNotOwnedSurvivesReplacement)
{
    CFakeFactory attached(1);
    {
        CObjectInfo info;
        CChangeCounter counter(info);
        info.AttachFactory(&attached, false);
        EXPECT_EQ(info.GetFactory(), &attached); // stored as it is
        EXPECT_EQ(counter.count, 1);

        CFakeFactory other(2);
        info.SetFactory(&other);
        EXPECT_EQ(TagOf(info), 2);
        EXPECT_EQ(g_liveFactories, 3); // attached, other and the clone

        info.AttachFactory(new CFakeFactory(3), true); // owned: deleted with the info
        EXPECT_EQ(g_liveFactories, 3);
    }
    EXPECT_EQ(attached.tag, 1);
    EXPECT_EQ(g_liveFactories, 1);
}
