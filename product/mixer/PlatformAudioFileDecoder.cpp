/*
 * Decodes a file of any supported kind and resamples it when a positive wantedRate differs from
 * the file's rate; the caller owns the result, null when decoding fails.
 */
#include "product/mixer/PlatformAudioFileDecoder.h"

#include <memory>

#include "product/mixer/AudioFiles.h"
#include "product/mixer/CAudioData.h"
#include "product/mixer/SndfileDecoder.h"

namespace Vesk::Audio {

CAudioData* DecodeAudioFileWithPlatform(const char* path, double wantedRate)
{
    std::unique_ptr<CAudioData> data(DecodeAudioFile(path, EAudioFileKind::kAny));
    if (!data || wantedRate <= 0.0 || wantedRate == data->GetSampleRate())
        return data.release();
    return ResampleAudioData(*data, 1, wantedRate);
}

} // namespace Vesk::Audio
