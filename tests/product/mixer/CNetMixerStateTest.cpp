// The network mixer's own state: the receive filters' saved channel names under "svr0".."svr6".
#include <gtest/gtest.h>

#include <string>

#include "framework/core/serialization/CMemDataObject.h"
#include "product/mixer/CNetMixer.h"
#include "product/mixer/CNetMixerPlugin.h"
#include "product/mixer/CNetworkServerFilter.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"

using PluginsFilters::CNetMixer;
using Vesk::Audio::DSP::Filters::CNetworkServerFilter;
using Vesk::Serialization::CMemDataObject;

namespace {

// Fixture around one mixer whose seven receivers, busses 0 to 6, each have a saved-state object.
// The helpers edit and read those objects directly, so a test can plant names, wipe them and see
// which mixer call brings them back.
class NetMixerState : public testing::Test {
protected:
    // The documents variable takes its value from the folder, so the folder has to be constructed
    // first; the declaration order of the members below ensures that, not the order written here.
    NetMixerState() : m_documents("XDG_DOCUMENTS_DIR", m_folder.GetPath().c_str()), mixer(false, 4, 2) {}

    CNetworkServerFilter::CPersistentState& StateOf(int bus)
    {
        // The reference cast throws std::bad_cast if the state is of another type, and the result
        // is the receiver's own state object, so edits through it are seen by the mixer's state
        // calls.
        return dynamic_cast<CNetworkServerFilter::CPersistentState&>(*mixer.GetReceiver(bus)->GetPersistentState());
    }
    void Name(int bus)
    {
        // Only the saved state changes here; the receiver itself takes the names over when
        // ApplyPersistentState runs.
        auto& items = StateOf(bus).items;
        items.resize(2);
        items[0].SetName(("bus " + std::to_string(bus) + " left").c_str());
        items[1].SetName(("bus " + std::to_string(bus) + " right").c_str());
    }
    void Forget()
    {
        for (int bus = 0; bus < 7; ++bus)
            StateOf(bus).items.clear();
    }
    bool Named(int bus)
    {
        // The bus number is part of the expected text, so state restored to the wrong bus fails:
        // bus 3 must hold exactly two items, the second named "bus 3 right".
        const auto& items = StateOf(bus).items;
        return items.size() == 2 && std::string(items[1].GetName()) == "bus " + std::to_string(bus) + " right";
    }

    // Keep this order: folder, variable, mixer. The mixer is then built with the variable already
    // set and destroyed before the variable and the folder go.
    Vesk::TestSupport::CTempFolder m_folder;
    Vesk::TestSupport::CScopedEnvironment m_documents;
    CNetMixer mixer;
};

TEST_F(NetMixerState, EveryReceiverRoundTrips)
{
    for (int bus = 0; bus < 7; ++bus)
        Name(bus);
    CMemDataObject document;
    ASSERT_TRUE(mixer.GetPersistentState()->Serialize(document));
    for (int bus = 0; bus < 7; ++bus)
        EXPECT_TRUE(document.HasValue(("svr" + std::to_string(bus)).c_str())) << bus;
    // With the names wiped, whatever is found after reading can only come from the document.
    Forget();
    EXPECT_TRUE(mixer.GetPersistentState()->DeSerialize(document));
    for (int bus = 0; bus < 7; ++bus)
        EXPECT_TRUE(Named(bus)) << bus;
}

TEST_F(NetMixerState, AMissingEntryResetsOnlyItsBusAndReportsFailure)
{
    CMemDataObject document;
    for (int bus = 0; bus < 7; ++bus) {
        Name(bus);
        if (bus == 3)
            continue;
        // Each receiver's state is written by hand under the key the mixer reads, because the
        // mixer's own Serialize would also write the entry left out here, "svr3".
        const std::string key = "svr" + std::to_string(bus);
        ASSERT_TRUE(document.WriteObject(key.c_str(), *mixer.GetReceiver(bus)->GetPersistentState()));
    }
    Forget();
    // Bus 3 gets names again after the wipe, so finding it empty later proves that reading reset
    // it.
    Name(3);
    EXPECT_FALSE(mixer.GetPersistentState()->DeSerialize(document));
    EXPECT_TRUE(StateOf(3).items.empty()) << "B4's receive state is back at its defaults";
    for (int bus : {0, 1, 2, 4, 5, 6})
        EXPECT_TRUE(Named(bus)) << bus;
}

// The plug-in refreshes the mixer's saved state only after its revision moved: every change of
// what a receiver saves moves it, and a refresh alone does not.
TEST_F(NetMixerState, EachChangeOfWhatAReceiverSavesMovesTheRevision)
{
    // The first and the last of the seven receivers stand for the rest.
    for (int bus : {0, 6}) {
        uint32_t revision = mixer.GetPersistentStateRevision();
        Name(bus);
        mixer.ApplyPersistentState();
        EXPECT_NE(mixer.GetPersistentStateRevision(), revision) << "a document read, bus " << bus;
        // A new baseline is needed, since applying has just moved the revision.
        revision = mixer.GetPersistentStateRevision();
        // This empties only the saved state; the receiver still holds the applied names, and the
        // update writes them back from there.
        Forget();
        mixer.UpdatePersistentState();
        EXPECT_TRUE(Named(bus)) << bus;
        EXPECT_EQ(mixer.GetPersistentStateRevision(), revision) << "a refresh, bus " << bus;
        mixer.GetReceiver(bus)->ClearReceivedChannels();
        EXPECT_NE(mixer.GetPersistentStateRevision(), revision) << "channels cleared, bus " << bus;
        mixer.UpdatePersistentState();
        EXPECT_TRUE(StateOf(bus).items.empty()) << bus;
    }
}

TEST(NetMixerPlugin, OffersFourStereoLayoutsDefaultingToStereo)
{
    Vesk::TestSupport::CTempFolder folder;
    Vesk::TestSupport::CScopedEnvironment documents("XDG_DOCUMENTS_DIR", folder.GetPath().c_str());
    PluginsFilters::CNetMixerPlugin mixer;
    const auto& info = mixer.GetProcessInfo();
    // An assertion that ends the test, since the loop below indexes four configurations.
    ASSERT_EQ(info.GetIOConfigurations().GetCount(), 4);
    EXPECT_EQ(info.GetDefaultIOConfigurationIndex(), 0);
    struct Layout {
        const char* name;
        int inputs;
        int outputs;
        const char* secondInput;
        const char* secondOutput;
    };
    // The numbers are channels, and a null name means there is no second bus: "Stereo SC" has 4
    // inputs on two busses and 2 outputs on one.
    const Layout layouts[] = {{"Stereo", 2, 2, nullptr, nullptr},
                              {"Stereo SC", 4, 2, "Side Chain", nullptr},
                              {"Stereo Aux", 2, 4, nullptr, "Aux"},
                              {"Stereo Aux SC", 4, 4, "Side Chain", "Aux"}};
    for (int i = 0; i < 4; ++i) {
        const auto& configuration = info.GetIOConfigurations().GetAt(i);
        const Layout& layout = layouts[i];
        EXPECT_STREQ(configuration.GetName(), layout.name);
        EXPECT_EQ(configuration.GetInputs().GetCount(), layout.inputs) << layout.name;
        EXPECT_EQ(configuration.GetOutputs().GetCount(), layout.outputs) << layout.name;
        EXPECT_EQ(configuration.GetInputBusses().GetCount(), layout.secondInput ? 2 : 1) << layout.name;
        EXPECT_EQ(configuration.GetOutputBusses().GetCount(), layout.secondOutput ? 2 : 1) << layout.name;
        if (layout.secondInput) {
            EXPECT_STREQ(configuration.GetInputBusses().GetAt(1).GetName(), layout.secondInput);
        }
        if (layout.secondOutput) {
            EXPECT_STREQ(configuration.GetOutputBusses().GetAt(1).GetName(), layout.secondOutput);
        }
    }
    EXPECT_EQ(mixer.GetRecorder(16), nullptr) << "no master recorder in a plug-in";
}

} // namespace
