#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>
#include <vector>

#include <gtest/gtest.h>

#include "audio/dsp/core/CWavRecordingWriter.h"
#include "tests/support/CFullTmpfs.h"
#include "tests/support/allocation/CHeapPeak.h"
#include "tests/support/dsp/CTestStreams.h"

namespace {

using Vesk::Audio::CWavRecordingWriter;
using Vesk::TestSupport::CTestStreams;

class WavFileWriterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lumbra-wav-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        folder = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    std::vector<uint8_t> Bytes(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
    }

    std::string folder;
};

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}
uint64_t U64(const std::vector<uint8_t>& b, size_t at)
{
    return U32(b, at) | (static_cast<uint64_t>(U32(b, at + 4)) << 32);
}
std::string Tag(const std::vector<uint8_t>& b, size_t at)
{
    return std::string(reinterpret_cast<const char*>(&b[at]), 4);
}
float Sample(const std::vector<uint8_t>& b, size_t at)
{
    float f;
    std::memcpy(&f, &b[at], 4);
    return f;
}

// Every byte of the header of a two-channel file with a time reference and three frames.
TEST_F(WavFileWriterTest, HeaderWithBroadcastExtensionIsByteExact)
{
    CWavRecordingWriter writer;
    writer.SetFormat(2, 16, 47999.6);
    const std::string path = folder + "/take.wav";
    ASSERT_TRUE(writer.Open(path.c_str(), 0, 0x0123456789AB));
    CTestStreams streams(2, 3);
    for (int i = 0; i < 3; ++i) {
        streams.Channel(0)[i] = 0.25f * (i + 1);
        streams.Channel(1)[i] = -0.5f * (i + 1);
    }
    ASSERT_TRUE(writer.Write(&streams, 3));
    ASSERT_TRUE(writer.Close());

    const std::vector<uint8_t> b = Bytes(path);
    const size_t header = CWavRecordingWriter::kHeaderBytes + CWavRecordingWriter::kBextChunkBytes;
    ASSERT_EQ(header, 704u);
    ASSERT_EQ(b.size(), header + 3 * 2 * 4);
    EXPECT_EQ(Tag(b, 0), "RIFF");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tag(b, 8), "WAVE");
    EXPECT_EQ(Tag(b, 12), "JUNK");
    EXPECT_EQ(U32(b, 16), 28u);
    for (size_t i = 20; i < 48; ++i)
        ASSERT_EQ(b[i], 0) << i;
    EXPECT_EQ(Tag(b, 48), "fmt ");
    EXPECT_EQ(U32(b, 52), 18u);
    EXPECT_EQ(U16(b, 56), 3);          // IEEE float
    EXPECT_EQ(U16(b, 58), 2);          // channels
    EXPECT_EQ(U32(b, 60), 48000u);     // rounded rate
    EXPECT_EQ(U32(b, 64), 48000u * 8); // bytes per second
    EXPECT_EQ(U16(b, 68), 8);          // block align
    EXPECT_EQ(U16(b, 70), 32);
    EXPECT_EQ(U16(b, 72), 0);
    EXPECT_EQ(Tag(b, 74), "fact");
    EXPECT_EQ(U32(b, 78), 4u);
    EXPECT_EQ(U32(b, 82), 3u);
    EXPECT_EQ(Tag(b, 86), "bext");
    EXPECT_EQ(U32(b, 90), 602u);
    const size_t bext = 94;
    for (size_t i = 0; i < 338; ++i)
        ASSERT_EQ(b[bext + i], 0) << "texts, date and time " << i;
    EXPECT_EQ(U64(b, bext + 338), 0x0123456789ABull);
    EXPECT_EQ(U16(b, bext + 346), 0); // version
    for (size_t i = 348; i < 602; ++i)
        ASSERT_EQ(b[bext + i], 0) << "UMID, loudness, reserved " << i;
    EXPECT_EQ(Tag(b, 696), "data");
    EXPECT_EQ(U32(b, 700), 24u);
    EXPECT_EQ(Sample(b, 704), 0.25f);
    EXPECT_EQ(Sample(b, 708), -0.5f);
    EXPECT_EQ(Sample(b, 724), -1.5f);
}

TEST_F(WavFileWriterTest, WithoutTimeReferenceThereIsNoBext)
{
    CWavRecordingWriter writer;
    writer.SetFormat(1, 8, 44100.0);
    const std::string path = folder + "/plain.wav";
    ASSERT_TRUE(writer.Open(path.c_str(), 0, -1));
    ASSERT_TRUE(writer.Close());
    const std::vector<uint8_t> b = Bytes(path);
    ASSERT_EQ(b.size(), CWavRecordingWriter::kHeaderBytes);
    EXPECT_EQ(Tag(b, 86), "data");
    EXPECT_EQ(U32(b, 90), 0u);
    EXPECT_EQ(U32(b, 4), CWavRecordingWriter::kHeaderBytes - 8);
}

// Once the data reaches the RF64 size (2 GiB, lowered here) the header becomes RF64 with the
// true sizes in "ds64"; one frame less stays RIFF.
TEST_F(WavFileWriterTest, LargeFilesTurnIntoRF64)
{
    {
        CWavRecordingWriter writer(160);
        writer.SetFormat(2, 16, 48000.0);
        const std::string path = folder + "/short.wav";
        ASSERT_TRUE(writer.Open(path.c_str(), 0, -1));
        ASSERT_TRUE(writer.WriteSilence(19)); // 152 data bytes
        ASSERT_TRUE(writer.Close());
        const std::vector<uint8_t> b = Bytes(path);
        EXPECT_EQ(Tag(b, 0), "RIFF");
        EXPECT_EQ(Tag(b, 12), "JUNK");
        EXPECT_EQ(U32(b, 90), 152u);
    }
    CWavRecordingWriter writer(160);
    writer.SetFormat(2, 16, 48000.0);
    const std::string path = folder + "/long.wav";
    ASSERT_TRUE(writer.Open(path.c_str(), 0, -1));
    ASSERT_TRUE(writer.WriteSilence(20)); // 160 data bytes
    ASSERT_TRUE(writer.Close());
    const std::vector<uint8_t> b = Bytes(path);
    ASSERT_EQ(b.size(), 94u + 160u);
    EXPECT_EQ(Tag(b, 0), "RF64");
    EXPECT_EQ(U32(b, 4), 0xFFFFFFFFu);
    EXPECT_EQ(Tag(b, 12), "ds64");
    EXPECT_EQ(U32(b, 16), 28u);
    EXPECT_EQ(U64(b, 20), b.size() - 8);
    EXPECT_EQ(U64(b, 28), 160u);
    EXPECT_EQ(U64(b, 36), 20u);
    EXPECT_EQ(U32(b, 44), 0u);
    EXPECT_EQ(U32(b, 82), 0xFFFFFFFFu);
    EXPECT_EQ(Tag(b, 86), "data");
    EXPECT_EQ(U32(b, 90), 0xFFFFFFFFu);
}

// A file still being written announces its samples up to the last whole second: its header is
// then the header the file gets when it closes after those samples, byte for byte, in RIFF and
// in RF64.
TEST_F(WavFileWriterTest, AnOpenFileAnnouncesItsSamplesEverySecond)
{
    int closedFiles = 0;
    const auto headerAfter = [&](int64_t frames, uint64_t rf64DataBytes) {
        CWavRecordingWriter closed(rf64DataBytes);
        closed.SetFormat(2, 256, 100.0);
        const std::string path = folder + "/closed-" + std::to_string(++closedFiles) + ".wav";
        EXPECT_TRUE(closed.Open(path.c_str(), 0, 5));
        EXPECT_TRUE(closed.WriteSilence(frames));
        EXPECT_TRUE(closed.Close());
        const std::vector<uint8_t> b = Bytes(path);
        return std::vector<uint8_t>(b.begin(),
                                    b.begin() + CWavRecordingWriter::kHeaderBytes + CWavRecordingWriter::kBextChunkBytes);
    };
    const auto headerNow = [&](const std::string& path) {
        const std::vector<uint8_t> b = Bytes(path);
        return std::vector<uint8_t>(b.begin(),
                                    b.begin() + CWavRecordingWriter::kHeaderBytes + CWavRecordingWriter::kBextChunkBytes);
    };
    for (const uint64_t rf64 : {CWavRecordingWriter::kRF64DataBytes, uint64_t{1200}}) {
        CWavRecordingWriter writer(rf64);
        // 100 frames are a second at 100 Hz; every write below is one block.
        writer.SetFormat(2, 256, 100.0);
        const std::string path = folder + "/open-" + std::to_string(rf64) + ".wav";
        ASSERT_TRUE(writer.Open(path.c_str(), 0, 5));
        ASSERT_TRUE(writer.WriteSilence(99));
        EXPECT_EQ(headerNow(path), headerAfter(0, rf64)) << "less than a second: nothing announced yet";
        ASSERT_TRUE(writer.WriteSilence(51));
        EXPECT_EQ(headerNow(path), headerAfter(150, rf64)) << "the second is announced with what came with it";
        ASSERT_TRUE(writer.WriteSilence(99));
        EXPECT_EQ(headerNow(path), headerAfter(150, rf64));
        ASSERT_TRUE(writer.WriteSilence(1));
        EXPECT_EQ(headerNow(path), headerAfter(250, rf64));
        EXPECT_EQ(Tag(headerNow(path), 0), rf64 == 1200 ? "RF64" : "RIFF") << "2000 data bytes pass the lowered RF64 limit";
        ASSERT_TRUE(writer.Close());
    }
}

TEST_F(WavFileWriterTest, LatencyOffsetsSkipPadAndAddATail)
{
    CTestStreams streams(1, 10);
    for (int i = 0; i < 10; ++i)
        streams.Channel(0)[i] = static_cast<float>(i + 1);
    {
        CWavRecordingWriter writer;
        writer.SetFormat(1, 4, 48000.0);
        const std::string path = folder + "/late.wav";
        ASSERT_TRUE(writer.Open(path.c_str(), 3, -1));
        ASSERT_TRUE(writer.Write(&streams, 10)); // 1..3 skipped
        EXPECT_FALSE(writer.MayClose());         // the tail of 3 starts
        ASSERT_TRUE(writer.Write(&streams, 10)); // only 1..3 more
        EXPECT_TRUE(writer.MayClose());
        ASSERT_TRUE(writer.Close());
        const std::vector<uint8_t> b = Bytes(path);
        ASSERT_EQ(b.size(), 94u + 10 * 4);
        EXPECT_EQ(Sample(b, 94), 4.0f);
        EXPECT_EQ(Sample(b, 94 + 6 * 4), 10.0f);
        EXPECT_EQ(Sample(b, 94 + 7 * 4), 1.0f);
        EXPECT_EQ(Sample(b, 94 + 9 * 4), 3.0f);
    }
    {
        CWavRecordingWriter writer;
        writer.SetFormat(1, 4, 48000.0);
        const std::string path = folder + "/early.wav";
        ASSERT_TRUE(writer.Open(path.c_str(), -100, -1));
        EXPECT_TRUE(writer.MayClose());
        ASSERT_TRUE(writer.Write(&streams, 10));
        ASSERT_TRUE(writer.Close());
        const std::vector<uint8_t> b = Bytes(path);
        ASSERT_EQ(b.size(), 94u + 110 * 4);
        EXPECT_EQ(Sample(b, 94 + 99 * 4), 0.0f);
        EXPECT_EQ(Sample(b, 94 + 100 * 4), 1.0f);
    }
}

// A latency of 300 frames with blocks of 256: the first block is dropped, frames 44 to 255 of
// the second are written, and after the stop request two more blocks carry the tail.
TEST_F(WavFileWriterTest, LatencyLongerThanABlock)
{
    constexpr int32_t kBlock = 256;
    CTestStreams streams(1, kBlock);
    CWavRecordingWriter writer;
    writer.SetFormat(1, kBlock, 48000.0);
    const std::string path = folder + "/latency.wav";
    ASSERT_TRUE(writer.Open(path.c_str(), 300, -1));
    const uint64_t writtenAfter[] = {0, 212, 212 + 256, 212 + 300};
    for (int32_t block = 0; block < 4; ++block) {
        for (int32_t i = 0; i < kBlock; ++i)
            streams.Channel(0)[i] = static_cast<float>(block * kBlock + i);
        if (block == 2) {
            EXPECT_FALSE(writer.MayClose()); // the stop request arms a tail of 300 frames
        }
        ASSERT_TRUE(writer.Write(&streams, kBlock));
        EXPECT_EQ(writer.GetFramesWritten(), writtenAfter[block]) << block;
        if (block == 2) {
            EXPECT_FALSE(writer.MayClose()); // 44 frames still to come
        }
    }
    EXPECT_TRUE(writer.MayClose());
    EXPECT_EQ(writer.GetFramesWritten(), 212u + 300u);
    ASSERT_TRUE(writer.Close());
    const std::vector<uint8_t> b = Bytes(path);
    ASSERT_EQ(b.size(), CWavRecordingWriter::kHeaderBytes + 512u * 4);
    EXPECT_EQ(Sample(b, CWavRecordingWriter::kHeaderBytes), 300.0f);           // frame 44 of block 1
    EXPECT_EQ(Sample(b, CWavRecordingWriter::kHeaderBytes + 511 * 4), 811.0f); // frame 43 of block 3
}

// A writer without a take holds no room to interleave a block in (most of a mixer's recorders
// never record); the take's Open makes it, and a new block size while the take stays open resizes
// it at once.
TEST_F(WavFileWriterTest, TheInterleavingRoomComesWithATake)
{
    constexpr int32_t kBlock = 4096;
    CWavRecordingWriter writer;
    {
        Vesk::TestSupport::CHeapPeak heap;
        writer.SetFormat(2, kBlock, 48000.0);
        EXPECT_LT(heap.GetRise(), kBlock * 2 * int64_t{sizeof(float)} / 4);
    }
    const std::string path = folder + "/room.wav";
    ASSERT_TRUE(writer.Open(path.c_str(), 0, -1));
    CTestStreams streams(2, 2 * kBlock);
    for (int32_t i = 0; i < 2 * kBlock; ++i) {
        streams.Channel(0)[i] = static_cast<float>(i);
        streams.Channel(1)[i] = static_cast<float>(-i);
    }
    ASSERT_TRUE(writer.Write(&streams, kBlock));
    writer.SetFormat(2, 2 * kBlock, 48000.0);
    ASSERT_TRUE(writer.IsOpen());
    ASSERT_TRUE(writer.Write(&streams, 2 * kBlock));
    ASSERT_TRUE(writer.Close());
    const std::vector<uint8_t> b = Bytes(path);
    ASSERT_EQ(b.size(), CWavRecordingWriter::kHeaderBytes + 3u * kBlock * 2 * 4);
    const size_t second = CWavRecordingWriter::kHeaderBytes + size_t{kBlock} * 2 * 4;
    EXPECT_EQ(Sample(b, second - 8), static_cast<float>(kBlock - 1));
    EXPECT_EQ(Sample(b, second - 4), static_cast<float>(1 - kBlock));
    EXPECT_EQ(Sample(b, b.size() - 8), static_cast<float>(2 * kBlock - 1));
    EXPECT_EQ(Sample(b, b.size() - 4), static_cast<float>(1 - 2 * kBlock));
}

TEST_F(WavFileWriterTest, NeverOpensAnExistingFileAndCreates0644)
{
    const std::string path = folder + "/exists.wav";
    std::ofstream(path) << "keep me";
    CWavRecordingWriter writer;
    writer.SetFormat(1, 4, 48000.0);
    EXPECT_FALSE(writer.Open(path.c_str(), 0, -1));
    EXPECT_EQ(writer.GetLastError(), EEXIST);
    EXPECT_EQ(Bytes(path).size(), 7u);

    const std::string fresh = folder + "/fresh.wav";
    ASSERT_TRUE(writer.Open(fresh.c_str(), 0, -1));
    struct stat st {};
    ASSERT_EQ(stat(fresh.c_str(), &st), 0);
    const mode_t mask = umask(0);
    umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0644 & ~mask);
    // A change of format closes the open file.
    writer.SetFormat(2, 4, 48000.0);
    EXPECT_FALSE(writer.IsOpen());
}

// The master recording runs all the time, mostly on silence: its zeros take no disk room, read
// back as the bytes a written-out file holds, and the file always reaches as far as its header
// says (a program killed now leaves a file that reads to its last announced second).
TEST_F(WavFileWriterTest, SilenceTakesNoDiskRoomAndReadsBackAsZeros)
{
    constexpr int32_t kRate = 48000;
    constexpr int32_t kBlock = 256;
    constexpr size_t kSamplesAt = CWavRecordingWriter::kHeaderBytes + CWavRecordingWriter::kBextChunkBytes;
    CWavRecordingWriter writer;
    writer.SetFormat(2, kBlock, kRate);
    const std::string path = folder + "/rest.wav";
    ASSERT_TRUE(writer.Open(path.c_str(), -300, 7)); // 300 frames of silence at once

    CTestStreams zeros(2, kBlock);
    CTestStreams flaggedSilent(2, kBlock);
    flaggedSilent.FillAll(0.5f); // stale samples a silent stream's flag says to ignore
    for (int32_t j = 0; j < 2; ++j)
        flaggedSilent.GetAt(j).SetSilent(true);
    CTestStreams sound(2, kBlock);
    sound.Channel(1)[17] = 0.25f;
    CTestStreams negativeZero(2, kBlock);
    negativeZero.Fill(0, -0.0f);

    std::vector<uint8_t> expected(300 * 8, 0);
    const auto append = [&](const CTestStreams* streams, int32_t blocks) {
        for (int32_t i = 0; i < blocks; ++i) {
            ASSERT_TRUE(writer.Write(streams, kBlock));
            const size_t at = expected.size();
            expected.resize(at + kBlock * 8, 0);
            if (streams == nullptr || streams == &zeros || streams == &flaggedSilent)
                continue;
            for (int32_t k = 0; k < kBlock; ++k)
                for (int32_t c = 0; c < 2; ++c)
                    std::memcpy(&expected[at + (k * 2 + c) * 4], &streams->Read(c)[k], 4);
        }
    };
    const auto announcedBytes = [&](const std::vector<uint8_t>& b) { return U32(b, kSamplesAt - 4); };

    append(&zeros, 1000);
    append(&flaggedSilent, 1000);
    append(nullptr, 100);
    std::vector<uint8_t> open = Bytes(path);
    ASSERT_GT(announcedBytes(open), 2u * kRate * 8);
    EXPECT_GE(open.size(), kSamplesAt + announcedBytes(open)) << "an open file reads as far as its header says";
    append(&sound, 1);
    append(&negativeZero, 1);
    append(&zeros, 300); // the take ends in silence
    ASSERT_TRUE(writer.Close());

    const std::vector<uint8_t> b = Bytes(path);
    ASSERT_EQ(b.size(), kSamplesAt + expected.size());
    EXPECT_EQ(announcedBytes(b), expected.size());
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), b.begin() + kSamplesAt)) << "the samples read back byte for byte";
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_LT(static_cast<int64_t>(st.st_blocks) * 512, int64_t{256} * 1024)
        << b.size() << " bytes of mostly silence should leave holes, not written zeros";
}

// A full disk ends a silent take as it ends one with sound: the zeros it has no room for are
// written, and fail, when the sizes are next due.
TEST_F(WavFileWriterTest, ASilentTakeOnAFullDiskFailsAsItsWritesDid)
{
    Vesk::TestSupport::CFullTmpfs disk(folder + "/disk");
    if (!disk.IsMounted())
        GTEST_SKIP() << disk.GetFailure();
    CWavRecordingWriter writer;
    writer.SetFormat(2, 256, 48000.0);
    ASSERT_TRUE(writer.Open((folder + "/disk/full.wav").c_str(), 0, -1));
    ASSERT_TRUE(disk.Fill());
    bool written = true;
    for (int block = 0; block < 400 && written; ++block) // two seconds
        written = writer.Write(nullptr, 256);
    EXPECT_FALSE(written);
    EXPECT_EQ(writer.GetLastError(), ENOSPC);
}

} // namespace
