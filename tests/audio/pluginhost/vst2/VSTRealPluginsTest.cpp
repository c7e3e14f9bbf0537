// Our host against real VST 2 plug-ins of other makers, as Debian installs them: LSP's stereo
// compressor, DPF's MVerb, Dragonfly's room reverb and ZamComp (two inputs, one output).

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <unistd.h>

#include <atomic>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CProgramPluginGate.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTPluginIterator.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "audio/pluginhost/vst2/CVSTShellIterator.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/support/CQueueInvoker.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/dsp/CTestStreams.h"

namespace Vesk::Audio::VSTHost {
namespace {

// Both runners pass this same number as the samples of each call, and Prepare announces it as the
// largest block, so a plug-in never gets more than it was prepared for.
constexpr int kBlock = 256;
constexpr double kRate = 48000.0;

// The file of that name in a default VST folder or below; empty when none holds it.
std::string FindInFolder(const std::string& folder, const std::string& name, int depth = 0)
{
    // An empty string means "not found" throughout: a folder that can't be opened gives it too, so
    // a default folder absent from this machine is passed over rather than failing the test.
    std::string found;
    DIR* listing = opendir(folder.c_str());
    if (listing == nullptr)
        return found;
    while (dirent* entry = readdir(listing)) {
        const std::string file = entry->d_name;
        // Without skipping these two entries the search would descend into the folder itself and
        // its parent again.
        if (file == "." || file == "..")
            continue;
        const std::string path = folder + "/" + file;
        // stat follows symbolic links, so a linked folder is searched like a real one and a linked
        // file counts as a file. An entry that can't be examined, such as a dangling link, is
        // skipped.
        struct stat info {};
        if (stat(path.c_str(), &info) != 0)
            continue;
        // The first call has depth 0, so files up to three folders below the starting one are
        // found. The limit also ends the descent when a link leads back to a folder above it.
        if (S_ISDIR(info.st_mode) && depth < 3)
            found = FindInFolder(path, name, depth + 1);
        else if (file == name)
            found = path;
        // Leaving by break rather than by return lets the first match, from this folder or from a
        // deeper one, still pass through closedir.
        if (!found.empty())
            break;
    }
    closedir(listing);
    return found;
}

// The default folders are tried in the order in which the host lists them, and the first that
// holds the file wins. The search runs afresh on each call; an empty result means no default
// folder holds it, and callers must test for that before loading.
std::string FindPlugin(const std::string& name)
{
    for (const std::string& folder : PluginHost::SplitFolderList(PluginHost::GetDefaultVSTFolders())) {
        const std::string path = FindInFolder(folder, name);
        if (!path.empty())
            return path;
    }
    return {};
}

// Must run before RunSineFinite or RunBlock, with the same channel counts, since those two build
// their streams from the counts they are given and check nothing against the setup.
void Prepare(Plugin::IAudioProcessor& processor, int inputs, int outputs)
{
    Plugin::ProcessSetup setup;
    setup.maxBlockSize = kBlock;
    setup.inputsCount = inputs;
    setup.outputsCount = outputs;
    processor.Prepare(setup, kRate);
}

// Ten seconds of a 1 kHz sine at -6 dBFS on every input; whether every output sample is finite.
bool RunSineFinite(Plugin::IAudioProcessor& processor, int inputs, int outputs)
{
    TestSupport::CTestStreams in(inputs, kBlock), out(outputs, kBlock);
    // -6 dBFS as a linear factor is 10^(-0.3), about 0.501, which leaves headroom below full
    // scale.
    const double amplitude = std::pow(10.0, -6.0 / 20.0);
    bool finite = true;
    // The sample counter runs on across blocks. Restarting it in each block would make the sine
    // jump at the borders, because a period is 48 samples and 256 is not a multiple of 48.
    int64_t n = 0;
    // 480000 samples divided by 256 are exactly 1875 blocks, so no remainder is dropped at this
    // rate and block size.
    for (int b = 0; b < static_cast<int>(10 * kRate) / kBlock; ++b) {
        for (int s = 0; s < kBlock; ++s, ++n) {
            const auto value = static_cast<float>(amplitude * std::sin(2.0 * M_PI * 1000.0 * static_cast<double>(n) / kRate));
            for (int c = 0; c < inputs; ++c)
                in.Channel(c)[s] = value;
        }
        DSP::CProcessData data;
        data.inputs = &in;
        data.outputs = &out;
        data.samplesCount = kBlock;
        processor.Process(data);
        // The output is read after every block because the next one reuses the same streams. Once
        // a NaN or an infinity is seen the flag stays false, yet processing runs on to the end.
        for (int c = 0; c < outputs; ++c) {
            for (int s = 0; s < kBlock; ++s)
                finite = finite && std::isfinite(out.Read(c)[s]);
        }
    }
    return finite;
}

// Gives the plug-in one processing call so that pending parameter changes or a loaded state take
// effect. The inputs are not filled here and the output is not looked at; a test that cares about
// the sound uses RunSineFinite.
void RunBlock(Plugin::IAudioProcessor& processor, int inputs, int outputs)
{
    TestSupport::CTestStreams in(inputs, kBlock), out(outputs, kBlock);
    DSP::CProcessData data;
    data.inputs = &in;
    data.outputs = &out;
    data.samplesCount = kBlock;
    processor.Process(data);
}

// What a test expects of one installed plug-in: the exact file name to search for, a text that its
// reported name must contain, and its channel counts.
struct RealPlugin {
    const char* file;
    const char* name;
    int inputs;
    int outputs;
};

// The scanner test pairs its links with this table by index, so both must keep the same order.
constexpr RealPlugin kPlugins[] = {
    {"compressor-stereo.so", "Compressor Stereo", 2, 2},
    {"MVerb-vst.so", "MVerb", 2, 2},
    {"DragonflyRoomReverb-vst.so", "Dragonfly Room Reverb", 2, 2},
    {"ZamComp-vst.so", "ZamComp", 2, 1},
};

TEST(VSTRealPluginsTest, EachProcessesASineAndRestoresEveryParameterInAFreshInstance)
{
    for (const RealPlugin& plugin : kPlugins) {
        const std::string path = FindPlugin(plugin.file);
        if (path.empty()) {
            // A missing plug-in fails the test but doesn't end it, so the remaining entries are
            // still checked. The ASSERT lines further down do leave the whole test, as what
            // follows them can't run without their result.
            ADD_FAILURE() << plugin.file << " is not installed (scripts/setup.sh installs it)";
            continue;
        }
        auto adapter = CVSTPluginAdapter::Create(path.c_str(), 0);
        ASSERT_NE(adapter, nullptr) << path;
        // The name is searched for within the reported one, so a plug-in may add words around it
        // and still pass.
        EXPECT_NE(std::string(adapter->GetProductInfo().GetName()).find(plugin.name), std::string::npos)
            << adapter->GetProductInfo().GetName();
        Platform::Vst2::AEffect* effect = adapter->GetEffect();
        EXPECT_EQ(effect->numInputs, plugin.inputs) << plugin.file;
        EXPECT_EQ(effect->numOutputs, plugin.outputs) << plugin.file;
        // The counts come from the plug-in and not from the table: if the two differ, the
        // expectations above report it and the streams still fit what the plug-in reads and
        // writes.
        Prepare(*adapter->GetProcessor(), effect->numInputs, effect->numOutputs);
        EXPECT_TRUE(RunSineFinite(*adapter->GetProcessor(), effect->numInputs, effect->numOutputs)) << plugin.file;

        // Move every parameter (and let one block apply the moves, as plug-ins quantise their
        // switches and lists when they take a value), save, and load into a fresh instance: every
        // parameter reads back.
        auto& params = adapter->GetVSTProcessor().GetHostParams();
        ASSERT_GT(params.GetCount(), 0) << plugin.file;
        // VST 2 parameters run from 0 to 1, so a quarter is added and the result wraps: 0.5
        // becomes 0.75 and 0.9 becomes 0.15. Every value therefore moves, including one that
        // already sits at its maximum.
        for (int i = 0; i < params.GetCount(); ++i)
            params.GetParam(i).SetValue(std::fmod(params.GetParam(i).GetValue() + 0.25, 1.0));
        RunBlock(*adapter->GetProcessor(), effect->numInputs, effect->numOutputs);
        // A plug-in that keeps the host's raw value until its state is read (LSP) takes its own
        // state once, so that both instances read values of the same kind.
        Serialization::CMemDataObject own;
        ASSERT_TRUE(adapter->Serialize(own)) << plugin.file;
        ASSERT_TRUE(adapter->DeSerialize(own)) << plugin.file;
        RunBlock(*adapter->GetProcessor(), effect->numInputs, effect->numOutputs);
        // Saved only after the plug-in has taken back its own state and run a block, so the
        // document and the values later read from params describe the same settled state.
        Serialization::CMemDataObject document;
        ASSERT_TRUE(adapter->Serialize(document)) << plugin.file;
        // Processing stops, but the first adapter stays alive to the end of this pass: effect and
        // params still point into it and are used below.
        adapter->GetProcessor()->Stop();
        auto fresh = CVSTPluginAdapter::Create(path.c_str(), 0);
        ASSERT_NE(fresh, nullptr);
        // The state is loaded before the fresh instance is prepared, so it also has to survive
        // Prepare and the first block.
        ASSERT_TRUE(fresh->DeSerialize(document)) << plugin.file;
        Prepare(*fresh->GetProcessor(), effect->numInputs, effect->numOutputs);
        RunBlock(*fresh->GetProcessor(), effect->numInputs, effect->numOutputs);
        auto& restored = fresh->GetVSTProcessor().GetHostParams();
        ASSERT_EQ(restored.GetCount(), params.GetCount());
        // Counts restored values other than zero. If both instances read zero everywhere, the
        // comparisons would all pass without showing that anything was restored; the check after
        // the loop catches that.
        int moved = 0;
        for (int i = 0; i < params.GetCount(); ++i) {
            moved += restored.GetParam(i).GetValue() != 0.0 ? 1 : 0;
            EXPECT_NEAR(restored.GetParam(i).GetValue(), params.GetParam(i).GetValue(), 1e-6)
                << plugin.file << " parameter " << i << " " << params.GetParam(i).GetInfo().GetName();
        }
        EXPECT_GT(moved, 0) << plugin.file;
    }
}

// Through slot values: a document stores the plug-in relative to its default folder, and a fresh
// slot loads it from there (a default folder needs no gate) with every parameter.
TEST(VSTRealPluginsTest, EachTravelsInASlotDocumentFromItsDefaultFolder)
{
    for (const RealPlugin& plugin : kPlugins) {
        const std::string path = FindPlugin(plugin.file);
        if (path.empty()) {
            ADD_FAILURE() << plugin.file << " is not installed (scripts/setup.sh installs it)";
            continue;
        }
        CVSTPluginPropertyValue value;
        // Loading goes through the slot value here instead of creating the adapter directly, so
        // that the value knows the path it later writes into its document.
        ASSERT_TRUE(value.LoadPlugin(path, 0, plugin.name)) << path;
        CVSTPluginAdapter& adapter = *value.GetAdapter();
        Platform::Vst2::AEffect* effect = adapter.GetEffect();
        Prepare(*adapter.GetProcessor(), effect->numInputs, effect->numOutputs);
        auto& params = adapter.GetVSTProcessor().GetHostParams();
        // The same quarter step with wrap-around as in the test above, so that the document
        // carries values that differ from those the plug-in started with.
        for (int i = 0; i < params.GetCount(); ++i)
            params.GetParam(i).SetValue(std::fmod(params.GetParam(i).GetValue() + 0.25, 1.0));
        RunBlock(*adapter.GetProcessor(), effect->numInputs, effect->numOutputs);
        Serialization::CMemDataObject own;
        // The operands run from left to right: the state is read back only if saving it succeeded,
        // and one assertion covers both.
        ASSERT_TRUE(adapter.Serialize(own) && adapter.DeSerialize(own)) << plugin.file;
        RunBlock(*adapter.GetProcessor(), effect->numInputs, effect->numOutputs);
        Serialization::CMemDataObject document;
        // It is the slot value that is serialized this time, not the adapter, so the document
        // holds the plug-in's path besides its state.
        ASSERT_TRUE(value.Serialize(document)) << plugin.file;
        char* stored = nullptr;
        // ReadString hands over an array that the caller must free. It is copied into a
        // std::string first, with a null turned into an empty text, and then released with
        // delete[].
        ASSERT_TRUE(document.ReadString("path", stored));
        const std::string storedPath = stored != nullptr ? stored : "";
        delete[] stored;
        EXPECT_NE(storedPath.front(), '/') << storedPath;
        adapter.GetProcessor()->Stop();

        CVSTPluginPropertyValue fresh;
        ASSERT_TRUE(fresh.DeSerialize(document)) << plugin.file;
        ASSERT_NE(fresh.GetAdapter(), nullptr) << storedPath;
        // The relative path from the document has to resolve to the very file that was found at
        // the start, not merely to some file of the same name.
        EXPECT_EQ(fresh.GetPathText(), path);
        CVSTPluginAdapter& loaded = *fresh.GetAdapter();
        // The channel counts are still those of the first instance, which value keeps loaded
        // beside the new one.
        Prepare(*loaded.GetProcessor(), effect->numInputs, effect->numOutputs);
        RunBlock(*loaded.GetProcessor(), effect->numInputs, effect->numOutputs);
        auto& restored = loaded.GetVSTProcessor().GetHostParams();
        ASSERT_EQ(restored.GetCount(), params.GetCount());
        for (int i = 0; i < params.GetCount(); ++i)
            EXPECT_NEAR(restored.GetParam(i).GetValue(), params.GetParam(i).GetValue(), 1e-6)
                << plugin.file << " parameter " << i;
        loaded.GetProcessor()->Stop();
    }
}

// Debian installs IEM's suite in its own folder and links /usr/lib/vst/iem.at to it: a plug-in
// loaded from there by hand comes back from its saved document through the program's gate.
TEST(VSTRealPluginsTest, IEMsPluginsInDebiansLinkedFolderReloadFromASavedDocument)
{
    const std::string folder = "/usr/lib/vst/iem.at";
    // lstat examines the link itself. With stat the link would be followed and S_ISLNK could not
    // be true, so the test would skip on every machine. A plain folder at this place is skipped as
    // well.
    struct stat link {};
    if (::lstat(folder.c_str(), &link) != 0 || !S_ISLNK(link.st_mode))
        GTEST_SKIP() << "iem-plugin-suite-vst is not installed";
    TestSupport::CQueueInvoker mainThread;
    PluginHost::CProgramPluginGate gate(mainThread, false);
    // The gate has to be in place before the first document is loaded below, as loading by path
    // from a saved document is what it decides about.
    gate.Install();
    for (const char* file : {"libStereoEncoder.so", "libSimpleDecoder.so", "libDualDelay.so"}) {
        const std::string path = folder + "/" + file;
        CVSTPluginPropertyValue value;
        ASSERT_TRUE(value.LoadPlugin(path, 0, file)) << path;
        Serialization::CMemDataObject document;
        ASSERT_TRUE(value.Serialize(document)) << file;
        CVSTPluginPropertyValue fresh;
        EXPECT_TRUE(fresh.DeSerialize(document)) << file;
        // On failure the slot's own status text is printed, which tells why the plug-in stayed
        // missing.
        EXPECT_NE(fresh.GetAdapter(), nullptr) << file << ": " << fresh.GetMissingStatus();
        EXPECT_EQ(fresh.GetPathText(), path);
    }
    // Running the queue after all three loads shows that nothing was posted to the main thread, so
    // the gate reached its decisions without a question to the user.
    EXPECT_EQ(mainThread.RunPending(), 0) << "nobody is asked";
}

TEST(VSTRealPluginsTest, LSPsCoreLibraryIsNotAPlugin)
{
    const std::string compressor = FindPlugin("compressor-stereo.so");
    if (compressor.empty())
        GTEST_SKIP() << "lsp-plugins-vst is not installed";
    // The entry-less core library beside the plug-ins.
    std::vector<std::string> others;
    // Everything before the last slash: "/a/b/compressor-stereo.so" gives "/a/b".
    const std::string folder = compressor.substr(0, compressor.rfind('/'));
    if (DIR* listing = opendir(folder.c_str())) {
        while (dirent* entry = readdir(listing)) {
            const std::string file = entry->d_name;
            // Takes names that contain "lsp-plugins" and end in ".so": "lsp-plugins.so" matches,
            // "lsp-plugins.so.1" does not. The size test comes first because size() - 3 is
            // unsigned and would wrap for a shorter name.
            if (file.find("lsp-plugins") != std::string::npos && file.size() > 3 && file.compare(file.size() - 3, 3, ".so") == 0)
                others.push_back(folder + "/" + file);
        }
        closedir(listing);
    }
    // With an empty list the loop below would check nothing and the test would pass.
    ASSERT_FALSE(others.empty()) << "no core library beside " << compressor;
    for (const std::string& core : others) {
        EXPECT_EQ(CVSTPluginAdapter::Create(core.c_str(), 0), nullptr) << core;
        // Creating an adapter and listing the plug-ins of a file are separate paths, so both must
        // refuse the library: the iterator is already at its end after First.
        CVSTShellIterator plugins(core);
        plugins.First();
        EXPECT_TRUE(plugins.IsEnd()) << core;
    }
}

// Keeps the scanner's messages in order.
class CTextLog : public Core::IMessageLog {
public:
    void Log(int32_t, const char* text, uint32_t) override
    {
        // Locked so that messages from more than one thread can't damage the list. About takes no
        // lock, so call it after the scan has returned.
        std::lock_guard<std::mutex> guard(m_lock);
        // A null text is kept as an empty message, since building a std::string from a null
        // pointer is undefined.
        m_texts.emplace_back(text != nullptr ? text : "");
    }
    // The messages logged after "Scanning <path>" up to the next file's.
    std::vector<std::string> About(const std::string& path) const
    {
        std::vector<std::string> about;
        bool inside = false;
        for (const std::string& text : m_texts) {
            // The heading "Scanning VST plug-ins" shares the prefix but names no file, so it must
            // not switch the flag. For "Scanning /a.so", "Adding X", "Scanning /b.so", "Adding Y",
            // About("/a.so") returns just "Adding X"; the "Scanning" line itself is left out.
            if (text.rfind("Scanning ", 0) == 0 && text != "Scanning VST plug-ins")
                inside = text == "Scanning " + path;
            else if (inside)
                about.push_back(text);
        }
        return about;
    }

private:
    std::mutex m_lock;
    std::vector<std::string> m_texts;
};

TEST(VSTRealPluginsTest, TheScannerListsTheFourAndSkipsLSPsCoreLibrary)
{
    TestSupport::CTempFolder tree;
    const std::string folder = tree.Sub("vst");
    // mkdir must succeed, so the folder is new and holds nothing but the links made below.
    ASSERT_EQ(::mkdir(folder.c_str(), 0755), 0);
    std::vector<std::string> linked;
    for (const RealPlugin& plugin : kPlugins) {
        const std::string path = FindPlugin(plugin.file);
        if (path.empty()) {
            ADD_FAILURE() << plugin.file << " is not installed (scripts/setup.sh installs it)";
            // Returns instead of going on to the next plug-in: a gap would shift linked against
            // kPlugins, and the index loop at the end would compare the wrong names.
            return;
        }
        linked.push_back(folder + "/" + plugin.file);
        ASSERT_EQ(::symlink(path.c_str(), linked.back().c_str()), 0);
    }
    // LSP's plug-ins find their core library beside themselves.
    const std::string compressor = FindPlugin("compressor-stereo.so");
    std::string core;
    if (DIR* listing = opendir(compressor.substr(0, compressor.rfind('/')).c_str())) {
        while (dirent* entry = readdir(listing)) {
            // rfind with position 0 can match at the very start alone, so this is a "begins with"
            // test.
            if (std::string(entry->d_name).rfind("lsp-plugins", 0) == 0)
                core = entry->d_name;
        }
        closedir(listing);
    }
    ASSERT_FALSE(core.empty());
    const std::string coreLink = folder + "/" + core;
    ASSERT_EQ(::symlink((compressor.substr(0, compressor.rfind('/')) + "/" + core).c_str(), coreLink.c_str()), 0);

    PluginHost::SPluginFormat format = MakeVSTScanFormat();
    // Replaces the format's own folders with the temporary one, which keeps other plug-ins on the
    // machine out of the scan.
    format.searchPaths = folder;
    CTextLog log;
    std::atomic<bool> running{true};
    ASSERT_EQ(PluginHost::RunPluginsScan(tree.Sub("out"), {format}, PluginHost::SScanContext{log, nullptr, running}),
              PluginHost::EScanResult::kDone);
    for (std::size_t i = 0; i < linked.size(); ++i) {
        const std::vector<std::string> about = log.About(linked[i]);
        // Stops here when nothing was logged for the file, because front() on an empty vector is
        // undefined.
        ASSERT_FALSE(about.empty()) << linked[i];
        EXPECT_EQ(about.front().rfind("Adding ", 0), 0u) << linked[i] << ": " << about.front();
        EXPECT_NE(about.front().find(kPlugins[i].name), std::string::npos) << about.front();
    }
    // No message at all is accepted too; what matters is that none of them adds the library.
    for (const std::string& text : log.About(coreLink))
        EXPECT_NE(text.rfind("Adding ", 0), 0u) << text;
}

} // namespace
} // namespace Vesk::Audio::VSTHost
