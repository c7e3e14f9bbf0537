#pragma once
// The folder of the running test program (where its pictures are written), or the working folder
// when /proc does not tell.
#include <filesystem>
#include <string>
#include <system_error>

namespace Vesk::TestSupport {

inline std::string ProgramFolder()
{
    std::error_code error;
    const std::filesystem::path program = std::filesystem::canonical("/proc/self/exe", error);
    return error ? std::filesystem::current_path().string() : program.parent_path().string();
}

} // namespace Vesk::TestSupport
