// The audio player's worker side: decoding the file a changed "File Path" names, reading its
// title tag, preparing the resampler and handing the result to the audio thread.

#include <algorithm>
#include <cstring>
#include <memory>

#include <taglib/fileref.h>
#include <taglib/tag.h>

#include "audio/dsp/core/FilterKinds.h"
#include "audio/files/AudioFilePaths.h"
#include "audio/files/AudioFiles.h"
#include "framework/core/system/Paths.h"
#include "product/effects/CAudioPlayer.h"

namespace Vesk::Audio::DSP::Filters {

namespace {

// The converter the player streams through: the fastest sinc.
constexpr int32_t kResamplerQuality = 0;

// Copies text into the record's name, cut at a character boundary to fit.
void SetName(CLoadedAudio& record, const std::string& text)
{
    size_t length = std::min(text.size(), record.name.size() - 1);
    while (length > 0 && length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
        --length;
    std::memcpy(record.name.data(), text.data(), length);
    record.name[length] = '\0';
}

std::string ReadTitle(const char* path)
{
    const TagLib::FileRef file(path, true, TagLib::AudioProperties::Average);
    if (file.isNull() || file.tag() == nullptr)
        return std::string();
    return file.tag()->title().to8Bit(true);
}

void PickChannels(CLoadedAudio& record, CAudioData& data, int32_t outputs)
{
    const int32_t fileChannels = data.GetChannelsCount();
    const bool mono = fileChannels == 1;
    const int32_t used = std::min(mono ? outputs : std::min(fileChannels, outputs), CLoadedAudio::kMaxChannels);
    for (int32_t c = 0; c < used; ++c) {
        const IAudioStream& stream = data.GetStream(mono ? 0 : c);
        // The player walks the samples one after another.
        record.channels[c] = stream.GetStride() == 1 ? stream.GetSamples() : nullptr;
    }
    record.channelsCount = std::max(used, int32_t(0));
}

} // namespace

void CAudioPlayer::DeleteRecord(void* record)
{
    delete static_cast<CLoadedAudio*>(record);
}

CLoadedAudio* CAudioPlayer::BuildRecord(const char* storedPath) const
{
    auto record = std::make_unique<CLoadedAudio>();
    Core::CCharString path;
    if (m_setupRefused || !ResolveAudioFilePath(storedPath, path))
        return record.release();
    record->data.reset(LoadAudioFile(path.GetString(), nullptr, 1, -1.0));
    if (!record->data)
        return record.release();
    std::string name = ReadTitle(path.GetString());
    if (name.empty())
        name = System::GetFileNameWithoutExtension(path.GetString()).GetString();
    SetName(*record, name);
    record->length = static_cast<int64_t>(record->data->GetSamplesCount());
    PickChannels(*record, *record->data, m_outputsCount);

    const double fileRate = record->data->GetSampleRate();
    if (m_sampleRate != fileRate && fileRate != 0.0 && m_sampleRate > 0.0 && record->length != 0 && record->channelsCount > 0) {
        record->ratio = m_sampleRate / fileRate;
        record->resampler = std::make_unique<CResampler>();
        InitResampler(*record->resampler, record->channelsCount, kResamplerQuality);
        (void)MeasureResamplerLatency(*record->resampler, record->ratio);
    }
    return record.release();
}

void CAudioPlayer::HandOver(CLoadedAudio* record)
{
    std::lock_guard<System::CCriticalSection> guard(m_buffer.GetResultsLock());
    // A result the audio side never took goes with the next run of the posted calls.
    if (m_pending != nullptr)
        m_buffer.PostCall(m_pending, &CAudioPlayer::DeleteRecord);
    m_pending = record;
    m_newData = true;
}

void CAudioPlayer::LoadFile()
{
    m_loadsStarted.fetch_add(1);
    m_buffer.PopAsyncBlock(0);
    CFilterProperties& properties = m_buffer.GetWorkerProperties();
    const auto& flags = properties.GetDirtyFlags(kStringsKind);
    if (flags.GetCount() > 0 && flags.GetAt(0).IsDirty()) {
        const auto& strings = properties.GetStringsValues();
        const TextItem* item = strings.GetCount() > 0 ? strings.GetAt(0) : nullptr;
        const char* path = item != nullptr ? item->GetConst() : nullptr;
        HandOver(BuildRecord(path));
    }
    properties.ClearDirtyFlags();
    m_buffer.ReleaseWorkerPropertyValues();
    m_buffer.RunPostedCalls();
    m_loadsDone.fetch_add(1);
    m_loadDone.Set();
}

} // namespace Vesk::Audio::DSP::Filters
