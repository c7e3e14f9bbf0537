/*
 * Tests the wrapper that offers a plug-in's internals through the plug-in interface again. The
 * fixture builds and prepares the plug-in face, then puts the wrapper on its internals; tests act
 * through the wrapper and look for the effect on the plug-in's own processor, or the reverse.
 */
#include "audio/plugin/CAudioPluginCoreWrapper.h"

#include <gtest/gtest.h>

#include <memory>

#include "tests/audio/plugin/CoreFaceFixture.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::Plugin {
namespace {

using TestSupport::CTestStreams;

struct CAudioPluginCoreWrapperTest : ::testing::Test, PluginTest::CCoreFaceFixture {
    std::unique_ptr<CAudioPluginCoreWrapper> wrapper;
    void SetUp() override
    {
        BuildFace();
        Prepare();
        wrapper = std::make_unique<CAudioPluginCoreWrapper>(face->GetInternals());
    }
    void TearDown() override
    {
        // The wrapper goes first because it was built on the internals of the face.
        wrapper.reset();
        face.reset();
    }
};

TEST_F(CAudioPluginCoreWrapperTest, IsWrappedWithoutEditorAndLeavesOutputsUntouched)
{
    EXPECT_STREQ(wrapper->GetFormatName(), "Wrapped");
    EXPECT_EQ(wrapper->GetEditor(), nullptr);
    IAudioProcessor& processor = *wrapper->GetProcessor();
    CTestStreams inputs(2, kBlock);
    // Input 0.9 and output 0.3 differ from each other and from silence, so copying the input or
    // clearing the output would both show up.
    inputs.FillAll(0.9f);
    CTestStreams outputs(2, kBlock);
    outputs.FillAll(0.3f);
    DSP::CProcessData data;
    data.inputs = &inputs;
    data.outputs = &outputs;
    data.samplesCount = kBlock;
    processor.Process(data);
    EXPECT_EQ(outputs.Read(0)[0], 0.3f);
    EXPECT_EQ(outputs.Read(1)[kBlock - 1], 0.3f);
    EXPECT_EQ(core->calls.process + core->calls.processIfNeeded, 0);
}

TEST_F(CAudioPluginCoreWrapperTest, SetsThePluginsOwnParametersAndBypass)
{
    IAudioProcessor& processor = *wrapper->GetProcessor();
    // The same parameters and strings as the plug-in's own processor.
    EXPECT_EQ(processor.GetParams(), &Processor().GetInputParams());
    // Without this check two null pointers would pass the comparison that follows.
    ASSERT_NE(processor.GetStrings(), nullptr);
    EXPECT_EQ(processor.GetStrings(), Processor().GetStrings());
    int hostSeen = 0;
    TestSupport::CFunctionCommand onAdapter([&] { ++hostSeen; });
    Processor().GetAdapter(1).GetValueChangedEventProvider().AddListenerRef(onAdapter);
    processor.SetParamValue(1, 0.2);
    EXPECT_EQ(Processor().GetAdapter(1).GetValue(), 0.2);
    // The wrapper is not the host: the plug-in's host hears of it.
    EXPECT_EQ(hostSeen, 1);
    // The count is one past the last valid index; such a call must change nothing and notify
    // nobody.
    processor.SetParamValue(processor.GetParams()->GetCount(), 0.5);
    EXPECT_EQ(hostSeen, 1);
    // The listener is a local object, so it has to be removed before it goes out of scope.
    Processor().GetAdapter(1).GetValueChangedEventProvider().RemoveListenerRef(onAdapter);

    processor.SetBypass(true);
    EXPECT_TRUE(processor.IsBypassed());
    EXPECT_TRUE(Processor().IsBypassed());
    // Bypass follows parameter 0 in both directions: writing 0.2 straight to the parameter reads
    // as not bypassed in the wrapper too.
    Processor().GetInputParams().GetVector()[0].SetValue(0.2);
    EXPECT_FALSE(processor.IsBypassed());
}

TEST_F(CAudioPluginCoreWrapperTest, DestroyingItLeavesThePluginWorking)
{
    wrapper.reset();
    // A listener left on the bypass parameter would run on freed memory here.
    Processor().SetBypass(true);
    Processor().SetBypass(false);
    CTestStreams inputs(2, kBlock);
    inputs.FillAll(0.5f);
    CTestStreams outputs(2, kBlock);
    RunBlock(&inputs, &outputs);
    // With bypass off again the plug-in still passes its input through to the last sample.
    EXPECT_EQ(outputs.Read(0)[kBlock - 1], 0.5f);
    EXPECT_EQ(destroyed.load(), 0);
}

} // namespace
} // namespace Vesk::Audio::Plugin
