// The metadata items and IO selection that steer the plug-in internals once a face is bound:
// "update_triggers", "display_name", the IO configuration a user selects, and custom property
// values that follow the sample rate.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "audio/dsp/core/ISampleRate.h"

#include "framework/core/runtime/TTypeInfo.h"
#include "framework/datamodel/objects/CEmptyDynamicPropertyValue.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "framework/datamodel/objects/CStringInfo.h"
#include "tests/audio/plugin/CoreFaceFixture.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::Plugin {
namespace {

using namespace DataModel::Objects;

struct InternalsMetadataTest : ::testing::Test, PluginTest::CCoreFaceFixture {
    // Drops the face while the rest of the fixture is still alive, because TearDown runs before
    // the destructors of the fixture and its base.
    void TearDown() override { face.reset(); }

    // Creates the named item through the factory of the info and hands its ownership to the
    // caller. The cast is unchecked and relies on the id passed with it, and the tests dereference
    // the result at once, so the name has to be one that the info holds.
    template <class T>
    static std::unique_ptr<T> Item(const DataModel::IConstObjectInfo& info, const char* name)
    {
        return std::unique_ptr<T>(
            static_cast<T*>(info.GetFactory()->CreateNamedObject(name, Runtime::TTypeInfo<T>::Id(), nullptr)));
    }
    // Whether a block with nothing else changed hands the DSP core input properties.
    bool BlockBringsProperties()
    {
        // Work queued for the model thread runs first, so that an item value set just before the
        // call can reach the block that follows.
        modelThread.RunPending();
        RunBlock(nullptr, nullptr);
        return core->lastHadVariations;
    }
};

// Sets one trigger item after another and checks that the next block brings the properties once
// and the block after it does not.
TEST_F(InternalsMetadataTest, AChangeOfAnyUpdateTriggerSendsTheInputPropertiesAgain)
{
    CEmptyDynamicPropertyValue empty;
    // The hook is in place before BuildFace, so that the core already carries the metadata when
    // the face is built around it.
    adjustCore = [](PluginTest::CRecordingDSPCore& c) {
        CMTSharedMetadata metadata;
        metadata.AddWritableParam("Width", CParamInfo(kParamContinuous, "Width", nullptr, nullptr, nullptr, 0.0, 1.0, 0.0));
        metadata.AddWritableString("Label", CStringInfo("Label", nullptr, "a"));
        // One string holds the trigger names, separated by semicolons. "Missing" names no item of
        // this metadata, and the two valid names beside it still have to work.
        metadata.AddString("update_triggers", CStringInfo("Triggers", nullptr, "Width;Label;Missing"));
        c.SetCustomPropertyMetadata(metadata);
    };
    BuildFace(2, 2, nullptr, false, &empty);
    Prepare();
    (void)BlockBringsProperties();
    // The block before this one may still carry the properties from the preparation, so its result
    // is dropped. This one has to be quiet, or the positive checks below would prove nothing.
    ASSERT_FALSE(BlockBringsProperties());
    const auto& info = face->GetInternals().GetInputCustomProperties().GetFactory(0).GetInfo();

    // The item object dies at the end of the statement, so the new value has to live in the shared
    // metadata behind it for the next block to react.
    Item<DataModel::ICaptureParam>(info, "Width")->SetValue(0.5);
    EXPECT_TRUE(BlockBringsProperties());
    EXPECT_FALSE(BlockBringsProperties());
    Item<DataModel::ICaptureString>(info, "Label")->SetValue("b");
    EXPECT_TRUE(BlockBringsProperties());
    EXPECT_FALSE(BlockBringsProperties());
}

// Follows one written name to three places: the state change event, the flag the internals hand
// out and the item that was fetched before the change.
TEST_F(InternalsMetadataTest, ADisplayNameChangeIsAStateChange)
{
    adjustCore = [](PluginTest::CRecordingDSPCore& c) {
        CMTSharedMetadata metadata;
        metadata.AddWritableString("display_name", CStringInfo("Display", nullptr, "Input Gain"));
        c.SetParamMetadata(2, metadata);
    };
    BuildFace();
    CAudioPluginInternalsBase& internals = face->GetInternals();
    // The metadata went to parameter 2 alone, so parameter 0 has no item and the lookup gives
    // null.
    EXPECT_EQ(internals.GetDisplayNameItem(false, 0), nullptr);
    // The pointer is kept and read again after the change, which shows that it is a live view and
    // not a copy of the first name.
    const DataModel::IConstCaptureString* item = internals.GetDisplayNameItem(false, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_STREQ(item->GetValue(), "Input Gain");
    int stateChanges = 0;
    TestSupport::CFunctionCommand count([&] { ++stateChanges; });
    // The listener is a local that is registered by reference. It has to be removed before the
    // test body ends, since TearDown releases the face only after the local is gone.
    face->GetStateChangedEvents().AddListenerRef(count);

    Item<DataModel::ICaptureString>(core->GetInputParamsInfo().GetAt(2), "display_name")->SetValue("Trim");
    // The change passes through the model thread, so the count is checked after the pending work
    // has run.
    modelThread.RunPending();
    EXPECT_EQ(stateChanges, 1);
    EXPECT_TRUE(internals.TakeDisplayNameChanged());
    EXPECT_STREQ(item->GetValue(), "Trim");
    face->GetStateChangedEvents().RemoveListenerRef(count);
}

// Selects a configuration outside a state change and checks the setup, the event, the channel
// counts and what the core then sees in a block.
TEST_F(InternalsMetadataTest, ASelectedIOConfigurationPreparesTheDSPCoreAgain)
{
    features.ioConfigurationSelection = true;
    adjustCore = [](PluginTest::CRecordingDSPCore& c) { c.UseSteppedConfigurations(); };
    BuildFace(4, 4);
    Prepare();
    CAudioPluginInternalsBase& internals = face->GetInternals();
    EXPECT_EQ(internals.GetOutputChannelsCount(), 4);
    EXPECT_EQ(internals.GetOutputBussesCount(), 1);
    int ioChanges = 0;
    TestSupport::CFunctionCommand count([&] { ++ioChanges; });
    internals.GetIOChangedEvents().AddListenerRef(count);
    // Prepare has been called above, so the test compares with the count from here and not with
    // zero.
    const int setups = core->calls.setup;

    // Configuration 1 is 4 inputs and 2 outputs.
    internals.SetSelectedIOConfig(1);
    // No state change is open, so the core has been set up again by the time the setter returns,
    // with one event for the selection.
    EXPECT_EQ(core->calls.setup, setups + 1);
    EXPECT_EQ(ioChanges, 1);
    EXPECT_EQ(internals.GetInputChannelsCount(), 4);
    EXPECT_EQ(internals.GetOutputChannelsCount(), 2);
    // Four channels are offered although the configuration has two outputs. The core has to see 2,
    // the count of the configuration and not that of the buffers.
    TestSupport::CTestStreams outputs(4, kBlock);
    RunBlock(nullptr, &outputs);
    EXPECT_EQ(core->outputsSeen, 2);

    // A preparation keeps the selection.
    Prepare();
    EXPECT_EQ(internals.GetOutputChannelsCount(), 2);
    // Selecting the current configuration again raises no event. The count of 1 also covers the
    // preparation just before it.
    internals.SetSelectedIOConfig(1);
    EXPECT_EQ(ioChanges, 1);
    internals.GetIOChangedEvents().RemoveListenerRef(count);
}

// A state read that selects a configuration holds the state lock; the preparation, which takes
// the processing lock first, waits for the end of the change.
TEST_F(InternalsMetadataTest, ASelectionDuringAStateChangePreparesWhenTheChangeEnds)
{
    features.ioConfigurationSelection = true;
    adjustCore = [](PluginTest::CRecordingDSPCore& c) { c.UseSteppedConfigurations(); };
    BuildFace(4, 4);
    Prepare();
    CAudioPluginInternalsBase& internals = face->GetInternals();
    const int setups = core->calls.setup;
    face->BeginStateChange();
    internals.SetSelectedIOConfig(1);
    // Inside the state change the selection does not set the core up yet.
    EXPECT_EQ(core->calls.setup, setups);
    face->EndStateChange();
    // The count is read straight after EndStateChange, so the waiting preparation has to be done
    // when that call returns.
    EXPECT_EQ(core->calls.setup, setups + 1);
    EXPECT_EQ(internals.GetOutputChannelsCount(), 2);
}

// Nothing here turns ioConfigurationSelection on, unlike in the two tests above, and the face
// keeps the 4 outputs it was built with.
TEST_F(InternalsMetadataTest, TheSelectionIsIgnoredWhenTheFeaturesDoNotOfferIt)
{
    adjustCore = [](PluginTest::CRecordingDSPCore& c) { c.UseSteppedConfigurations(); };
    BuildFace(4, 4);
    Prepare();
    face->GetInternals().SetSelectedIOConfig(0);
    EXPECT_EQ(face->GetInternals().GetOutputChannelsCount(), 4);
}

// A custom property value presented at a sample rate, counting the rates it was given.
class CRatedValue : public CEmptyDynamicPropertyValue, public DSP::ISampleRate {
public:
    // Offers the sample rate interface by id and leaves other ids, null included, to the base. The
    // null check comes first because a std::string must not be built from null. The cast matters
    // too: the class has two bases, and a void pointer has to carry the address of the ISampleRate
    // part.
    void* GetMember(const char* id) override
    {
        if (id != nullptr && std::string(id) == DSP::ISampleRate::InterfaceId)
            return static_cast<DSP::ISampleRate*>(this);
        return CEmptyDynamicPropertyValue::GetMember(id);
    }
    void SetSampleRate(double rate) override
    {
        m_rate = rate;
        // Counts a call even when the rate is the same, so that a needless second call shows up in
        // the test.
        ++m_sets;
    }
    double GetSampleRate() const override { return m_rate; }
    // The copy takes the count along with the rate, so the calls made on an earlier value can
    // still be read from its clones.
    IDynamicPropertyValue* Clone() const override { return new CRatedValue(*this); }
    bool Equals(const IDynamicPropertyValue& other) const override
    {
        // A value of another type gives null here and compares as unequal.
        const auto* value = dynamic_cast<const CRatedValue*>(&other);
        return value != nullptr && value->m_rate == m_rate && value->m_sets == m_sets;
    }
    int GetSets() const { return m_sets; }

private:
    double m_rate = 44100.0;
    int m_sets = 0;
};

TEST_F(InternalsMetadataTest, CustomPropertyValuesFollowTheSampleRate)
{
    CRatedValue initial;
    BuildFace(2, 2, nullptr, false, &initial);
    // Asks the factory for a new value at each call, owns it and returns its rate and count. The
    // pair 0.0 and -1 stands for a value that is not a CRatedValue, which no real count can equal.
    auto current = [this] {
        std::unique_ptr<IDynamicPropertyValue> value(face->GetInternals().GetInputCustomProperties().GetFactory(0).CreateValue());
        const auto* rated = dynamic_cast<const CRatedValue*>(value.get());
        return rated != nullptr ? std::make_pair(rated->GetSampleRate(), rated->GetSets()) : std::make_pair(0.0, -1);
    };
    // Never prepared: the rate is unknown and the value keeps its own.
    EXPECT_EQ(current(), std::make_pair(44100.0, 0));
    Prepare();
    EXPECT_EQ(current(), std::make_pair(kRate, 1));
    // The same rate again is no change.
    Prepare();
    EXPECT_EQ(current(), std::make_pair(kRate, 1));
}

} // namespace
} // namespace Vesk::Audio::Plugin
