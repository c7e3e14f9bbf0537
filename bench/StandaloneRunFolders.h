#pragma once
// The folders of a standalone program's runs in a bench: a temporary settings folder holding a
// set-up file on the device-less driver for the program's name (so that no question is asked at
// start) and a temporary documents folder, named by XDG_CONFIG_HOME and XDG_DOCUMENTS_DIR while the
// object lives.
#include <cstdio>
#include <string>

#include "framework/core/system/Paths.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Bench {

class CStandaloneRunFolders {
public:
    // programName: the name of the program's executable, which names its settings folder.
    explicit CStandaloneRunFolders(const std::string& programName)
    {
        const std::string setup = m_folder.Sub("config/Tarnwick Audio/" + programName);
        (void)System::CreateDirectories(setup.c_str());
        if (std::FILE* file = std::fopen((setup + "/audio-midi-setup.xml").c_str(), "w")) {
            std::fputs(
                R"(<Config configIndex="0" subSystemName="None" inputDeviceName="Input" outputDeviceName="Output")"
                R"( bufferSize="256" sampleRate="48000" tempo="120" timeSigTop="4" timeSigBottom="4">)"
                R"(<audioInputsMap itemCount="2" item0="0" item1="1"/><audioOutputsMap itemCount="2" item0="0" item1="1"/></Config>)",
                file);
            std::fclose(file);
        }
    }

private:
    TestSupport::CTempFolder m_folder;
    TestSupport::CScopedEnvironment m_config{"XDG_CONFIG_HOME", m_folder.Sub("config").c_str()};
    TestSupport::CScopedEnvironment m_documents{"XDG_DOCUMENTS_DIR", m_folder.Sub("documents").c_str()};
};

} // namespace Vesk::Bench
