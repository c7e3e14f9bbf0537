/*
 * Decodes a file of any container and resamples it only when a positive wantedRate differs from
 * the file's rate.
 */
#include "audio/files/PlatformAudioFileDecoder.h"

#include <memory>

#include "audio/files/AudioFiles.h"
#include "audio/files/CAudioData.h"
#include "audio/files/SndfileDecoder.h"

namespace Vesk::Audio {

CAudioData* DecodeAudioFileWithPlatform(const char* path, double wantedRate)
{
    std::unique_ptr<CAudioData> data(DecodeAudioFile(path, EAudioFileKind::kAny));
    if (!data || wantedRate <= 0.0 || wantedRate == data->GetSampleRate())
        return data.release();
    // The decoded original still belongs to data and is freed on return.
    return ResampleAudioData(*data, 1, wantedRate);
}

} // namespace Vesk::Audio
