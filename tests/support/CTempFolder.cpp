/*
 * Makes a uniquely named folder on construction, resolves relative names against it and deletes
 * the tree on destruction.
 */
#include "tests/support/CTempFolder.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace Vesk::TestSupport {

CTempFolder::CTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "lumbra-test-XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer with a closing
    // null.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data()))
        throw std::runtime_error("cannot create a temporary folder");
    m_path = buffer.data();
}

CTempFolder::~CTempFolder()
{
    // With an error code remove_all does not report failures by throwing, which would end the
    // program in a destructor.
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

std::string CTempFolder::Sub(const std::string& relative) const
{
    return m_path + "/" + relative;
}

void CTempFolder::WriteFile(const std::string& relative, const std::string& text) const
{
    std::filesystem::path file(Sub(relative));
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

void CTempFolder::MakeFolder(const std::string& relative) const
{
    std::filesystem::create_directories(Sub(relative));
}

std::string CTempFolder::ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    // With nothing to copy this sets the fail bit of text only, and str() still gives "".
    text << in.rdbuf();
    return text.str();
}

} // namespace Vesk::TestSupport
