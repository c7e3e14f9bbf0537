// The skin collections over an item factory that journals what the collection asks of it: item
// names and attributes, the order of disconnections and destructions, the events, limits, the
// precompiled item and the FOREACH's following of its sources.

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <string>
#include <vector>

#include "framework/appengine/model/CForEachSkinCollection.h"
#include "framework/appengine/model/CSkinCollection.h"
#include "framework/core/events/TArgCommand.h"
#include "framework/datamodel/ICollectionItem.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::AppEngine {
namespace {

using Journal = std::vector<std::string>;

// Writes its own disconnection and destruction into a journal it only references, which is why the
// tests declare the journal before the collection: the destructor still writes to it.
class CJournalItem : public DataModel::ICollectionItem {
public:
    CJournalItem(Journal& journal, std::string name) : m_journal(journal), m_name(std::move(name)) {}
    ~CJournalItem() override { m_journal.push_back("destroy " + m_name); }
    void Disconnect() override { m_journal.push_back("disconnect " + m_name); }
    Runtime::IDynamicObject* FindObject(const char*) override { return nullptr; }

private:
    Journal& m_journal;
    std::string m_name;
};

// Keeps items in a plain vector of slots and owns those still in it. A slot is added empty by
// Grow, filled by Create, emptied by DetachItem and dropped by Shrink, so the collection has to
// call them in that order.
class CJournalFactory : public ISkinCollectionItemFactory {
public:
    explicit CJournalFactory(Journal& journal) : m_journal(journal) {}
    ~CJournalFactory() override
    {
        for (auto* item : m_slots)
            delete item;
    }
    int GetCount() const override { return static_cast<int>(m_slots.size()); }
    void BeginUpdate() override { m_journal.push_back("begin"); }
    // Only adds empty slots; a zero or negative delta does nothing. Growing from 1 by 2 gives
    // three slots, the last two null until an item is created there.
    void Grow(int delta) override
    {
        if (delta > 0)
            m_slots.resize(m_slots.size() + static_cast<std::size_t>(delta), nullptr);
    }
    bool CreateItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) override
    {
        return Create(index, name, attributes, "create ");
    }
    bool CreatePrecompiledItem(int index, const char* name, const Containers::IConstNamedAttributes& attributes) override
    {
        return Create(index, name, attributes, "precompile ");
    }
    // Hands the item over to the caller and leaves null in the slot, so neither Shrink nor the
    // destructor deals with it again. An index past the last slot gives null.
    DataModel::ICollectionItem* DetachItem(int index) override
    {
        if (index >= GetCount())
            return nullptr;
        return std::exchange(m_slots[static_cast<std::size_t>(index)], nullptr);
    }
    DataModel::ICollectionItem* GetItem(int index) override { return m_slots[static_cast<std::size_t>(index)]; }
    // Expects a negative delta: -2 drops the last two slots. It deletes nothing, so items have to
    // be detached first or they would leak.
    void Shrink(int delta) override
    {
        if (delta < 0)
            m_slots.resize(m_slots.size() - static_cast<std::size_t>(-delta));
    }
    void EndUpdate(bool relayout) override { m_journal.push_back(relayout ? "end relayout" : "end"); }
    ISkinModel& GetModel() override { std::abort(); }

    // The attributes of the last item built.
    std::map<std::string, std::string> lastAttributes;

private:
    // Journals the prefix plus the name, such as "create slots[0]", then copies just the listed
    // keys that are present. Comparing the whole map therefore also proves that the other listed
    // names were not supplied. The slot must already exist.
    bool Create(int index, const char* name, const Containers::IConstNamedAttributes& attributes, const char* what)
    {
        m_journal.push_back(what + std::string(name));
        lastAttributes.clear();
        for (const char* key : {"item_id", "item_index", "a_item_id", "b_item_id", "s_id", "s_index"}) {
            if (const char* value = attributes.GetValue(key))
                lastAttributes[key] = value;
        }
        m_slots[static_cast<std::size_t>(index)] = new CJournalItem(m_journal, name);
        return true;
    }

    Journal& m_journal;
    std::vector<DataModel::ICollectionItem*> m_slots;
};

// Only the entries about items.
Journal Items(const Journal& journal)
{
    Journal items;
    for (const std::string& entry : journal) {
        // A result of 0 from rfind with position 0 means the entry starts with that word, so "end
        // relayout" is dropped along with "end".
        if (entry.rfind("begin", 0) != 0 && entry.rfind("end", 0) != 0)
            items.push_back(entry);
    }
    return items;
}

TEST(CSkinCollectionTest, ItemsAreNamedAndRemovedFromTheEndDisconnectedBeforeAnyIsDestroyed)
{
    Journal journal;
    CSkinCollection slots("slots");
    auto* factory = new CJournalFactory(journal);
    slots.SetItemFactory(factory);
    slots.SetCount(3);
    EXPECT_EQ(Items(journal), (Journal{"create slots[0]", "create slots[1]", "create slots[2]"}));
    EXPECT_EQ(factory->lastAttributes, (std::map<std::string, std::string>{{"item_id", "slots[2]"}, {"item_index", "2"}}));
    journal.clear();
    slots.SetCount(1);
    // Going from 3 to 1 removes indexes 1 and 2 in two passes: both items are disconnected before
    // either is destroyed, all inside one begin and end pair.
    EXPECT_EQ(journal, (Journal{"begin", "disconnect slots[1]", "disconnect slots[2]", "destroy slots[1]", "destroy slots[2]",
                                "end relayout"}));
    EXPECT_EQ(slots.GetCount(), 1);
    EXPECT_NE(slots.GetItem(0), nullptr);
    // The factory's GetItem does no range check, so null for -1 and for an index equal to the
    // count must come from the collection itself.
    EXPECT_EQ(slots.GetItem(-1), nullptr);
    EXPECT_EQ(slots.GetItem(1), nullptr);
}

TEST(CSkinCollectionTest, LimitsApplyToEveryCountAndTheCapHoldsWithoutAMaximum)
{
    CSkinCollection slots("slots");
    slots.SetCountLimits(2, 4);
    // Pairs of requested and resulting count under the limits 2 to 4: 0 and -5 rise to 2, 9 falls
    // to 4, and 3 is kept.
    const int cases[][2] = {{0, 2}, {9, 4}, {3, 3}, {-5, 2}};
    for (const auto& entry : cases) {
        slots.SetCount(entry[0]);
        EXPECT_EQ(slots.GetCount(), entry[1]) << entry[0];
    }
    // A maximum of -1 means no configured maximum, yet INT_MAX still ends at kMaxCollectionItems.
    // No factory is set, so no items are built for that count.
    slots.SetCountLimits(0, -1);
    slots.SetCount(INT_MAX);
    EXPECT_EQ(slots.GetCount(), kMaxCollectionItems);
    slots.SetCount(-1);
    EXPECT_EQ(slots.GetCount(), 0);
}

TEST(CSkinCollectionTest, TheSameCountTouchesNothingAndDestructionFiresItsEventsOnce)
{
    Journal journal;
    struct SChanging {
        std::vector<int> counts;
        void Record(int count) { counts.push_back(count); }
    } changing;
    Core::TArgCommand<SChanging, int> changingListener(&changing, &SChanging::Record);
    // Both listeners outlive the collection and never unregister.
    TestSupport::CRecordingListener changed;
    // Held by pointer so that the test can destroy the collection while the journal and listeners
    // are still there to be read.
    auto slots = std::make_unique<CSkinCollection>("slots");
    slots->GetCountChangingEvent().AddListenerRef(changingListener);
    slots->GetCountChangedEvent().AddListenerRef(changed);
    slots->SetItemFactory(new CJournalFactory(journal));
    slots->SetCount(2);
    journal.clear();
    slots->SetCount(2);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(changed.GetCount(), 1);
    slots.reset();
    // The changing event carries the new count: 2 from SetCount, then 0 from the destructor. The
    // repeated SetCount(2) adds nothing.
    EXPECT_EQ(changing.counts, (std::vector<int>{2, 0}));
    EXPECT_EQ(changed.GetCount(), 2);
    EXPECT_EQ(Items(journal), (Journal{"disconnect slots[0]", "disconnect slots[1]", "destroy slots[0]", "destroy slots[1]"}));
}

TEST(CSkinCollectionTest, PrecompileBuildsOneItemWithEmptyBracketsOnceAndTheBuildPassRemovesIt)
{
    Journal journal;
    CSkinCollection slots("slots");
    auto* factory = new CJournalFactory(journal);
    slots.SetItemFactory(factory);
    EXPECT_TRUE(slots.Precompile());
    EXPECT_TRUE(slots.Precompile());
    EXPECT_EQ(Items(journal), Journal{"precompile slots[]"});
    EXPECT_EQ(factory->lastAttributes, (std::map<std::string, std::string>{{"item_id", "slots[]"}, {"item_index", "0"}}));
    // The precompiled item occupies a factory slot but is not counted, so the collection reports 0
    // while the factory reports 1.
    EXPECT_EQ(slots.GetCount(), 0);
    EXPECT_EQ(factory->GetCount(), 1);
    journal.clear();
    slots.DisconnectPrecompiledItem();
    slots.RemovePrecompiledItem();
    EXPECT_EQ(Items(journal), (Journal{"disconnect slots[]", "destroy slots[]"}));
    EXPECT_EQ(factory->GetCount(), 0);
}

TEST(CSkinCollectionTest, ACollectionWithItemsIsNeverPrecompiledAgain)
{
    Journal journal;
    CSkinCollection slots("slots");
    slots.SetItemFactory(new CJournalFactory(journal));
    EXPECT_TRUE(slots.Precompile());
    slots.DisconnectPrecompiledItem();
    slots.RemovePrecompiledItem();
    slots.SetCount(2);
    journal.clear();
    // A second build pass (a FOREACH of the widget part over it) finds it done.
    EXPECT_TRUE(slots.Precompile());
    // Slot 0 now holds a real item, so these two calls must leave it alone once the precompiled
    // one is gone.
    slots.DisconnectPrecompiledItem();
    slots.RemovePrecompiledItem();
    EXPECT_TRUE(journal.empty());
    EXPECT_NE(slots.GetItem(0), nullptr);
}

TEST(CSkinCollectionTest, ItemNameChangesTheAttributeNames)
{
    Journal journal;
    CSkinCollection slots("slots");
    slots.SetItemName("s");
    auto* factory = new CJournalFactory(journal);
    slots.SetItemFactory(factory);
    slots.SetCount(1);
    // The item name replaces only the prefix of the attribute names; the id value still uses the
    // collection's own name.
    EXPECT_EQ(factory->lastAttributes, (std::map<std::string, std::string>{{"s_id", "slots[0]"}, {"s_index", "0"}}));
}

// Sets up one follower over two sources with 3 and 5 items. The follower is declared after its
// sources, so it is destroyed before them.
class ForEach : public ::testing::Test {
protected:
    void SetUp() override
    {
        a.SetItemFactory(new CJournalFactory(sourceJournal));
        b.SetItemFactory(new CJournalFactory(sourceJournal));
        a.SetCount(3);
        b.SetCount(5);
        items = new CJournalFactory(journal);
        each.SetItemFactory(items);
        each.AddSource("a", a);
        each.AddSource("b", b);
    }

    Journal sourceJournal;
    Journal journal;
    CSkinCollection a{"a"};
    CSkinCollection b{"b"};
    CForEachSkinCollection each{"each"};
    CJournalFactory* items = nullptr;
};

TEST_F(ForEach, FollowsTheSmallestSourceAndLetsGoOfItemsBeforeTheSourceRemovesThem)
{
    EXPECT_EQ(each.GetCount(), 3);
    // The smaller of 6 and 5 is 5, so the follower grows from 3 to 5 and each[4] is the last item
    // built.
    a.SetCount(6);
    EXPECT_EQ(each.GetCount(), 5);
    EXPECT_EQ(items->lastAttributes,
              (std::map<std::string, std::string>{
                  {"item_id", "each[4]"}, {"item_index", "4"}, {"a_item_id", "a[4]"}, {"b_item_id", "b[4]"}}));
    // Both journals in one: the FOREACH's items are disconnected before b disconnects its own.
    journal.clear();
    sourceJournal.clear();
    b.SetCount(1);
    EXPECT_EQ(each.GetCount(), 1);
    const Journal own = Items(journal);
    // Guards the iterator range below, which would run past the end of a shorter journal.
    ASSERT_GE(own.size(), 4u);
    EXPECT_EQ(Journal(own.begin(), own.begin() + 4),
              (Journal{"disconnect each[1]", "disconnect each[2]", "disconnect each[3]", "disconnect each[4]"}));
    EXPECT_EQ(Items(sourceJournal).front(), "disconnect b[1]");
}

TEST_F(ForEach, TheChangingHandlerRunsBeforeTheSourceTouchesItsItems)
{
    // One journal for both: the order across the FOREACH and its source.
    Journal shared;
    CSkinCollection c("c");
    c.SetItemFactory(new CJournalFactory(shared));
    c.SetCount(2);
    CForEachSkinCollection follower("f");
    follower.SetItemFactory(new CJournalFactory(shared));
    follower.AddSource("c", c);
    shared.clear();
    c.SetCount(1);
    // Item f[1] is disconnected twice: first when c announces its new count, then again when f
    // shrinks after c has destroyed c[1]. Disconnect on an item must therefore tolerate a repeated
    // call.
    EXPECT_EQ(Items(shared), (Journal{"disconnect f[1]", "disconnect c[1]", "destroy c[1]", "disconnect f[1]", "destroy f[1]"}));
}

TEST_F(ForEach, PrecompileGivesSourceAttributesEmptyBracketsAndPrecompilesTheSources)
{
    CSkinCollection c("c");
    c.SetItemFactory(new CJournalFactory(sourceJournal));
    CForEachSkinCollection follower("f");
    auto* factory = new CJournalFactory(journal);
    follower.SetItemFactory(factory);
    // The source name "a" differs from the collection's name "c" on purpose: the attribute value
    // below is "a[]", built from the source name, while the source's own item is "c[]".
    follower.AddSource("a", c);
    sourceJournal.clear();
    EXPECT_TRUE(follower.Precompile());
    EXPECT_EQ(factory->lastAttributes,
              (std::map<std::string, std::string>{{"item_id", "f[]"}, {"item_index", "0"}, {"a_item_id", "a[]"}}));
    EXPECT_EQ(Items(sourceJournal), Journal{"precompile c[]"});
}

TEST(CForEachSkinCollectionTest, NoSourceMeansNoItems)
{
    Journal journal;
    CForEachSkinCollection each("each");
    each.SetItemFactory(new CJournalFactory(journal));
    // With no source there is no smallest count to follow, and the result has to be 0.
    each.OnSourcesChanged();
    EXPECT_EQ(each.GetCount(), 0);
    EXPECT_TRUE(Items(journal).empty());
}

} // namespace
} // namespace Vesk::AppEngine
