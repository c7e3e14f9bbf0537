/*
 * Checks how a parameter's value is mapped to a widget position and back, and how a widget drives
 * its parameter. The config does the arithmetic from a parameter record plus zoom, offset,
 * reverse, log scale and a count of positions, and raises an event when one of these changes the
 * mapping. The viewer follows a connected parameter through such a mapping; the control adds
 * writing, gestures, reset and a fine mode that refines the positions. Records are filled before a
 * control or viewer is connected, and after a disconnect the last position stays but nothing is
 * followed or written.
 */
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/datamodel/controls/CParamViewer.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::DataModel::Controls {
namespace {

using Objects::CCaptureParam;
using Objects::CParamInfo;
using TestSupport::CRecordingListener;

// Builds a record in which only the type, range and default matter to these tests; the three texts
// after the name are left null.
CParamInfo Record(std::uint32_t type, double min, double max, double defaultValue = 0.0)
{
    return CParamInfo(type, "p", nullptr, nullptr, nullptr, min, max, defaultValue);
}

TEST(CParamViewerConfigTest, PositionsCount)
{
    const CParamInfo integer = Record(Objects::kParamInteger, -3.0, 3.0);
    CParamViewerConfig config;
    CRecordingListener mapping(config.GetMappingChangedEvent());
    config.SetPositionsCount(3);
    EXPECT_EQ(config.GetPositionsCount(), 3);
    EXPECT_EQ(mapping.GetCount(), 1);
    // Connecting an integer record replaces the requested 3 by one position for each whole value:
    // -3 to 3 makes 7. Zero is then 3 of 6 steps along, at 0.5.
    config.SetParamInfo(integer);
    EXPECT_EQ(config.GetPositionsCount(), 7);
    EXPECT_DOUBLE_EQ(config.ValueToPosition(true, 0.0), 0.5);
    config.SetPositionsCount(3);
    EXPECT_EQ(config.GetPositionsCount(), 3);
    // A count below the number of whole values is accepted, as with 3 above, but 20 is more than
    // the record has and is capped at 7.
    config.SetPositionsCount(20);
    EXPECT_EQ(config.GetPositionsCount(), 7);

    CParamViewerConfig plain;
    // Without a record there is no cap. Zero is raised to 1, so a count of no positions cannot
    // occur, and -5 is stored as -1, the count that the fine mode table pairs with a stepless
    // parameter.
    struct {
        int request;
        int stored;
    } const cases[] = {{0, 1}, {-5, -1}, {4, 4}};
    for (const auto& entry : cases) {
        plain.SetPositionsCount(entry.request);
        EXPECT_EQ(plain.GetPositionsCount(), entry.stored) << entry.request;
    }

    // One position: every value at 0, every position converts to the value at normalised 0.
    const CParamInfo continuous = Record(Objects::kParamContinuous, 10.0, 20.0);
    CParamViewerConfig single(&continuous);
    single.SetPositionsCount(1);
    // Without the single position, 17 in 10..20 would sit at 0.7, and position 0.8 would give 18.
    EXPECT_EQ(single.ValueToPosition(true, 17.0), 0.0);
    EXPECT_EQ(single.PositionToValue(0.8), 10.0);
}

TEST(CParamViewerConfigTest, SnappingOfTwoStateRecords)
{
    const CParamInfo unit = Record(Objects::kParamBoolean, 0.0, 1.0);
    const CParamInfo shifted = Record(Objects::kParamTrigger, 10.0, 11.0);
    CParamViewerConfig a(&unit);
    CParamViewerConfig b(&shifted);
    EXPECT_EQ(a.GetPositionsCount(), 2);
    // Two positions split the travel at the middle: 0.49 rounds down to the first state and 0.5 up
    // to the second. The second record shows that the results are the ends of its range, 10 and
    // 11, and not a bare 0 and 1.
    struct {
        CParamViewerConfig* config;
        double position;
        double value;
    } const cases[] = {{&a, 0.49, 0.0}, {&a, 0.5, 1.0}, {&b, 0.0, 10.0}, {&b, 1.0, 11.0}};
    for (const auto& entry : cases)
        EXPECT_EQ(entry.config->PositionToValue(entry.position), entry.value) << entry.position;
    const CParamInfo integer = Record(Objects::kParamInteger, 0.0, 10.0);
    CParamViewerConfig c(&integer);
    // Whole values from 0 to 10 lie 0.1 apart, so 0.26 is 2.6 steps and snaps to 3.
    EXPECT_EQ(c.PositionToValue(0.26), 3.0);
    EXPECT_EQ(c.PositionToValue(0.0), 0.0);
}

TEST(CParamViewerConfigTest, ZoomOffsetReverseAndLog)
{
    const CParamInfo unit = Record(Objects::kParamContinuous, 0.0, 1.0, 0.25);
    CParamViewerConfig config(&unit);
    CRecordingListener zoom(config.GetZoomChangedEvent());
    CRecordingListener offset(config.GetOffsetChangedEvent());
    // The zoom stretches positions around the offset: (value - offset) * zoom + offset. For 0.25
    // this is -0.25 * 2 + 0.5 = 0, and for 0.75 it is 1, so the view shows the middle half of the
    // range. The calls that pass false apply the zoom.
    config.SetZoom(2.0);
    config.SetOffset(0.5);
    EXPECT_DOUBLE_EQ(config.ValueToPosition(false, 0.25), 0.0);
    EXPECT_DOUBLE_EQ(config.ValueToPosition(false, 0.75), 1.0);
    EXPECT_DOUBLE_EQ(config.ValueToPosition(false, 0.5), 0.5); // the offset stays in place
    EXPECT_DOUBLE_EQ(config.PositionToValue(0.0), 0.25);
    EXPECT_EQ(zoom.GetCount(), 1);
    EXPECT_EQ(offset.GetCount(), 1);
    // A zoom below 1 would show more than the whole range, so it is raised to 1. That still
    // differs from the previous 2, hence a second event.
    config.SetZoom(0.5);
    EXPECT_EQ(config.GetZoom(), 1.0);
    EXPECT_EQ(zoom.GetCount(), 2);

    CParamViewerConfig reversed(&unit);
    CRecordingListener reverse(reversed.GetReverseChangedEvent());
    reversed.SetReverse(true);
    // Setting the same direction again raises no event.
    reversed.SetReverse(true);
    EXPECT_EQ(reverse.GetCount(), 1);
    EXPECT_EQ(reversed.ValueToPosition(true, 0.0), 1.0);
    EXPECT_EQ(reversed.GetRangeStartPosition(false), 0.0);
    // The default 0.25 is mirrored to 1 - 0.25.
    EXPECT_DOUBLE_EQ(reversed.GetDefaultPosition(true), 0.75);

    const CParamInfo audio = Record(Objects::kParamContinuous, 20.0, 20000.0);
    CParamViewerConfig log(&audio);
    log.SetLogScale(true);
    // On a log scale the middle is the geometric mean of the ends: sqrt(20 * 20000) is about
    // 632.46, where a linear scale would give 10010. The way back gets a wider tolerance, because
    // a small error in position grows to thousands of times its size in the value here.
    EXPECT_NEAR(log.ValueToPosition(true, 632.455532), 0.5, 1e-6);
    EXPECT_NEAR(log.PositionToValue(0.5), 632.455532, 1e-4);
    EXPECT_EQ(log.ValueToPosition(true, 20.0), 0.0);

    // Positions zoom: 11 positions, zoom 4, base factor 2.
    CParamViewerConfig grid(&unit);
    grid.SetPositionsCount(11);
    grid.EnablePositionsZoom(true);
    grid.SetPositionsZoomBaseFactor(2);
    grid.SetZoom(4.0);
    // Zoom multiplies the gaps between positions, not the positions: 10 gaps * 4 + 1 = 41. A
    // quarter of the 40 gaps is in view, which again makes 11 positions. With the limit of 2 the
    // result is 10 * 2 + 1 = 21.
    EXPECT_EQ(grid.GetActualPositionsCount(), 41);
    EXPECT_DOUBLE_EQ(grid.GetVisiblePositionsCount(), 11.0);
    grid.SetMaxPositionsZoom(2);
    EXPECT_EQ(grid.GetActualPositionsCount(), 21);

    // No record.
    CParamViewerConfig bare;
    EXPECT_EQ(bare.PositionToValue(0.7), 0.0);
    EXPECT_EQ(bare.GetDefaultPosition(true), 0.0);
}

TEST(CParamViewerConfigTest, FollowsItsRecord)
{
    CParamInfo record = Record(Objects::kParamContinuous, 0.0, 10.0);
    CParamViewerConfig config(&record);
    CRecordingListener mapping(config.GetMappingChangedEvent());
    // The config listens to the record, so a new maximum moves 10 from the end of the range to its
    // middle without any call on the config.
    record.SetMax(20.0);
    EXPECT_EQ(mapping.GetCount(), 1);
    EXPECT_DOUBLE_EQ(config.ValueToPosition(true, 10.0), 0.5);
    config.Disconnect();
    record.SetMax(40.0);
    // Still 1: neither the disconnect nor the later change of the record raises a mapping event.
    EXPECT_EQ(mapping.GetCount(), 1);
    EXPECT_EQ(config.GetParamInfo(), nullptr);
}

TEST(CParamControlTest, FineModeTable)
{
    // One row of the fine mode table: count and ratio are set first, and the After fields hold the
    // state once fine mode has been requested.
    struct CCase {
        const char* label;
        std::uint32_t type;
        int count;
        int ratio;
        bool fineAfter;
        int countAfter;
    };
    // Fine mode splits each gap into ratio parts: (10 - 1) * 10 + 1 = 91 and (5 - 1) * 3 + 1 = 13.
    // A count of -1 has no gaps to split and stays. A boolean would get 11 positions but is capped
    // at 2, so nothing is gained and the mode turns itself off.
    const CCase cases[] = {
        {"continuous", Objects::kParamContinuous, -1, 10, true, -1},
        {"boolean is capped and switches back", Objects::kParamBoolean, 2, 10, false, 2},
        {"continuous with 10 positions", Objects::kParamContinuous, 10, 10, true, 91},
        {"ratio 3", Objects::kParamContinuous, 5, 3, true, 13},
    };
    for (const CCase& entry : cases) {
        SCOPED_TRACE(entry.label);
        CCaptureParam param;
        param.GetInfoRecord().CopyFrom(Record(entry.type, 0.0, 1.0));
        CParamControl control(&param);
        control.SetPositionsCount(entry.count);
        control.SetFineRatio(entry.ratio);
        control.SetFineMode(true);
        EXPECT_EQ(control.IsFineMode(), entry.fineAfter);
        EXPECT_EQ(control.GetPositionsCount(), entry.countAfter);
        control.SetFineMode(false);
        // Leaving fine mode must bring back the requested count, not one worked out from the fine
        // count.
        EXPECT_EQ(control.GetPositionsCount(), entry.count);
    }

    CParamControl control;
    control.SetFineRatio(0);
    EXPECT_EQ(control.GetFineRatio(), 1);
    control.SetFineRatio(1);
    EXPECT_EQ(control.GetFineRatio(), 1);
    // Changing the ratio in fine mode recomputes with the new ratio.
    control.SetFineRatio(10);
    control.SetPositionsCount(10);
    control.SetFineMode(true);
    EXPECT_EQ(control.GetPositionsCount(), 91);
    // The new count starts from the 10 positions requested, (10 - 1) * 2 + 1 = 19. Starting from
    // the 91 would give 181.
    control.SetFineRatio(2);
    EXPECT_EQ(control.GetPositionsCount(), 19);
}

// A gesture: the widget's listeners hear the capture before the parameter and the release after;
// the viewer (registered first) moves before later listeners of the parameter run.
TEST(CParamControlTest, GestureDrivesTheParameterInOrder)
{
    CCaptureParam param;
    param.GetInfoRecord().CopyFrom(Record(Objects::kParamContinuous, 0.0, 10.0, 2.0));
    CParamControl control(&param);
    std::vector<std::string> events;
    // Appends its text to the shared log when its event fires, so the order across several
    // providers can be compared as one list.
    struct CLog : Core::ICommand {
        CLog(std::vector<std::string>& log, const char* text) : log(log), text(text) {}
        void Execute() override { log.emplace_back(text); }
        std::vector<std::string>& log;
        const char* text;
    };
    CLog controlBegin(events, "control begin"), controlEnd(events, "control end");
    CLog paramBegin(events, "param begin"), paramEnd(events, "param end"), paramValue(events, "param value");
    CLog position(events, "position");
    control.GetBeginCaptureEventProvider().AddListenerRef(controlBegin);
    control.GetEndCaptureEventProvider().AddListenerRef(controlEnd);
    param.GetBeginCaptureEventProvider().AddListenerRef(paramBegin);
    param.GetEndCaptureEventProvider().AddListenerRef(paramEnd);
    param.GetValueChangedEventProvider().AddListenerRef(paramValue);
    control.GetPositionChangedEvent().AddListenerRef(position);

    control.BeginCapture();
    // The repeated begin and the repeated end below add no entries to the log: a gesture is opened
    // and closed once, without counting calls.
    control.BeginCapture();
    EXPECT_TRUE(control.GetParamCapture().IsCapturing());
    control.SetPosition(0.5);
    control.SetPosition(1.5); // clamped to 1
    control.EndCapture();
    control.EndCapture();
    EXPECT_EQ(param.GetValue(), 10.0);
    EXPECT_EQ(events, (std::vector<std::string>{"control begin", "param begin", "position", "param value", "position",
                                                "param value", "param end", "control end"}));
    EXPECT_FALSE(control.GetParamCapture().IsCapturing());

    // Reset: the record's default, or the metadata's "default_value" when there is one.
    control.ResetToDefault();
    EXPECT_EQ(param.GetValue(), 2.0);
    Objects::CMTSharedMetadata metadata;
    metadata.AddParam("default_value", Record(Objects::kParamContinuous, 0.0, 10.0, 7.0));
    CCaptureParam described;
    described.GetInfoRecord().CopyFrom(
        CParamInfo(Objects::kParamContinuous, "d", nullptr, nullptr, nullptr, 0.0, 10.0, 2.0, nullptr, &metadata));
    // Moves the control to another parameter. Since described is declared after control, it is
    // destroyed first; the Disconnect below makes the control let go of it before that.
    control.Connect(&described);
    control.ResetToDefault();
    EXPECT_EQ(described.GetValue(), 7.0);

    // Disabled: no writes; gestures still work.
    control.SetEnabled(false);
    control.SetPosition(0.0);
    EXPECT_EQ(described.GetValue(), 7.0);
    control.Disconnect();
    control.SetEnabled(true);
    // Enabled again but connected to nothing, so the write has no target and the former parameter
    // keeps its 7.
    control.SetPosition(0.0);
    EXPECT_EQ(described.GetValue(), 7.0);
    EXPECT_EQ(control.GetCaptureObject(), nullptr);
}

TEST(CParamViewerTest, FollowsValueAndCapture)
{
    CCaptureParam param;
    param.GetInfoRecord().CopyFrom(Record(Objects::kParamContinuous, 0.0, 10.0));
    CParamViewer viewer(&param);
    CRecordingListener moved(viewer.GetPositionChangedEvent());
    param.SetValue(5.0);
    EXPECT_DOUBLE_EQ(viewer.GetPosition(), 0.5);
    EXPECT_EQ(moved.GetCount(), 1);
    // Within one position step nothing moves.
    viewer.SetPositionsCount(3);
    // Taken after the count is changed, so an event from that change is not mistaken for a move.
    // With 3 positions at 0, 0.5 and 1, the value 5.1 lies at 0.51 and snaps back to 0.5.
    const int before = moved.GetCount();
    param.SetValue(5.1);
    EXPECT_EQ(moved.GetCount(), before);
    param.BeginCapture();
    // The parameter's gesture and the viewer's own are separate states: a capture begun on the
    // parameter shows only in GetParamCapture.
    EXPECT_TRUE(viewer.GetParamCapture().IsCapturing());
    EXPECT_FALSE(viewer.IsCapturing());
    param.EndCapture();
    EXPECT_FALSE(viewer.GetParamCapture().IsCapturing());
    EXPECT_TRUE(viewer.IsValueInView());
    viewer.Disconnect();
    param.SetValue(0.0);
    // The position keeps its last value, where following the parameter would have moved it to 0.
    EXPECT_DOUBLE_EQ(viewer.GetPosition(), 0.5);
    EXPECT_FALSE(viewer.IsValueInView());
}

} // namespace
} // namespace Vesk::DataModel::Controls
