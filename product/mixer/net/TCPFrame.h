#pragma once
// Framing of the audio/MIDI link: every message is a 12-byte header ("Vtcp", then the payload
// length as a little-endian signed 64-bit count of which readers use the low 32 bits) followed
// by the payload. Peers we do not control speak to us, so the reader refuses what no sender of
// ours ever writes: payloads above kMaxFramePayload drop the connection.
#include <chrono>
#include <cstdint>

#include "framework/core/core/Array.h"
#include "product/mixer/net/CSocketStream.h"

namespace Vesk::Audio::IO::TCPIO {

inline constexpr char kFrameMagic[4] = {'V', 't', 'c', 'p'};
inline constexpr int kFrameHeaderSize = 12;
// Payloads move in pieces of at most this many bytes.
inline constexpr int kFramePieceSize = 4096;
// The largest payload a reader accepts (16 MiB); a longer frame fails the read.
inline constexpr int64_t kMaxFramePayload = int64_t(16) << 20;

using MessageBuffer = Core::Array<char>;

inline constexpr int kFrameRefused = -2;

// Writes the header of a payload of length bytes into header.
void EncodeFrameHeader(int32_t length, char (&header)[kFrameHeaderSize]);

// How long reading one frame may take with the given read time-out and retries: 1 + retries
// time-outs.
[[nodiscard]] std::chrono::milliseconds FrameTimeLimit(CTimeOut readTimeOut, int retries);

// Reads one frame into buffer (its used count becomes the payload length; its storage only
// grows). Reads that give nothing are repeated, up to retries more in all over the frame. Once
// the first byte has come the whole frame must arrive within FrameTimeLimit, so a peer that
// trickles bytes cannot hold the reader; a deadline the caller set on the stream counts
// instead. Returns the payload length; 0 for a frame that is ignored (wrong magic, zero
// length); -1 when the stream failed or the time was up; kFrameRefused (also negative) when
// the length is above kMaxFramePayload: the rest of such a frame is left unread, so the
// connection must go.
[[nodiscard]] int ReadFrame(CSocketStream& stream, MessageBuffer& buffer, int retries);

// Sends the header with one send, then a non-empty payload in pieces; true when every byte
// went out.
[[nodiscard]] bool WriteFrame(CSocketStream& stream, const char* payload, int32_t length);

} // namespace Vesk::Audio::IO::TCPIO
