/*
 * Follows the ownership of objects through the dictionary by counting their destructions. Add
 * takes a flag that says whether the dictionary owns the object, and a refused Add still destroys
 * an object passed as owned, so the caller must not touch it afterwards. Detach gives the object
 * back alive together with that flag, while Remove and the dictionary's destructor destroy what is
 * owned. A recorder listens to the removed event to see which entries leave.
 */
#include "framework/appengine/model/CAppObjectsDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/events/ICommand.h"
#include "framework/core/runtime/CDynamicObject.h"

namespace Vesk::AppEngine {
namespace {

// A dynamic object that counts its destructions.
class CCountedObject : public Runtime::CDynamicObject {
public:
    // The counter is held by reference and has to outlive the object, so the tests declare it
    // before the dictionary.
    explicit CCountedObject(int& destroyed) : m_destroyed(destroyed) {}
    ~CCountedObject() override { ++m_destroyed; }

private:
    int& m_destroyed;
};

// Records the names that the added or removed event reports.
class CEntryRecorder : public Core::TIArgCommand<Runtime::IConstDynamicObjectsDictionary::Entry&> {
public:
    // Copies the name, so the record stays readable after the entry is gone.
    void Execute(Runtime::IConstDynamicObjectsDictionary::Entry& entry) override { names.emplace_back(entry.name); }
    std::vector<std::string> names;
};

TEST(CAppObjectsDictionaryTest, ADuplicateIsRefusedDestroyedAndLoggedOnce)
{
    CoreUtilities::CMemMessageLog log;
    int destroyed = 0;
    CAppObjectsDictionary dictionary(&log);
    auto* first = new CCountedObject(destroyed);
    ASSERT_TRUE(dictionary.Add("gain", first, true));
    EXPECT_FALSE(dictionary.Add("gain", new CCountedObject(destroyed), true));
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(dictionary.Find("gain"), first);
    ASSERT_EQ(log.CountMessages(), 1);
    EXPECT_EQ(log.GetMessageType(0), 0);
    EXPECT_STREQ(log.GetMessageText(0), "'gain' : this object identifier already exists, use another identifier.");
}

TEST(CAppObjectsDictionaryTest, WithoutALogADuplicateIsRefusedSilentlyAndANotOwnedObjectSurvives)
{
    int destroyed = 0;
    CCountedObject kept(destroyed);
    CAppObjectsDictionary dictionary;
    ASSERT_TRUE(dictionary.Add("gain", new CCountedObject(destroyed), true));
    // kept lives on the stack and must not be deleted; the false flag spares it the destruction
    // that an owned duplicate gets.
    EXPECT_FALSE(dictionary.Add("gain", &kept, false));
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(dictionary.GetMessageLog(), nullptr);
}

TEST(CAppObjectsDictionaryTest, DetachHandsTheObjectBackAliveAndFiresRemoved)
{
    int destroyed = 0;
    CAppObjectsDictionary dictionary;
    CEntryRecorder removed;
    dictionary.GetRemovedEventProvider().AddListenerRef(removed);
    auto* object = new CCountedObject(destroyed);
    ASSERT_TRUE(dictionary.Add("gain", object, true));
    bool owned = false;
    EXPECT_EQ(dictionary.Detach("gain", owned), object);
    EXPECT_TRUE(owned);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(dictionary.Find("gain"), nullptr);
    EXPECT_EQ(removed.names, std::vector<std::string>{"gain"});
    dictionary.GetRemovedEventProvider().RemoveListenerRef(removed);
    // owned came back true, so the duty to delete has passed to the test.
    delete object;
}

TEST(CAppObjectsDictionaryTest, NamesAreExactAndNullNamesDoNothing)
{
    int destroyed = 0;
    CAppObjectsDictionary dictionary;
    ASSERT_TRUE(dictionary.Add("Gain", new CCountedObject(destroyed), true));
    EXPECT_EQ(dictionary.Find("gain"), nullptr);
    EXPECT_EQ(dictionary.Find(nullptr), nullptr);
    dictionary.Remove(nullptr);
    bool owned = true;
    EXPECT_EQ(dictionary.Detach(nullptr, owned), nullptr);
    dictionary.Remove("Gain");
    EXPECT_EQ(destroyed, 1);
}

TEST(CAppObjectsDictionaryTest, DestructionRemovesEveryEntryThroughTheEvent)
{
    int destroyed = 0;
    // Declared outside the inner block because the dictionary still notifies it from its
    // destructor.
    CEntryRecorder removed;
    {
        CAppObjectsDictionary dictionary;
        dictionary.GetRemovedEventProvider().AddListenerRef(removed);
        ASSERT_TRUE(dictionary.Add("a", new CCountedObject(destroyed), true));
        ASSERT_TRUE(dictionary.Add("b", new CCountedObject(destroyed), true));
    }
    EXPECT_EQ(destroyed, 2);
    // Only the number is checked, so this test does not fix the order of removal.
    EXPECT_EQ(removed.names.size(), 2u);
}

} // namespace
} // namespace Vesk::AppEngine
