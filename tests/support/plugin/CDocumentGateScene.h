#pragma once
// A project a host restores into one of the product's plug-in modules, for the tests of the
// modules' document gates: the home, preferences and documents folders in a temporary folder, the
// plain VST 2 fixture copied to two folders of the user's own ("mine", which an earlier session's
// scan listed in the product's standard scan folder, and "downloads", in no list), and the
// product's state with its first two slots naming them, as the product writes it. Header only:
// the suites that use it link the product and the plug-in host.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "platform/vst2/Vst2Interface.h"
#include "product/entry/ProductEntry.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CInternalsHarness.h"

namespace Vesk::TestSupport {

class CDocumentGateScene {
public:
    // vst2Fixtures: the folder of the VST 2 fixture modules.
    explicit CDocumentGateScene(const std::string& vst2Fixtures)
        : m_fixture(vst2Fixtures + "/Vst2FixturePlain.so"), scanned(Place("mine/Scanned.so")),
          outside(Place("downloads/Outside.so"))
    {
        // What an earlier session's scan left behind.
        m_tree.WriteFile("config/" + std::string(Audio::PluginHost::kStandardScanFolder) + "/scanned-vst.txt",
                         scanned + "\t" + Audio::PluginHost::MakeBundleStamp(scanned.c_str()) + "\n");
    }

    // The product's state document naming the two plug-ins in its first two slots.
    [[nodiscard]] std::string State() const
    {
        CInternalsHarness harness;
        Audio::Plugin::CAudioPluginInternalsBase& internals = harness.Build(ProductEntry::MakePluginRecord());
        internals.GetInputCustomProperties().GetFactory(0).SetValue(SlotNaming(scanned));
        internals.GetInputCustomProperties().GetFactory(1).SetValue(SlotNaming(outside));
        const std::string preset = m_tree.Sub("project.preset");
        EXPECT_TRUE(internals.SavePresetFile(preset.c_str(), "Init"));
        std::ostringstream text;
        text << std::ifstream(preset).rdbuf();
        return text.str();
    }

    // Whether this process has the file mapped: a plug-in binary that was loaded.
    [[nodiscard]] static bool IsMapped(const std::string& path)
    {
        std::ifstream maps("/proc/self/maps");
        for (std::string line; std::getline(maps, line);) {
            if (line.size() >= path.size() && line.compare(line.size() - path.size(), path.size(), path) == 0)
                return true;
        }
        return false;
    }

    // A slot value naming the plug-in at path as a saved slot does, without loading it here.
    [[nodiscard]] static Audio::VSTHost::CVSTPluginPropertyValue SlotNaming(const std::string& path)
    {
        Serialization::CMemDataObject document;
        Audio::VSTHost::CVSTPluginPropertyValue named;
        named.SetIdentity(path, Platform::Vst2::FourCharCode('F', 'x', 'P', 'l'), "Plain");
        EXPECT_TRUE(named.Serialize(document));
        EXPECT_TRUE(document.WriteString("path", path.substr(0, path.size() - 3).c_str()));
        Audio::VSTHost::CVSTPluginPropertyValue value;
        (void)value.DeSerialize(document);
        return value;
    }

private:
    // The fixture, copied to a path of the tree.
    std::string Place(const std::string& relative) const
    {
        const std::string path = m_tree.Sub(relative);
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::filesystem::copy_file(m_fixture, path);
        return path;
    }
    CTempFolder m_tree;
    CScopedEnvironment m_home{"HOME", m_tree.Sub("home").c_str()};
    CScopedEnvironment m_config{"XDG_CONFIG_HOME", m_tree.Sub("config").c_str()};
    CScopedEnvironment m_documents{"XDG_DOCUMENTS_DIR", m_tree.Sub("documents").c_str()};
    const std::string m_fixture;

public:
    // The plug-in an earlier scan listed, and the one in no list.
    const std::string scanned;
    const std::string outside;
};

} // namespace Vesk::TestSupport
