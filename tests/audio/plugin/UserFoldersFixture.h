#pragma once
// Points the user's standard folders (documents, configuration, data, home) into a temporary
// folder, so that plug-in path tests never touch the real home folder.

#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::Plugin::PluginTest {

struct CUserFoldersFixture {
    TestSupport::CTempFolder temp;
    TestSupport::CScopedEnvironment home{"HOME", temp.Sub("home").c_str()};
    TestSupport::CScopedEnvironment documents{"XDG_DOCUMENTS_DIR", temp.Sub("docs").c_str()};
    TestSupport::CScopedEnvironment config{"XDG_CONFIG_HOME", temp.Sub("config").c_str()};
    TestSupport::CScopedEnvironment data{"XDG_DATA_HOME", temp.Sub("data").c_str()};
};

} // namespace Vesk::Audio::Plugin::PluginTest
