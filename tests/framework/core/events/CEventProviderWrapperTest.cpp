/*
 * Checks three helpers that pass an event provider's notifications on to a listener, with a
 * counting command as the probe. Each test notifies while the helper lives and again after its
 * inner scope has ended, when the count must stay put. The providers, counter and command are
 * declared outside that scope, so they outlive the helper bound to them.
 */
#include "framework/core/events/CEventProviderWrapper.h"
#include "framework/core/coreutilities/CCallbackHelper.h"
#include "framework/core/coreutilities/CEventProviderMux.h"
#include "framework/core/coreutilities/TDestroyAdapter.h"
#include "framework/core/events/TCommand.h"

#include <gtest/gtest.h>

#include <memory>

namespace Vesk::Core {
namespace {

struct CCounter {
    void Changed() { ++count; }
    int count = 0;
};

TEST(CEventProviderWrapper, RelaysItsCurrentSource)
{
    CEventProvider first, second;
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Changed);
    {
        CEventProviderWrapper wrapper;
        wrapper.AddListenerRef(command);
        first.Notify(); // no source yet
        EXPECT_EQ(counter.count, 0);
        wrapper.SetSource(&first);
        first.Notify();
        EXPECT_EQ(counter.count, 1);
        wrapper.SetSource(&second); // leaves the first source
        first.Notify();
        second.Notify();
        // Two notifications were sent since the last check, but the count rises only from 1 to 2,
        // because first no longer reaches the wrapper.
        EXPECT_EQ(counter.count, 2);
        wrapper.Notify(); // direct notification
        EXPECT_EQ(counter.count, 3);
    }
    second.Notify(); // the wrapper detached itself when it went (ASan would report otherwise)
    EXPECT_EQ(counter.count, 3);
}

TEST(CEventProviderMux, EitherSourceNotifiesAndDestructionUnregisters)
{
    CEventProvider first, second;
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Changed);
    {
        CoreUtilities::CEventProviderMux mux(&first, &second);
        mux.AddListenerRef(command);
        first.Notify();
        second.Notify();
        EXPECT_EQ(counter.count, 2);
    }
    first.Notify();
    second.Notify();
    EXPECT_EQ(counter.count, 2);
}

TEST(CCallbackHelper, RegistrationLastsAsLongAsTheHelper)
{
    CEventProvider provider;
    CCounter counter;
    TCommand<CCounter> command(&counter, &CCounter::Changed);
    {
        // Held as IDestroy, as the skin model keeps such helpers.
        std::unique_ptr<IDestroy> helper(new CoreUtilities::TDestroyAdapter<CoreUtilities::CCallbackHelper>(
            new CoreUtilities::CCallbackHelper(&provider, &command)));
        provider.Notify();
        EXPECT_EQ(counter.count, 1);
    }
    // The unique_ptr has deleted the adapter through IDestroy by now; a count still at 1 shows
    // that this also ended the registration the helper made.
    provider.Notify();
    EXPECT_EQ(counter.count, 1);
}

} // namespace
} // namespace Vesk::Core
