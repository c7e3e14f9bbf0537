/*
 * Converts between a plug-in's live state and the bytes of a program or bank file. Loading reads
 * the whole file into memory, and Apply checks its header and hands the body to the plug-in, as
 * one opaque chunk or as parameter values. Saving goes the other way: Build asks the plug-in for a
 * chunk if it supports them, else walks its parameters, and Save then writes the finished bytes.
 * Names and values belong to the plug-in's selected program, so bank code has to select a program
 * before it reads or sets one.
 */
#include "audio/pluginhost/vst2/CVSTPresetFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "audio/pluginhost/common/PresetsFolder.h"
#include "audio/pluginhost/vst2/ProgramNameField.h"
#include "framework/core/system/CReplacingFile.h"

namespace Vesk::Audio::VSTHost {

using namespace Platform::Vst2;

namespace {

constexpr int32_t kChunkMagic = FourCharCode('C', 'c', 'n', 'K');
constexpr int32_t kProgram = FourCharCode('F', 'x', 'C', 'k');
constexpr int32_t kProgramChunk = FourCharCode('F', 'P', 'C', 'h');
constexpr int32_t kBank = FourCharCode('F', 'x', 'B', 'k');
constexpr int32_t kBankChunk = FourCharCode('F', 'B', 'C', 'h');
constexpr std::size_t kHeaderSize = 28;
constexpr std::size_t kNameSize = 28;
// Header plus name, 28 + 28: the parameter values, or the length of a program chunk, start here.
constexpr std::size_t kProgramHeaderSize = 56;
// Header plus 128 filler bytes, 28 + 128: the first program record, or the length of a bank chunk,
// starts here.
constexpr std::size_t kBankHeaderSize = 156;

struct FileCloser {
    // unique_ptr does not call its deleter for null, so a failed fopen never reaches fclose.
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Does no bounds check: callers must know that at + 4 bytes lie within the file.
uint32_t ReadU32(const std::vector<unsigned char>& bytes, std::size_t at)
{
    return (static_cast<uint32_t>(bytes[at]) << 24) | (static_cast<uint32_t>(bytes[at + 1]) << 16) |
           (static_cast<uint32_t>(bytes[at + 2]) << 8) | static_cast<uint32_t>(bytes[at + 3]);
}

// 0x11223344 becomes 0x44332211.
uint32_t Reversed(uint32_t value)
{
    return ((value & 0xffu) << 24) | ((value & 0xff00u) << 8) | ((value >> 8) & 0xff00u) | (value >> 24);
}

// A four-character code stored in order or with its bytes reversed.
bool IsCode(uint32_t stored, int32_t code)
{
    return stored == static_cast<uint32_t>(code) || Reversed(stored) == static_cast<uint32_t>(code);
}

// Gives back the constant and not the stored spelling, so callers can compare with == whichever
// byte order the file used. 0 means no known kind.
int32_t KindOf(uint32_t stored)
{
    for (int32_t kind : {kProgram, kProgramChunk, kBank, kBankChunk}) {
        if (IsCode(stored, kind))
            return kind;
    }
    return 0;
}

float ReadFloat(const std::vector<unsigned char>& bytes, std::size_t at)
{
    const uint32_t bits = ReadU32(bytes, at);
    float value = 0.0f;
    // Copies the bit pattern rather than converting the number: 0x3F800000 becomes 1.0.
    std::memcpy(&value, &bits, sizeof(value));
    return value;
}

// The 28-byte name field, always terminated.
std::string ReadName(const std::vector<unsigned char>& bytes, std::size_t at)
{
    // The extra byte stays zero, so a field with all 28 bytes in use still ends.
    char name[kNameSize + 1] = {};
    std::memcpy(name, bytes.data() + at, kNameSize);
    return name;
}

void AppendU32(std::vector<unsigned char>& out, uint32_t value)
{
    out.push_back(static_cast<unsigned char>(value >> 24));
    out.push_back(static_cast<unsigned char>(value >> 16));
    out.push_back(static_cast<unsigned char>(value >> 8));
    out.push_back(static_cast<unsigned char>(value));
}

void AppendName(std::vector<unsigned char>& out, const std::string& name)
{
    // Keeps at most 27 characters so that at least one zero follows. The field is 28 bytes for any
    // name: "Lead" gives 4 characters and 24 zeros.
    const std::size_t length = std::min(name.size(), kNameSize - 1);
    out.insert(out.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length));
    out.insert(out.end(), kNameSize - length, 0);
}

// Call it once the record is complete. The stored size leaves out the first 8 bytes, which are the
// magic and the size field itself: a 68-byte record stores 60. start is the record's own offset,
// which is not 0 inside a bank.
void SetByteSize(std::vector<unsigned char>& out, std::size_t start)
{
    const auto size = static_cast<uint32_t>(out.size() - start - 8);
    for (int i = 0; i < 4; ++i)
        out[start + 4 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(size >> (24 - 8 * i));
}

bool ReadWholeFile(const char* path, std::vector<unsigned char>& bytes)
{
    File file(std::fopen(path, "rb"));
    if (!file || std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    const long size = std::ftell(file.get());
    // Refuses an empty file, a failed ftell (-1) and a file over the limit before memory is
    // reserved for it.
    if (size <= 0 || size > CVSTPresetFile::kMaxFileSize || std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    return std::fread(bytes.data(), 1, bytes.size(), file.get()) == bytes.size();
}

} // namespace

std::string CVSTPresetFile::GetDefaultFolder() const
{
    return PluginHost::GetDefaultPresetsFolder();
}

bool CVSTPresetFile::Load(const char* path)
{
    std::vector<unsigned char> bytes;
    // The order matters: nothing is opened without a plug-in and a path, and Apply sees only a
    // file that was read whole.
    return m_effect != nullptr && path != nullptr && ReadWholeFile(path, bytes) && Apply(bytes);
}

void CVSTPresetFile::ApplyName(const std::string& name)
{
    ProgramNameField field = MakeProgramNameField(name.c_str());
    m_effect->dispatcher(m_effect, effSetProgramName, 0, 0, field.data(), 0.0f);
}

// Acts on the selected program. The values go to parameters 0, 1, 2 and so on, so callers must not
// pass more of them than the plug-in has.
void CVSTPresetFile::ApplyNameAndValues(const std::string& name, const std::vector<float>& values)
{
    ApplyName(name);
    for (std::size_t j = 0; j < values.size(); ++j)
        m_effect->setParameter(m_effect, static_cast<int32_t>(j), values[j]);
}

// One "FxCk" record at the given offset, checked against the file; only the plug-in's own
// parameters are set.
bool CVSTPresetFile::ApplyProgramRecord(const std::vector<unsigned char>& file, std::size_t at)
{
    // Testing at first keeps the unsigned subtraction from wrapping.
    if (at > file.size() || file.size() - at < kProgramHeaderSize)
        return false;
    if (!IsCode(ReadU32(file, at), kChunkMagic) || !IsCode(ReadU32(file, at + 8), kProgram))
        return false;
    // 64 bits wide so that count * 4 cannot wrap: 0x40000000 * 4 would be 0 in 32 bits and pass
    // the check.
    const uint64_t count = ReadU32(file, at + 24);
    if (count * 4 > file.size() - at - kProgramHeaderSize)
        return false;
    // A record with 10 values for a plug-in with 8 parameters sets 8. A negative parameter count
    // is taken as 0.
    const auto applied =
        static_cast<std::size_t>(std::min<uint64_t>(count, static_cast<uint64_t>(std::max(m_effect->numParams, 0))));
    std::vector<float> values(applied);
    for (std::size_t j = 0; j < applied; ++j)
        values[j] = ReadFloat(file, at + kProgramHeaderSize + 4 * j);
    ApplyNameAndValues(ReadName(file, at + kHeaderSize), values);
    return true;
}

bool CVSTPresetFile::Apply(const std::vector<unsigned char>& file)
{
    if (m_effect == nullptr || file.size() < kHeaderSize || !IsCode(ReadU32(file, 0), kChunkMagic))
        return false;
    const int32_t kind = KindOf(ReadU32(file, 8));
    const uint32_t version = ReadU32(file, 12);
    if (kind == 0 || version > 1)
        return false;
    const uint64_t size = file.size();
    if (kind == kBankChunk || kind == kProgramChunk) {
        // The 4-byte length sits where the fixed part ends, and the data follows it: from byte 60
        // for a program, from byte 160 for a bank.
        const std::size_t lengthAt = kind == kBankChunk ? kBankHeaderSize : kProgramHeaderSize;
        if (size < lengthAt + 4)
            return false;
        const uint64_t length = ReadU32(file, lengthAt);
        if (lengthAt + 4 + length > size)
            return false;
        std::vector<unsigned char> chunk(file.begin() + static_cast<std::ptrdiff_t>(lengthAt + 4),
                                         file.begin() + static_cast<std::ptrdiff_t>(lengthAt + 4 + length));
        // Index 1 means the selected program only, 0 the whole bank. The plug-in's answer is not
        // looked at, so true means that the chunk was handed over.
        m_effect->dispatcher(m_effect, effSetChunk, kind == kProgramChunk ? 1 : 0, static_cast<VstIntPtr>(length), chunk.data(),
                             0.0f);
        if (kind == kProgramChunk) {
            // Set after the chunk, so the name in the file replaces one that the chunk may have
            // brought.
            ApplyName(ReadName(file, kHeaderSize));
        }
        return true;
    }
    if (kind == kProgram)
        return ApplyProgramRecord(file, 0);
    // A bank of "FxCk" records, all as long as the first; programs beyond the plug-in's are not
    // selected. The count is signed in the file: a negative one is refused like any other count
    // the file cannot hold.
    const auto written = static_cast<int32_t>(ReadU32(file, 24));
    if (written < 0)
        return false;
    const uint64_t count =
        std::min<uint64_t>(static_cast<uint64_t>(written), static_cast<uint64_t>(std::max(m_effect->numPrograms, 0)));
    // With no program to apply, a complete bank header is enough.
    if (count == 0)
        return size >= kBankHeaderSize;
    if (size < kBankHeaderSize + kProgramHeaderSize)
        return false;
    // The parameter count of the first record gives the distance between records. With 3
    // parameters it is 56 + 12 = 68, so two programs need 156 + 2 * 68 = 292 bytes and start at
    // 156 and 224.
    const uint64_t stride = kProgramHeaderSize + 4 * static_cast<uint64_t>(ReadU32(file, kBankHeaderSize + 24));
    // Comparing stride with the size first bounds the product, so it does not wrap for files up to
    // the size limit.
    if (stride > size || kBankHeaderSize + count * stride > size)
        return false;
    const auto current = static_cast<int32_t>(m_effect->dispatcher(m_effect, effGetProgram, 0, 0, nullptr, 0.0f));
    for (uint64_t i = 0; i < count; ++i) {
        // The selected program is left for last: with 4 programs and program 1 selected, the order
        // is 0, 2, 3, 1, which ends on the program that was selected before.
        if (static_cast<int64_t>(i) == current)
            continue;
        m_effect->dispatcher(m_effect, effSetProgram, 0, static_cast<VstIntPtr>(i), nullptr, 0.0f);
        if (!ApplyProgramRecord(file, static_cast<std::size_t>(kBankHeaderSize + i * stride)))
            return false;
    }
    if (current < 0 || static_cast<uint64_t>(current) >= count)
        return true;
    m_effect->dispatcher(m_effect, effSetProgram, 0, current, nullptr, 0.0f);
    return ApplyProgramRecord(file, static_cast<std::size_t>(kBankHeaderSize + static_cast<uint64_t>(current) * stride));
}

std::string CVSTPresetFile::ProgramName() const
{
    // Zero-filled and closed by hand, so the text ends whether the plug-in writes nothing or fills
    // the buffer.
    char name[96] = {};
    m_effect->dispatcher(m_effect, effGetProgramName, 0, 0, name, 0.0f);
    name[sizeof(name) - 1] = 0;
    return name;
}

std::vector<float> CVSTPresetFile::ParameterValues() const
{
    std::vector<float> values(static_cast<std::size_t>(std::max(m_effect->numParams, 0)));
    for (std::size_t j = 0; j < values.size(); ++j)
        values[j] = m_effect->getParameter(m_effect, static_cast<int32_t>(j));
    return values;
}

// Writes seven 4-byte fields, 28 bytes in all. The count means parameters for a program and
// programs for a bank; the caller adds the body and then sets the byte size.
void CVSTPresetFile::AppendHeader(std::vector<unsigned char>& out, int32_t kind, int32_t count) const
{
    AppendU32(out, static_cast<uint32_t>(kChunkMagic));
    AppendU32(out, 0); // byte size, set when the record is complete
    AppendU32(out, static_cast<uint32_t>(kind));
    AppendU32(out, 1);
    AppendU32(out, static_cast<uint32_t>(m_effect->uniqueID));
    AppendU32(out, static_cast<uint32_t>(m_effect->version));
    AppendU32(out, static_cast<uint32_t>(count));
}

void CVSTPresetFile::AppendProgramRecord(std::vector<unsigned char>& out, const std::string& name,
                                         const std::vector<float>& values) const
{
    // Remembered because a bank appends many records to one buffer. Three values give 28 + 28 + 12
    // = 68 bytes.
    const std::size_t start = out.size();
    AppendHeader(out, kProgram, static_cast<int32_t>(values.size()));
    AppendName(out, name);
    for (float value : values) {
        uint32_t bits = 0;
        std::memcpy(&bits, &value, sizeof(bits));
        AppendU32(out, bits);
    }
    SetByteSize(out, start);
}

std::vector<unsigned char> CVSTPresetFile::Build(bool bank)
{
    std::vector<unsigned char> out;
    if (m_effect == nullptr)
        return out;
    if ((m_effect->flags & effFlagsProgramChunks) != 0) {
        void* chunk = nullptr;
        // The plug-in returns the length and points chunk at its own memory, which is copied below
        // and not freed here.
        const VstIntPtr length = m_effect->dispatcher(m_effect, effGetChunk, bank ? 0 : 1, 0, &chunk, 0.0f);
        AppendHeader(out, bank ? kBankChunk : kProgramChunk, bank ? m_effect->numPrograms : m_effect->numParams);
        if (bank)
            out.insert(out.end(), 128, 0);
        else
            AppendName(out, ProgramName());
        const bool hasChunk = chunk != nullptr && length > 0 && length <= kMaxFileSize;
        // The length is written even when no data follows, so the layout stays the same.
        AppendU32(out, hasChunk ? static_cast<uint32_t>(length) : 0u);
        if (hasChunk)
            out.insert(out.end(), static_cast<unsigned char*>(chunk), static_cast<unsigned char*>(chunk) + length);
        SetByteSize(out, 0);
        return out;
    }
    if (!bank) {
        AppendProgramRecord(out, ProgramName(), ParameterValues());
        return out;
    }
    AppendHeader(out, kBank, m_effect->numPrograms);
    out.insert(out.end(), 128, 0);
    // Read before the loop selects other programs. These copies supply the current program's
    // record and are put back at the end.
    const std::string currentName = ProgramName();
    const std::vector<float> currentValues = ParameterValues();
    const auto current = static_cast<int32_t>(m_effect->dispatcher(m_effect, effGetProgram, 0, 0, nullptr, 0.0f));
    for (int32_t i = 0; i < m_effect->numPrograms; ++i) {
        if (i == current) {
            AppendProgramRecord(out, currentName, currentValues);
            continue;
        }
        // The name and values can be read only from the selected program, so each other program is
        // selected in turn.
        m_effect->dispatcher(m_effect, effSetProgram, 0, i, nullptr, 0.0f);
        AppendProgramRecord(out, ProgramName(), ParameterValues());
    }
    if (current >= 0) {
        // Switching programs must not lose unsaved edits of the current one.
        m_effect->dispatcher(m_effect, effSetProgram, 0, current, nullptr, 0.0f);
        ApplyNameAndValues(currentName, currentValues);
    }
    // Comes last, so that the bank's size covers its records, whose own sizes are already set.
    SetByteSize(out, 0);
    return out;
}

bool CVSTPresetFile::Save(const char* path)
{
    if (m_effect == nullptr || path == nullptr)
        return false;
    const std::string text = path;
    const std::size_t dot = text.rfind('.');
    // Compares from the last dot and minds case: "Set.v2.fxb" is a bank, while "Set.FXB" or a path
    // without a dot is a program.
    const bool bank = dot != std::string::npos && text.compare(dot, std::string::npos, ".fxb") == 0;
    // Built before the file is touched: a plug-in that gives nothing leaves the old file as it was.
    const std::vector<unsigned char> bytes = Build(bank);
    return !bytes.empty() &&
           System::WriteFileReplacing(path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

} // namespace Vesk::Audio::VSTHost
