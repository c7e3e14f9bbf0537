#pragma once
// The destinations outside this machine that the user allowed the busses to send to when a
// document asked for them: kept in the preferences (kAllowedSendDestinationsFile below the
// product's folder of the user's preferences folder, $XDG_CONFIG_HOME or ~/.config), which no
// document and no skin without trust writes. One destination a line: the host as the bus names it,
// a tab, the port. The program and the plug-in modules share the file.
//
// Any thread: every call reads or writes the file under one lock of the process.
#include <cstdint>
#include <string>

namespace Vesk::Audio::DSP::Filters::AllowedSendDestinations {

inline constexpr const char* kAllowedSendDestinationsFile = "Tarnwick Audio/Tarnwick's Lumbra/send-destinations.txt";
// More destinations than this are not read (nor kept when one more is allowed); longer hosts are
// never allowed.
inline constexpr std::size_t kMaxDestinations = 1024;
inline constexpr std::size_t kMaxHostLength = 255;

// The file's path; empty without a preferences folder.
[[nodiscard]] std::string GetFilePath();
// Whether the user allowed the destination.
[[nodiscard]] bool IsAllowed(const std::string& host, int port);
// The user allows the destination: for this process, and in the file (written whole, then moved
// into place). False when the file could not keep it.
[[nodiscard]] bool Allow(const std::string& host, int port);
// Counts the destinations allowed in this process, so that a bus waiting for one looks again.
[[nodiscard]] std::uint64_t GetAllowedCount();

} // namespace Vesk::Audio::DSP::Filters::AllowedSendDestinations
