#include "framework/core/runtime/CDynamicObjectsDictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "framework/core/events/TArgCommand.h"
#include "framework/core/runtime/CDynamicObject.h"

using namespace Vesk::Runtime;
using Entry = IConstDynamicObjectsDictionary::Entry;

namespace {

int g_liveObjects = 0;

class CCounted : public CDynamicObject {
public:
    CCounted() { ++g_liveObjects; }
    ~CCounted() override { --g_liveObjects; }
};

// Records the entries its provider announces; an optional action runs inside the listener.
class CRecorder {
public:
    void OnEntry(Entry& entry)
    {
        names.emplace_back(entry.name);
        objects.push_back(entry.object);
        if (action)
            action(entry);
    }

    std::vector<std::string> names;
    std::vector<IDynamicObject*> objects;
    std::function<void(Entry&)> action;
    Vesk::Core::TArgCommand<CRecorder, Entry&> command{this, &CRecorder::OnEntry};
};

class CDynamicObjectsDictionaryTest : public testing::Test {
protected:
    void SetUp() override
    {
        dictionary = std::make_unique<CDynamicObjectsDictionary>();
        dictionary->GetAddedEventProvider().AddListener(&added.command);
        dictionary->GetRemovedEventProvider().AddListener(&removed.command);
    }
    void TearDown() override
    {
        dictionary.reset();
        EXPECT_EQ(g_liveObjects, 0);
    }

    CRecorder added;
    CRecorder removed;
    std::unique_ptr<CDynamicObjectsDictionary> dictionary;
};

} // namespace

TEST_F(CDynamicObjectsDictionaryTest, AddFindAndDuplicateNames)
{
    auto* a = new CCounted;
    ASSERT_TRUE(dictionary->Add("a", a, true));
    EXPECT_EQ(dictionary->Find("a"), a);
    EXPECT_EQ(dictionary->Find("A"), nullptr); // names are case-sensitive
    EXPECT_EQ(dictionary->Find(nullptr), nullptr);
    ASSERT_EQ(added.names, std::vector<std::string>{"a"});
    EXPECT_EQ(added.objects[0], a);

    // A duplicate consumes an owned object, leaves the entry and announces nothing.
    EXPECT_FALSE(dictionary->Add("a", new CCounted, true));
    EXPECT_EQ(g_liveObjects, 1);
    EXPECT_EQ(dictionary->Find("a"), a);
    EXPECT_EQ(added.names.size(), 1u);

    CCounted notOwned;
    EXPECT_FALSE(dictionary->Add("a", &notOwned, false)); // left alone
    EXPECT_EQ(g_liveObjects, 2);
    EXPECT_TRUE(dictionary->Add("A", &notOwned, false));
    EXPECT_EQ(dictionary->Find("A"), &notOwned);
    dictionary->Remove("A"); // not owned: survives
    EXPECT_EQ(g_liveObjects, 2);
}

// The entries keep copies of their names, short ones and ones longer than an entry's own room
// alike: the caller's text may change or go once the entry is in, also while the map grows.
TEST_F(CDynamicObjectsDictionaryTest, EntriesKeepTheirOwnNames)
{
    const std::string longTail(60, 'x');
    std::vector<std::string> names;
    std::vector<std::unique_ptr<CCounted>> objects;
    for (int i = 0; i < 200; ++i) {
        std::string name = "object." + std::to_string(i) + (i % 3 == 0 ? longTail : "");
        objects.push_back(std::make_unique<CCounted>());
        ASSERT_TRUE(dictionary->Add(name.c_str(), objects.back().get(), false));
        std::fill(name.begin(), name.end(), '?'); // the caller's text changes at once
        names.push_back("object." + std::to_string(i) + (i % 3 == 0 ? longTail : ""));
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_EQ(dictionary->Find(names[i].c_str()), objects[i].get()) << names[i];
    std::set<std::string> listed;
    std::unique_ptr<Vesk::Containers::IConstValueIterator<const char*>> iterator(dictionary->NewNamesIterator());
    for (iterator->First(); !iterator->IsEnd(); iterator->Next())
        listed.insert(iterator->GetValue());
    EXPECT_EQ(listed, std::set<std::string>(names.begin(), names.end()));
    dictionary->Clear();
}

TEST_F(CDynamicObjectsDictionaryTest, RemoveAnnouncesWhileTheEntryIsStillThere)
{
    auto* a = new CCounted;
    dictionary->Add("a", a, true);
    bool presentDuringNotification = false;
    removed.action = [&](Entry& entry) { presentDuringNotification = dictionary->Find(entry.name) == entry.object; };

    dictionary->Remove("absent");
    dictionary->Remove(nullptr);
    EXPECT_TRUE(removed.names.empty());

    dictionary->Remove("a");
    EXPECT_TRUE(presentDuringNotification);
    EXPECT_EQ(removed.names, std::vector<std::string>{"a"});
    EXPECT_EQ(removed.objects[0], a);
    EXPECT_EQ(dictionary->Find("a"), nullptr);
    EXPECT_EQ(g_liveObjects, 0); // owned: deleted
}

TEST_F(CDynamicObjectsDictionaryTest, DetachHandsBackObjectAndOwnedFlag)
{
    auto* owned = new CCounted;
    CCounted notOwned;
    dictionary->Add("owned", owned, true);
    dictionary->Add("plain", &notOwned, false);

    bool flag = false;
    std::unique_ptr<IDynamicObject> detached(dictionary->Detach("owned", flag));
    EXPECT_EQ(detached.get(), owned);
    EXPECT_TRUE(flag);
    EXPECT_EQ(removed.names, std::vector<std::string>{"owned"});
    EXPECT_EQ(dictionary->Find("owned"), nullptr);
    EXPECT_EQ(g_liveObjects, 2); // survives the detach

    EXPECT_EQ(dictionary->Detach("plain", flag), &notOwned);
    EXPECT_FALSE(flag);

    flag = true;
    EXPECT_EQ(dictionary->Detach("absent", flag), nullptr);
    EXPECT_EQ(dictionary->Detach(nullptr, flag), nullptr);
    EXPECT_EQ(removed.names.size(), 2u);
}

TEST_F(CDynamicObjectsDictionaryTest, DestructionAnnouncesEveryEntry)
{
    dictionary->Add("a", new CCounted, true);
    dictionary->Add("b", new CCounted, true);
    dictionary->Add("c", new CCounted, true);
    dictionary.reset();
    EXPECT_EQ(std::set<std::string>(removed.names.begin(), removed.names.end()), (std::set<std::string>{"a", "b", "c"}));
    EXPECT_EQ(removed.names.size(), 3u);
    EXPECT_EQ(g_liveObjects, 0);
}

TEST_F(CDynamicObjectsDictionaryTest, IteratorsVisitObjectsAndNamesInTheSameOrder)
{
    CCounted a, b;
    dictionary->Add("a", &a, false);
    dictionary->Add("b", &b, false);

    std::unique_ptr<Vesk::Containers::IConstValueIterator<const char*>> names(dictionary->NewNamesIterator());
    std::unique_ptr<Vesk::Containers::IIterator<IDynamicObject>> objects(dictionary->NewIterator());
    std::unique_ptr<Vesk::Containers::IConstIterator<IDynamicObject>> constObjects(dictionary->NewConstIterator());
    EXPECT_TRUE(names->IsEnd());
    int count = 0;
    for (names->First(), objects->First(), constObjects->First(); !names->IsEnd();
         names->Next(), objects->Next(), constObjects->Next(), ++count) {
        ASSERT_FALSE(objects->IsEnd());
        EXPECT_EQ(&objects->GetValue(), dictionary->Find(names->GetValue()));
        EXPECT_EQ(&constObjects->GetValue(), dictionary->Find(names->GetValue()));
    }
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(objects->IsEnd());
    EXPECT_TRUE(constObjects->IsEnd());
}

// Listeners may change the dictionary from inside a notification, including removing the very
// entry being removed; nothing may be used after it was freed (run under ASan).
TEST_F(CDynamicObjectsDictionaryTest, ListenersMayChangeTheDictionary)
{
    dictionary->Add("a", new CCounted, true);
    dictionary->Add("b", new CCounted, true);

    // Removing the same entry again from its removed listener: it is removed and deleted once.
    removed.action = [&](Entry& entry) {
        if (std::string(entry.name) == "a")
            dictionary->Remove("a");
    };
    dictionary->Remove("a");
    EXPECT_EQ(dictionary->Find("a"), nullptr);
    EXPECT_EQ(g_liveObjects, 1);

    // Detach whose entry a listener removed meanwhile answers null instead of a deleted object.
    removed.action = [&](Entry& entry) {
        if (std::string(entry.name) == "b")
            dictionary->Remove("b");
    };
    bool owned = true;
    EXPECT_EQ(dictionary->Detach("b", owned), nullptr);
    EXPECT_FALSE(owned);
    EXPECT_EQ(g_liveObjects, 0);

    // Remove by the stored name (as the names iterator hands it out) while a listener adds entries.
    dictionary->Add("c", new CCounted, true);
    removed.action = [&](Entry& entry) {
        if (std::string(entry.name) == "c")
            dictionary->Add("d", new CCounted, true);
    };
    std::unique_ptr<Vesk::Containers::IConstValueIterator<const char*>> names(dictionary->NewNamesIterator());
    names->First();
    dictionary->Remove(names->GetValue());
    EXPECT_EQ(dictionary->Find("c"), nullptr);
    EXPECT_NE(dictionary->Find("d"), nullptr);

    // Clear while listeners remove other entries.
    dictionary->Add("e", new CCounted, true);
    removed.action = [&](Entry&) { dictionary->Remove("e"); };
    dictionary->Clear();
    EXPECT_EQ(dictionary->Find("d"), nullptr);
    EXPECT_EQ(dictionary->Find("e"), nullptr);
    EXPECT_EQ(g_liveObjects, 0);
}

// Entries come and go by the thousand while a skin is built: the places of removed entries are
// taken again, and every name still finds its own object, short and long names alike.
TEST_F(CDynamicObjectsDictionaryTest, EntriesComeAndGoByTheThousand)
{
    auto name = [](int i) { return (i % 3 == 0 ? std::string(60, 'n') : std::string("p")) + std::to_string(i); };
    std::vector<IDynamicObject*> objects(3000, nullptr);
    for (int i = 0; i < 2000; ++i) {
        objects[i] = new CCounted;
        ASSERT_TRUE(dictionary->Add(name(i).c_str(), objects[i], true));
    }
    for (int i = 0; i < 2000; i += 2) {
        dictionary->Remove(name(i).c_str());
        objects[i] = nullptr;
    }
    for (int i = 2000; i < 3000; ++i) {
        objects[i] = new CCounted;
        ASSERT_TRUE(dictionary->Add(name(i).c_str(), objects[i], true));
    }
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ(dictionary->Find(name(i).c_str()), objects[i]) << name(i);
    std::set<std::string> walked;
    dictionary->ForEachEntry([&](const char* entryName, IDynamicObject*) { walked.insert(entryName); });
    EXPECT_EQ(walked.size(), 2000u);
    EXPECT_EQ(g_liveObjects, 2000);
}
