// A library reached through the stubs the build writes for a deferred group (the fixture library,
// lumbra_defer_libraries(lumbra_core_tests fixture …)): loaded by the first call and not before,
// from whichever threads make it, with every argument and result passed through as a direct call
// passes them; and a group whose library is missing.
#include <dlfcn.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <barrier>
#include <thread>
#include <vector>

#include "framework/core/system/CDeferredLibraryGroup.h"
#include "tests/fixtures/DeferredLibrary/DeferredFixture.h"

extern "C" bool lumbra_deferred_fixture_load();

namespace Vesk::System {
namespace {

constexpr const char* kFixture = "libLumbraDeferredFixture.so";

bool IsFixtureLoaded()
{
    void* handle = ::dlopen(kFixture, RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

TEST(CDeferredLibraryGroupTest, TheFirstCallsLoadTheLibraryOnceFromWhicheverThreadsMakeThem)
{
    if (IsFixtureLoaded())
        GTEST_SKIP() << "another test of this process called into the fixture first (CTest runs this test alone)";
    constexpr int kThreads = 8;
    std::barrier start(kThreads);
    std::array<long, kThreads> results{};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            start.arrive_and_wait();
            results[static_cast<size_t>(t)] = LumbraFixtureWeighInts(t, 1, 1, 1, 1, 1, 1, 1);
        });
    }
    for (auto& thread : threads)
        thread.join();
    for (int t = 0; t < kThreads; ++t)
        EXPECT_EQ(results[static_cast<size_t>(t)], t + 35) << "thread " << t;
    EXPECT_TRUE(IsFixtureLoaded());
    EXPECT_TRUE(lumbra_deferred_fixture_load());
}

TEST(CDeferredLibraryGroupTest, ArgumentsAndResultsPassThroughTheStubs)
{
    // Twice each: through the resolver (a first call) and through the slot it filled.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        EXPECT_EQ(LumbraFixtureWeighInts(1, 2, 3, 4, 5, 6, 7, 8), 204);
        EXPECT_DOUBLE_EQ(LumbraFixtureWeighDoubles(1, 2, 3, 4, 5, 6, 7, 8, 9, 10.5), 390.0);
        EXPECT_DOUBLE_EQ(LumbraFixtureWeighMixed(1, 0.5, 3, 0.25f, "four", -1.0), 1 + 1 + 9 + 1 + 20 - 6);
        EXPECT_DOUBLE_EQ(LumbraFixtureWeighVariadic(0), 0.0);
        EXPECT_DOUBLE_EQ(LumbraFixtureWeighVariadic(3, 1.5, 2.0, -1.0), 1.5 + 4.0 - 3.0);
        EXPECT_DOUBLE_EQ(LumbraFixtureWeighVariadic(9, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0), 45.0);
        const SDeferredFixtureTriple triple = LumbraFixtureTriple(-7);
        EXPECT_EQ(triple.first, -7);
        EXPECT_EQ(triple.second, -14);
        EXPECT_EQ(triple.third, -21);
    }
}

// These groups leave the fixture alone (the first test above must find it unloaded): the C
// library stands in for a library that is there.
TEST(CDeferredLibraryGroupDeathTest, AGroupWhoseLibraryIsMissingSaysSoAndItsCallsEndTheProcess)
{
    constexpr std::array<const char*, 2> kLibraries = {"libc.so.6", "libLumbraNoSuchLibrary.so.7"};
    constexpr std::array<const char*, 1> kSymbols = {"strlen"};
    constexpr std::array<unsigned char, 1> kLibraryOfSymbol = {0};
    std::array<void*, 1> slots{};
    CDeferredLibraryGroup group("test", kLibraries, kSymbols, kLibraryOfSymbol, slots.data());
    EXPECT_FALSE(group.Load());
    EXPECT_THAT(group.GetFailure(), testing::HasSubstr("libLumbraNoSuchLibrary.so.7"));
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)group.Resolve(0), "Lumbra: the test libraries cannot be used: .*libLumbraNoSuchLibrary\\.so\\.7");
    EXPECT_EQ(slots[0], nullptr) << "no slot was filled";
}

TEST(CDeferredLibraryGroupDeathTest, ASymbolTheLibraryLacksEndsTheProcessNamingIt)
{
    constexpr std::array<const char*, 1> kLibraries = {"libc.so.6"};
    constexpr std::array<const char*, 2> kSymbols = {"strlen", "LumbraNoSuchFunction"};
    constexpr std::array<unsigned char, 2> kLibraryOfSymbol = {0, 0};
    std::array<void*, 2> slots{};
    CDeferredLibraryGroup group("test", kLibraries, kSymbols, kLibraryOfSymbol, slots.data());
    ASSERT_TRUE(group.Load()) << group.GetFailure();
    void* address = group.Resolve(0);
    ASSERT_NE(address, nullptr);
    EXPECT_EQ(slots[0], address) << "the slot holds the function";
    EXPECT_EQ(reinterpret_cast<std::size_t (*)(const char*)>(address)("four"), 4U);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)group.Resolve(1),
                 "Lumbra: the test libraries cannot be used: LumbraNoSuchFunction is not in libc\\.so\\.6");
}

// A group whose functions are called on the audio thread once it is loaded: loading fills every
// slot, so that no first call of a function looks it up there; a function missing then fails the
// load itself, naming it, and leaves every slot as it was.
TEST(CDeferredLibraryGroupDeathTest, AGroupResolvedOnLoadFillsEverySlotOrNone)
{
    constexpr std::array<const char*, 1> kLibraries = {"libc.so.6"};
    constexpr std::array<const char*, 3> kSymbols = {"strlen", "strcmp", "memcpy"};
    constexpr std::array<unsigned char, 3> kLibraryOfSymbol = {0, 0, 0};
    std::array<void*, 3> slots{};
    CDeferredLibraryGroup group("test", kLibraries, kSymbols, kLibraryOfSymbol, slots.data(), true);
    ASSERT_TRUE(group.Load()) << group.GetFailure();
    void* libc = ::dlopen("libc.so.6", RTLD_LAZY | RTLD_NOLOAD);
    ASSERT_NE(libc, nullptr);
    for (std::size_t i = 0; i < kSymbols.size(); ++i)
        EXPECT_EQ(slots[i], ::dlsym(libc, kSymbols[i])) << kSymbols[i];
    ::dlclose(libc);

    constexpr std::array<const char*, 2> kLacking = {"strlen", "LumbraNoSuchFunction"};
    constexpr std::array<unsigned char, 2> kLackingOwners = {0, 0};
    std::array<void*, 2> untouched{};
    CDeferredLibraryGroup lacking("test", kLibraries, kLacking, kLackingOwners, untouched.data(), true);
    EXPECT_FALSE(lacking.Load());
    EXPECT_EQ(lacking.GetFailure(), "LumbraNoSuchFunction is not in libc.so.6");
    EXPECT_EQ(untouched[0], nullptr);
    EXPECT_EQ(untouched[1], nullptr);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH((void)lacking.Resolve(0),
                 "Lumbra: the test libraries cannot be used: LumbraNoSuchFunction is not in libc\\.so\\.6");
}

} // namespace
} // namespace Vesk::System
