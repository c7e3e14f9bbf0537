#include "framework/core/runtime/CDynamicObject.h"

#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <utility>
#include <vector>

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

// A member filed through a heap holder, or as it is.
struct SAddWay {
    const char* what;
    bool (*add)(CDynamicObject& object, IGreeter* member, const char* id, bool owned);
};
const SAddWay kAddWays[] = {
    {"holder", [](CDynamicObject& object, IGreeter* member, const char* id,
                  bool owned) { return object.AddMember(new TOwnership<IGreeter>(member, owned), id); }},
    {"pointer", [](CDynamicObject& object, IGreeter* member, const char* id,
                   bool owned) { return object.AddMemberPointer(member, id, owned); }},
};

TEST(CDynamicObjectTest, MembersByIdentifier)
{
    // Longer than the room a member has for its identifier's copy.
    const std::string longId(100, 'x');
    for (const SAddWay& way : kAddWays) {
        SCOPED_TRACE(way.what);
        {
            CDynamicObject object;
            CGreeter notOwned(2);
            EXPECT_TRUE(way.add(object, new CGreeter(1), TTypeInfo<IGreeter>::Id(), true));
            EXPECT_TRUE(way.add(object, &notOwned, "{not-owned}", false));
            std::string passedId = longId;
            EXPECT_TRUE(way.add(object, new CGreeter(3), passedId.c_str(), true));
            passedId.assign(longId.size(), '-'); // the object keeps a copy of the identifier
            EXPECT_EQ(g_liveMembers, 3);

            ASSERT_NE(object.GetMemberAs<IGreeter>(), nullptr);
            EXPECT_EQ(object.GetMemberAs<IGreeter>()->Greet(), 1);
            const CDynamicObject& constObject = object;
            EXPECT_EQ(static_cast<const IGreeter*>(constObject.GetMember(TTypeInfo<IGreeter>::Id()))->Greet(), 1);
            EXPECT_EQ(object.QueryInterface("{not-owned}"), static_cast<IGreeter*>(&notOwned));
            ASSERT_NE(object.GetMember(longId.c_str()), nullptr);
            EXPECT_EQ(static_cast<IGreeter*>(object.GetMember(longId.c_str()))->Greet(), 3);

            EXPECT_EQ(object.GetMember(nullptr), nullptr);
            EXPECT_EQ(constObject.GetMember("{absent}"), nullptr);
            // Identifiers are compared byte-exact.
            EXPECT_EQ(object.GetMember("{6EE7E600-0000-4EEE-A000-00000000000D}"), nullptr);
        }
        // The owned members went with the object; the other one is left alone (destroyed with its scope).
        EXPECT_EQ(g_liveMembers, 0);
    }
}

TEST(CDynamicObjectTest, RefusedMembersAreDestroyedAtOnce)
{
    for (const SAddWay& way : kAddWays) {
        SCOPED_TRACE(way.what);
        {
            CDynamicObject object;
            CGreeter notOwned(5);
            ASSERT_TRUE(way.add(object, new CGreeter(1), "{id}", true));
            EXPECT_FALSE(way.add(object, new CGreeter(2), "{id}", true));
            EXPECT_FALSE(way.add(object, new CGreeter(3), "", true));
            EXPECT_FALSE(way.add(object, new CGreeter(4), nullptr, true));
            EXPECT_FALSE(way.add(object, &notOwned, "{id}", false)); // refused, and not deleted
            EXPECT_EQ(g_liveMembers, 2);
            EXPECT_EQ(object.GetMemberAs<IGreeter>(), nullptr);                      // filed under "{id}", not its type id
            EXPECT_EQ(static_cast<IGreeter*>(object.GetMember("{id}"))->Greet(), 1); // the old member stays
        }
        EXPECT_EQ(g_liveMembers, 0);
    }
}

TEST(CDynamicObjectTest, IdentifiersThatLookAlikeStayApart)
{
    // Identifiers that look alike, each in a buffer of its own that outlives the object (as the
    // static texts of type identifiers do): names sharing their first eight bytes, prefixes of each
    // other (shorter and longer than eight bytes), another letter case, and names longer than a
    // member's room for its copy.
    const std::string kIds[] = {
        "{6EE7E600-0000-4eee-A000-00000000000d}",
        "{6EE7E600-0000-4eee-A000-00000000000e}",
        "{6EE7E600-0000-4EEE-A000-00000000000d}",
        "{6EE7E600",
        "{6EE7E60",
        "{6EE7E6",
        "a",
        "ab",
        std::string(60, 'q'),
        std::string(60, 'q') + "r",
    };
    const int count = static_cast<int>(std::size(kIds));
    // The same texts at other addresses: only their text can match.
    const std::vector<std::string> copies(std::begin(kIds), std::end(kIds));
    for (const SAddWay& way : kAddWays) {
        SCOPED_TRACE(way.what);
        {
            CDynamicObject object;
            for (int i = 0; i < count; ++i)
                EXPECT_TRUE(way.add(object, new CGreeter(i), kIds[i].c_str(), true)) << kIds[i];
            for (int i = 0; i < count; ++i) {
                EXPECT_FALSE(way.add(object, new CGreeter(-1), copies[i].c_str(), true)) << kIds[i];
                const auto* found = static_cast<const IGreeter*>(object.GetMember(copies[i].c_str()));
                ASSERT_NE(found, nullptr) << kIds[i];
                EXPECT_EQ(found->Greet(), i) << kIds[i];
            }
            EXPECT_EQ(g_liveMembers, count);
            for (const char* absent : {"{6EE7E600-0000-4eee-A000-00000000000", "A", "abc", ""})
                EXPECT_EQ(object.GetMember(absent), nullptr) << absent;
        }
        EXPECT_EQ(g_liveMembers, 0);
    }
}

// An object that brings room for its first two members: the later ones move them to the heap with
// their identifier copies (short and long), every member is found, and each owned one is deleted
// once, the last added first, before the object's room ends.
class CRoomyObject : public CDynamicObject {
public:
    CRoomyObject() : CDynamicObject(m_room) {}
    ~CRoomyObject() override { DestroyMembers(); }

private:
    TRoom<2> m_room;
};

class COrderedGreeter : public CGreeter {
public:
    COrderedGreeter(int value, std::vector<int>& deaths) : CGreeter(value), m_deaths(&deaths) {}
    ~COrderedGreeter() override { m_deaths->push_back(Greet()); }

private:
    std::vector<int>* m_deaths;
};

TEST(CDynamicObjectTest, MembersOutgrowTheRoomOfTheirObject)
{
    for (const SAddWay& way : kAddWays) {
        SCOPED_TRACE(way.what);
        std::vector<int> deaths;
        {
            CRoomyObject object;
            std::vector<std::string> ids;
            for (int i = 0; i < 9; ++i)
                ids.push_back(i % 2 == 0 ? "{member-" + std::to_string(i) + "}" : std::string(50, 'a' + i));
            // Looked up through texts at other addresses: only the copies the object keeps can match.
            const std::vector<std::string> copies = ids;
            for (int i = 0; i < 9; ++i) {
                EXPECT_TRUE(way.add(object, new COrderedGreeter(i, deaths), ids[static_cast<std::size_t>(i)].c_str(), true));
                for (int k = 0; k <= i; ++k) {
                    const auto* found =
                        static_cast<const IGreeter*>(object.GetMember(copies[static_cast<std::size_t>(k)].c_str()));
                    ASSERT_NE(found, nullptr) << k << " after " << i + 1;
                    EXPECT_EQ(found->Greet(), k);
                }
            }
            EXPECT_EQ(g_liveMembers, 9);
            EXPECT_TRUE(deaths.empty());
        }
        EXPECT_EQ(deaths, (std::vector<int>{8, 7, 6, 5, 4, 3, 2, 1, 0}));
        EXPECT_EQ(g_liveMembers, 0);
    }
}

// Members filed under static texts, kept as they are, beside members whose identifiers are copied:
// texts equal to theirs at other addresses find them and cannot be filed again.
TEST(CDynamicObjectTest, StaticIdentifiersAreAnsweredByTheirText)
{
    static const char kShort[] = "{static}";
    static const char kLong[] = "{static-identifier-longer-than-a-member-keeps}";
    {
        CRoomyObject object;
        object.AddMemberPointerUnderStaticId<IGreeter>(new CGreeter(1), kShort, true);
        EXPECT_TRUE(object.AddMemberPointer<IGreeter>(new CGreeter(2), "{copied}", true));
        object.AddMemberPointerUnderStaticId<IGreeter>(new CGreeter(3), kLong, true);
        for (const auto& [text, value] : {std::pair<std::string, int>{kShort, 1}, {"{copied}", 2}, {kLong, 3}}) {
            const auto* found = static_cast<const IGreeter*>(object.GetMember(text.c_str()));
            ASSERT_NE(found, nullptr) << text;
            EXPECT_EQ(found->Greet(), value) << text;
            EXPECT_FALSE(object.AddMemberPointer<IGreeter>(new CGreeter(-1), text.c_str(), true)) << text;
        }
        EXPECT_EQ(object.GetMember("{static-identifier-longer-than-a-member-keeps"), nullptr);
        EXPECT_EQ(g_liveMembers, 3);
    }
    EXPECT_EQ(g_liveMembers, 0);
}

TEST(TTypeInfoTest, EventProviderRecord)
{
    EXPECT_STREQ(TTypeInfo<Vesk::Core::IEventProvider>::Get().GetName(), "IEventProvider");
    EXPECT_STREQ(TTypeInfo<Vesk::Core::IEventProvider>::Get().GetId(), "{BC06277B-720E-490E-A863-C52138618F0B}");
}
