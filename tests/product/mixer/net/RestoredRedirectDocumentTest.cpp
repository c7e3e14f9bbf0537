// A preset handed over as a file, of every document version, that switches on "B1 Receive" on
// the Network scope with "B1 uPnP Redirect": the mixer keeps the value but opens no port mapping
// and accepts private peers only, until the user confirms the port. Older documents, which carry
// no state of the mixer's own, follow the same rule as the newest.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/plugin/CAudioPluginInternalsBase.h"
#include "product/mixer/CNetMixerPlugin.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"
#include "tests/support/mixer/CFakeUPnPGateway.h"
#include "tests/support/plugin/CInternalsHarness.h"

using Vesk::Audio::DSP::Filters::CNetworkServerFilter;
using Vesk::TestSupport::CFakeUPnPGateway;
using Vesk::TestSupport::WaitFor;

namespace {

// The preset's parameters by index of the plug-in's list: B1 Scope (2, Network), B1 Receive,
// B1 Rcv Port (0, any free port) and B1 uPnP Redirect.
constexpr int kCount = 1006;
constexpr int kScope = 129;
constexpr int kReceive = 134;
constexpr int kPort = 135;
constexpr int kRedirect = 139;

std::string PresetText(const char* versionAttribute)
{
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<Preset") +
           versionAttribute +
           " MIDIInputDefault=\"1\" MIDIOutputDefault=\"1\">\n"
           "    <inputParams count=\"1006\" p129=\"2\" p134=\"1\" p135=\"0\" p139=\"1\"/>\n"
           "</Preset>\n";
}

// The mixer as a plug-in, its bus B1 listening on loopback and mapping through a fake gateway.
class CMixerPlugin {
public:
    CMixerPlugin() : m_documents("XDG_DOCUMENTS_DIR", m_folder.GetPath().c_str())
    {
        auto* mixer = new PluginsFilters::CNetMixerPlugin;
        receiver = mixer->GetReceiver(0);
        receiver->SetNetworkListenAddress("127.0.0.1");
        receiver->SetGatewayFactory([script = script] { return std::make_unique<CFakeUPnPGateway>(script); });
        Vesk::Audio::Plugin::CAudioPluginCreationRecord record;
        record.dspCore = mixer;
        plugin.config.paths.userPresets = m_folder.GetPath();
        plugin.Build(record);
        Vesk::Audio::DSP::CProcessSetup setup;
        setup.maxBlockSize = 256;
        plugin.internals->PrepareDSP(setup, 48000.0);
    }

    bool LoadPreset(const std::string& text)
    {
        const std::string path = m_folder.GetPath() + "/Handed over.preset";
        m_folder.WriteFile("Handed over.preset", text);
        return plugin.internals->LoadPresetFile(path.c_str(), "Preset");
    }
    // The idle take-over hands what the document set to the mixer, as before a host processes.
    bool ListensAfterIdleSteps()
    {
        return WaitFor([&] {
            plugin.timers.Tick();
            return receiver->IsServerActive();
        });
    }
    double Status()
    {
        receiver->UpdateOutputParams();
        return receiver->GetPrivateOutputParamsValues().GetAt(CNetworkServerFilter::kUPnPStatus);
    }
    std::string StatusText()
    {
        const auto& info = receiver->GetPrivateOutputParamsInfo().GetAt(CNetworkServerFilter::kUPnPStatus);
        char* text = info.GetValueToText()->ValueToText(Status());
        std::string result = text != nullptr ? text : "";
        delete[] text;
        return result;
    }

    std::shared_ptr<CFakeUPnPGateway::CScript> script = std::make_shared<CFakeUPnPGateway::CScript>();
    Vesk::TestSupport::CInternalsHarness plugin;
    CNetworkServerFilter* receiver = nullptr;

private:
    Vesk::TestSupport::CTempFolder m_folder;
    Vesk::TestSupport::CScopedEnvironment m_documents;
};

TEST(RestoredRedirectDocument, TheIndicesAreTheFirstBusReceiveSettings)
{
    CMixerPlugin mixer;
    const auto& infos = mixer.plugin.internals->GetInputParamsInfo();
    ASSERT_EQ(infos.GetCount(), kCount);
    EXPECT_STREQ(infos.GetAt(kScope).GetName(), "B1 Scope");
    EXPECT_STREQ(infos.GetAt(kReceive).GetName(), "B1 Receive");
    EXPECT_STREQ(infos.GetAt(kPort).GetName(), "B1 Rcv Port");
    EXPECT_STREQ(infos.GetAt(kRedirect).GetName(), "B1 uPnP Redirect");
}

TEST(RestoredRedirectDocument, EveryVersionKeepsTheRedirectButOpensNothingUntilConfirmed)
{
    for (const char* version : {"", " version=\"2\"", " version=\"3\"", " version=\"4\""}) {
        SCOPED_TRACE(version);
        CMixerPlugin mixer;
        ASSERT_TRUE(mixer.LoadPreset(PresetText(version)));
        ASSERT_TRUE(mixer.ListensAfterIdleSteps());
        mixer.plugin.timers.Tick(8);
        EXPECT_EQ(mixer.plugin.Param(kRedirect), 1.0) << "the document's value is kept";
        EXPECT_TRUE(mixer.script->calls.empty()) << "searched for a gateway";
        EXPECT_FALSE(mixer.receiver->IsAcceptingAnyPeer());
        EXPECT_EQ(mixer.StatusText(), "Not Confirmed");

        mixer.receiver->ConfirmUPnPRedirect();
        EXPECT_TRUE(WaitFor([&] {
            mixer.plugin.timers.Tick();
            return mixer.Status() == 2.0;
        }));
        EXPECT_TRUE(mixer.receiver->IsAcceptingAnyPeer());
    }
}

} // namespace
