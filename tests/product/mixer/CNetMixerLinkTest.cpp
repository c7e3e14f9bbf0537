// Two mixers linked through their bus B1 on the loopback interface: the sending mixer learns the
// network latency and reports it to its host only while every active strip is synced; the
// receiving mixer forgets the received channels when its busses are lowered.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "audio/dsp/core/CFilterProperties.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetworkClientFilter.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/audio/dsp/filters/StripFilterTestKit.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/WaitFor.h"

using PluginsFilters::CNetMixer;
using namespace Vesk::Audio::DSP;

namespace {

constexpr int kBlock = 64;
constexpr int kLocalMachine = 1;

// One mixer with its property set and its block, driven by parameter name.
struct Driven {
    Driven() : mixer(false, 4, 2), block(4, 4, kBlock)
    {
        mixer.Setup(StripFilterTest::MakeSetup(kBlock), 48000.0);
        values.InitFromFilterDefaults(mixer);
        for (int kind : {kStringsKind, kCustomPropertiesKind})
            for (int i = 0; i < values.GetDirtyFlags(kind).GetCount(); ++i)
                values.GetDirtyFlags(kind).GetAt(i).ClearDirty();
        block.FillSines();
    }
    void Set(const std::string& name, double value)
    {
        const auto& params = mixer.GetInputParamsInfo();
        for (int i = 0; i < params.GetCount(); ++i) {
            if (name == params.GetAt(i).GetName()) {
                values.GetParamsValues().SetAt(i, value);
                values.GetDirtyFlags(kParamsKind).GetAt(i).SetDirty();
                return;
            }
        }
        ADD_FAILURE() << name;
    }
    void Apply()
    {
        mixer.SetInputProperties(values);
        values.ClearDirtyFlags();
    }
    void Process()
    {
        block.ResetOutputs();
        mixer.Process(block.data);
    }

    CNetMixer mixer;
    StripFilterTest::Block block;
    CFilterProperties values;
};

TEST(NetMixerLink, HostHearsTheNetworkLatencyOnlyWhileAllStripsAreSynced)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    Driven receiving;
    Driven sending;
    receiving.mixer.GetReceiver(0)->SetNetworkListenAddress("127.0.0.1");
    receiving.Set("B1 Scope", kLocalMachine);
    receiving.Set("B1 Rcv Port", 0);
    receiving.Set("B1 Receive", 1);
    receiving.Apply();
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        receiving.Process();
        return receiving.mixer.GetReceiver(0)->GetListeningPort() > 0 && receiving.mixer.GetReceiver(0)->IsServerActive();
    }));
    sending.Set("B1 Scope", kLocalMachine);
    sending.Set("B1 Send Port", receiving.mixer.GetReceiver(0)->GetListeningPort());
    sending.Set("B1 Send", 1);
    sending.Set("IN1 Timing", 1);
    sending.Apply();
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        sending.Process();
        receiving.Process();
        return sending.mixer.GetSender(0)->GetCurrentLatency() >= 1.0;
    }));
    sending.Process();
    const int synced = sending.mixer.GetLatency();
    const double network = sending.mixer.GetSender(0)->GetCurrentLatency();

    sending.Set("IN1 Timing", 0);
    sending.Apply();
    sending.Process();
    const int live = sending.mixer.GetLatency();
    EXPECT_GT(synced, live);
    EXPECT_NEAR(synced - live, network, 2.0);

    // Lowering "Busses" on the receiving side makes B1 forget the channels it received.
    ASSERT_TRUE(Vesk::TestSupport::WaitFor([&] {
        sending.Process();
        receiving.Process();
        return receiving.mixer.GetReceiver(0)->GetReceivedChannelCount() > 0;
    }));
    receiving.Set("Busses", 1);
    receiving.Apply();
    EXPECT_EQ(receiving.mixer.GetReceiver(0)->GetReceivedChannelCount(), 0);
}

} // namespace
