#pragma once
// Reading files that outside content names (skins, their scripts and pictures): only regular
// files are read. A FIFO without a writer blocks an open for reading forever and a device such as
// /dev/zero never ends, so neither is ever opened for reading. Any thread.
#include <cstdio>

namespace Vesk::System {

// Whether the path leads (through its links) to a regular file.
[[nodiscard]] bool IsRegularFile(const char* path);
// A stream over the file for reading in binary mode, or null when the path does not lead (through
// its links) to a regular file. The open itself never blocks, and what is checked is the file
// that was opened. The caller closes the stream.
[[nodiscard]] std::FILE* OpenRegularFile(const char* path);

} // namespace Vesk::System
