/*
 * Tests the settings file of a plug-in by saving it, loading it into a new settings object, and
 * feeding it old or damaged text. A fixture supplies user folders, file paths and parameter lists,
 * and its Renew step stands for a restart: build, describe the parameters, load. The tests compare
 * the saved bytes, the values read back and the controller defaults that depend on the number of
 * parameters.
 */
#include "audio/plugin/CAudioPluginDefaultSettings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "audio/plugin/CPackageInfo.h"
#include "audio/plugin/paths/CAudioPluginDllFilePaths.h"
#include "audio/plugin/paths/DataFolders.h"
#include "tests/audio/plugin/UserFoldersFixture.h"
#include "tests/support/TRecordVector.h"

namespace Vesk::Audio::Plugin {
namespace {

using CParamInfos = TestSupport::TRecordVector<DataModel::Objects::CParamInfo, DataModel::Objects::IConstParamInfo>;

std::string ReadFile(const char* path)
{
    // Binary mode keeps line ends as they are, which the byte comparison relies on. A file that
    // can't be opened reads as an empty string.
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const char* path, const std::string& text)
{
    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the text is complete on disk before the next load.
    std::ofstream(path, std::ios::binary) << text;
}

// A plug-in with the given parameter counts, each parameter 0..10, and its settings.
struct CSettingsFixture {
    // Members are built in the order declared: the folders before anything that uses paths, and
    // info before paths, which receives its address. Keep that order.
    PluginTest::CUserFoldersFixture folders;
    CPackageInfo info{"Acme", "Pkg", ""};
    CAudioPluginDllFilePaths paths{&info};
    CParamInfos inputs;
    CParamInfos outputs;
    std::unique_ptr<CAudioPluginDefaultSettings> settings;

    CSettingsFixture(int inputCount, int outputCount) : inputs(inputCount), outputs(outputCount)
    {
        // A maximum of 10 lets the tests see that the controller ranges come from the parameters.
        for (int i = 0; i < inputCount; ++i)
            inputs.Record(i).SetMax(10.0);
        for (int i = 0; i < outputCount; ++i)
            outputs.Record(i).SetMax(10.0);
        Renew();
    }
    // A fresh settings object, as a new process would build it, then loaded.
    void Renew()
    {
        settings = std::make_unique<CAudioPluginDefaultSettings>(paths);
        // Comes before Load, so that the number and ranges of the parameters are known when the
        // file is read.
        settings->SetParamsInfo(inputs, outputs);
        settings->Load();
    }
    // Returns a copy sized to the input parameters and filled from the current settings, so it
    // does not follow a later Renew.
    CMIDIController::CInputSettings InputSettings()
    {
        CMIDIController::CInputSettings copy(inputs.GetCount());
        settings->GetInputCCSettings(copy);
        return copy;
    }
};

TEST(CAudioPluginDefaultSettings, FileIsExactAndRoundTripsByteStable)
{
    CSettingsFixture f(1, 1);
    const std::string data = GetModuleDataFolder().GetString();
    // Given as an absolute path inside the data folder, saved as "Skins/blue.xml" relative to it,
    // and made absolute again on loading.
    f.settings->SetSkinFile((data + "/Skins/blue.xml").c_str());
    f.settings->SetOutputRefreshRate(25.0);
    f.settings->SetProgramChangeChannel(3);
    f.settings->SetMidiOutForInputParamsEnabled(true);
    f.settings->Save();
    const std::string saved = ReadFile(f.paths.GetGlobalSettingsFile());
    // Template for one item. The input gets channel 0, number 0 and automation on; the output gets
    // channel 1, number 1 and automation off.
    const std::string setting = "channel=\"%d\" version=\"3\" number=\"%d\" midiEnabled=\"0\" "
                                "automationEnabled=\"%s\" curve=\"Linear\" min=\"0\" max=\"10\" type=\"CC\"";
    char input[256];
    char output[256];
    std::snprintf(input, sizeof input, setting.c_str(), 0, 0, "1");
    std::snprintf(output, sizeof output, setting.c_str(), 1, 1, "0");
    EXPECT_EQ(std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<GlobalSettings version=\"4\" skinFile=\"Skins/blue.xml\" outputRefreshRate=\"25\" "
                          "programChangeChannel=\"3\" midiOutForInputParamsEnabled=\"1\">\n"
                          "    <inputCCSettings itemCount=\"1\">\n        <item0 ") +
                  input + "/>\n    </inputCCSettings>\n    <outputCCSettings itemCount=\"1\">\n        <item0 " + output +
                  "/>\n    </outputCCSettings>\n</GlobalSettings>\n",
              saved);

    f.Renew();
    char* skin = nullptr;
    f.settings->GetSkinFile(skin);
    // GetSkinFile hands over an array that the caller must release; this owner frees it even if a
    // check fails.
    const std::unique_ptr<char[]> owned(skin);
    EXPECT_EQ(data + "/Skins/blue.xml", skin) << "read back absolute";
    EXPECT_EQ(25.0, f.settings->GetOutputRefreshRate());
    EXPECT_EQ(3, f.settings->GetProgramChangeChannel());
    EXPECT_TRUE(f.settings->IsMidiOutForInputParamsEnabled());
    // Saving what was just loaded must give the same bytes, so no value may drift or change its
    // format on the way through.
    f.settings->Save();
    EXPECT_EQ(saved, ReadFile(f.paths.GetGlobalSettingsFile()));
}

TEST(CAudioPluginDefaultSettings, OldAndDamagedFilesFallBackToDefaults)
{
    CSettingsFixture f(2, 0);
    // Each case names the attributes written and the rate and channel expected. 50 and -1 are the
    // defaults: version 2 loses both values, version 3 only the channel, and version 4 just those
    // that are not valid. Channel 0 is valid and is kept beside a bad rate.
    const struct {
        const char* name;
        const char* attributes;
        double rate;
        int channel;
    } cases[] = {
        {"version 2 resets rate and channel", "version=\"2\" outputRefreshRate=\"25\" programChangeChannel=\"4\"", 50.0, -1},
        {"version 3 resets the channel", "version=\"3\" outputRefreshRate=\"25\" programChangeChannel=\"4\"", 25.0, -1},
        {"rate and channel out of range", "version=\"4\" outputRefreshRate=\"1e300\" programChangeChannel=\"99\"", 50.0, -1},
        {"rate not a number", "version=\"4\" outputRefreshRate=\"nan\" programChangeChannel=\"0\"", 50.0, 0},
        {"a skin outside the data folder stays absolute", "version=\"4\" skinFile=\"/elsewhere/skin.xml\"", 50.0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The root element has another name and the count claims 100000 items for two parameters.
        // Loading must still read the attributes and item1, which belongs to the second parameter.
        WriteFile(f.paths.GetGlobalSettingsFile(), std::string("<Other ") + c.attributes +
                                                       "><inputCCSettings itemCount=\"100000\">"
                                                       "<item1 channel=\"5\" number=\"9\" version=\"3\"/>"
                                                       "</inputCCSettings></Other>");
        f.Renew();
        EXPECT_EQ(c.rate, f.settings->GetOutputRefreshRate());
        EXPECT_EQ(c.channel, f.settings->GetProgramChangeChannel());
        const auto inputs = f.InputSettings();
        EXPECT_EQ(5, inputs.GetAt(1).GetChannel()) << "the stored count is not used, the items are";
        EXPECT_EQ(9, inputs.GetAt(1).GetNumber());
    }
    char* skin = nullptr;
    // Reads what the last case of the loop left behind, so the skin case has to stay last in the
    // table.
    f.settings->GetSkinFile(skin);
    const std::unique_ptr<char[]> owned(skin);
    EXPECT_STREQ("/elsewhere/skin.xml", skin);
}

// With few parameters, inputs use channel 0 with their index as the number, and outputs use
// channel 1 with numbers from 1.
TEST(CAudioPluginDefaultSettings, CCDefaultsFollowTheParameterCount)
{
    CSettingsFixture few(3, 2);
    auto inputs = few.InputSettings();
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(0, inputs.GetAt(i).GetChannel());
        EXPECT_EQ(i, inputs.GetAt(i).GetNumber());
        EXPECT_EQ(10.0, inputs.GetAt(i).GetMax());
        EXPECT_TRUE(inputs.GetAt(i).IsAutomationEnabled());
    }
    CMIDIController::COutputSettings outputs(2);
    few.settings->GetOutputCCSettings(outputs);
    EXPECT_EQ(1, outputs.GetAt(0).GetChannel());
    EXPECT_EQ(1, outputs.GetAt(0).GetNumber());
    EXPECT_EQ(2, outputs.GetAt(1).GetNumber());
    EXPECT_FALSE(outputs.GetAt(0).IsAutomationEnabled());

    // 130 inputs exceed the 128 controller numbers, 0 to 127, so they spread over channels
    // starting at 1: input 129 gets channel 1 + 129 / 128 = 2 and number 129 % 128 = 1.
    CSettingsFixture many(130, 0);
    inputs = many.InputSettings();
    EXPECT_EQ(1, inputs.GetAt(0).GetChannel());
    EXPECT_EQ(0, inputs.GetAt(0).GetNumber());
    EXPECT_EQ(1, inputs.GetAt(127).GetChannel());
    EXPECT_EQ(127, inputs.GetAt(127).GetNumber());
    EXPECT_EQ(2, inputs.GetAt(128).GetChannel());
    EXPECT_EQ(0, inputs.GetAt(128).GetNumber());
    EXPECT_EQ(2, inputs.GetAt(129).GetChannel());
    EXPECT_EQ(1, inputs.GetAt(129).GetNumber());
}

} // namespace
} // namespace Vesk::Audio::Plugin
