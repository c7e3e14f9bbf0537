#pragma once

// Our stand-in for the basic types of the AAX plug-in interface: result codes, four-character
// codes, stem-format values and the MIDI packet. Written for the adapter's tests; no loadable
// AAX module is built from it.

#include <cstdint>

namespace Vesk::Platform::Aax {

using Result = int32_t;

inline constexpr Result kSuccess = 0;
// A missing object (descriptor, DSP core, buffer of the wrong size).
inline constexpr Result kErrorNullObject = -20004;
// Nothing the host can use (no configuration to describe, no class factory).
inline constexpr Result kErrorUnsupported = -20009;
// An exception without an error code of its own.
inline constexpr Result kErrorUnknownException = -20042;
// An exception that escaped an entry point.
inline constexpr Result kErrorUnexpected = static_cast<Result>(0x8000FFFF);

// A stem format the host does not support.
inline constexpr uint32_t kStemFormatNone = 0x7FFFFFFF;
// Stem formats above this value are advanced formats, offered only with the host's feature.
inline constexpr uint32_t kLastBasicStemFormat = 0xCFFFF;

// The low 16 bits of a stem format: its channel count.
[[nodiscard]] constexpr int StemChannelCount(uint32_t stemFormat)
{
    return static_cast<int>(stemFormat & 0xFFFFu);
}

// A four-character code from its text, first character in the high byte.
[[nodiscard]] constexpr uint32_t FourCC(const char (&text)[5])
{
    return (static_cast<uint32_t>(static_cast<unsigned char>(text[0])) << 24) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[1])) << 16) |
           (static_cast<uint32_t>(static_cast<unsigned char>(text[2])) << 8) |
           static_cast<uint32_t>(static_cast<unsigned char>(text[3]));
}

// One MIDI message of a MIDI node: at most four bytes at a sample offset of the block.
struct MidiPacket {
    uint32_t timestamp = 0;
    uint32_t length = 0;
    uint8_t data[4] = {0, 0, 0, 0};
    bool immediate = false;
};

// What a MIDI input node holds for one block.
struct MidiStream {
    uint32_t packetCount = 0;
    const MidiPacket* packets = nullptr;
};

// Resource types of an effect description.
inline constexpr int32_t kResourcePageTable = 1;
inline constexpr int32_t kResourcePageTableFolder = 2;

// Kinds of creation procedure an effect registers.
enum class ProcKind : int32_t { kEffectParameters = 0, kEffectGUI = 1 };

// Kinds of MIDI node of a component.
enum class MidiNodeKind : int32_t { kLocalInput = 0, kLocalOutput = 1 };

// Kinds of view container.
inline constexpr int32_t kViewContainerNSView = 1;

// Parameter types.
enum class ParameterType : int32_t { kDiscrete = 0, kContinuous = 1 };

} // namespace Vesk::Platform::Aax
