/*
 * Checks how a handler waits for a property value that loads later and stores the result in the
 * property. RegisterWith leaves the handler with a ticket from the value, and Execute later brings
 * the finished value, or null if there is none. The handler then passes the value to its target
 * factory and fires the loaded event, unless a hold puts both off. The tests play the loading side
 * themselves by calling Execute, then ask the factory for a fresh value and look at its type.
 */
#include "audio/plugin/CCustomPropertyDelayLoadHandler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "audio/plugin/CaptureObjectFactoryKinds.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/TRecordVector.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace DataModel::Objects;

// A value that loads later: it keeps the handler it was registered with and counts live tickets.
class CDelayedValue : public CEmptyDynamicPropertyValue, public IDelayedLoadValue {
public:
    // The ticket stands for one registration: destroying it cancels that registration and clears
    // the value's handler. It writes to the value as it goes, so it must not outlive it.
    struct CTicket : Core::IDestroy {
        explicit CTicket(CDelayedValue& value) : owner(value) { ++owner.tickets; }
        ~CTicket() override
        {
            --owner.tickets;
            owner.handler = nullptr;
        }
        CDelayedValue& owner;
    };
    void* GetMember(const char* id) override
    {
        // Compares the text of the id, not its address; null and other ids go to the base class.
        if (id != nullptr && std::strcmp(id, IDelayedLoadValue::InterfaceId) == 0)
            return static_cast<IDelayedLoadValue*>(this);
        return CEmptyDynamicPropertyValue::GetMember(id);
    }
    Core::IDestroy* RegisterLoadHandler(CHandler& registered) override
    {
        handler = &registered;
        // The caller owns the ticket and ends the registration by deleting it.
        return new CTicket(*this);
    }
    bool IsLoadPending() const override { return handler != nullptr; }
    // A copy is a plain empty value without a pending load, so it never shares the handler or the
    // tickets.
    IDynamicPropertyValue* Clone() const override { return new CEmptyDynamicPropertyValue(); }
    CHandler* handler = nullptr;
    int tickets = 0;
};

// A finished value that differs from every other one, so storing it is a change.
class CFinishedValue : public virtual IDynamicPropertyValue {
public:
    void* GetMember(const char*) override { return nullptr; }
    const void* GetMember(const char*) const override { return nullptr; }
    IDynamicPropertyValue* Clone() const override { return new CFinishedValue(); }
    // Equality goes by type alone: two finished values are equal, while a finished one and an
    // empty one differ.
    bool Equals(const IDynamicPropertyValue& other) const override
    {
        return dynamic_cast<const CFinishedValue*>(&other) != nullptr;
    }
    const char* GetTypeId() const override { return "{7D6C0A51-5B0B-4C51-9E38-2E5C1F0B6A11}"; }
    bool Serialize(Serialization::IWriteDataStream&) const override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }
};

// Member order matters: the factories are built on the infos and the lock, and the handler points
// at a factory, so each comes after what it uses. There is one property, hence index 0 throughout.
struct CCustomPropertyDelayLoadHandlerTest : ::testing::Test {
    TestSupport::TRecordVector<CCustomPropertyInfo, IConstCustomPropertyInfo> infos{1};
    System::CCriticalSection lock;
    CCustomPropertyInputFactories factories{infos, &lock};
    CCustomPropertyDelayLoadHandler handler;
    int loaded = 0;
    TestSupport::CFunctionCommand onLoaded{[this] { ++loaded; }};
    CCustomPropertyDelayLoadHandlerTest()
    {
        handler.SetTargetFactory(&factories.GetFactory(0));
        handler.GetLoadedEventProvider().AddListener(&onLoaded);
    }
    // The listener is declared after the handler and so destroyed before it; removing it here
    // keeps the event provider from holding a dead pointer.
    ~CCustomPropertyDelayLoadHandlerTest() override { handler.GetLoadedEventProvider().RemoveListenerRef(onLoaded); }
};

TEST_F(CCustomPropertyDelayLoadHandlerTest, CompletionSetsTheFinishedValueOnTheProperty)
{
    CDelayedValue value;
    handler.RegisterWith(&value);
    ASSERT_NE(value.handler, nullptr);
    EXPECT_TRUE(handler.HasTicket());
    value.handler->Execute(new CFinishedValue());
    // Completion releases the ticket, which also sets value.handler to null, so the value cannot
    // complete through it a second time.
    EXPECT_EQ(value.tickets, 0);
    EXPECT_TRUE(handler.IsLoaded());
    EXPECT_EQ(loaded, 1);
    std::unique_ptr<const IDynamicPropertyValue> current(factories.GetFactory(0).CreateValue());
    EXPECT_NE(dynamic_cast<const CFinishedValue*>(&*current), nullptr);
}

// A value that finishes while a state is being read waits for the end of the state change.
TEST_F(CCustomPropertyDelayLoadHandlerTest, AHeldCompletionLandsWhenTheHoldEnds)
{
    CDelayedValue value;
    handler.RegisterWith(&value);
    // The hold delays both effects: until ApplyHeld the property keeps its old value and the
    // loaded event stays silent.
    handler.Hold();
    value.handler->Execute(new CFinishedValue());
    std::unique_ptr<const IDynamicPropertyValue> current(factories.GetFactory(0).CreateValue());
    EXPECT_EQ(dynamic_cast<const CFinishedValue*>(&*current), nullptr);
    EXPECT_EQ(loaded, 0);
    handler.ApplyHeld();
    current.reset(factories.GetFactory(0).CreateValue());
    EXPECT_NE(dynamic_cast<const CFinishedValue*>(&*current), nullptr);
    EXPECT_EQ(loaded, 1);
    // Nothing held: ending a hold applies nothing again.
    handler.ApplyHeld();
    EXPECT_EQ(loaded, 1);
}

TEST_F(CCustomPropertyDelayLoadHandlerTest, NullCompletionKeepsTheValueAndStillNotifies)
{
    CDelayedValue value;
    handler.RegisterWith(&value);
    value.handler->Execute(nullptr);
    // The event tells that loading ended, not that it succeeded. A listener has to ask IsLoaded,
    // which stays false after a null result.
    EXPECT_FALSE(handler.IsLoaded());
    EXPECT_FALSE(handler.HasTicket());
    EXPECT_EQ(loaded, 1);
    std::unique_ptr<const IDynamicPropertyValue> current(factories.GetFactory(0).CreateValue());
    EXPECT_EQ(dynamic_cast<const CFinishedValue*>(&*current), nullptr);
}

TEST_F(CCustomPropertyDelayLoadHandlerTest, ANewRegistrationCancelsTheOldOneAndPlainValuesGetNone)
{
    CDelayedValue first;
    CDelayedValue second;
    handler.RegisterWith(&first);
    // The handler keeps one ticket at a time: first goes from 1 to 0 as second goes from 0 to 1.
    handler.RegisterWith(&second);
    EXPECT_EQ(first.tickets, 0);
    EXPECT_EQ(second.tickets, 1);
    CEmptyDynamicPropertyValue plain;
    // A value without the delayed-load interface gives no ticket, yet registering it still cancels
    // the old one. That also frees second's ticket while second is alive.
    handler.RegisterWith(&plain);
    EXPECT_FALSE(handler.HasTicket());
    EXPECT_EQ(second.tickets, 0);
}

TEST_F(CCustomPropertyDelayLoadHandlerTest, ADetachedHandlerDropsTheFinishedValue)
{
    // Undoes the target set by the fixture. Execute then works without a ticket or a target:
    // IsLoaded turns true and the event fires, though the property is unchanged.
    handler.SetTargetFactory(nullptr);
    handler.Execute(new CFinishedValue());
    EXPECT_TRUE(handler.IsLoaded());
    EXPECT_EQ(loaded, 1);
    std::unique_ptr<const IDynamicPropertyValue> current(factories.GetFactory(0).CreateValue());
    EXPECT_EQ(dynamic_cast<const CFinishedValue*>(&*current), nullptr);
}

} // namespace
} // namespace Vesk::Audio::Plugin
