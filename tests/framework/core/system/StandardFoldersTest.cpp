/*
 * Checks where the standard folders are found on this platform, and that an autorelease pool can
 * be made and released again. The environment variables are replaced for the length of a scope, so
 * the results do not depend on the user running the tests. The XDG variables are tried without
 * usable values first, to reach the fallback below HOME, and then with absolute paths.
 */
#include "framework/core/system/StandardFolders.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/core/system/CAutoreleasePool.h"
#include "tests/support/CScopedEnvironment.h"

namespace Sys = Vesk::System;
using Vesk::TestSupport::CScopedEnvironment;

namespace {

std::string Take(void (*get)(char**))
{
    // The pointer starts with an address that is neither null nor valid, so a getter that fails to
    // set it does not pass as one that returned null. The text belongs to the caller and is freed
    // with delete[].
    char* folder = reinterpret_cast<char*>(1);
    get(&folder);
    std::string text = folder ? folder : "<null>";
    delete[] folder;
    return text;
}

} // namespace

TEST(StandardFolders, XdgVariablesOrHome)
{
    // The slash at the end must not show up twice in the joined paths below.
    CScopedEnvironment home("HOME", "/home/someone/");
    {
        CScopedEnvironment docs("XDG_DOCUMENTS_DIR", nullptr);
        CScopedEnvironment data("XDG_DATA_HOME", nullptr);
        // A relative value does not count, so the result is the same as if the variable were not
        // set: ".config" below HOME.
        CScopedEnvironment config("XDG_CONFIG_HOME", "relative/ignored");
        EXPECT_EQ(Take(&Sys::GetDocumentsFolder), "/home/someone/Documents");
        EXPECT_EQ(Take(&Sys::GetUserLibraryFolder), "/home/someone/.local/share");
        EXPECT_EQ(Take(&Sys::GetUserPreferencesFolder), "/home/someone/.config");
    }
    {
        CScopedEnvironment docs("XDG_DOCUMENTS_DIR", "/data/docs/");
        CScopedEnvironment data("XDG_DATA_HOME", "/data/share");
        CScopedEnvironment config("XDG_CONFIG_HOME", "/data/config");
        EXPECT_EQ(Take(&Sys::GetDocumentsFolder), "/data/docs");
        EXPECT_EQ(Take(&Sys::GetUserLibraryFolder), "/data/share");
        EXPECT_EQ(Take(&Sys::GetUserPreferencesFolder), "/data/config");
    }
    EXPECT_EQ(Take(&Sys::GetProgramsFolder), "/opt");
    EXPECT_EQ(Take(&Sys::GetProgramsFolderX86), "/opt");
    EXPECT_EQ(Take(&Sys::GetProgramsFolderX64), "/opt");
}

TEST(StandardFolders, AutoreleasePoolScopeIsBalanced)
{
    void* pool = nullptr;
    void* made = Vesk::GUI::CAutoreleasePool::Create(&pool);
    EXPECT_NE(made, nullptr);
    EXPECT_EQ(pool, made);
    // Release takes the address of the pointer so that it can clear it, leaving the caller no
    // stale pool.
    Vesk::GUI::CAutoreleasePool::Release(&pool);
    EXPECT_EQ(pool, nullptr);
}
