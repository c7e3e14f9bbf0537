// The set-up file as a user's machine leaves it: broken by hand or by a disk, holding values no
// preference offers, with a temporary file of a save that a kill interrupted, in a folder that
// cannot be written.
#include "apps/standalone/prefs/CSetupFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/CTempFolder.h"
#include "tests/support/standalone/CPrefsWindowFixture.h"

namespace {

using namespace Vesk;
using TestSupport::CTempFolder;
using TestSupport::Standalone::CPrefsWindowFixture;
using VeskExt::StandAlonePlugin::CSetupFile;

// The overload with an error code does not throw: a path that cannot be examined counts as not
// existing.
bool Exists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

TEST(SetupFile, AnUnreadableFileIsSetAsideAndReplacedOnlyOnceASettingChanges)
{
    // The first two are not well-formed documents. The others are, but carry a sample rate that is
    // refused, and one such value rejects the whole file, even where the attributes beside it are
    // usable.
    const std::vector<std::string> contents = {
        "<Config bufferSize=\"256\"",
        "\x01\x02 not a document",
        R"(<Config configIndex="0" subSystemName="" inputDeviceName="Input" outputDeviceName="Output" bufferSize="256" sampleRate="1e9"/>)",
        R"(<Config sampleRate="1e308"/>)",
        R"(<Config sampleRate="nan"/>)",
    };
    for (const std::string& content : contents) {
        SCOPED_TRACE(content);
        CPrefsWindowFixture f;
        f.Create();
        f.temp.WriteFile("audio-midi-setup.xml", content);
        CSetupFile file(*f.engine, f.SetupFile());
        EXPECT_FALSE(file.Load());
        const std::string aside = f.SetupFile() + ".bad";
        // rfind with position 0 can match only at the start, so this is a test for a prefix. The
        // reason after the colon differs with the content and is left open.
        EXPECT_EQ(file.GetProblem().rfind("The audio/MIDI set-up file \"" + f.SetupFile() + "\" could not be read: ", 0), 0u)
            << file.GetProblem();
        EXPECT_NE(file.GetProblem().find("It is kept as \"" + aside + "\""), std::string::npos) << file.GetProblem();
        EXPECT_EQ(CTempFolder::ReadFile(aside), content);
        // The broken file is moved, not copied: its old name is free afterwards.
        EXPECT_FALSE(Exists(f.SetupFile()));
        EXPECT_EQ(f.engine->GetSampleRate(), 44100.0) << "nothing of it is used";

        // Marks the present settings as the starting point. While nothing differs from them Save()
        // reports success without writing, so a start after a broken file leaves no new file
        // behind until a setting is changed.
        file.NoteStartSettings();
        EXPECT_TRUE(file.Save());
        EXPECT_FALSE(Exists(f.SetupFile())) << "the settings the program started with are nobody's choice";
        // The size now differs from the noted one, which makes the next Save() write.
        ASSERT_TRUE(f.engine->SetBufferSize(512));
        EXPECT_TRUE(file.Save());
        EXPECT_NE(CTempFolder::ReadFile(f.SetupFile()).find(R"(bufferSize="512")"), std::string::npos);
        EXPECT_EQ(CTempFolder::ReadFile(aside), content) << "the broken file stays beside the new one";
        // A successful load also clears the problem text that the failed one left.
        EXPECT_TRUE(file.Load());
        EXPECT_EQ(file.GetProblem(), "");
    }
}

TEST(SetupFile, TemporaryFilesOfAKilledSaveAndOnlyThoseAreRemovedWhenTheFileIsRead)
{
    CPrefsWindowFixture f;
    f.Create();
    // A leftover is the set-up file's own name, then ".lumbra-tmp-", then exactly six letters or
    // digits. The kept names each miss one part of this: "Ab3dE" has five characters, "Ab-dE9"
    // holds a dash, "other.xml" is another file's name.
    const std::vector<std::string> leftovers = {"audio-midi-setup.xml.lumbra-tmp-Ab3dE9",
                                                "audio-midi-setup.xml.lumbra-tmp-000000"};
    // A user's own copies among them, whatever their names look like.
    const std::vector<std::string> kept = {"audio-midi-setup.xml.bad",
                                           "audio-midi-setup.xml.backup",
                                           "audio-midi-setup.xml.Ab3dE9",
                                           "audio-midi-setup.xml.lumbra-tmp-Ab3dE",
                                           "audio-midi-setup.xml.lumbra-tmp-Ab-dE9",
                                           "other.xml.lumbra-tmp-Ab3dE9"};
    for (const std::string& name : leftovers)
        f.temp.WriteFile(name, "<Config");
    for (const std::string& name : kept)
        f.temp.WriteFile(name, "kept");
    CSetupFile file(*f.engine, f.SetupFile());
    // Load() removes the leftovers even though it returns false for want of a set-up file.
    EXPECT_FALSE(file.Load()) << "no set-up file yet";
    EXPECT_EQ(file.GetProblem(), "") << "a missing file is the first run, not a problem";
    for (const std::string& name : leftovers)
        EXPECT_FALSE(Exists(f.temp.Sub(name))) << name;
    for (const std::string& name : kept)
        EXPECT_EQ(CTempFolder::ReadFile(f.temp.Sub(name)), "kept") << name;
}

TEST(SetupFile, AFailedWriteIsToldOnceWithThePath)
{
    CPrefsWindowFixture f;
    f.Create();
    // A file stands where the folder should be: nothing can be written there.
    f.temp.WriteFile("blocked");
    const std::string path = f.temp.Sub("blocked/audio-midi-setup.xml");
    // NoteStartSettings() is not called here, so Save() tries to write straight away although no
    // setting was changed.
    CSetupFile file(*f.engine, path);
    std::vector<std::string> told;
    // The reporter fills the vector by reference, so the vector has to live as long as saves can
    // fail.
    file.SetProblemReporter([&](const std::string& text) { told.push_back(text); });
    testing::internal::CaptureStderr();
    EXPECT_FALSE(file.Save());
    // The second save fails like the first and still returns false, but the reporter is not called
    // again.
    EXPECT_FALSE(file.Save());
    const std::string log = testing::internal::GetCapturedStderr();
    // Stops the test here on a wrong count, since the next line reads the first element.
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told[0].rfind("Your audio/MIDI settings could not be saved to \"" + path + "\": ", 0), 0u) << told[0];
    EXPECT_NE(log.find("cannot write " + path), std::string::npos) << log;
}

} // namespace
