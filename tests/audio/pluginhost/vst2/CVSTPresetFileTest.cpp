// Program and bank files of hosted VST 2 plug-ins: the bytes written for each kind, and reading
// them back, including files that lie about their lengths.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "audio/pluginhost/vst2/CVSTPresetFile.h"
#include "tests/audio/pluginhost/vst2/CTestEffect.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::VSTHost {
namespace {

using Bytes = std::vector<unsigned char>;
using TestSupport::VST2::CTestEffect;

// Appends the characters only, without a terminator, so a four-character code takes exactly four
// bytes.
void Add(Bytes& out, const std::string& text)
{
    out.insert(out.end(), text.begin(), text.end());
}

// Each int is narrowed to its low byte, so callers pass values from 0 to 255 and spell longer
// numbers out byte by byte, highest first.
void Add(Bytes& out, std::initializer_list<int> bytes)
{
    for (int b : bytes)
        out.push_back(static_cast<unsigned char>(b));
}

// Writes the fixed 28-byte name field: "Program 0" is 9 characters followed by 19 zeros. The name
// must not exceed 28 characters, because the subtraction is unsigned and would wrap to a huge
// count.
void AddName(Bytes& out, const std::string& name)
{
    Add(out, name);
    out.insert(out.end(), 28 - name.size(), 0);
}

// Overwrites four bytes in place, most significant first, without growing the vector: value 3 at
// offset 24 leaves 0, 0, 0, 3 in bytes 24 to 27. The caller must keep at + 3 inside the bytes.
void Put32(Bytes& bytes, std::size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(value >> (24 - 8 * i));
}

// A program record of the test effect's program p (2 parameters: 0.1p and 0.1p + 0.01).
Bytes ProgramRecord(int p)
{
    // The big-endian bits of the floats 0 and 0.01 for program 0, 0.1 and 0.11 for program 1.
    // There are only these two rows, so p must be 0 or 1.
    static const uint32_t kValues[2][2] = {{0x00000000, 0x3C23D70A}, {0x3DCCCCCD, 0x3DE147AE}};
    Bytes out;
    Add(out, "CcnK");
    // The size field leaves out the code and itself: the record is 28 header bytes, 28 name bytes
    // and 2 * 4 value bytes, 64 in all, and 64 - 8 = 56.
    Add(out, {0, 0, 0, 56});
    Add(out, "FxCk");
    Add(out, {0, 0, 0, 1});
    Add(out, "Test");
    Add(out, {0, 0, 1, 2, 0, 0, 0, 2});
    AddName(out, "Program " + std::to_string(p));
    for (uint32_t v : kValues[p])
        Add(out, {static_cast<int>(v >> 24), static_cast<int>((v >> 16) & 0xff), static_cast<int>((v >> 8) & 0xff),
                  static_cast<int>(v & 0xff)});
    return out;
}

// Writes the 28 bytes that the kinds share. The size gets two bytes and the count one, so size
// must stay below 65536 and count below 256; a size of 276 becomes 0, 0, 1, 20.
Bytes Header(const char* kind, int size, int count)
{
    Bytes out;
    Add(out, "CcnK");
    Add(out, {0, 0, size >> 8, size & 0xff});
    Add(out, kind);
    Add(out, {0, 0, 0, 1});
    Add(out, "Test");
    Add(out, {0, 0, 1, 2, 0, 0, 0, count});
    return out;
}

// A bank of the test effect's two programs.
Bytes Bank()
{
    // 28 header bytes, 128 zeros and two records of 64 bytes make 284, less the first 8 gives 276.
    // The first record therefore starts at 156 and the second at 220, offsets the tests below rely
    // on.
    Bytes bank = Header("FxBk", 276, 2);
    bank.insert(bank.end(), 128, 0);
    for (int p = 0; p < 2; ++p) {
        const Bytes record = ProgramRecord(p);
        bank.insert(bank.end(), record.begin(), record.end());
    }
    return bank;
}

struct GoldenCase {
    const char* label;
    bool chunks;
    bool bank;
    Bytes expected;
};

// The order matters: the hostile-length test picks its files from this list by index, 0 to 3.
std::vector<GoldenCase> GoldenCases()
{
    // 28 header, 28 name, 4 length and 5 data bytes make 65, less 8 gives 57. The chunk length
    // sits at offset 56.
    Bytes programChunk = Header("FPCh", 57, 2);
    AddName(programChunk, "Program 0");
    Add(programChunk, {0, 0, 0, 5});
    Add(programChunk, "prog!");
    const Bytes bank = Bank();
    // 156 bytes up to the chunk length, then 4 for the length and 4 of data make 164, less 8 gives
    // 156.
    Bytes bankChunk = Header("FBCh", 156, 2);
    bankChunk.insert(bankChunk.end(), 128, 0);
    Add(bankChunk, {0, 0, 0, 4});
    Add(bankChunk, "bank");
    return {{"program", false, false, ProgramRecord(0)},
            {"program chunk", true, false, programChunk},
            {"bank", false, true, bank},
            {"bank chunk", true, true, bankChunk}};
}

TEST(CVSTPresetFileTest, EachKindIsWrittenByteForByteAndReadBack)
{
    for (const GoldenCase& c : GoldenCases()) {
        CTestEffect effect(2, 2, c.chunks);
        CVSTPresetFile file(effect.GetEffect());
        EXPECT_EQ(file.Build(c.bank), c.expected) << c.label;
        // Building a bank must leave the plug-in on the program it was on.
        EXPECT_EQ(effect.m_current, 0) << c.label;

        CTestEffect fresh(2, 2, c.chunks);
        // 0.5 occurs in none of the expected files, so a value that Apply did not write stays
        // recognisable.
        fresh.m_programs[0].values = {0.5f, 0.5f};
        fresh.m_programs[1].values = {0.5f, 0.5f};
        CVSTPresetFile freshFile(fresh.GetEffect());
        ASSERT_TRUE(freshFile.Apply(c.expected)) << c.label;
        if (c.chunks) {
            EXPECT_EQ(fresh.m_receivedChunk, c.bank ? effect.m_bankChunk : effect.m_programChunk) << c.label;
            // The index tells the plug-in what the chunk holds: 0 for a whole bank, 1 for a single
            // program.
            EXPECT_EQ(fresh.m_receivedChunkIndex, c.bank ? 0 : 1) << c.label;
        } else {
            EXPECT_FLOAT_EQ(fresh.m_programs[0].values[1], 0.01f) << c.label;
            // A program file changes the current program only, so program 1 keeps its 0.5; a bank
            // brings its 0.1.
            EXPECT_EQ(fresh.m_programs[1].values[0], c.bank ? 0.1f : 0.5f) << c.label;
        }
    }
}

TEST(CVSTPresetFileTest, SavingChoosesTheKindFromTheExactExtensionAndReportsFailures)
{
    TestSupport::CTempFolder folder;
    CTestEffect effect(2, 2);
    CVSTPresetFile file(effect.GetEffect());
    // The size reveals the kind written: 156 + 2 * 64 = 284 for a bank, 64 for one program. Only
    // the lower-case "fxb" gives a bank; "FXB" and a missing extension give a program.
    struct Case {
        const char* name;
        std::size_t size;
    } cases[] = {{"a.fxb", 284}, {"a.fxp", 64}, {"a.FXB", 64}, {"noextension", 64}};
    for (const Case& c : cases) {
        const std::string path = folder.GetPath() + "/" + c.name;
        ASSERT_TRUE(file.Save(path.c_str())) << c.name;
        std::FILE* saved = std::fopen(path.c_str(), "rb");
        ASSERT_NE(saved, nullptr);
        std::fseek(saved, 0, SEEK_END);
        EXPECT_EQ(static_cast<std::size_t>(std::ftell(saved)), c.size) << c.name;
        std::fclose(saved);
        EXPECT_TRUE(file.Load(path.c_str())) << c.name;
    }
    // The folder "missing" was never made, so the file cannot be opened for writing.
    EXPECT_FALSE(file.Save((folder.GetPath() + "/missing/a.fxp").c_str()));
    EXPECT_FALSE(file.Load((folder.GetPath() + "/missing.fxp").c_str()));
}

TEST(CVSTPresetFileTest, ReversedCodesAreReadAndLaterVersionsRefused)
{
    Bytes reversed = ProgramRecord(1);
    // Only the two codes are turned round, "CcnK" to "KncC" and "FxCk" to "kCxF"; the numbers, the
    // plug-in's ID and the values keep their byte order.
    std::swap(reversed[0], reversed[3]);
    std::swap(reversed[1], reversed[2]);
    std::swap(reversed[8], reversed[11]);
    std::swap(reversed[9], reversed[10]);
    CTestEffect effect(2, 2);
    CVSTPresetFile file(effect.GetEffect());
    ASSERT_TRUE(file.Apply(reversed));
    // The record was made from program 1 but lands in the effect's current program, 0.
    EXPECT_EQ(effect.m_programs[0].name, "Program 1");
    EXPECT_FLOAT_EQ(effect.m_programs[0].values[0], 0.1f);

    for (const GoldenCase& c : GoldenCases()) {
        Bytes later = c.expected;
        // Offset 12 holds the format version, which is 1 in each golden file. The refusal must
        // come before a parameter or a chunk reaches the plug-in.
        Put32(later, 12, 2);
        CTestEffect other(2, 2, c.chunks);
        CVSTPresetFile otherFile(other.GetEffect());
        EXPECT_FALSE(otherFile.Apply(later)) << c.label;
        EXPECT_EQ(other.m_setParameterCalls, 0) << c.label;
        EXPECT_EQ(other.m_receivedChunkIndex, -1) << c.label;
    }
}

// A stranger's file fills the 28 bytes of its name fields: a VST 2 plug-in keeps 24 bytes for a
// program name, so it gets at most 23 characters and the terminator, cut on a character.
TEST(CVSTPresetFileTest, AProgramNameReachesThePlugInCutToItsField)
{
    // Exactly 28 characters, so the field in the file has no terminator and a reader must stop at
    // the field's end.
    const std::string full = "Twenty-Eight Characters Long";
    // 21 plain characters and three accented ones of two bytes each, 27 bytes; the first 23 bytes
    // end after one accented character.
    const std::string accented = "Twenty-One Characters\xC3\xA9\xC3\xA9\xC3\xA9";
    Bytes programChunk = Header("FPCh", 57, 2);
    AddName(programChunk, "");
    Add(programChunk, {0, 0, 0, 5});
    Add(programChunk, "prog!");
    const struct {
        const char* label;
        Bytes file;
        std::size_t nameAt;
        bool chunks;
    } cases[] = {
        {"program", ProgramRecord(0), 28, false}, {"bank", Bank(), 156 + 28, false}, {"program chunk", programChunk, 28, true}};
    for (const auto& c : cases) {
        for (const auto& [name, expected] : {std::pair<std::string, std::string>{full, "Twenty-Eight Characters"},
                                             {accented, "Twenty-One Characters\xC3\xA9"}}) {
            Bytes file = c.file;
            // Replaces the name in the finished file without moving what follows; both names are
            // long enough to cover the old one. In the bank it is the first record's name, at 156
            // + 28.
            std::copy(name.begin(), name.end(), file.begin() + static_cast<std::ptrdiff_t>(c.nameAt));
            CTestEffect effect(2, 2, c.chunks);
            CVSTPresetFile reader(effect.GetEffect());
            ASSERT_TRUE(reader.Apply(file)) << c.label;
            // Without a name given, the loop over the names would pass having checked nothing.
            ASSERT_FALSE(effect.m_names.empty()) << c.label;
            for (const std::string& given : effect.m_names)
                EXPECT_LT(given.size(), std::size_t(Platform::Vst2::kVstMaxProgNameLen)) << c.label << ": " << given;
            EXPECT_EQ(effect.m_programs[0].name, expected) << c.label;
        }
    }
}

TEST(CVSTPresetFileTest, ABankEndsOnTheCurrentProgramWithTheFileDataForIt)
{
    CTestEffect source(4, 2);
    source.m_programs[3].values = {0.75f, 0.25f};
    const Bytes bank = CVSTPresetFile(source.GetEffect()).Build(true);

    CTestEffect effect(4, 2);
    effect.m_current = 2;
    ASSERT_TRUE(CVSTPresetFile(effect.GetEffect()).Apply(bank));
    // The program that was current is selected last, after the others in order, so the plug-in
    // ends on it with the file's data already in place.
    EXPECT_EQ(effect.m_selected, (std::vector<int32_t>{0, 1, 3, 2}));
    EXPECT_EQ(effect.m_current, 2);
    EXPECT_EQ(effect.m_names, (std::vector<std::string>{"Program 0", "Program 1", "Program 3", "Program 2"}));
    EXPECT_EQ(effect.m_programs[3].values, (std::vector<float>{0.75f, 0.25f}));
}

TEST(CVSTPresetFileTest, SavingABankKeepsUnsavedEditsOfTheCurrentProgram)
{
    CTestEffect effect(3, 2);
    effect.m_current = 1;
    // Values that differ from the program's defaults, so losing them while Build visits the other
    // programs would show below.
    effect.m_programs[1].values = {0.9f, 0.8f};
    const Bytes bank = CVSTPresetFile(effect.GetEffect()).Build(true);
    EXPECT_EQ(effect.m_current, 1);
    EXPECT_EQ(effect.m_programs[1].values, (std::vector<float>{0.9f, 0.8f}));
    ASSERT_EQ(bank.size(), 156u + 3 * 64u);
    // Records follow program order: program 1 starts at 156 + 64 and its 9-character name 28 bytes
    // later.
    EXPECT_EQ(std::string(bank.begin() + 156 + 64 + 28, bank.begin() + 156 + 64 + 37), "Program 1");
}

// Files cut short anywhere, and lengths and counts that point beyond the file, are refused
// without reading past it (the sanitizer watches the reads).
TEST(CVSTPresetFileTest, TruncatedFilesAndHostileLengthsAreRefused)
{
    for (const GoldenCase& c : GoldenCases()) {
        for (std::size_t length = 0; length < c.expected.size(); ++length) {
            CTestEffect effect(2, 2, c.chunks);
            // A copy of just these bytes, so that a read past the cut leaves the buffer instead of
            // finding the rest of the file.
            const Bytes cut(c.expected.begin(), c.expected.begin() + static_cast<std::ptrdiff_t>(length));
            EXPECT_FALSE(CVSTPresetFile(effect.GetEffect()).Apply(cut)) << c.label << " cut to " << length;
            EXPECT_EQ(effect.m_receivedChunkIndex, -1) << c.label << " cut to " << length;
        }
    }
    struct Hostile {
        const char* label;
        std::size_t kind;   // index into GoldenCases
        std::size_t offset; // the field that lies
        uint32_t value;
        // Four is more than the two records of the golden bank; the cases that set 2 match it, so
        // the negative count alone is wrong there.
        int programs = 4; // the effect's
    } cases[] = {
        {"program count", 0, 24, 0xFFFFFFFFu},
        {"program count + 1", 0, 24, 3},
        {"program chunk length", 1, 56, 0xFFFFFFFFu},
        {"program chunk length + 1", 1, 56, 6},
        {"program chunk signed", 1, 56, 0x80000000u},
        {"bank count", 2, 24, 0xFFFFFFFFu},
        // A negative count is no count, even where the file holds a record for each program.
        {"bank count negative", 2, 24, 0xFFFFFFFFu, 2},
        {"bank count most negative", 2, 24, 0x80000000u, 2},
        {"bank record count", 2, 180, 0xFFFFFFFFu},
        {"bank record count + 1", 2, 180, 3},
        {"bank record magic", 2, 156 + 64, 0x41414141u},
        {"bank chunk length", 3, 156, 0xFFFFFFFFu},
        {"bank chunk length + 1", 3, 156, 5},
    };
    const std::vector<GoldenCase> golden = GoldenCases();
    for (const Hostile& c : cases) {
        Bytes file = golden[c.kind].expected;
        // Changes one field and leaves the rest intact. A chunk length of 6 at offset 56, for
        // instance, claims one byte more than the 5 present.
        Put32(file, c.offset, c.value);
        CTestEffect effect(c.programs, 2, golden[c.kind].chunks);
        EXPECT_FALSE(CVSTPresetFile(effect.GetEffect()).Apply(file)) << c.label;
        EXPECT_EQ(effect.m_receivedChunkIndex, -1) << c.label;
    }
}

} // namespace
} // namespace Vesk::Audio::VSTHost
