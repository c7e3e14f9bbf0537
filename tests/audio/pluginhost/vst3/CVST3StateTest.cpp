/*
 * Saves the state of the fixture plug-in and loads it back, through the host's state document,
 * through a kept copy without a plug-in, and through a preset file. The tests change a parameter
 * in one instance, carry its state to a second instance, and compare the raw chunks. The exact
 * bytes of both formats are checked as well, because files already saved depend on them. A last
 * test applies a factory program and looks for its value in the controller and in the host's
 * parameters.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>

#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3StateData.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::VST3Host {
namespace {

using TestSupport::VST3::CFixtureModule;
using TestSupport::VST3::FixtureBundle;
using TestSupport::VST3::FixtureClass;

// Each call makes an independent instance, so state can only pass between two of them through what
// was saved.
std::unique_ptr<CVST3PluginAdapter> Load()
{
    return CVST3PluginAdapter::Create(FixtureBundle("Good").c_str(), FixtureClass("Good").bytes);
}

// Sets parameter 5 to a plain value and lets one block carry it into the plug-in's processor.
void SetThroughBlock(CVST3PluginAdapter& adapter, double plain)
{
    TestSupport::VST3::SetParameterThroughBlock(*adapter.GetProcessor(), 5, plain);
}

// The bytes stored under a key, or an empty vector if the key cannot be read. ReadData64 hands
// over an array, which is copied and then freed here.
std::vector<unsigned char> Bytes(const Serialization::CMemDataObject& document, const char* key)
{
    unsigned char* data = nullptr;
    std::size_t size = 0;
    if (!document.ReadData64(key, data, size))
        return {};
    std::vector<unsigned char> bytes(data, data + size);
    delete[] data;
    return bytes;
}

class CVST3StateTest : public ::testing::Test {
protected:
    // Holds the fixture module for the whole test, beyond the adapters, which are locals of the
    // test bodies.
    CFixtureModule m_fixture{"Good"};
};

TEST_F(CVST3StateTest, StateDocumentRoundTripsIntoAFreshInstance)
{
    auto source = Load();
    ASSERT_NE(source, nullptr);
    SetThroughBlock(*source, 7.5);
    // Bypass belongs to the host and is stored beside the plug-in's chunk, not in it, so it needs
    // its own check on both sides.
    source->GetProcessor()->SetBypass(true);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(source->Serialize(document));
    int32_t version = 0;
    bool bypassed = false;
    ASSERT_TRUE(document.ReadInt("version", version));
    EXPECT_EQ(version, 1);
    ASSERT_TRUE(document.ReadBool("bypassed", bypassed));
    EXPECT_TRUE(bypassed);
    const std::vector<unsigned char> chunk = Bytes(document, "chunk");
    ASSERT_EQ(chunk.size(), 80u);
    double stored = 0.0;
    // The chunk is 80 bytes, ten doubles, and parameter 5 starts at byte 40. It holds the
    // normalised value: plain 7.5 is stored as 0.75. The copy avoids reading a double from bytes
    // that may not be aligned for it.
    std::memcpy(&stored, chunk.data() + 5 * sizeof(double), sizeof(double));
    EXPECT_DOUBLE_EQ(stored, 0.75);
    EXPECT_EQ(Bytes(document, "controllerChunk").size(), 80u);

    auto target = Load();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->DeSerialize(document));
    EXPECT_TRUE(target->GetProcessor()->IsBypassed());
    // The host's values follow the loaded state.
    EXPECT_DOUBLE_EQ(target->GetProcessor()->GetParams()->GetAt(5).GetValue(), 7.5);
    Serialization::CMemDataObject again;
    ASSERT_TRUE(target->Serialize(again));
    // Saving the second instance gives the same chunk, so nothing was lost or rounded on the way.
    EXPECT_EQ(Bytes(again, "chunk"), chunk);
}

TEST_F(CVST3StateTest, KeptStateDataWritesBackTheSameValues)
{
    auto source = Load();
    ASSERT_NE(source, nullptr);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(source->Serialize(document));
    // Holds the state without any plug-in, as a slot does whose plug-in cannot be loaded, and must
    // write back the same chunks and version.
    CVST3StateData kept;
    ASSERT_TRUE(kept.DeSerialize(document));
    Serialization::CMemDataObject written;
    ASSERT_TRUE(kept.Serialize(written));
    for (const char* key : {"chunk", "controllerChunk"})
        EXPECT_EQ(Bytes(written, key), Bytes(document, key)) << key;
    int32_t version = 0;
    ASSERT_TRUE(written.ReadInt("version", version));
    EXPECT_EQ(version, 1);
    Serialization::CMemDataObject empty;
    // A document without state is refused, even by an object that already holds one.
    EXPECT_FALSE(kept.DeSerialize(empty));
}

TEST_F(CVST3StateTest, PresetFileHasThePublishedLayoutAndLoadsBack)
{
    TestSupport::CTempFolder folder;
    const std::string path = folder.Sub("one.vstpreset");
    auto source = Load();
    ASSERT_NE(source, nullptr);
    SetThroughBlock(*source, 2.0);
    ASSERT_TRUE(source->GetPresetFile().Save(path.c_str()));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses round the first argument keep this from being parsed as a function
    // declaration.
    const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 48-byte header, two chunks of 80 bytes, then the list: 8 bytes of its own and 20 for each
    // of its two entries, 256 in all.
    ASSERT_EQ(file.size(), 48u + 80u + 80u + 8u + 2u * 20u);
    EXPECT_EQ(std::string(file.begin(), file.begin() + 4), "VST3");
    EXPECT_EQ(file[4], 1);
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 40), CVST3PluginAdapter::ClassIdText(FixtureClass("Good").bytes));
    EXPECT_EQ(std::string(file.begin() + 8, file.begin() + 16), "11111111");
    // The header gives the list's position as a little-endian number: 48 + 80 + 80 = 208, which
    // fits in the first byte.
    EXPECT_EQ(file[40], 208); // the chunk list follows the two 80-byte chunks
    const std::vector<unsigned char> list(file.begin() + 208, file.end());
    // Each entry is a four-letter id, then offset and size as 64-bit little-endian numbers. The
    // first chunk starts right after the header at 48, the second at 48 + 80 = 128.
    const unsigned char expected[] = {'L', 'i', 's', 't', 2,   0, 0, 0,                                      //
                                      'C', 'o', 'm', 'p', 48,  0, 0, 0, 0, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0, //
                                      'C', 'o', 'n', 't', 128, 0, 0, 0, 0, 0, 0, 0, 80, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(list, std::vector<unsigned char>(std::begin(expected), std::end(expected)));

    auto target = Load();
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(target->GetPresetFile().Load(path.c_str()));
    Serialization::CMemDataObject a, b;
    ASSERT_TRUE(source->Serialize(a));
    ASSERT_TRUE(target->Serialize(b));
    EXPECT_EQ(Bytes(a, "chunk"), Bytes(b, "chunk"));

    // Failures: a missing file, a damaged list, an unwritable path.
    EXPECT_FALSE(target->GetPresetFile().Load(folder.Sub("missing.vstpreset").c_str()));
    std::vector<unsigned char> damaged = file;
    // The list starts at 208 and its count follows the four letters, at 212. Changing 2 to 255
    // promises 5100 bytes of entries, far more than the file holds.
    damaged[212] = 0xFF; // an absurd chunk count
    // The stream is a temporary, closed at the end of this statement, so the bytes are in the file
    // before Load opens it.
    std::ofstream(folder.Sub("damaged.vstpreset"), std::ios::binary)
        .write(reinterpret_cast<const char*>(damaged.data()), static_cast<std::streamsize>(damaged.size()));
    EXPECT_FALSE(target->GetPresetFile().Load(folder.Sub("damaged.vstpreset").c_str()));
    EXPECT_FALSE(source->GetPresetFile().Save(folder.Sub("no/such/folder/x.vstpreset").c_str()));
    EXPECT_STREQ(source->GetPresetFile().GetFilter(), "*.vstpreset");
}

TEST_F(CVST3StateTest, FactoryProgramsAppearAsPresets)
{
    auto adapter = Load();
    ASSERT_NE(adapter, nullptr);
    const auto& presets = adapter->GetPresets();
    ASSERT_EQ(presets.size(), 5u);
    const char* names[] = {"Program 0", "Program 1", "Program 2", "Preset 3", "Program 4"};
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_STREQ(presets[i]->GetName(), names[i]);
        // Five programs are spread evenly over the normalised range: 0, 0.25, 0.5, 0.75 and 1.
        EXPECT_DOUBLE_EQ(presets[i]->GetValue(), 0.25 * static_cast<double>(i));
    }
    // Applying the third program must reach both sides. The controller is asked by parameter id,
    // 107, and the host's list by index, 7; both have to give 2 * 0.25 = 0.5.
    presets[2]->Apply();
    EXPECT_DOUBLE_EQ(adapter->GetController()->getParamNormalized(107), 0.5);
    EXPECT_DOUBLE_EQ(adapter->GetVST3Processor().GetParamsAdapter().GetNormalized(7), 0.5);
}

} // namespace
} // namespace Vesk::Audio::VST3Host
