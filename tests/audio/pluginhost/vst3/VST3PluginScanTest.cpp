// The plug-in scanner's VST3 format with its real opener, over our own LumbraVST3 bundle and the
// installed zam-plugins bundles.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CCloningPluginPropertyValueFactory.h"
#include "audio/pluginhost/common/CPluginsScanner.h"
#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/common/PlugDataLoader.h"
#include "audio/pluginhost/common/PlugDataSaver.h"
#include "audio/pluginhost/vst3/CVST3PluginIterator.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::VST3Host {
namespace {

namespace fs = std::filesystem;

constexpr const char* kSystemFolder = "/usr/lib/vst3";

// Collects the full paths of the .vst3 entries lying directly in folder, without descending into
// subfolders. This directory_iterator constructor throws when the folder can't be opened, so the
// test checks that ZamComp.vst3 exists before it gets here. The order is unspecified, which does
// no harm because each path is looked up in a set.
std::vector<std::string> BundlesIn(const std::string& folder)
{
    std::vector<std::string> bundles;
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().extension() == ".vst3")
            bundles.push_back(entry.path().string());
    return bundles;
}

TEST(VST3PluginScanTest, TheScannerListsAndDescribesOurBundleAndTheInstalledOnes)
{
    if (!fs::exists(std::string(kSystemFolder) + "/ZamComp.vst3"))
        GTEST_SKIP() << "zam-plugins is not installed";
    const std::string ours = std::string(LUMBRA_VST3_PLUGINS) + "/LumbraVST3.vst3";
    TestSupport::CTempFolder out;
    CoreUtilities::CMemMessageLog log;
    {
        // The log is declared outside this block and so outlives the scanner, which is given its
        // address. The block also ends the scanner's life before its output is read.
        PluginHost::CPluginsScanner scanner;
        std::vector<PluginHost::SPluginFormat> formats;
        // Narrows the scan to the VST3 format; the assertion on exactly one match guards the
        // formats[0] access below.
        for (PluginHost::SPluginFormat& format : scanner.GetFormats())
            if (format.folderName == PluginHost::kVST3FormatName)
                formats.push_back(format);
        ASSERT_EQ(formats.size(), 1u);
        // Two folders go into one string, separated by a semicolon: our build's plug-in folder
        // first, then the system one.
        formats[0].searchPaths = std::string(LUMBRA_VST3_PLUGINS) + ";" + kSystemFolder;
        scanner.SetFormats(formats);
        scanner.SetOutputFolder(out.GetPath().c_str());
        ASSERT_TRUE(scanner.Start(&log, nullptr, nullptr));
        // The list file is opened after this wait, so the test doesn't read a scan still in
        // progress.
        scanner.Wait();
    }

    PluginHost::CScannedList list;
    ASSERT_TRUE(list.Load(out.Sub("scanned-vst3.txt").c_str()));
    std::set<std::string> listed;
    for (const auto& entry : list.GetEntries())
        listed.insert(entry.first);
    std::vector<std::string> expected = BundlesIn(kSystemFolder);
    expected.push_back(ours);
    for (const std::string& bundle : expected)
        EXPECT_EQ(listed.count(bundle), 1u) << bundle << " is listed";

    // Each class is described under its vendor, as the value that names it.
    for (const std::string& bundle : {ours, std::string(kSystemFolder) + "/ZamComp.vst3"}) {
        CVST3PluginIterator classes(bundle);
        // One class per bundle is checked, the first that the iterator yields.
        classes.First();
        ASSERT_FALSE(classes.IsEnd()) << bundle;
        const CVST3PluginPropertyValueFactory& described = classes.GetFactory();
        PluginHost::PlugDataSaver saver(out.Sub("Plugins/VST3"));
        saver.SetSuffix(" [VST3]");
        const std::string file = saver.MakeDescriptionPath(described.GetVendor(), described.GetName());
        // rfind with position 0 can match at the very start alone, so a result of 0 means the path
        // begins with the vendor's folder.
        EXPECT_EQ(file.rfind(out.Sub("Plugins/VST3/") + described.GetVendor() + "/", 0), 0u) << file;
        PluginHost::PlugDataLoader loader(nullptr);
        std::unique_ptr<PluginHost::CCloningPluginPropertyValueFactory> read(loader.LoadDescription(file.c_str()));
        ASSERT_NE(read, nullptr) << file;
        EXPECT_STREQ(read->GetPathText(), bundle.c_str());
        EXPECT_EQ(read->GetIdText(), CVST3PluginPropertyValue::ClassIdText(described.GetClassId()));
        // The two id texts differ in form: the iterator's value carries the ClassId prefix and a
        // dash, while the one read back from the file is the bare class id.
        EXPECT_EQ(std::string(described.GetIdText()), std::string(CVST3PluginPropertyValue::ClassId) + "-" + read->GetIdText());
    }
}

} // namespace
} // namespace Vesk::Audio::VST3Host
