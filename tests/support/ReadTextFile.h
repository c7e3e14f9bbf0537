#pragma once
// A whole text file as a string; empty when it cannot be read.
#include <fstream>
#include <sstream>
#include <string>

namespace Vesk::TestSupport {

inline std::string ReadTextFile(const std::string& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace Vesk::TestSupport
