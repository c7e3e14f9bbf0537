// The set-up file on disk: written whole beside the old one and renamed over it with mode 0644, so
// a failed write keeps the previous set-up; a missing or unreadable file is not read.
#include "apps/standalone/CSetupFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "apps/standalone/engine/CAudioMIDIEngine.h"
#include "audio/midi/CMIDISystem.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/ReadTextFile.h"
#include "tests/support/midi/FakePortMidi.h"
#include "tests/support/standalone/CFakeAudioDevices.h"

namespace {

using namespace Vesk;
using VeskExt::StandAlonePlugin::CAudioMIDIEngine;
using VeskExt::StandAlonePlugin::CSetupFile;

// Runs the set-up file's save and load against an engine built on fake audio and MIDI systems, in
// a temporary folder of each test's own. One test saves a buffer size, changes it in the engine
// and loads it back. The other gives Save and Load paths and contents they must refuse. The fakes
// are declared before the engine, which gets pointers to them and so is destroyed first.
class SetupFileTest : public testing::Test {
protected:
    SetupFileTest() { m_engine.Init(); }

    TestSupport::CTempFolder m_folder;
    TestSupport::Standalone::CFakeAudioSystem m_audio;
    TestMIDI::FakePortMidi m_midi;
    Audio::MIDIIO::CMIDISystem m_midiSystem{&m_midi};
    CAudioMIDIEngine m_engine{&m_audio, &m_midiSystem, nullptr};
};

TEST_F(SetupFileTest, SavingReplacesTheFileWholeWithMode0644AndLoadingGivesTheSettingsBack)
{
    const CSetupFile file = CSetupFile::AtPath(m_folder.Sub("audio-midi-setup.xml"));
    // With the mask cleared, the mode on disk is what Save asked for; under a usual mask of 022, a
    // file created with 0666 would also show 0644.
    const mode_t previous = ::umask(0);
    ASSERT_TRUE(m_engine.SetBufferSize(1024));
    EXPECT_TRUE(file.Save(m_engine));
    ::umask(previous);
    struct stat info {};
    ASSERT_EQ(::stat(file.GetPath().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0644u);
    // Position 0 means the file starts with this text, with nothing before the declaration.
    EXPECT_EQ(TestSupport::ReadTextFile(file.GetPath()).find("<?xml version=\"1.0\" encoding=\"UTF-8\"?><Config configIndex="),
              0u);
    size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(m_folder.GetPath()))
        entries += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(entries, 1u) << "no partial file is left beside it";

    // Moves the engine away from 1024, so that the value checked below can only come from the
    // file.
    ASSERT_TRUE(m_engine.SetBufferSize(64));
    EXPECT_TRUE(file.Load(m_engine));
    EXPECT_EQ(m_engine.GetBufferSize(), 1024);
}

TEST_F(SetupFileTest, AFailedWriteKeepsThePreviousFileAndMissingOrBrokenFilesAreNotRead)
{
    // The target is a folder: the rename cannot replace it, and the partial file goes again.
    const std::string folder = m_folder.Sub("taken");
    std::filesystem::create_directory(folder);
    EXPECT_FALSE(CSetupFile::AtPath(folder).Save(m_engine));
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    // The one entry is the folder "taken" itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_folder.GetPath()), std::filesystem::directory_iterator()), 1);
    EXPECT_FALSE(CSetupFile::AtPath(m_folder.Sub("missing/audio-midi-setup.xml")).Save(m_engine));

    struct Case {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"not XML", "<Config"},
        {"a main key missing", R"(<Config configIndex="0" subSystemName="None"/>)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = m_folder.Sub("broken.xml");
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // Load opens it.
        std::ofstream(path) << c.text;
        EXPECT_FALSE(CSetupFile::AtPath(path).Load(m_engine));
    }
    EXPECT_FALSE(CSetupFile::AtPath(m_folder.Sub("none.xml")).Load(m_engine));
}

} // namespace
