#pragma once
// A product default skin ("Skins/default.xml") in a data folder while alive, for tests of code
// that opens the product's editor. A skin already there is left alone (and kept), so a test can
// run against whatever skin the build installed. Main thread.
#include <cstdio>
#include <string>

#include "audio/plugin/paths/DataFolders.h"
#include "framework/core/system/Paths.h"

namespace Vesk::TestSupport {

class CFixtureDefaultSkin {
public:
    static constexpr const char* kSkin = R"(<SKIN width="320" height="200"><MODEL><PARAM id="gain" max="1"/></MODEL></SKIN>)";

    // The data folder of this program's module when none is given.
    explicit CFixtureDefaultSkin(std::string dataFolder = Audio::Plugin::GetModuleDataFolder().GetString())
        : m_folder(dataFolder + "/Skins"), m_path(m_folder + "/default.xml")
    {
        if (std::FILE* existing = std::fopen(m_path.c_str(), "r")) {
            std::fclose(existing);
            return;
        }
        (void)System::CreateDirectories(m_folder.c_str());
        if (std::FILE* file = std::fopen(m_path.c_str(), "w")) {
            std::fputs(kSkin, file);
            std::fclose(file);
            m_written = true;
        }
    }
    ~CFixtureDefaultSkin()
    {
        if (!m_written)
            return;
        (void)System::DeleteFile(m_path.c_str());
        (void)System::DeleteEmptyFolder(m_folder.c_str());
    }
    CFixtureDefaultSkin(const CFixtureDefaultSkin&) = delete;
    CFixtureDefaultSkin& operator=(const CFixtureDefaultSkin&) = delete;

private:
    std::string m_folder;
    std::string m_path;
    bool m_written = false;
};

} // namespace Vesk::TestSupport
