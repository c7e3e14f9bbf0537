/*
 * Loads a bundle built beside the test program, as well as files and folders made on the spot, and
 * checks what loads, which functions can be looked up and how the reference count moves. The loads
 * counted here add two references, so one load needs two releases to give everything back. A
 * failed load returns null and must not be remembered, or a later attempt on the same path could
 * not succeed.
 */
#include "framework/core/system/Bundles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "framework/core/system/CModulePath.h"
#include "tests/support/CTempFolder.h"

namespace Sys = Vesk::System;
namespace CF = Vesk::Platform::CF;
using Vesk::TestSupport::CTempFolder;

namespace {

// The test build puts the bundle beside the test program.
std::string TestBundlePath()
{
    Sys::CModulePath exe;
    // With the program at /out/tests this gives /out/bundles/TestBundle.bundle.
    return std::filesystem::path(exe.GetPath()).parent_path().string() + "/bundles/TestBundle.bundle";
}

using IntFunction = int (*)();

} // namespace

TEST(Bundles, LoadsResolvesAndCountsReferences)
{
    const std::string path = TestBundlePath();
    ASSERT_TRUE(std::filesystem::is_directory(path)) << path;

    // Starts as the opposite of the expected answer, so the check passes only if LoadBundle writes
    // the flag.
    bool wasNotLoaded = false;
    Sys::BundleRef bundle = Sys::LoadBundle(path.c_str(), &wasNotLoaded);
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(wasNotLoaded);
    // The creation reference and the one taken for the caller.
    EXPECT_EQ(Sys::GetBundleRetainCount(bundle), 2);
    EXPECT_STREQ(CF::BundleGetInfoString(bundle, "CFBundleIdentifier"), "com.tarnwick.lumbra.testbundle");

    auto answer = reinterpret_cast<IntFunction>(Sys::GetBundleFunction(bundle, "LumbraTestBundleAnswer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(Sys::GetBundleFunction(bundle, "LumbraTestBundleHidden"), nullptr);
    EXPECT_EQ(Sys::GetBundleFunction(bundle, "NoSuchFunction"), nullptr);
    EXPECT_EQ(Sys::GetBundleFunction(bundle, nullptr), nullptr);
    EXPECT_EQ(Sys::GetBundleFunction(nullptr, "LumbraTestBundleAnswer"), nullptr);

    // The same path (spelled differently) gives the same, already loaded bundle.
    const std::string other = path + "/Contents/..";
    Sys::BundleRef again = Sys::LoadBundle(other.c_str(), &wasNotLoaded);
    ASSERT_EQ(again, bundle);
    EXPECT_FALSE(wasNotLoaded);
    EXPECT_EQ(Sys::GetBundleRetainCount(bundle), 4);
    auto count = reinterpret_cast<IntFunction>(Sys::GetBundleFunction(bundle, "LumbraTestBundleCount"));
    ASSERT_NE(count, nullptr);
    // Only the step between two calls is checked, so the counter may start at any value.
    int first = count();
    EXPECT_EQ(count(), first + 1);

    // Both variables hold the same pointer, so these three releases take the shared count from 4
    // to 1, and the release after the check gives up the last reference.
    for (int i = 0; i < 3; ++i)
        Sys::ReleaseBundle(again);
    EXPECT_EQ(Sys::GetBundleRetainCount(bundle), 1);
    Sys::ReleaseBundle(bundle);
    Sys::ReleaseBundle(nullptr);
    EXPECT_EQ(Sys::GetBundleRetainCount(nullptr), 0);
}

TEST(Bundles, PlainSharedObjectLoadsToo)
{
    const std::string so = TestBundlePath() + "/Contents/x86_64-linux/TestBundle.so";
    Sys::BundleRef bundle = Sys::LoadBundle(so.c_str(), nullptr);
    ASSERT_NE(bundle, nullptr);
    EXPECT_NE(Sys::GetBundleFunction(bundle, "LumbraTestBundleAnswer"), nullptr);
    // One load, two releases: the creation reference has to go as well as the caller's.
    Sys::ReleaseBundle(bundle);
    Sys::ReleaseBundle(bundle);
}

TEST(Bundles, FailuresGiveNullAndLeaveNothingBehind)
{
    bool wasNotLoaded = true;
    EXPECT_EQ(Sys::LoadBundle(nullptr, &wasNotLoaded), nullptr);
    EXPECT_FALSE(wasNotLoaded);
    EXPECT_EQ(Sys::LoadBundle("", nullptr), nullptr);

    CTempFolder tmp;
    EXPECT_EQ(Sys::LoadBundle(tmp.Sub("Missing.bundle").c_str(), nullptr), nullptr);
    // The folder exists but holds no code yet, so the load of it below fails for want of code and
    // not for want of a folder.
    tmp.MakeFolder("Late.bundle/Contents/x86_64-linux");
    tmp.WriteFile("NotCode.so", "not an ELF file");
    EXPECT_EQ(Sys::LoadBundle(tmp.Sub("NotCode.so").c_str(), nullptr), nullptr);

    const std::string late = tmp.Sub("Late.bundle");
    EXPECT_EQ(Sys::LoadBundle(late.c_str(), &wasNotLoaded), nullptr);
    // Once its code is in place the bundle loads: the failed attempt was not kept.
    std::filesystem::copy_file(TestBundlePath() + "/Contents/x86_64-linux/TestBundle.so",
                               tmp.Sub("Late.bundle/Contents/x86_64-linux/Late.so"));
    // The code file is named after its folder, Late.so in Late.bundle, just as TestBundle.so is in
    // TestBundle.bundle.
    Sys::BundleRef bundle = Sys::LoadBundle(late.c_str(), &wasNotLoaded);
    ASSERT_NE(bundle, nullptr);
    EXPECT_TRUE(wasNotLoaded);
    EXPECT_EQ(Sys::GetBundleRetainCount(bundle), 2);
    Sys::ReleaseBundle(bundle);
    Sys::ReleaseBundle(bundle);
}
