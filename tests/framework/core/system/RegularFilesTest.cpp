// Only regular files are opened for reading: a FIFO without a writer, a device and a folder are
// refused at once instead of blocking or never ending.
#include "framework/core/system/RegularFiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "tests/support/CTempFolder.h"

using namespace Vesk;

TEST(RegularFilesTest, OnlyARegularFileOpensAndNothingElseBlocks)
{
    TestSupport::CTempFolder folder;
    folder.WriteFile("file.txt", "text");
    folder.MakeFolder("folder");
    // Opening a FIFO for reading normally waits for a writer, and none exists here, so an
    // implementation that simply opened the path would hang.
    ASSERT_EQ(::mkfifo(folder.Sub("pipe").c_str(), 0644), 0);
    std::filesystem::create_symlink(folder.Sub("file.txt"), folder.Sub("link"));
    // Links are judged by their target: the link to the text file is accepted, the one to the pipe
    // is refused.
    std::filesystem::create_symlink(folder.Sub("pipe"), folder.Sub("pipe link"));
    const struct {
        std::string path;
        bool regular;
    } cases[] = {
        {folder.Sub("file.txt"), true}, {folder.Sub("link"), true},
        {folder.Sub("pipe"), false},    {folder.Sub("pipe link"), false},
        {folder.Sub("folder"), false},  {"/dev/zero", false},
        {folder.Sub("missing"), false}, {"", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(System::IsRegularFile(c.path.c_str()), c.regular) << c.path;
        std::FILE* file = System::OpenRegularFile(c.path.c_str());
        EXPECT_EQ(file != nullptr, c.regular) << c.path;
        if (file == nullptr)
            continue;
        // The read asks for 8 bytes and gets the 4 that the file holds; the other 4 stay zero and
        // end the string for the comparison below.
        char text[8] = {};
        EXPECT_EQ(std::fread(text, 1, sizeof text, file), 4u);
        EXPECT_STREQ(text, "text");
        std::fclose(file);
    }
}
