#include "framework/core/runtime/CDynamicObject.h"

#include <gtest/gtest.h>

#include "framework/core/runtime/EventProviderTypeInfo.h"
#include "framework/core/runtime/TTypeInfo.h"

using Vesk::Core::TOwnership;
using namespace Vesk::Runtime;

namespace {

int g_liveMembers = 0;

class IGreeter {
public:
    virtual int Greet() const = 0;
    virtual ~IGreeter() = default;
};

class CGreeter : public IGreeter {
public:
    explicit CGreeter(int value) : m_value(value) { ++g_liveMembers; }
    ~CGreeter() override { --g_liveMembers; }
    int Greet() const override { return m_value; }

private:
    int m_value;
};

} // namespace

VESK_DECLARE_TYPE_INFO(IGreeter, "IGreeter", "{6EE7E600-0000-4eee-A000-00000000000d}");

TEST(TTypeInfoTest, RecordsAreSingletonsWithStaticTexts)
{
    const IRTTypeInfo& info = TTypeInfo<IGreeter>::Get();
    EXPECT_EQ(&info, &TTypeInfo<IGreeter>::Get());
    EXPECT_STREQ(info.GetName(), "IGreeter");
    EXPECT_STREQ(info.GetId(), "{6EE7E600-0000-4eee-A000-00000000000d}");
    EXPECT_STREQ(info.GetTypeId(), info.GetId());
    EXPECT_STREQ(TTypeInfo<IDynamicObject>::Get().GetName(), "Runtime::IDynamicObject");
    EXPECT_STREQ(TTypeInfo<IDynamicObject>::Id(), "{D8677D56-C42F-4831-BB39-F0F1036244A9}");
}

TEST(CDynamicObjectTest, MembersByIdentifier)
{
    {
        CDynamicObject object;
        CGreeter notOwned(2);
        EXPECT_TRUE(object.AddMember(new TOwnership<IGreeter>(new CGreeter(1), true), TTypeInfo<IGreeter>::Id()));
        EXPECT_TRUE(object.AddMember(new TOwnership<CGreeter>(&notOwned, false), "{not-owned}"));
        EXPECT_EQ(g_liveMembers, 2);

        ASSERT_NE(object.GetMemberAs<IGreeter>(), nullptr);
        EXPECT_EQ(object.GetMemberAs<IGreeter>()->Greet(), 1);
        const CDynamicObject& constObject = object;
        EXPECT_EQ(static_cast<const IGreeter*>(constObject.GetMember(TTypeInfo<IGreeter>::Id()))->Greet(), 1);
        EXPECT_EQ(object.QueryInterface("{not-owned}"), &notOwned);

        EXPECT_EQ(object.GetMember(nullptr), nullptr);
        EXPECT_EQ(constObject.GetMember("{absent}"), nullptr);
        // Identifiers are compared byte-exact.
        EXPECT_EQ(object.GetMember("{6EE7E600-0000-4EEE-A000-00000000000D}"), nullptr);
    }
    // The owned member went with the object; the other one is left alone (destroyed with its scope).
    EXPECT_EQ(g_liveMembers, 0);
}

TEST(CDynamicObjectTest, RefusedMembersAreDestroyedAtOnce)
{
    CDynamicObject object;
    ASSERT_TRUE(object.AddMember(new TOwnership<IGreeter>(new CGreeter(1), true), "{id}"));
    EXPECT_FALSE(object.AddMember(new TOwnership<IGreeter>(new CGreeter(2), true), "{id}"));
    EXPECT_FALSE(object.AddMember(new TOwnership<IGreeter>(new CGreeter(3), true), ""));
    EXPECT_FALSE(object.AddMember(new TOwnership<IGreeter>(new CGreeter(4), true), nullptr));
    EXPECT_EQ(g_liveMembers, 1);
    EXPECT_EQ(object.GetMemberAs<IGreeter>(), nullptr);                      // filed under "{id}", not its type id
    EXPECT_EQ(static_cast<IGreeter*>(object.GetMember("{id}"))->Greet(), 1); // the old member stays
}

TEST(TTypeInfoTest, EventProviderRecord)
{
    EXPECT_STREQ(TTypeInfo<Vesk::Core::IEventProvider>::Get().GetName(), "IEventProvider");
    EXPECT_STREQ(TTypeInfo<Vesk::Core::IEventProvider>::Get().GetId(), "{BC06277B-720E-490E-A863-C52138618F0B}");
}
