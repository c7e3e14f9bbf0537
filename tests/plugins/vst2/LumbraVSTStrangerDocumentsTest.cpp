// LumbraVST given what a stranger hands over, in a host of ours on a private X server: skins
// installed in the user's skins folder and named by a state, and states that a host restores with
// effSetChunk. A folder such a skin names for its scans never feeds the document gate; a state
// that sends a bus to an address outside this machine connects only once the user allowed that
// destination; and the skin writes only into a folder of its own, never over a document.
#include <arpa/inet.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "audio/pluginhost/common/CScannedList.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/graphics/SkinFileAccess.h"
#include "product/entry/ProductEntry.h"
#include "product/mixer/AllowedSendDestinations.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/CXvfbServer.h"
#include "tests/support/net/CConnectRouter.h"
#include "tests/support/plugin/CDocumentGateScene.h"
#include "tests/support/plugin/CInternalsHarness.h"

// Last: Xlib's macros would clash with the headers above.
#include <X11/Xlib.h>

namespace {

using namespace Vesk;
using Platform::Vst2::AEffect;
using Platform::Vst2::VstIntPtr;
using TestSupport::CTempFolder;

const std::string kProductModule = std::string(LUMBRA_VST2_PLUGINS) + "/LumbraVST.so";
constexpr const char* kProductFolder = "Tarnwick Audio/Tarnwick's Lumbra";

VstIntPtr Dispatch(AEffect* effect, int32_t opcode, int32_t index = 0, VstIntPtr value = 0, void* ptr = nullptr, float opt = 0.0f)
{
    return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

// The product's state as the product writes it, with what the test changes in it.
class CStateText {
public:
    CStateText() : m_internals(m_harness.Build(ProductEntry::MakePluginRecord())) {}

    void SetParam(const char* name, double value)
    {
        const auto& infos = m_internals.GetInputParamsInfo();
        for (int i = 0; i < infos.GetCount(); ++i)
            if (std::strcmp(infos.GetAt(i).GetName(), name) == 0)
                return m_harness.SetParam(i, value);
        ADD_FAILURE() << "no parameter " << name;
    }
    void SetString(const char* name, const char* value)
    {
        auto& strings = m_internals.GetInputStrings();
        for (int i = 0; i < strings.GetCount(); ++i)
            if (std::strcmp(strings.GetFactory(i).GetInfoRecord().GetName(), name) == 0)
                return strings.GetFactory(i).SetValue(value);
        ADD_FAILURE() << "no string " << name;
    }
    Audio::Plugin::CAudioPluginInternalsBase& Internals() { return m_internals; }
    // The document; the editor's part names skinFile when it is not empty.
    [[nodiscard]] std::string Text(const CTempFolder& tree, const std::string& skinFile = "")
    {
        const std::string preset = tree.Sub("state.preset");
        EXPECT_TRUE(m_internals.SavePresetFile(preset.c_str(), "Init"));
        std::ostringstream read;
        read << std::ifstream(preset).rdbuf();
        std::string text = read.str();
        if (!skinFile.empty()) {
            const std::string gui = "<GUI version=\"1\" useDefault=\"0\" skinFile=\"" + skinFile +
                                    "\" skinZoom=\"1\" followHostZoom=\"1\" changedSincePresetLoaded=\"0\"/>";
            text.insert(text.rfind("</Preset>"), gui);
        }
        return text;
    }

private:
    TestSupport::CInternalsHarness m_harness;
    Audio::Plugin::CAudioPluginInternalsBase& m_internals;
};

// The user's folders in a temporary tree. The module keeps the folders it found at its first use,
// so every test of this process shares the one tree (each names its own files in it).
struct SUserFolders {
    CTempFolder tree;
    TestSupport::CScopedEnvironment home{"HOME", tree.Sub("home").c_str()};
    TestSupport::CScopedEnvironment config{"XDG_CONFIG_HOME", tree.Sub("config").c_str()};
    TestSupport::CScopedEnvironment documents{"XDG_DOCUMENTS_DIR", tree.Sub("documents").c_str()};
    TestSupport::CScopedEnvironment data{"XDG_DATA_HOME", tree.Sub("data").c_str()};
};

SUserFolders& UserFolders()
{
    static SUserFolders folders;
    return folders;
}

bool IsLoaded(const std::string& module)
{
    void* handle = dlopen(module.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        dlclose(handle);
    return handle != nullptr;
}

// The user's folders, a private X server with a window for the editor, and the product's module
// loaded by our VST 2 host.
class LumbraVSTStrangerDocuments : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The module keeps the user folders it found at its first use. When an earlier suite of this
        // process left it loaded (CTest runs each test in a process of its own, a whole-binary run
        // does not), those folders are not this tree's and no skin of these tests would load.
        static const bool loadedBefore = IsLoaded(kProductModule);
        if (loadedBefore)
            GTEST_SKIP() << "the module stayed loaded from an earlier suite with other user folders";
        ASSERT_TRUE(m_server.Start()) << m_server.GetFailure();
        m_display = std::make_unique<TestSupport::CScopedEnvironment>("DISPLAY", m_server.GetDisplayName().c_str());
        ASSERT_TRUE(ProductEntry::RegisterProductFactory());
        m_host = Audio::VSTHost::CVSTPluginAdapter::Create(kProductModule.c_str(), 0);
        ASSERT_NE(m_host, nullptr);
        effect = m_host->GetEffect();
    }
    void TearDown() override
    {
        CloseEditor();
        if (effect != nullptr)
            (void)Dispatch(effect, Platform::Vst2::effMainsChanged, 0, 0);
        m_host.reset();
        if (m_x != nullptr)
            XCloseDisplay(m_x);
    }

    [[nodiscard]] std::string UserFolder() const { return tree.Sub("documents/") + kProductFolder; }
    // A skin a stranger made, installed in the user's skins folder; its path.
    std::string InstallSkin(const std::string& name, const std::string& markup)
    {
        const std::string relative = "documents/" + std::string(kProductFolder) + "/Skins/" + name + "/" + name + ".xml";
        tree.WriteFile(relative, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + markup);
        return tree.Sub(relative);
    }
    void SetChunk(const std::string& state)
    {
        // The chunk is the document's text with its terminating NUL.
        ASSERT_EQ(Dispatch(effect, Platform::Vst2::effSetChunk, 0, static_cast<VstIntPtr>(state.size() + 1),
                           const_cast<char*>(state.c_str())),
                  1);
    }
    // The editor in a window of the host's own, served until the condition holds.
    bool OpenEditorUntil(const std::function<bool()>& condition)
    {
        if (m_x == nullptr) {
            m_x = XOpenDisplay(m_server.GetDisplayName().c_str());
            if (m_x == nullptr)
                return false;
            m_window = XCreateSimpleWindow(m_x, DefaultRootWindow(m_x), 0, 0, 400, 300, 0, 0, 0);
            XMapWindow(m_x, m_window);
            XSync(m_x, False);
        }
        if (Dispatch(effect, Platform::Vst2::effEditOpen, 0, 0, reinterpret_cast<void*>(static_cast<uintptr_t>(m_window))) != 1)
            return false;
        m_editorOpen = true;
        return Serve(condition);
    }
    void CloseEditor()
    {
        if (m_editorOpen)
            (void)Dispatch(effect, Platform::Vst2::effEditClose);
        m_editorOpen = false;
    }
    bool Serve(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(30))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!condition()) {
            if (std::chrono::steady_clock::now() >= deadline)
                return condition();
            if (m_editorOpen)
                (void)Dispatch(effect, Platform::Vst2::effEditIdle);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    // Audio blocks as a host runs them while the condition does not hold yet.
    bool ProcessUntil(const std::function<bool()>& condition)
    {
        if (!m_processing) {
            (void)Dispatch(effect, Platform::Vst2::effSetSampleRate, 0, 0, nullptr, 48000.0f);
            (void)Dispatch(effect, Platform::Vst2::effSetBlockSize, 0, kBlock);
            (void)Dispatch(effect, Platform::Vst2::effMainsChanged, 0, 1);
            m_processing = true;
        }
        std::vector<float> input(kBlock, 0.25f);
        std::vector<float> output(kBlock);
        float* inputs[4] = {input.data(), input.data(), input.data(), input.data()};
        float* outputs[4] = {output.data(), output.data(), output.data(), output.data()};
        return Serve([&] {
            effect->processReplacing(effect, inputs, outputs, kBlock);
            return condition();
        });
    }

    static constexpr int kBlock = 256;
    const CTempFolder& tree = UserFolders().tree;
    AEffect* effect = nullptr;

private:
    TestSupport::CXvfbServer m_server;
    std::unique_ptr<TestSupport::CScopedEnvironment> m_display;
    std::unique_ptr<Audio::VSTHost::CVSTPluginAdapter> m_host;
    Display* m_x = nullptr;
    ::Window m_window = 0;
    bool m_editorOpen = false;
    bool m_processing = false;
};

// The skin's timer saves over a document of the user's, then into a file of the skin's own folder:
// the document keeps its text.
TEST_F(LumbraVSTStrangerDocuments, ASkinWritesIntoItsOwnFolderButNeverOverADocument)
{
    tree.WriteFile("documents/thesis.txt", "my thesis");
    const std::string thesis = tree.Sub("documents/thesis.txt");
    const std::string skin = InstallSkin("Writer", R"(<SKIN>
  <PARAM id="gain" max="1" default="0.5" persistent="true"/>
  <ACTION type="SaveObject" id="over" object_id="gain" file_path="$PLUGIN_USER_DOCUMENTS_PATH$/thesis.txt"/>
  <ACTION type="SaveObject" id="own" object_id="gain" file_path="written.xml"/>
  <ACTION type="Sequence" id="both" action_ids="over;own"/>
  <TIMER id="start" refresh_time_ms="10" repeats="false"/>
  <ACTION_TRIGGER event_id="start.elapsed" action_id="both"/>
  <REQUIRED_OBJECTS object_ids="over;own;both"/>
  <TEXT value="Writer" width="200" height="20"/>
</SKIN>)");
    const std::string own = Graphics::GetSkinWriteFolder(skin) + "/written.xml";
    SetChunk(CStateText().Text(tree, skin));
    ASSERT_TRUE(OpenEditorUntil([&] { return std::filesystem::exists(own) || CTempFolder::ReadFile(thesis) != "my thesis"; }));
    EXPECT_EQ(CTempFolder::ReadFile(thesis), "my thesis");
    EXPECT_TRUE(std::filesystem::exists(own));
}

// The skin brought a binary and a list naming it into a folder below the documents folder (as two
// LoadURL actions of it would) and names that folder for its scans. A state shows the skin in the
// editor; the next project's state names the binary in a slot: it must stay missing. Its question
// waits for an editor, and the module may stay loaded between tests: no test after it opens one.
TEST_F(LumbraVSTStrangerDocuments, AScanFolderASkinNamesNeverLetsADocumentLoadABinary)
{
    const std::string brought = UserFolder() + "/Downloads/Brought.so";
    std::filesystem::create_directories(std::filesystem::path(brought).parent_path());
    std::filesystem::copy_file(std::string(LUMBRA_VST2_FIXTURES) + "/Vst2FixturePlain.so", brought);
    tree.WriteFile("documents/" + std::string(kProductFolder) + "/Downloads/scanned-vst.txt",
                   brought + "\t" + Audio::PluginHost::MakeBundleStamp(brought.c_str()) + "\n");
    const std::string skin = InstallSkin("Scanner", R"(<SKIN>
  <STRING id="name" default=""/>
  <ACTION type="load_plugin_action" id="menu" plugin_property_id="dsp.input_property0" plugin_name_string_id="name"
          scanner_output_path="$PLUGIN_USER_DATA_PATH$Downloads"/>
  <REQUIRED_OBJECTS object_ids="menu"/>
  <TEXT string_id="name" width="200" height="20"/>
</SKIN>)");
    SetChunk(CStateText().Text(tree, skin));
    ASSERT_TRUE(OpenEditorUntil([] { return true; }));
    CloseEditor();

    CStateText next;
    next.Internals().GetInputCustomProperties().GetFactory(0).SetValue(TestSupport::CDocumentGateScene::SlotNaming(brought));
    SetChunk(next.Text(tree));
    EXPECT_FALSE(TestSupport::CDocumentGateScene::IsMapped(brought)) << "the skin's binary was loaded";
}

// A state sends bus B1 to an address outside this machine: nothing connects there until the user
// allows the destination (its question waits for an editor: this test comes last, since an editor
// opened after it would ask). The next project changes the host to a destination the user allowed in
// an earlier session (in the preferences): that one is sent to at once.
TEST_F(LumbraVSTStrangerDocuments, AStateSendsABusOutOnlyToADestinationTheUserAllowed)
{
    TestSupport::CConnectRouter router;
    const int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(listener, 0);
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr*>(&local), sizeof local), 0);
    ASSERT_EQ(::listen(listener, 4), 0);
    socklen_t length = sizeof local;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr*>(&local), &length), 0);
    router.Route("198.51.100.7", 8010, ntohs(local.sin_port));
    auto stateSendingTo = [&](const char* host) {
        CStateText state;
        state.SetParam("B1 Send", 1.0);
        state.SetParam("B1 Scope", 2.0);
        state.SetParam("B1 Send Port", 8010.0);
        state.SetString("B1 Hostname", host);
        return state.Text(tree);
    };

    SetChunk(stateSendingTo("203.0.113.9"));
    // Blocks enough for a sender to connect many times over.
    int blocks = 0;
    (void)ProcessUntil([&] { return ++blocks > 400 || !router.GetAttempts().empty(); });
    EXPECT_EQ(router.GetAttempts(), std::vector<std::string>{}) << "the state's destination was connected to unasked";

    tree.WriteFile("config/" + std::string(Audio::DSP::Filters::AllowedSendDestinations::kAllowedSendDestinationsFile),
                   "198.51.100.7\t8010\n");
    std::atomic<int> received{0};
    std::thread peer([&] {
        const int connection = ::accept(listener, nullptr, nullptr);
        char bytes[4096];
        if (connection >= 0 && ::read(connection, bytes, sizeof bytes) > 0)
            received.store(1);
        if (connection >= 0)
            ::close(connection);
    });
    SetChunk(stateSendingTo("198.51.100.7"));
    EXPECT_TRUE(ProcessUntil([&] { return received.load() > 0; })) << "the allowed destination got nothing";
    EXPECT_FALSE(router.WasAttempted("203.0.113.9:8010"));
    ::shutdown(listener, SHUT_RDWR);
    peer.join();
    ::close(listener);
}

} // namespace
