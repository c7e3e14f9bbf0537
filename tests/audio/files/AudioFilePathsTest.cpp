// Stored audio file paths: only audio files, relative ones confined to the documents folder,
// refusals logged; the property loaders apply the same rule.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <sndfile.h>

#include "audio/files/AudioFilePaths.h"
#include "audio/files/CAudioFilePropertyLoader.h"
#include "audio/files/CAudioFilePropertyLoaderNoResample.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/datamodel/objects/IDynamicPropertyValue.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace {

using Vesk::Audio::ResolveAudioFilePathIn;
using Vesk::Core::CCharString;
using Vesk::TestSupport::CTempFolder;

class CRecordingLog : public Vesk::Core::IMessageLog {
public:
    // Copies the text into a string, so a test can still read it after the logging call has
    // returned. The other two arguments are dropped, as the tests judge a refusal by its count and
    // wording alone.
    void Log(int32_t, const char* text, uint32_t) override { texts.emplace_back(text); }
    std::vector<std::string> texts;
};

TEST(AudioFilePaths, ResolvesOnlyAudioFilesAndKeepsRelativePathsInside)
{
    struct Case {
        const char* path;
        const char* expected; // null: refused
    };
    // A relative path may use dots as long as it does not climb above the folder:
    // "Loops/../song.mp3" stays inside, while "./../Documents/take.wav" is refused although it
    // would end up inside again. Absolute paths are tidied but not confined, so the snare passes
    // and "/etc/passwd" fails for want of an audio extension. ".wav" has no name before its
    // extension, and "take.wav/.." ends at a folder.
    const Case cases[] = {
        {"take.wav", "/home/u/Documents/take.wav"},
        {"Loops/./beat.FLAC", "/home/u/Documents/Loops/beat.FLAC"},
        {"Loops/../song.mp3", "/home/u/Documents/song.mp3"},
        {"a\\b.aif", "/home/u/Documents/a/b.aif"},
        {"//x.aiff", "/x.aiff"},
        {"/media/samples/../kit/snare.wav", "/media/kit/snare.wav"},
        {"../take.wav", nullptr},
        {"Loops/../../take.wav", nullptr},
        {"./../Documents/take.wav", nullptr},
        {"notes.txt", nullptr},
        {"take.wav/..", nullptr},
        {".wav", nullptr},
        {"/etc/passwd", nullptr},
        {"Loops/", nullptr},
    };
    for (const Case& c : cases) {
        CRecordingLog log;
        CCharString resolved;
        // The folder carries a trailing slash here, yet the expected results have a single slash
        // at the join.
        const bool accepted = ResolveAudioFilePathIn(c.path, "/home/u/Documents/", resolved, &log);
        EXPECT_EQ(accepted, c.expected != nullptr) << c.path;
        EXPECT_EQ(std::string(resolved.GetString()), c.expected ? c.expected : "") << c.path;
        // Must end the test on a mismatch, because the check below reads texts[0].
        ASSERT_EQ(log.texts.size(), accepted ? 0u : 1u) << c.path;
        if (!accepted) {
            EXPECT_NE(log.texts[0].find(c.path), std::string::npos) << log.texts[0];
        }
    }
    CRecordingLog log;
    CCharString resolved;
    EXPECT_FALSE(ResolveAudioFilePathIn("", "/home/u/Documents", resolved, &log));
    EXPECT_FALSE(ResolveAudioFilePathIn(nullptr, "/home/u/Documents", resolved, &log));
    EXPECT_TRUE(log.texts.empty()); // no path is no refusal
    // A relative path with no folder to join is a real refusal, unlike the empty and null paths
    // above, so it is logged.
    EXPECT_FALSE(ResolveAudioFilePathIn("take.wav", nullptr, resolved, &log));
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_EQ(log.texts[0], "Refused audio file path \"take.wav\": no documents folder");
}

TEST(AudioFilePaths, LoadersOpenOnlyWhatTheRuleAccepts)
{
    CTempFolder folder;
    folder.MakeFolder("Documents/IR");
    const std::string documents = folder.Sub("Documents");
    // The loaders are handed no folder, so this variable decides where their relative paths start.
    Vesk::TestSupport::CScopedEnvironment environment("XDG_DOCUMENTS_DIR", documents.c_str());
    // All three files hold the same valid WAV data, even hall.dat. A load that fails below
    // therefore fails because of the path, not the content.
    for (const std::string& path : {documents + "/IR/hall.wav", folder.Sub("outside.wav"), documents + "/IR/hall.dat"}) {
        SF_INFO info{};
        info.channels = 1;
        info.samplerate = 48000;
        info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        ASSERT_NE(file, nullptr);
        const float samples[4] = {1.0f, 0.5f, 0.25f, 0.0f};
        EXPECT_EQ(sf_writef_float(file, samples, 4), 4);
        sf_close(file);
    }
    struct Case {
        std::string path;
        bool loads;
    };
    const Case cases[] = {
        {"IR/hall.wav", true},  {documents + "/IR/hall.wav", true}, {"../outside.wav", false}, {"IR/../../outside.wav", false},
        {"IR/hall.dat", false},
    };
    Vesk::Audio::CAudioFilePropertyLoader resampling;
    Vesk::Audio::CAudioFilePropertyLoaderNoResample fixed;
    for (const Case& c : cases) {
        // The cast gives both pointers one type, without which the braced list could not be
        // deduced.
        for (Vesk::Audio::CAudioFilePropertyLoader* loader :
             {&resampling, static_cast<Vesk::Audio::CAudioFilePropertyLoader*>(&fixed)}) {
            std::unique_ptr<Vesk::DataModel::Objects::IDynamicPropertyValue> value(loader->Load(c.path.c_str()));
            EXPECT_EQ(value != nullptr, c.loads) << c.path;
        }
    }
}

} // namespace
