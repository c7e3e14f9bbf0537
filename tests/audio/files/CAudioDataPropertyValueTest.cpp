/*
 * Follows audio property values from file loader to saver: loading, presentation at a requested
 * rate, cloning, comparison and serialisation. Tests reach the audio through QueryInterface, as a
 * user of the generic property value would, and Presented wraps that step. Which object is
 * presented depends on the rate set last, so the tests ask again after each change.
 */
#include <memory>
#include <sndfile.h>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "audio/files/AudioFileLoaders.h"
#include "audio/files/CAudioData.h"
#include "audio/files/CAudioDataPropertyValue.h"
#include "audio/files/CAudioFilePropertyLoaderNoResample.h"
#include "audio/files/CAudioFilePropertySaver.h"
#include "audio/files/CDSPAudioDataPropertyValue.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "tests/support/CTempFolder.h"

namespace {

using Vesk::Audio::CAudioData;
using Vesk::Audio::CAudioDataPropertyValue;
using Vesk::Audio::CAudioFilePropertyLoader;
using Vesk::Audio::CAudioFilePropertyLoaderNoResample;
using Vesk::Audio::CDSPAudioDataPropertyValue;
using Vesk::Audio::DSP::IAudioData;
using Vesk::Audio::DSP::ISampleRate;
using Vesk::DataModel::Objects::IDynamicPropertyValue;
using Vesk::DataModel::Objects::IDynamicPropertyValueLoader;
using Vesk::Serialization::CMemDataObject;
using Vesk::TestSupport::CTempFolder;

// Returns void because ASSERT_TRUE needs that; a failed allocation leaves only this function, not
// the calling test. The ramp restarts every 100 samples and is scaled per channel: k = 150 in
// channel 1 gives 50 * 0.01 * 2 = 1.0. The rate does not affect the samples.
void FillRamp(CAudioData& data, int32_t channels, int32_t count, double rate)
{
    data.SetSampleRate(rate);
    data.SetSamplesCount(static_cast<uint64_t>(count));
    data.SetChannelsCount(channels);
    ASSERT_TRUE(data.AllocateSeparate());
    for (int32_t c = 0; c < channels; ++c)
        for (int32_t k = 0; k < count; ++k)
            data.GetStream(c).GetBuffer()[k] = static_cast<float>((k % 100) * 0.01 * (c + 1));
}

// The name is fixed, so a second call with the same folder would overwrite the first file. Both
// channels hold a constant 0.25.
std::string WriteWav(const CTempFolder& folder, int32_t frames, int rate)
{
    const std::string path = folder.Sub("ir.wav");
    SF_INFO info{};
    info.channels = 2;
    info.samplerate = rate;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    // Holds frames * 2 floats, while the write below is given and returns the number of frames.
    std::vector<float> samples(static_cast<size_t>(frames) * 2, 0.25f);
    EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
    sf_close(file);
    return path;
}

// The query returns an untyped pointer, so the cast is valid only because the id names the same
// interface. The result is borrowed and must not be deleted.
const IAudioData* Presented(const IDynamicPropertyValue& value)
{
    return static_cast<const IAudioData*>(value.QueryInterfaceConst(IAudioData::InterfaceId));
}

TEST(CAudioDataPropertyValueTest, PresentsACopyAtTheRequestedRate)
{
    CTempFolder folder;
    const std::string path = WriteWav(folder, 44100, 44100);
    CAudioFilePropertyLoader loader;
    std::unique_ptr<IDynamicPropertyValue> value(loader.Load(path.c_str()));
    ASSERT_NE(value, nullptr);
    const IAudioData* loaded = Presented(*value);
    ASSERT_NE(loaded, nullptr);
    auto* rate = static_cast<ISampleRate*>(value->QueryInterface(ISampleRate::InterfaceId));
    ASSERT_NE(rate, nullptr);
    EXPECT_EQ(rate->GetSampleRate(), 44100.0);

    // Setting another rate makes the value present a different object. One second at 44100 becomes
    // at most 48000 samples, and the loaded data stays available for a return to its own rate.
    rate->SetSampleRate(48000.0);
    const IAudioData* resampled = Presented(*value);
    ASSERT_NE(resampled, nullptr);
    EXPECT_NE(resampled, loaded);
    EXPECT_EQ(resampled->GetStreams().GetCount(), 2);
    EXPECT_LE(resampled->GetSamplesCount(), 48000u);
    EXPECT_GT(resampled->GetSamplesCount(), 47000u);
    // A clone shares both; releasing the original keeps the clone's data alive.
    std::unique_ptr<IDynamicPropertyValue> clone(value->Clone());
    // The same pointer from both shows that cloning neither copies nor converts again.
    EXPECT_EQ(Presented(*clone), resampled);
    // Going back to the file's rate, or to 0.0 for no wanted rate, presents the very object that
    // was loaded. The clone keeps its own setting and stays at 48000.
    rate->SetSampleRate(44100.0);
    EXPECT_EQ(Presented(*value), loaded);
    rate->SetSampleRate(0.0);
    EXPECT_EQ(Presented(*value), loaded);
    // The rate pointer came from this value, so it must not be used past this line.
    value.reset();
    EXPECT_EQ(Presented(*clone)->GetSampleRate(), 48000.0);

    CAudioFilePropertyLoaderNoResample fixed;
    std::unique_ptr<IDynamicPropertyValue> plain(fixed.Load(path.c_str()));
    ASSERT_NE(plain, nullptr);
    // Without resampling the value does not offer the rate interface at all, so a caller has to
    // check the query for null.
    EXPECT_EQ(plain->QueryInterface(ISampleRate::InterfaceId), nullptr);
    EXPECT_EQ(std::unique_ptr<IDynamicPropertyValue>(loader.Load(folder.Sub("absent.wav").c_str())), nullptr);
}

TEST(CAudioDataPropertyValueTest, SerialisesEmptyAndLoadedValues)
{
    CAudioDataPropertyValue empty;
    CMemDataObject stream;
    ASSERT_TRUE(empty.Serialize(stream));
    // An empty value still writes its resampling flag and the null mark, but no audio fields.
    EXPECT_TRUE(stream.HasValue("autoResample"));
    EXPECT_TRUE(stream.HasValue("isNull"));
    EXPECT_FALSE(stream.HasValue("channelsCount"));
    CAudioDataPropertyValue read;
    EXPECT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(read.GetAudioData(), nullptr);

    auto* data = new CAudioData();
    FillRamp(*data, 2, 500, 48000.0);
    // Built with the flag off, so the check after reading shows that the flag travels with the
    // audio.
    CAudioDataPropertyValue loaded(data, false);
    CMemDataObject full;
    ASSERT_TRUE(loaded.Serialize(full));
    ASSERT_TRUE(read.DeSerialize(full));
    EXPECT_FALSE(read.IsAutoResample());
    EXPECT_TRUE(read.Equals(loaded));
    EXPECT_EQ(read.GetSampleRate(), 48000.0);
}

TEST(CAudioDataPropertyValueTest, EqualityComparesRateAndSamples)
{
    auto* a = new CAudioData();
    FillRamp(*a, 2, 300, 48000.0);
    auto* b = new CAudioData();
    // The same ramp as the first, so only the rate can make the two values differ.
    FillRamp(*b, 2, 300, 44100.0);
    const CAudioDataPropertyValue at48(a, true);
    const CAudioDataPropertyValue at44(b, true);
    EXPECT_FALSE(at48.Equals(at44));
    EXPECT_FALSE(at48.Equals(CAudioDataPropertyValue()));
    EXPECT_TRUE(CAudioDataPropertyValue().Equals(CAudioDataPropertyValue()));

    CDSPAudioDataPropertyValue output;
    FillRamp(output.GetAudioData(), 2, 300, 48000.0);
    // Equality holds between the two value types in both directions, as it goes by the audio and
    // not by the class.
    EXPECT_TRUE(at48.Equals(output));
    EXPECT_TRUE(output.Equals(at48));
    std::unique_ptr<IDynamicPropertyValue> copy(output.Clone());
    // Cloning the output value gives a CAudioDataPropertyValue, so code holding a clone cannot
    // count on the original's type.
    ASSERT_NE(copy->QueryInterface(CAudioDataPropertyValue::ClassId), nullptr);
    EXPECT_TRUE(copy->Equals(at48));
    CMemDataObject stream;
    EXPECT_FALSE(output.DeSerialize(stream));
}

TEST(CAudioDataPropertyValueTest, LoadersAreFoundByNameAndTheSaverWritesWav)
{
    CTempFolder folder;
    const std::string path = WriteWav(folder, 100, 48000);
    Vesk::DataModel::Objects::CMTSharedMetadata metadata;
    // With false, the registered loaders produce values without the rate interface, which the loop
    // checks for each name.
    Vesk::Audio::RegisterAudioFileLoaders(metadata, false);
    for (const char* name : {"wav_file_loader", "flac_file_loader", "mp3_file_loader", "aiff_file_loader", "aif_file_loader"}) {
        // The object comes back untyped for the requested interface, so the cast must name that
        // same interface. The caller owns it, hence the unique_ptr.
        void* made = metadata.CreateNamedObject(name, IDynamicPropertyValueLoader::InterfaceId, nullptr);
        ASSERT_NE(made, nullptr) << name;
        std::unique_ptr<IDynamicPropertyValueLoader> loader(static_cast<IDynamicPropertyValueLoader*>(made));
        // Each loader reads the same WAV file: the registered name does not restrict the format.
        std::unique_ptr<IDynamicPropertyValue> value(loader->Load(path.c_str()));
        ASSERT_NE(value, nullptr) << name;
        EXPECT_EQ(value->QueryInterface(ISampleRate::InterfaceId), nullptr) << name;
    }

    CAudioFilePropertyLoader loader;
    std::unique_ptr<IDynamicPropertyValue> value(loader.Load(path.c_str()));
    Vesk::Audio::CAudioFilePropertySaver saver;
    EXPECT_TRUE(saver.Save(*value, folder.Sub("copy.wav").c_str()));
    EXPECT_TRUE(saver.Save(*value, folder.Sub("copy.wav").c_str())); // a complete save replaces the file
    // An empty value has no audio to write, so the save reports failure.
    EXPECT_FALSE(saver.Save(CAudioDataPropertyValue(), folder.Sub("none.wav").c_str()));
    std::unique_ptr<IDynamicPropertyValue> back(loader.Load(folder.Sub("copy.wav").c_str()));
    ASSERT_NE(back, nullptr);
    // Equality can be exact because the rate is a whole number and the samples are stored as
    // 32-bit floats.
    EXPECT_TRUE(back->Equals(*value));
}

} // namespace
