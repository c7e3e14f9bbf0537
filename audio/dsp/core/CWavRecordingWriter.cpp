/*
 * Turns blocks of per-channel float streams into one interleaved WAV file per Open, using raw
 * POSIX descriptors. Write applies the skip and tail counters, WriteFrames cuts the range into
 * chunks that fit m_interleaved, InterleaveChunk fills that buffer, and WriteBytes appends it at
 * the file position. Chunks of zero bytes add to m_heldZeroBytes instead, a debt PutHeldZeros must
 * settle before later samples or a new header go out. WriteSizes rewrites the header at offset 0
 * without moving the append position. SetFormat must have given a positive channel count before
 * Open can succeed.
 */
#include "audio/dsp/core/CWavRecordingWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <limits>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Vesk::Audio {

namespace {

constexpr uint32_t kFormatIEEEFloat = 3;
constexpr uint32_t kBytesPerSample = 4;
constexpr uint32_t kDs64Bytes = 28;
constexpr uint32_t kBextBytes = 602;
// Offset 338 within the chunk body. The version follows at 346 and takes 2 bytes, so BuildHeader
// pads with 602 - 346 - 2 = 254 zeros to reach the announced size.
constexpr uint32_t kBextTimeReferenceAt = 256 + 32 + 32 + 10 + 8;
constexpr uint32_t kBextVersionAt = kBextTimeReferenceAt + 8;
constexpr uint32_t k32BitUnknown = 0xFFFFFFFFu;

// Collects header fields byte by byte, low byte first, so the result does not depend on the byte
// order of the machine.
class CHeader {
public:
    void Tag(const char* tag) { m_bytes.insert(m_bytes.end(), tag, tag + 4); }
    // Keeps the low 16 bits and drops the rest, so callers must pass values that fit.
    void U16(uint32_t v)
    {
        m_bytes.push_back(static_cast<uint8_t>(v));
        m_bytes.push_back(static_cast<uint8_t>(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void U64(uint64_t v)
    {
        U32(static_cast<uint32_t>(v));
        U32(static_cast<uint32_t>(v >> 32));
    }
    void Zeros(size_t n) { m_bytes.insert(m_bytes.end(), n, 0); }
    const std::vector<uint8_t>& Bytes() const { return m_bytes; }

private:
    std::vector<uint8_t> m_bytes;
};

// Pins values too large for 32 bits to 0xFFFFFFFF rather than letting them wrap to a small,
// plausible number.
uint32_t Saturate32(uint64_t v)
{
    return v > k32BitUnknown ? k32BitUnknown : static_cast<uint32_t>(v);
}

// The whole header, everything before the samples, for the given state.
std::vector<uint8_t> BuildHeader(uint32_t channels, uint32_t rate, uint64_t frames, bool hasBext, int64_t timeReference,
                                 uint64_t rf64DataBytes)
{
    const uint64_t headerBytes = CWavRecordingWriter::kHeaderBytes + (hasBext ? CWavRecordingWriter::kBextChunkBytes : 0);
    const uint64_t dataBytes = frames * channels * kBytesPerSample;
    // A RIFF size leaves out its own tag and size field, hence the 8. One second of stereo at
    // 48000 Hz without "bext" has 384000 data bytes and a size of 94 - 8 + 384000 = 384086.
    const uint64_t riffSize = headerBytes - 8 + dataBytes;
    // The second test matters when the threshold is set beyond what 32 bits hold. When both are
    // false, the narrowing casts of riffSize and dataBytes below lose nothing.
    const bool rf64 = dataBytes >= rf64DataBytes || riffSize > k32BitUnknown;

    CHeader h;
    h.Tag(rf64 ? "RF64" : "RIFF");
    h.U32(rf64 ? k32BitUnknown : static_cast<uint32_t>(riffSize));
    h.Tag("WAVE");
    if (rf64) {
        h.Tag("ds64");
        h.U32(kDs64Bytes);
        h.U64(riffSize);
        h.U64(dataBytes);
        h.U64(frames);
        h.U32(0); // no table of further chunk sizes
    } else {
        // Room for "ds64", so that a recording can outgrow RIFF without moving its samples.
        h.Tag("JUNK");
        // Both branches emit 36 bytes, so the header length depends on hasBext alone. WriteSizes
        // relies on this: a longer header would overwrite the first samples.
        h.U32(kDs64Bytes);
        h.Zeros(kDs64Bytes);
    }
    h.Tag("fmt ");
    h.U32(18);
    h.U16(kFormatIEEEFloat);
    h.U16(channels);
    h.U32(rate);
    h.U32(Saturate32(static_cast<uint64_t>(rate) * channels * kBytesPerSample));
    h.U16(channels * kBytesPerSample);
    h.U16(32);
    h.U16(0);
    // Formats other than PCM carry their frame count.
    h.Tag("fact");
    h.U32(4);
    h.U32(rf64 ? k32BitUnknown : Saturate32(frames));
    if (hasBext) {
        h.Tag("bext");
        h.U32(kBextBytes);
        h.Zeros(kBextTimeReferenceAt); // texts, date and time
        h.U64(static_cast<uint64_t>(timeReference));
        h.U16(0);                                 // version
        h.Zeros(kBextBytes - kBextVersionAt - 2); // UMID, loudness, reserved
    }
    h.Tag("data");
    h.U32(rf64 ? k32BitUnknown : static_cast<uint32_t>(dataBytes));
    return h.Bytes();
}

} // namespace

CWavRecordingWriter::CWavRecordingWriter(uint64_t rf64DataBytes) : m_rf64DataBytes(rf64DataBytes) {}

CWavRecordingWriter::~CWavRecordingWriter()
{
    Close();
}

void CWavRecordingWriter::SetFormat(int32_t channels, int32_t blockSize, double sampleRate)
{
    // The block align field has 16 bits, so channels times 4 must not exceed 65535. The cap is
    // 16383 channels, giving 65532.
    channels = std::clamp(channels, 0, 65535 / static_cast<int32_t>(kBytesPerSample));
    // NaN and infinities become rate 0, which also turns off the periodic size refresh in
    // WriteFrames. A rate of 44099.6 is stored as 44100.
    const double rounded = std::isfinite(sampleRate) ? std::round(sampleRate) : 0.0;
    const int32_t rate = rounded <= 0.0 ? 0
                         : rounded >= static_cast<double>(std::numeric_limits<int32_t>::max())
                             ? std::numeric_limits<int32_t>::max()
                             : static_cast<int32_t>(rounded);
    if (IsOpen() && (channels != m_channels || rate != m_rate))
        Close();
    // Assigned after the Close above, because closing builds the final header from m_channels and
    // m_rate and must still see the old format.
    m_channels = channels;
    m_rate = rate;
    m_blockSize = blockSize > 0 ? blockSize : 1024;
    // A writer without a take holds no interleaving room: most recorders never record, and the
    // next Open makes it.
    if (IsOpen())
        m_interleaved.assign(InterleavedSize(), 0.0f);
    else if (m_interleaved.size() != InterleavedSize())
        std::vector<float>().swap(m_interleaved);
}

size_t CWavRecordingWriter::InterleavedSize() const
{
    // Counts at least one channel, so the size is never zero even before a format is set.
    return static_cast<size_t>(m_blockSize) * static_cast<size_t>(std::max(m_channels, 1));
}

bool CWavRecordingWriter::Open(const char* path, int32_t latencyOffset, int64_t startPosition)
{
    Close();
    m_lastError = 0;
    if (path == nullptr || *path == '\0' || m_channels <= 0) {
        m_lastError = EINVAL;
        return false;
    }
    // Create-new: an existing file (another take, another recorder) is never touched.
    const int fd = ::open(path, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        m_lastError = errno;
        return false;
    }
    m_file = fd;
    if (m_interleaved.size() != InterleavedSize())
        m_interleaved.assign(InterleavedSize(), 0.0f);
    m_path.SetString(path);
    // A negative start position means no time reference. The choice holds for the whole take,
    // since it fixes where the samples begin.
    m_hasBext = startPosition >= 0;
    m_frames = 0;
    m_announcedFrames = 0;
    m_heldZeroBytes = 0;
    m_writeFailed = false;
    m_skip = latencyOffset > 0 ? latencyOffset : 0;
    // The frames dropped at the start are owed at the end: MayClose turns this count into the
    // tail, so the take keeps its full length.
    m_pendingTail = m_skip;
    m_tail = -1;
    // Announces zero frames, so the file is already a complete, empty recording before the first
    // block arrives.
    const std::vector<uint8_t> header = BuildHeader(static_cast<uint32_t>(m_channels), static_cast<uint32_t>(m_rate), 0,
                                                    m_hasBext, m_hasBext ? startPosition : 0, m_rf64DataBytes);
    if (!WriteBytes(header.data(), header.size())) {
        const int error = m_lastError;
        ::close(m_file);
        m_file = -1;
        ::unlink(path); // our own empty file, created just now
        m_path.Clear();
        m_lastError = error;
        return false;
    }
    // The time reference is kept for the final header.
    m_timeReference = m_hasBext ? startPosition : 0;
    // Widened before negating, because the lowest int32_t has no positive counterpart. m_skip is 0
    // here, so none of the silence is swallowed.
    if (latencyOffset < 0 && !WriteSilence(-static_cast<int64_t>(latencyOffset))) {
        // Saved because Close may store an error of its own over the one that explains the
        // failure.
        const int error = m_lastError;
        Close();
        ::unlink(path); // holds nothing but the silence we could not finish
        m_lastError = error;
        return false;
    }
    return true;
}

// With an offset of 100, the first call sets m_tail to 100 and answers false. Two writes of 64
// frames then store 64 and 36, m_tail reaches 0 and the next call answers true.
bool CWavRecordingWriter::MayClose()
{
    if (!IsOpen())
        return true;
    if (m_pendingTail > 0) {
        m_tail = m_pendingTail;
        m_pendingTail = 0;
        return false;
    }
    return m_tail <= 0;
}

bool CWavRecordingWriter::Write(const DSP::IAudioStreamVector* streams, int32_t n, int32_t first)
{
    if (!IsOpen() || n <= 0)
        return IsOpen();
    int32_t count = n;
    // The skip moves first forward as well as shrinking count. With 100 to skip and blocks of 64,
    // the first block is dropped whole and the second starts at its frame 36.
    if (m_skip > 0) {
        const int32_t skipped = static_cast<int32_t>(std::min<int64_t>(m_skip, count));
        m_skip -= skipped;
        first += skipped;
        count -= skipped;
    }
    // Once the tail has run out count becomes 0, so further blocks are accepted without adding
    // frames.
    if (m_tail >= 0) {
        count = static_cast<int32_t>(std::min<int64_t>(count, m_tail));
        m_tail -= count;
    }
    return WriteFrames(streams, first, count);
}

bool CWavRecordingWriter::WriteSilence(int64_t n)
{
    bool ok = IsOpen();
    while (ok && n > 0) {
        // Bounded by the block size, which also brings the 64-bit n into the int32_t range Write
        // takes. Going through Write means silence uses up skip and tail like sound does.
        const int32_t chunk = static_cast<int32_t>(std::min<int64_t>(n, m_blockSize));
        ok = Write(nullptr, chunk);
        n -= chunk;
    }
    return ok;
}

bool CWavRecordingWriter::WriteFrames(const DSP::IAudioStreamVector* streams, int32_t first, int32_t n)
{
    while (n > 0) {
        // m_interleaved has room for m_blockSize frames, so a larger host block must be split
        // here.
        const int32_t chunk = std::min(n, m_blockSize);
        const size_t bytes = static_cast<size_t>(chunk) * m_channels * kBytesPerSample;
        if (!InterleaveChunk(streams, first, chunk))
            m_heldZeroBytes += bytes;
        else if (!PutHeldZeros(false) || !WriteBytes(m_interleaved.data(), bytes))
            return false;
        // Reached for held zeros too, so m_frames can run ahead of the file. A chunk that failed
        // to write is not counted.
        m_frames += static_cast<uint64_t>(chunk);
        first += chunk;
        n -= chunk;
    }
    // Checked once per call, so the interval rounds up to whole calls: at 48000 Hz with blocks of
    // 512, the first refresh comes after 94 blocks, at 48128 frames.
    if (m_rate > 0 && m_frames - m_announcedFrames >= static_cast<uint64_t>(m_rate)) {
        // Zeros that no longer fit on the disk end the take as their write would have.
        if (!PutHeldZeros(true))
            return false;
        // A failed refresh leaves the older sizes in place; the close tries again.
        (void)WriteSizes();
    }
    return true;
}

bool CWavRecordingWriter::InterleaveChunk(const DSP::IAudioStreamVector* streams, int32_t first, int32_t chunk)
{
    const int32_t channels = m_channels;
    const int32_t available = streams ? std::min(streams->GetCount(), channels) : 0;
    bool filled = false;
    float* out = m_interleaved.data();
    for (int32_t c = 0; c < available; ++c) {
        const DSP::IAudioStream& stream = streams->GetAt(c);
        const float* samples = stream.GetSamples();
        const int32_t length = stream.GetSamplesCount();
        if (stream.IsSilent() || samples == nullptr || first >= length)
            continue;
        // Cleared when the first sounding channel turns up, so that skipped channels and the
        // missing end of short ones read as zeros.
        if (!filled) {
            std::fill_n(out, static_cast<size_t>(chunk) * channels, 0.0f);
            filled = true;
        }
        const int32_t stride = stream.GetStride();
        const int32_t end = std::min(chunk, length - first);
        // The sample of frame k and channel c lands at k * channels + c, so frame 2 of the second
        // stereo channel goes to index 5. A stride of 0 repeats one value.
        for (int32_t k = 0; k < end; ++k)
            out[static_cast<size_t>(k) * channels + c] = samples[static_cast<int64_t>(first + k) * stride];
    }
    if (!filled)
        return false;
    // Samples of digital silence (+0.0) are zero bytes too; -0.0 is not.
    uint32_t any = 0;
    const size_t count = static_cast<size_t>(chunk) * channels;
    for (size_t i = 0; i < count; ++i) {
        uint32_t word;
        // Copies the bits out, since reading a float through an integer pointer is undefined
        // behaviour.
        std::memcpy(&word, out + i, sizeof(word));
        any |= word;
    }
    return any != 0;
}

bool CWavRecordingWriter::PutHeldZeros(bool extendFile)
{
    if (m_heldZeroBytes == 0)
        return true;
    // A disk without the room for the zeros fails their write as it always did, so that a full
    // disk ends a silent take too (and is told while there is still time to make room).
    struct statvfs disk {};
    // If the free space cannot be queried, the hole is attempted anyway.
    const bool fits = ::fstatvfs(m_file, &disk) != 0 || static_cast<uint64_t>(disk.f_bavail) * disk.f_frsize >= m_heldZeroBytes;
    const off_t end = fits ? ::lseek(m_file, static_cast<off_t>(m_heldZeroBytes), SEEK_CUR) : -1;
    // Seeking past the end does not lengthen a file. When no samples follow, ftruncate has to do
    // it.
    if (end >= 0 && (!extendFile || ::ftruncate(m_file, end) == 0)) {
        m_heldZeroBytes = 0;
        return true;
    }
    // No hole here: back to where the file ends, and the zeros written out.
    if (end >= 0)
        (void)::lseek(m_file, -static_cast<off_t>(m_heldZeroBytes), SEEK_CUR);
    static constexpr char kZeros[4096] = {};
    while (m_heldZeroBytes > 0) {
        const size_t piece = static_cast<size_t>(std::min<uint64_t>(m_heldZeroBytes, sizeof(kZeros)));
        if (!WriteBytes(kZeros, piece))
            return false;
        // Lowered piece by piece, so after a failure the count covers just the zeros from the
        // failed piece onwards.
        m_heldZeroBytes -= piece;
    }
    return true;
}

bool CWavRecordingWriter::WriteBytes(const void* bytes, size_t count)
{
    const char* p = static_cast<const char*>(bytes);
    while (count > 0) {
        // A write may take fewer bytes than asked, so the loop goes on from where it stopped.
        const ssize_t written = ::write(m_file, p, count);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_lastError = errno;
            // Stays set until the next Open and makes Close answer false, even if the final header
            // can be written.
            m_writeFailed = true;
            return false;
        }
        p += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

bool CWavRecordingWriter::WriteSizes()
{
    // The file reaches as far as the header says.
    if (!PutHeldZeros(true))
        return false;
    const std::vector<uint8_t> header = BuildHeader(static_cast<uint32_t>(m_channels), static_cast<uint32_t>(m_rate), m_frames,
                                                    m_hasBext, m_timeReference, m_rf64DataBytes);
    size_t done = 0;
    while (done < header.size()) {
        // pwrite leaves the file position alone, so the next samples still land at the end. A
        // failure here does not set m_writeFailed, so a later rewrite can make up for it.
        const ssize_t written = ::pwrite(m_file, header.data() + done, header.size() - done, static_cast<off_t>(done));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            m_lastError = errno;
            return false;
        }
        done += static_cast<size_t>(written);
    }
    // Moved on full success only, so after a failure the next WriteFrames call finds the refresh
    // still due.
    m_announcedFrames = m_frames;
    return true;
}

bool CWavRecordingWriter::Close()
{
    if (!IsOpen())
        return true;
    // WriteSizes stands first so that it runs even after a failed write, letting the header cover
    // the frames stored before it.
    bool ok = WriteSizes() && !m_writeFailed;
    if (::close(m_file) != 0) {
        m_lastError = errno;
        ok = false;
    }
    // Cleared even when close reports an error, so the descriptor is not closed twice. m_frames
    // keeps its value, and GetFramesWritten still answers for the finished take until the next
    // Open.
    m_file = -1;
    m_path.Clear();
    m_skip = 0;
    m_pendingTail = 0;
    m_tail = -1;
    return ok;
}

} // namespace Vesk::Audio
