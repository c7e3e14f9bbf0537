// Our declarations of the VST 2 events record: the layout the binary interface fixes, and a
// record of more events than the two the declaration has room for, filled and read as a host and
// a plug-in do.
#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

#include "platform/vst2/Vst2Interface.h"

namespace {

using namespace Vesk::Platform::Vst2;

TEST(Vst2Interface, TheEventsRecordKeepsTheInterfacesLayout)
{
    static_assert(sizeof(void*) == 8, "the layouts below are the 64-bit ones");
    EXPECT_EQ(offsetof(VstEvents, numEvents), 0u);
    EXPECT_EQ(offsetof(VstEvents, reserved), 8u);
    EXPECT_EQ(offsetof(VstEvents, events), 16u);
    EXPECT_EQ(sizeof(VstEvents), 32u);
    EXPECT_EQ(alignof(VstEvents), 8u);
    EXPECT_EQ(sizeof(VstEvent), 32u);
}

TEST(Vst2Interface, ARecordHoldsAsManyEventsAsItsSenderMadeRoomFor)
{
    constexpr int kCount = 5;
    std::vector<VstEvent> records(kCount);
    // As a sender allocates it: the record, then room for the entries past the declared two.
    std::vector<unsigned char> storage(sizeof(VstEvents) + sizeof(VstEvent*) * (kCount - 2));
    auto* sent = reinterpret_cast<VstEvents*>(storage.data());
    sent->numEvents = kCount;
    for (int i = 0; i < kCount; ++i) {
        records[static_cast<std::size_t>(i)].deltaFrames = 10 * i;
        sent->events[i] = &records[static_cast<std::size_t>(i)];
    }

    const VstEvents* received = sent;
    for (int i = 0; i < received->numEvents; ++i) {
        EXPECT_EQ(received->events[i], &records[static_cast<std::size_t>(i)]);
        EXPECT_EQ(received->events[i]->deltaFrames, 10 * i);
    }
    const auto* entries = reinterpret_cast<VstEvent* const*>(storage.data() + offsetof(VstEvents, events));
    EXPECT_EQ(entries[kCount - 1], &records[kCount - 1]) << "the entries lie one after the other from the declared ones on";
}

} // namespace
