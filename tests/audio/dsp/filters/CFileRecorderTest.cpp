#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "audio/dsp/core/CFilterProductInfo.h"
#include "audio/dsp/core/CFilterProperties.h"
#include "audio/dsp/core/CWavRecordingWriter.h"
#include "audio/dsp/filters/CFileRecorder.h"
#include "audio/dsp/filters/CRecorderOutputTexts.h"
#include "tests/support/allocation/CHeapPeak.h"
#include "tests/support/dsp/CGatedFileRecorder.h"
#include "tests/support/dsp/CTestStreams.h"
#include "tests/support/dsp/CTestTransport.h"

namespace {

using namespace Vesk::Audio::DSP;
using Vesk::Audio::DSP::Filters::CFileRecorder;
using Vesk::TestSupport::CGatedFileRecorder;
using Vesk::TestSupport::CTestStreams;
using Vesk::TestSupport::CTestTransport;
namespace fs = std::filesystem;

constexpr double kRate = 48000.0;

std::vector<uint8_t> Bytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

uint64_t U64(const std::vector<uint8_t>& b, size_t at)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = (v << 8) | b[at + i];
    return v;
}

float Sample(const std::vector<uint8_t>& b, size_t at)
{
    float f;
    std::memcpy(&f, &b[at], 4);
    return f;
}

// Sets "Record" and, when given, "Directory" and "File".
void SetProperties(CFileRecorder& recorder, double record, const char* directory = nullptr, const char* file = nullptr)
{
    CFilterProperties properties;
    properties.SetCountsFromFilter(recorder);
    properties.GetParamsValues().SetAt(0, record);
    properties.GetDirtyFlags(kParamsKind).GetAt(0).SetDirty();
    const char* texts[2] = {directory, file};
    for (int i = 0; i < 2; ++i) {
        if (!texts[i])
            continue;
        TextItem* item = CFilterProperties::NewText(texts[i]);
        properties.GetStringsValues().SetAt(i, item);
        item->Release();
        properties.GetDirtyFlags(kStringsKind).GetAt(i).SetDirty();
    }
    recorder.SetInputProperties(properties);
}

class FileRecorderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/lumbra-rec-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }

    CFileRecorder::Create Record(const char* file = "Vocals")
    {
        CFileRecorder::Create create;
        create.channels = 2;
        create.fileName = file;
        create.directory = root.c_str();
        create.takeFolderRoom = 27;
        return create;
    }

    static void SetUpFilter(CFileRecorder& recorder, bool offline, int32_t maxBlock = 64)
    {
        CProcessSetup setup;
        setup.maxBlockSize = maxBlock;
        setup.offline = offline;
        recorder.Setup(setup, kRate);
    }

    // One block of n frames: channel 0 counts up from `first`, channel 1 is its negative.
    static void Process(CFileRecorder& recorder, int32_t n, float first, const ITransportInfo* transport, bool offline = true)
    {
        CTestStreams inputs(2, n);
        for (int i = 0; i < n; ++i) {
            inputs.Channel(0)[i] = first + static_cast<float>(i);
            inputs.Channel(1)[i] = -(first + static_cast<float>(i));
        }
        CProcessData data;
        data.inputs = &inputs;
        data.samplesCount = n;
        data.transport = transport;
        data.offline = offline;
        recorder.Process(data);
    }

    std::vector<std::string> Recordings() const
    {
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(root))
            if (entry.is_regular_file())
                files.push_back(entry.path().string());
        return files;
    }

    static std::string FilePath(CFileRecorder& recorder)
    {
        recorder.UpdateOutputData();
        return recorder.GetOutputStringsValues().GetAt(0);
    }

    std::string root;
};

TEST_F(FileRecorderTest, DescribesItself)
{
    CFileRecorder recorder(Record());
    EXPECT_STREQ(recorder.GetProductInfo().GetName(), "File Recorder");
    EXPECT_EQ(recorder.GetProcessInfo().GetOutputs().GetCount(), 0);
    EXPECT_EQ(recorder.GetProcessInfo().GetInputs().GetCount(), 2);
    ASSERT_EQ(recorder.GetInputParamsInfo().GetCount(), 1);
    EXPECT_STREQ(recorder.GetInputParamsInfo().GetAt(0).GetName(), "Record");
    ASSERT_EQ(recorder.GetInputStringsInfo().GetCount(), 2);
    EXPECT_STREQ(recorder.GetInputStringsInfo().GetAt(0).GetName(), "Directory");
    EXPECT_STREQ(recorder.GetInputStringsInfo().GetAt(0).GetDefault(), root.c_str());
    EXPECT_STREQ(recorder.GetInputStringsInfo().GetAt(1).GetDefault(), "Vocals");
    ASSERT_EQ(recorder.GetOutputStringsInfo().GetCount(), 2);
    EXPECT_STREQ(recorder.GetOutputStringsInfo().GetAt(0).GetName(), "File Path");
    EXPECT_STREQ(recorder.GetOutputStringsInfo().GetAt(1).GetName(), "Status");
    Vesk::Core::CCharString stamp;
    CFileRecorder::FormatRecordingTimestamp(stamp);
    EXPECT_TRUE(std::regex_match(stamp.GetString(), std::regex(R"(\d{4}-\d\d-\d\d \d\d-\d\d-\d\d)")));
}

// A take in the take folder: the name, the time reference with both offsets, the latency skip
// and tail, and every sample in order.
TEST_F(FileRecorderTest, RecordsATakeWithTimeReferenceAndLatency)
{
    CFileRecorder recorder(Record());
    SetUpFilter(recorder, true);
    recorder.SetTakeFolder("2024-05-01 14-05-02");
    recorder.SetRecordingOffsets(10, 1000);
    CTestTransport transport(48000);
    SetProperties(recorder, 2.0);
    // Started between blocks: the take starts with the next block, at 48000.
    for (int b = 0; b < 4; ++b) {
        Process(recorder, 64, static_cast<float>(b * 64), &transport);
        transport.position += 64;
    }
    SetProperties(recorder, 0.0);
    EXPECT_TRUE(recorder.IsFileOpen()); // the latency tail is still due
    Process(recorder, 64, 256.0f, &transport);
    EXPECT_FALSE(recorder.IsFileOpen());

    const std::string path = FilePath(recorder);
    const std::regex name(R"(.*/2024-05-01 14-05-02/\d{4}-\d\d-\d\d \d\d-\d\d-\d\d Vocals\.wav)");
    EXPECT_TRUE(std::regex_match(path, name)) << path;
    ASSERT_EQ(Recordings(), std::vector<std::string>{path});
    const std::vector<uint8_t> b = Bytes(path);
    const size_t data = Vesk::Audio::CWavRecordingWriter::kHeaderBytes + Vesk::Audio::CWavRecordingWriter::kBextChunkBytes;
    EXPECT_EQ(U64(b, 94 + 338), 48000u + 1000u + 10u);
    // 256 samples minus the 10 skipped, plus the tail of 10.
    ASSERT_EQ(b.size(), data + 256 * 8);
    EXPECT_EQ(Sample(b, data), 10.0f);
    EXPECT_EQ(Sample(b, data + 4), -10.0f);
    EXPECT_EQ(Sample(b, data + 255 * 8), 265.0f);
}

TEST_F(FileRecorderTest, ArmRecordsOnlyWhileTheTransportPlays)
{
    struct CStopped : CTestTransport {
        bool IsPlaying() const override { return playing; }
        bool playing = false;
    } transport;
    CFileRecorder recorder(Record());
    SetUpFilter(recorder, true);
    SetProperties(recorder, 1.0);
    Process(recorder, 64, 0.0f, &transport);
    EXPECT_FALSE(recorder.IsFileOpen());
    EXPECT_TRUE(Recordings().empty());
    transport.playing = true;
    Process(recorder, 64, 0.0f, &transport);
    EXPECT_TRUE(recorder.IsFileOpen());
    transport.playing = false;
    Process(recorder, 64, 64.0f, &transport);
    EXPECT_FALSE(recorder.IsFileOpen());
    ASSERT_EQ(Recordings().size(), 1u);
    // Without a transport position there would be no "bext"; with one there is.
    EXPECT_EQ(Bytes(Recordings()[0]).size(), 704u + 64 * 8);
}

// Silent blocks: a recorder with no take wanted is skipped, armed ones included while the
// transport stands; a take (started by the transport or "On") records every silent block.
TEST_F(FileRecorderTest, SilentBlocksRunTheRecorderOnlyWhileATakeIsWanted)
{
    struct CStopped : CTestTransport {
        bool IsPlaying() const override { return playing; }
        bool playing = false;
    } transport;
    CFileRecorder recorder(Record());
    SetUpFilter(recorder, true);
    CTestStreams none(0, 64);
    CProcessData data;
    data.outputs = &none;
    data.samplesCount = 64;
    data.transport = &transport;
    data.offline = true;
    EXPECT_FALSE(recorder.ProcessIfNeeded(data)) << "off";
    SetProperties(recorder, 1.0);
    EXPECT_FALSE(recorder.ProcessIfNeeded(data)) << "armed, transport stopped";
    EXPECT_TRUE(Recordings().empty());
    transport.playing = true;
    EXPECT_TRUE(recorder.ProcessIfNeeded(data)) << "armed, transport playing";
    EXPECT_TRUE(recorder.IsFileOpen());
    EXPECT_TRUE(recorder.ProcessIfNeeded(data));
    transport.playing = false;
    SetProperties(recorder, 2.0);
    EXPECT_TRUE(recorder.ProcessIfNeeded(data)) << "on, transport stopped";
    SetProperties(recorder, 0.0);
    (void)recorder.ProcessIfNeeded(data);
    EXPECT_FALSE(recorder.IsFileOpen());
    EXPECT_FALSE(recorder.ProcessIfNeeded(data)) << "off again";
    ASSERT_EQ(Recordings().size(), 1u);
    // The three silent blocks of the take, with the time reference.
    const std::vector<uint8_t> b = Bytes(Recordings()[0]);
    EXPECT_EQ(b.size(), 704u + 3 * 64 * 8);
}

TEST_F(FileRecorderTest, WithoutTransportThereIsNoTimeReference)
{
    CFileRecorder recorder(Record());
    SetUpFilter(recorder, true);
    recorder.SetRecordingOffsets(-100, 0);
    SetProperties(recorder, 2.0);
    Process(recorder, 64, 1.0f, nullptr);
    SetProperties(recorder, 0.0);
    Process(recorder, 64, 0.0f, nullptr);
    ASSERT_EQ(Recordings().size(), 1u);
    const std::vector<uint8_t> b = Bytes(Recordings()[0]);
    ASSERT_EQ(b.size(), 94u + (100 + 64) * 8);
    EXPECT_EQ(Sample(b, 94 + 99 * 8), 0.0f);
    EXPECT_EQ(Sample(b, 94 + 100 * 8), 1.0f);
}

// Two recorders of the same folder and name started in the same second never share a file,
// and an existing file is never touched.
TEST_F(FileRecorderTest, CollidingTakesGetSuffixes)
{
    for (int attempt = 0; attempt < 5; ++attempt) {
        fs::remove_all(root);
        fs::create_directories(root);
        CFileRecorder a(Record("Bass"));
        CFileRecorder b(Record("Bass"));
        SetUpFilter(a, true);
        SetUpFilter(b, true);
        Vesk::Core::CCharString stamp;
        CFileRecorder::FormatRecordingTimestamp(stamp);
        const std::string first = root + "/" + stamp.GetString() + " Bass.wav";
        std::ofstream(first) << "older take";
        SetProperties(a, 2.0);
        Process(a, 64, 0.0f, nullptr);
        SetProperties(b, 2.0);
        Process(b, 64, 0.0f, nullptr);
        const std::string pathA = FilePath(a);
        const std::string pathB = FilePath(b);
        Vesk::Core::CCharString after;
        CFileRecorder::FormatRecordingTimestamp(after);
        if (!after.Equals(stamp))
            continue; // the clock ticked over: try again within one second
        EXPECT_EQ(pathA, root + "/" + stamp.GetString() + " Bass-1.wav");
        EXPECT_EQ(pathB, root + "/" + stamp.GetString() + " Bass-2.wav");
        EXPECT_EQ(Bytes(first).size(), 10u);
        return;
    }
    FAIL() << "the clock ticked over in every attempt";
}

// A start while the last take's file is still open (in its latency tail) closes it and opens a
// new file.
TEST_F(FileRecorderTest, RestartDuringTheTailOpensANewTake)
{
    CFileRecorder recorder(Record());
    SetUpFilter(recorder, true);
    recorder.SetRecordingOffsets(1000, 0);
    SetProperties(recorder, 2.0);
    Process(recorder, 64, 0.0f, nullptr);
    SetProperties(recorder, 0.0);
    Process(recorder, 64, 0.0f, nullptr);
    ASSERT_TRUE(recorder.IsFileOpen());
    const std::string first = FilePath(recorder);
    SetProperties(recorder, 2.0);
    Process(recorder, 64, 0.0f, nullptr);
    const std::string second = FilePath(recorder);
    EXPECT_NE(first, second);
    EXPECT_EQ(Recordings().size(), 2u);
    EXPECT_TRUE(recorder.IsFileOpen());
}

TEST_F(FileRecorderTest, HostileNamesStayInTheRecordingsFolder)
{
    CFileRecorder recorder(Record());
    struct Case {
        const char* directory;
        const char* file;
        const char* folder; // relative to the root
        const char* name;
        bool accepted;
    };
    const std::string outside = "/tmp";
    const std::string inside = root + "/Sub/Deeper";
    const Case cases[] = {
        {root.c_str(), "a/b:c", "/a", "b_c", true},
        {"Drums", "Kick", "/Drums", "Kick", true},
        {inside.c_str(), "x.wav", "/Sub/Deeper", "x", true},
        {"../../etc", "passwd", "", "passwd", false},
        {"/etc", "x", "", "x", false},
        {outside.c_str(), "x", "", "x", false},
        {"a/../../b", "x", "", "x", false},
        {"ok\\..\\..", "x", "", "x", false},
        {"", "../../../escape", "", "escape", true},
        {"", "/abs/name", "/abs", "name", true},
        {"", "a/./b/../c", "", "c", true},
    };
    for (const Case& c : cases) {
        Vesk::Core::CCharString folder, name;
        EXPECT_EQ(recorder.ComposeTakePath(c.directory, c.file, folder, name), c.accepted) << c.directory;
        EXPECT_EQ(std::string(folder.GetString()), root + c.folder) << c.directory << " | " << c.file;
        EXPECT_EQ(std::string(name.GetString()), c.name) << c.file;
    }

    // A real take with hostile values lands inside the root.
    SetUpFilter(recorder, true);
    SetProperties(recorder, 2.0, "../../..", "../../x:y");
    Process(recorder, 64, 0.0f, nullptr);
    SetProperties(recorder, 0.0);
    Process(recorder, 64, 0.0f, nullptr);
    const std::vector<std::string> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(files[0].rfind(root + "/", 0), 0u);
    EXPECT_TRUE(std::regex_match(files[0], std::regex(".* x_y\\.wav"))) << files[0];
    recorder.UpdateOutputData();
    EXPECT_STREQ(recorder.GetOutputStringsValues().GetAt(1), "Directory outside the recordings folder was ignored");
}

TEST_F(FileRecorderTest, OpenFailureShowsInStatus)
{
    CFileRecorder recorder(Record());
    SetUpFilter(recorder, true);
    // A file where the folder should be: the folder cannot be made, the open fails.
    std::ofstream(root + "/Blocked") << "x";
    SetProperties(recorder, 2.0, "Blocked");
    Process(recorder, 64, 0.0f, nullptr);
    EXPECT_FALSE(recorder.IsFileOpen());
    EXPECT_EQ(FilePath(recorder), "");
    EXPECT_EQ(std::string(recorder.GetOutputStringsValues().GetAt(1)).rfind("Cannot create recording", 0), 0u);
}

// Most recorders never record: their output texts get no room until a text comes. The room then
// made never moves, so the pointers the recorder's owners took stay good.
TEST_F(FileRecorderTest, OutputTextsGetTheirRoomWithTheFirstTextAndKeepIt)
{
    CFileRecorder recorder(Record());
    SetUpFilter(recorder, false);
    const auto& texts = dynamic_cast<const Vesk::Audio::DSP::Filters::CRecorderOutputTexts&>(recorder.GetOutputStringsValues());
    CTestTransport transport;
    for (int i = 0; i < 4; ++i)
        Process(recorder, 64, 0.0f, &transport, false);
    recorder.UpdateOutputData();
    EXPECT_FALSE(texts.HasRoom());
    EXPECT_STREQ(texts.GetAt(1), "");

    SetUpFilter(recorder, true);
    std::ofstream(root + "/Blocked") << "x";
    SetProperties(recorder, 2.0, "Blocked");
    Process(recorder, 64, 0.0f, nullptr);
    recorder.UpdateOutputData();
    const char* path = texts.GetAt(0);
    const char* status = texts.GetAt(1);
    EXPECT_EQ(std::string(status).rfind("Cannot create recording", 0), 0u);
    SetProperties(recorder, 2.0, "Open");
    Process(recorder, 64, 0.0f, nullptr);
    recorder.UpdateOutputData();
    EXPECT_TRUE(recorder.IsFileOpen());
    EXPECT_EQ(texts.GetAt(0), path);
    EXPECT_EQ(texts.GetAt(1), status);
    EXPECT_NE(std::string(path).find("/Open/"), std::string::npos) << path;
    EXPECT_STREQ(status, "");
}

template <class Condition>
bool WaitFor(Condition condition)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::yield();
    }
    return true;
}

// A worker that falls behind loses audio, but the lost span is written as silence: the take
// keeps its length, and "Status" reports the drop.
TEST_F(FileRecorderTest, DroppedAudioBecomesSilenceAndShowsInStatus)
{
    CGatedFileRecorder recorder(Record());
    // Recording at set-up: the hand-over has its room before the worker (held back) ever runs.
    SetProperties(recorder, 2.0);
    SetUpFilter(recorder, false, 4096); // 8 blocks kept
    SetProperties(recorder, 2.0);
    for (int b = 0; b < 10; ++b)
        Process(recorder, 4096, static_cast<float>(b * 4096), nullptr, false);
    recorder.Open();
    ASSERT_TRUE(WaitFor([&] { return recorder.IsFileOpen(); }));
    SetProperties(recorder, 0.0);
    Process(recorder, 4096, 0.0f, nullptr, false);
    ASSERT_TRUE(WaitFor([&] { return !recorder.IsFileOpen(); }));
    ASSERT_TRUE(WaitFor([&] {
        recorder.UpdateOutputData();
        return std::string(recorder.GetOutputStringsValues().GetAt(1)).find("Dropped") == 0;
    }));
    EXPECT_STREQ(recorder.GetOutputStringsValues().GetAt(1), "Dropped 32768 samples");

    const std::vector<std::string> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    const std::vector<uint8_t> b = Bytes(files[0]);
    ASSERT_EQ(b.size(), 94u + 10 * 4096 * 8);
    EXPECT_EQ(Sample(b, 94 + (8 * 4096 - 1) * 8), 0.0f);     // dropped: silence
    EXPECT_EQ(Sample(b, 94 + 8 * 4096 * 8), 8.0f * 4096.0f); // the kept blocks, in place
    EXPECT_EQ(Sample(b, 94 + (10 * 4096 - 1) * 8), 10.0f * 4096.0f - 1.0f);
}

// A recorder that is off holds no hand-over room (a mixer has one on every strip); arming it
// wakes its worker, which gives the room off the audio thread. The blocks recorded until then
// are silence at the take's start, so the take keeps its time line.
TEST_F(FileRecorderTest, ArmingGivesTheHandOverItsRoomAndTheBlocksBeforeItAreSilence)
{
    CGatedFileRecorder recorder(Record());
    {
        Vesk::TestSupport::CHeapPeak heap;
        SetUpFilter(recorder, false, 4096);
        EXPECT_LT(heap.GetRise(), 128 * 1024) << "8 blocks of 4096 frames would be 256 KB a block";
    }
    SetProperties(recorder, 2.0);
    for (int b = 0; b < 3; ++b)
        Process(recorder, 4096, static_cast<float>(b * 4096), nullptr, false);
    Vesk::TestSupport::CHeapPeak heap;
    recorder.Open();
    ASSERT_TRUE(WaitFor([&] { return recorder.IsFileOpen(); }));
    EXPECT_GT(heap.GetRise(), 2 * 256 * 1024) << "both blocks got their room";
    for (int b = 3; b < 5; ++b)
        Process(recorder, 4096, static_cast<float>(b * 4096), nullptr, false);
    SetProperties(recorder, 0.0);
    Process(recorder, 4096, 0.0f, nullptr, false);
    ASSERT_TRUE(WaitFor([&] { return !recorder.IsFileOpen(); }));

    const std::vector<std::string> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    const std::vector<uint8_t> b = Bytes(files[0]);
    ASSERT_EQ(b.size(), 94u + 5 * 4096 * 8);
    EXPECT_EQ(Sample(b, 94 + (3 * 4096 - 1) * 8), 0.0f); // before the room: silence
    EXPECT_EQ(Sample(b, 94 + 3 * 4096 * 8), 3.0f * 4096.0f);
    EXPECT_EQ(Sample(b, 94 + (5 * 4096 - 1) * 8), 5.0f * 4096.0f - 1.0f);
}

// A recorder whose worker counts its runs.
class CCountingFileRecorder : public CFileRecorder {
public:
    using CFileRecorder::CFileRecorder;
    ~CCountingFileRecorder() override { ReleaseWorker(); }
    std::atomic<int> runs{0};

protected:
    void WorkerCommand() override
    {
        CFileRecorder::WorkerCommand();
        runs.fetch_add(1);
    }
};

// A take in real time reaches the worker in batches of about an eighth of a second, not one run
// per block (each run woke a worker that then spun for the next); what is still buffered when
// the recorder goes is written before the file closes. The blocks come at the audio clock's pace.
TEST_F(FileRecorderTest, ARealTimeTakeReachesTheWorkerInBatchesAndWholeWhenTheRecorderGoes)
{
    constexpr int kBlocks = 300;
    constexpr int32_t kFrames = 64;
    int runs = 0;
    {
        CCountingFileRecorder recorder(Record());
        SetUpFilter(recorder, false, kFrames);
        SetProperties(recorder, 2.0);
        Process(recorder, kFrames, 0.0f, nullptr, false);
        ASSERT_TRUE(WaitFor([&] { return recorder.IsFileOpen(); }));
        const auto period = std::chrono::microseconds(1333);
        auto next = std::chrono::steady_clock::now();
        for (int b = 1; b < kBlocks; ++b) {
            next += period;
            std::this_thread::sleep_until(next);
            Process(recorder, kFrames, static_cast<float>(b * kFrames), nullptr, false);
        }
        runs = recorder.runs.load();
    }
    // 300 blocks of 64 frames are about three batches, besides the runs that open the take.
    EXPECT_LE(runs, 12);
    const std::vector<std::string> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    const std::vector<uint8_t> b = Bytes(files[0]);
    ASSERT_EQ(b.size(), 94u + kBlocks * kFrames * 8);
    EXPECT_EQ(Sample(b, 94 + (kBlocks * kFrames - 1) * 8), static_cast<float>(kBlocks * kFrames - 1));
}

// The standalone's master take runs on silence most of the time: the worker then wakes for every
// second of it (as often as the writer announces its sizes), not for every batch, and the file
// holds exactly the audio given, the silence as zeros (silent streams with stale samples and
// streams of zeros alike). The blocks come at the audio clock's pace.
TEST_F(FileRecorderTest, SilenceInARunningTakeWakesTheWorkerOnceASecond)
{
    constexpr int32_t kFrames = 256;
    constexpr int kSilentBlocks = 844; // 4.5 s
    CTestStreams zeros(2, kFrames);
    CTestStreams flaggedSilent(2, kFrames);
    flaggedSilent.FillAll(0.5f);
    CTestStreams sound(2, kFrames);
    sound.Channel(0)[3] = 0.75f;
    std::vector<float> expected;
    int silentRuns = 0;
    {
        CCountingFileRecorder recorder(Record());
        SetUpFilter(recorder, false, kFrames);
        SetProperties(recorder, 2.0);
        const auto process = [&](CTestStreams& inputs) {
            for (int32_t j = 0; j < 2; ++j)
                inputs.GetAt(j).SetSilent(&inputs == &flaggedSilent);
            CProcessData data;
            data.inputs = &inputs;
            data.samplesCount = kFrames;
            recorder.Process(data);
            for (int32_t k = 0; k < kFrames; ++k)
                for (int32_t c = 0; c < 2; ++c)
                    expected.push_back(&inputs == &flaggedSilent ? 0.0f : inputs.Read(c)[k]);
        };
        process(zeros); // the block that arms the hand-over is silence in the take anyway
        ASSERT_TRUE(WaitFor([&] { return recorder.IsFileOpen(); }));
        const int runsBefore = recorder.runs.load();
        const auto period = std::chrono::microseconds(kFrames * 1000000 / static_cast<int>(kRate));
        auto next = std::chrono::steady_clock::now();
        for (int b = 0; b < kSilentBlocks; ++b) {
            next += period;
            std::this_thread::sleep_until(next);
            process(b % 2 == 0 ? zeros : flaggedSilent);
        }
        silentRuns = recorder.runs.load() - runsBefore;
        process(sound);
        for (int b = 0; b < 10; ++b)
            process(zeros);
    }
    // Once a second is 4 runs. The run that opened the file may still be ending when the count
    // starts, and a loaded machine may add one more; wakes for each half second would be 9,
    // batches of an eighth of a second 36.
    EXPECT_LE(silentRuns, 6);
    const std::vector<std::string> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    const std::vector<uint8_t> b = Bytes(files[0]);
    ASSERT_EQ(b.size(), 94u + expected.size() * 4);
    EXPECT_EQ(std::memcmp(b.data() + 94, expected.data(), expected.size() * 4), 0) << "the take reads back byte for byte";
}

// Inside a mixer that counts its blocks, a take's steady silence lets the blocks skip the
// recorder, as a sleeping section skips it (asking it only whether it needs the block): the
// recorder still wakes its worker for each second of that silence, asks for no block between
// those wakes, and the take reads back as if every block had run, the silence before a sound
// that follows included.
TEST_F(FileRecorderTest, SteadySilenceSkippedOnABlockCountReadsBackAsIfEveryBlockRan)
{
    constexpr int32_t kFrames = 256;
    constexpr int kSilentBlocks = 469; // 2.5 s
    CTestStreams zeros(2, kFrames);
    CTestStreams outputs(2, kFrames);
    CTestStreams sound(2, kFrames);
    sound.Channel(0)[3] = 0.75f;
    std::vector<float> expected;
    int silentRuns = 0;
    int blocksRun = 0;
    {
        std::atomic<int64_t> clock{0};
        CCountingFileRecorder recorder(Record());
        recorder.SetBlockClock(&clock);
        SetUpFilter(recorder, false, kFrames);
        SetProperties(recorder, 2.0);
        const auto account = [&](const CTestStreams* inputs) {
            for (int32_t k = 0; k < kFrames; ++k)
                for (int32_t c = 0; c < 2; ++c)
                    expected.push_back(inputs != nullptr ? inputs->Read(c)[k] : 0.0f);
            clock.fetch_add(kFrames);
        };
        const auto process = [&](CTestStreams& inputs) {
            CProcessData data;
            data.inputs = &inputs;
            data.outputs = &outputs;
            data.samplesCount = kFrames;
            recorder.Process(data);
            account(&inputs);
        };
        process(zeros);
        ASSERT_TRUE(WaitFor([&] { return recorder.IsFileOpen(); }));
        process(zeros); // the first silent block of the open take runs
        const int runsBefore = recorder.runs.load();
        const auto period = std::chrono::microseconds(kFrames * 1000000 / static_cast<int>(kRate));
        auto next = std::chrono::steady_clock::now();
        for (int b = 0; b < kSilentBlocks; ++b) {
            next += period;
            std::this_thread::sleep_until(next);
            CProcessData silent;
            silent.outputs = &outputs;
            silent.samplesCount = kFrames;
            if (recorder.NeedsProcessing(silent)) {
                ++blocksRun;
                (void)recorder.ProcessIfNeeded(silent);
            }
            account(nullptr);
        }
        ASSERT_TRUE(WaitFor([&] { return recorder.runs.load() - runsBefore >= 2; }));
        silentRuns = recorder.runs.load() - runsBefore;
        process(sound);
        for (int b = 0; b < 10; ++b)
            process(zeros);
    }
    // 2.5 s of silence: a block and a wake for each second.
    EXPECT_LE(blocksRun, 3);
    EXPECT_LE(silentRuns, 3);
    const std::vector<std::string> files = Recordings();
    ASSERT_EQ(files.size(), 1u);
    const std::vector<uint8_t> b = Bytes(files[0]);
    ASSERT_EQ(b.size(), 94u + expected.size() * 4);
    EXPECT_EQ(std::memcmp(b.data() + 94, expected.data(), expected.size() * 4), 0) << "the take reads back byte for byte";
}

// The audio thread's copy of the texts never waits for the worker: while the worker holds the
// results the texts stay as they are, and the next call takes what changed meanwhile.
TEST_F(FileRecorderTest, OutputTextsNeverWaitForTheWorker)
{
    CGatedFileRecorder recorder(Record());
    recorder.Open();
    SetUpFilter(recorder, true);
    std::ofstream(root + "/Blocked") << "x";
    SetProperties(recorder, 2.0, "Blocked");
    Process(recorder, 64, 0.0f, nullptr); // offline: the worker has set "Status" on return

    std::atomic<bool> done{false};
    bool changed = true;
    std::thread audio;
    {
        std::lock_guard<Vesk::System::CCriticalSection> worker(recorder.GetResultsLock());
        audio = std::thread([&] {
            changed = recorder.UpdateOutputData();
            done.store(true);
        });
        EXPECT_TRUE(WaitFor([&] { return done.load(); })) << "the audio thread waited for the worker's lock";
    }
    audio.join();
    EXPECT_FALSE(changed);
    EXPECT_STREQ(recorder.GetOutputStringsValues().GetAt(1), "");
    EXPECT_TRUE(recorder.UpdateOutputData());
    EXPECT_EQ(std::string(recorder.GetOutputStringsValues().GetAt(1)).rfind("Cannot create recording", 0), 0u);
}

} // namespace
