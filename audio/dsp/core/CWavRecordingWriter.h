#pragma once

#include <cstdint>
#include <vector>

#include "audio/dsp/core/IFilter.h"
#include "framework/core/core/CCharString.h"

namespace Vesk::Audio {

// Writes recordings as WAV files of 32-bit IEEE float samples, interleaved. `CWavFileWriter` of the
// product's design is this class.
//
// Layout of a file (little endian): "RIFF" size "WAVE"; a "JUNK" chunk of 28 zero bytes that
// becomes the "ds64" chunk when the file outgrows 32-bit sizes; "fmt " (18 bytes: format 3,
// channels, rate, bytes per second, block align, 32 bits, extension size 0); "fact" (frame
// count); an optional "bext" chunk (602 bytes: empty texts, zero date and time, the time
// reference, version 0, everything else zero, no coding history); "data". The sizes are written
// again after every second of samples and when the file closes, so that a recording whose
// program was killed (or whose machine lost power once the system had written the file out)
// reads up to its last second. A file whose sample data reaches 2 GiB turns into RF64 at that
// point: the header reads "RF64", the 32-bit sizes read 0xFFFFFFFF and "ds64" carries the true
// sizes.
//
// Silence costs no disk room: a run of zero samples is left as a hole in the file (it reads back
// as the same zero bytes) and is only reached with a seek before the next sound, or with the
// file's new length when the sizes are written. A file read at any time thus ends where its
// header says, and the bytes are those of a file whose zeros were written out. Zeros the disk
// has no room for are written out (and fail as such a write does).
//
// Files are created new (never overwriting or appending to an existing file) with mode 0644.
// One thread at a time.
class CWavRecordingWriter {
public:
    // The data size from which a file is finalised as RF64.
    static constexpr uint64_t kRF64DataBytes = uint64_t{1} << 31;

    // rf64DataBytes: the data size from which a file becomes RF64 (tests lower it to check the
    // switch without writing gigabytes).
    explicit CWavRecordingWriter(uint64_t rf64DataBytes = kRF64DataBytes);
    CWavRecordingWriter(const CWavRecordingWriter&) = delete;
    CWavRecordingWriter& operator=(const CWavRecordingWriter&) = delete;
    ~CWavRecordingWriter();

    // Closes an open file when the channel count or the rounded rate changes; the interleaving
    // buffer is for blockSize frames (1024 when not positive), sized now while a file stays open,
    // else by the next Open.
    void SetFormat(int32_t channels, int32_t blockSize, double sampleRate);
    // Creates path (failing when it exists), sizes the interleaving buffer and writes the header. startPosition >= 0 adds a
    // "bext" chunk with that time reference. A positive latencyOffset skips that many of the
    // next samples (and MayClose later asks for as many more); a negative one writes that many
    // samples of silence at once.
    bool Open(const char* path, int32_t latencyOffset, int64_t startPosition);
    bool IsOpen() const { return m_file >= 0; }
    // False while a latency tail remains to be written. The first call after an open with a
    // positive latency offset turns it into the tail.
    bool MayClose();
    // Appends frames first .. first + n - 1 of the streams (missing, silent or short channels
    // give zeros); null streams write silence. Honours a pending skip and, in the tail, writes
    // at most the tail.
    bool Write(const DSP::IAudioStreamVector* streams, int32_t n, int32_t first = 0);
    bool WriteSilence(int64_t n);
    // Writes the final sizes and closes; false when the file could not be finalised.
    bool Close();

    int32_t GetChannelsCount() const { return m_channels; }
    int32_t GetSampleRate() const { return m_rate; }
    uint64_t GetFramesWritten() const { return m_frames; }
    // The open file's path (empty when none).
    const char* GetPath() const { return m_path.GetString(); }
    // The error number of the last failed open or write (0 when none).
    int GetLastError() const { return m_lastError; }

    // Bytes before the "data" chunk's samples with and without a "bext" chunk.
    static constexpr uint32_t kHeaderBytes = 12 + 36 + 26 + 12 + 8;
    static constexpr uint32_t kBextChunkBytes = 8 + 602;

private:
    size_t InterleavedSize() const;
    bool WriteBytes(const void* bytes, size_t count);
    bool WriteFrames(const DSP::IAudioStreamVector* streams, int32_t first, int32_t n);
    // Interleaves one chunk into the room; false when every byte of it is zero (the room is then
    // left as it was).
    bool InterleaveChunk(const DSP::IAudioStreamVector* streams, int32_t first, int32_t chunk);
    // Puts the zeros held back into the file: as a hole (a seek, and the file's length when
    // nothing follows yet), or written out where the file cannot seek.
    bool PutHeldZeros(bool extendFile);
    // Writes the header for the frames written so far (the file stays open).
    bool WriteSizes();

    uint64_t m_rf64DataBytes;
    int m_file = -1;
    int32_t m_channels = 0;
    int32_t m_rate = 0;
    int32_t m_blockSize = 1024;
    std::vector<float> m_interleaved;
    Core::CCharString m_path;
    bool m_hasBext = false;
    int64_t m_timeReference = 0;
    uint64_t m_frames = 0;
    // The frames the header announces.
    uint64_t m_announcedFrames = 0;
    int64_t m_skip = 0;
    int64_t m_pendingTail = 0;
    int64_t m_tail = -1; // -1: not in the tail phase
    bool m_writeFailed = false;
    int m_lastError = 0;
    // Zero bytes counted in m_frames but not yet in the file (it ends before them).
    uint64_t m_heldZeroBytes = 0;
};

} // namespace Vesk::Audio
