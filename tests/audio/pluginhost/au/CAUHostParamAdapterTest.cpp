/*
 * Tests the host's adapters for Audio Unit parameters: their names, units, value types, texts and
 * position mappers, and the events they send. Changes go to the unit at once, while value and
 * gesture events wait until the main run loop is pumped, so the event tests set values first and
 * then call PumpUntil. The unit's own count of parameter writes shows whether a call reached it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

#include "audio/pluginhost/au/CAUHostParamsAdapter.h"
#include "framework/datamodel/objects/CLogPositionMapper.h"
#include "tests/audio/pluginhost/au/AUTestFixtures.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::AUHost {

using namespace TestSupport;
namespace TS = ::Vesk::TestSupport;
using Clock = std::chrono::steady_clock;

namespace {

// Takes over the array that the adapter returns and frees it after the copy; a null pointer
// becomes an empty string.
std::string Text(char* text)
{
    std::unique_ptr<char[]> owned(text);
    return owned ? owned.get() : "";
}

// A fixture unit and its parameters; the unit goes away with the fixture.
class CAUHostParamAdapterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_unit = NewUnit();
        ASSERT_NE(m_unit, nullptr);
        m_params = std::make_unique<CAUHostParamsAdapter>(m_unit);
        ASSERT_EQ(m_params->GetCount(), 6);
    }
    void TearDown() override
    {
        // The adapters were built on the unit, so they go before it is disposed of.
        m_params.reset();
        AU::AudioComponentInstanceDispose(m_unit);
    }
    // The fixture's parameter ids serve directly as indexes into the adapter list.
    CAUHostParamAdapter& Param(uint32_t id) { return m_params->GetAdapter(static_cast<int>(id)); }
    // Pumps the main run loop until pred holds (or 5 s pass).
    template <class Pred>
    bool PumpUntil(Pred pred)
    {
        AU::CFRunLoopRef loop = AU::GetCFRunLoopFromEventLoop(AU::GetMainEventLoop());
        auto end = Clock::now() + std::chrono::seconds(5);
        while (!pred() && Clock::now() < end)
            AU::RunLoopRunPending(loop);
        // Asks once more, so that an event delivered in the very last pass still counts although
        // the time is up.
        return pred();
    }

    AU::AudioUnit m_unit = nullptr;
    std::unique_ptr<CAUHostParamsAdapter> m_params;
};

} // namespace

TEST_F(CAUHostParamAdapterTest, UnitTextsAndValueTypesFollowTheUnitTable)
{
    struct Row {
        uint32_t unit;
        const char* text;
        uint32_t valueType;
    };
    const Row rows[] = {
        {0, "", 2},       {1, "", 1},         {3, "%", 2},      {4, "s", 2},    {5, "Samps", 2},  {6, "Degr.", 2},
        {7, "", 2},       {8, "Hz", 2},       {9, "Cents", 2},  {10, "S-T", 2}, {11, "MIDI", 1},  {12, "MIDI", 1},
        {13, "dB", 2},    {14, "Gain", 2},    {15, "Degr.", 2}, {16, "%", 2},   {17, "Gain", 2},  {18, "L/R", 2},
        {19, "Mtrs", 2},  {20, "Cents", 2},   {21, "8ve", 2},   {22, "BPM", 2}, {23, "Beats", 2}, {24, "ms", 2},
        {25, "Ratio", 2}, {26, "widgets", 2}, {99, "", 2},
    };
    for (const Row& row : rows) {
        // The unit is changed before the adapter is built, and each row builds a new one, so that
        // its information reflects the row. Value type 1 belongs to the indexed and MIDI rows, 2
        // to the others here, and 0 to the boolean checked after the loop.
        Control(m_unit, AUFixture::kWidgetsUnit, row.unit);
        CAUHostParamAdapter param(m_unit, AUFixture::kParamWidgets);
        EXPECT_STREQ(param.GetInfo().GetUnit(), row.text) << row.unit;
        EXPECT_EQ(param.GetInfo().GetValueType(), row.valueType) << row.unit;
    }
    Control(m_unit, AUFixture::kWidgetsUnit, 2u);
    CAUHostParamAdapter boolean(m_unit, AUFixture::kParamWidgets);
    EXPECT_EQ(boolean.GetInfo().GetValueType(), 0u);
    EXPECT_STREQ(boolean.GetInfo().GetName(), "Widgets");
}

TEST_F(CAUHostParamAdapterTest, ValueTextsUseStringsConversionsAndTheDefaultForms)
{
    const auto* toText = Param(AUFixture::kParamMode).GetInfo().GetValueToText();
    // The names are numbered from the parameter's minimum of 1, so value 1 takes index 0, "Low",
    // and value 3 index 2, "High". Value 0 would need index -1, so its text is the plain number.
    EXPECT_EQ(Text(toText->ValueToText(1)), "Low");
    EXPECT_EQ(Text(toText->ValueToText(2)), "Mid");
    EXPECT_EQ(Text(toText->ValueToText(3)), "High");
    EXPECT_EQ(Text(toText->ValueToText(0)), "0") << "index -1 falls back to the number";
    EXPECT_EQ(Param(AUFixture::kParamMode).GetInfo().GetValueType(), 1u);
    Param(AUFixture::kParamGain).SetValue(-6.0);
    EXPECT_EQ(Text(Param(AUFixture::kParamGain).GetValueText()), "-6.00 dB");
    EXPECT_EQ(Text(Param(AUFixture::kParamEnabled).GetValueText()), "1");
    // Text goes through the same range as values: 100 lies above the maximum of 12 and is stored
    // as 12.
    Param(AUFixture::kParamGain).SetValueFromText("100");
    EXPECT_EQ(Param(AUFixture::kParamGain).GetValue(), 12.0) << "clamped to the maximum";
    double value = 0;
    EXPECT_TRUE(Param(AUFixture::kParamEnabled).GetInfo().GetValueToText()->TextToValue("no", value));
    EXPECT_EQ(value, 0.0);
}

TEST_F(CAUHostParamAdapterTest, MappersFollowTheDisplayFlagAndAParameterWithoutInformationGetsALinearOne)
{
    EXPECT_NE(dynamic_cast<DataModel::Objects::CLogPositionMapper*>(Param(AUFixture::kParamFreq).GetInfo().GetPositionMapper()),
              nullptr);
    const auto& blank = Param(AUFixture::kParamNoInfo).GetInfo();
    EXPECT_STREQ(blank.GetName(), "");
    ASSERT_NE(blank.GetPositionMapper(), nullptr);
    // Without information from the unit, the mapper is linear over 0 to 1, so value and position
    // are the same number.
    EXPECT_DOUBLE_EQ(blank.GetPositionMapper()->ValueToPosition(0.25), 0.25);
    EXPECT_DOUBLE_EQ(blank.GetPositionMapper()->PositionToValue(1.0), 1.0);
}

TEST_F(CAUHostParamAdapterTest, SettingTheCurrentValueSendsNothing)
{
    int gainEvents = 0;
    int modeEvents = 0;
    TS::CFunctionCommand onGain([&] { ++gainEvents; });
    TS::CFunctionCommand onMode([&] { ++modeEvents; });
    Param(AUFixture::kParamGain).GetValueChangedEventProvider().AddListenerRef(onGain);
    Param(AUFixture::kParamMode).GetValueChangedEventProvider().AddListenerRef(onMode);
    uint32_t writes = Read<uint32_t>(m_unit, AUFixture::kSetParameterCount);
    // Gain already stands at 0, so the unit must see no write. Mode then changes to 3 and adds
    // exactly one.
    Param(AUFixture::kParamGain).SetValue(0.0);
    EXPECT_EQ(Read<uint32_t>(m_unit, AUFixture::kSetParameterCount), writes);
    Param(AUFixture::kParamMode).SetValue(3.0);
    EXPECT_EQ(Read<uint32_t>(m_unit, AUFixture::kSetParameterCount), writes + 1);
    // The mode event serves as a marker: once it has come through the run loop, an event for the
    // earlier gain call would have had its chance too.
    ASSERT_TRUE(PumpUntil([&] { return modeEvents == 1; }));
    EXPECT_EQ(gainEvents, 0);
    // The listeners are locals of the test, while the adapters live on until TearDown, so they
    // must be removed before the body ends.
    Param(AUFixture::kParamGain).GetValueChangedEventProvider().RemoveListenerRef(onGain);
    Param(AUFixture::kParamMode).GetValueChangedEventProvider().RemoveListenerRef(onMode);
}

TEST_F(CAUHostParamAdapterTest, ValueEventsArriveOnThePumpedRunLoopAtMostEveryNotificationInterval)
{
    int events = 0;
    std::vector<Clock::time_point> arrivals;
    TS::CFunctionCommand onGain([&] {
        ++events;
        arrivals.push_back(Clock::now());
    });
    Param(AUFixture::kParamGain).GetValueChangedEventProvider().AddListenerRef(onGain);
    Param(AUFixture::kParamGain).SetValue(-1.0);
    EXPECT_EQ(events, 0) << "nothing before the run loop runs";
    ASSERT_TRUE(PumpUntil([&] { return events == 1; }));
    // Three changes follow directly on the first event, inside its notification interval. They
    // have to wait for the interval to pass and then arrive as a single event.
    Param(AUFixture::kParamGain).SetValue(-2.0);
    Param(AUFixture::kParamGain).SetValue(-3.0);
    Param(AUFixture::kParamGain).SetValue(-4.0);
    ASSERT_TRUE(PumpUntil([&] { return events == 2; }));
    // The bound of 49 ms leaves a little room for rounding in the timer.
    EXPECT_GE(arrivals[1] - arrivals[0], std::chrono::milliseconds(49));
    // One more pass gives a surplus event the chance to appear before the count is checked again.
    AU::RunLoopRunPending(AU::GetCFRunLoopFromEventLoop(AU::GetMainEventLoop()));
    EXPECT_EQ(events, 2) << "the three changes were folded into one event";
    Param(AUFixture::kParamGain).GetValueChangedEventProvider().RemoveListenerRef(onGain);
}

TEST_F(CAUHostParamAdapterTest, GesturesAreSentOncePerChange)
{
    int begins = 0;
    int ends = 0;
    TS::CFunctionCommand onBegin([&] { ++begins; });
    TS::CFunctionCommand onEnd([&] { ++ends; });
    CAUHostParamAdapter& gain = Param(AUFixture::kParamGain);
    gain.GetBeginCaptureEventProvider().AddListenerRef(onBegin);
    gain.GetEndCaptureEventProvider().AddListenerRef(onEnd);
    // An end without a begin sends nothing, and the second begin below changes nothing, so the
    // four calls make one begin event and one end event.
    gain.EndCapture();
    gain.BeginCapture();
    gain.BeginCapture();
    // The capture state changes with the call itself; the events alone wait for the run loop.
    EXPECT_TRUE(gain.IsCapturing());
    gain.EndCapture();
    ASSERT_TRUE(PumpUntil([&] { return begins == 1 && ends == 1; }));
    EXPECT_FALSE(gain.IsCapturing());
    gain.GetBeginCaptureEventProvider().RemoveListenerRef(onBegin);
    gain.GetEndCaptureEventProvider().RemoveListenerRef(onEnd);
}

} // namespace Vesk::Audio::AUHost
