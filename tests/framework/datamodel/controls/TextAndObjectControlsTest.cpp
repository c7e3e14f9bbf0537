/*
 * Checks the controls that show a parameter as text and those bound to strings, curves, surfaces
 * and actions. Typed text is announced as it stands, parsed into the parameter, then replaced by
 * the text of the value the parameter actually holds. The other controls forward changes and
 * gestures of the object they are connected to. They share the same rules: an equal text is not
 * announced, a repeated begin opens no second gesture, and after a disconnect the former object is
 * no longer heard.
 */
#include "framework/datamodel/controls/CActionControl.h"
#include "framework/datamodel/controls/CBaseParamTextViewer.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/datamodel/controls/CCurveViewer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/datamodel/objects/CAction.h"
#include "framework/datamodel/objects/CCaptureCurve.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "framework/datamodel/objects/CCaptureSurface.h"
#include "framework/math/TBinaryFunction.h"
#include "tests/support/CScopedLocale.h"
#include "tests/support/datamodel/CRecordingListener.h"

namespace Vesk::DataModel::Controls {
namespace {

using Objects::CCaptureParam;
using Objects::CParamInfo;
using TestSupport::CRecordingListener;

TEST(ParamTextViewersTest, TextToValueTable)
{
    // German writes the decimal sign as a comma. Parsing that followed the locale would stop at
    // the point and read "2.5" as 2.
    TestSupport::CScopedLocale german("de_DE.UTF-8");
    // Text after a number is ignored, and an integer drops its fraction. The words yes and no
    // count only for boolean and trigger types and only in lower case. Type 7 keeps its fraction,
    // unlike the integer row.
    struct {
        const char* text;
        std::uint32_t type;
        bool ok;
        double value;
    } const cases[] = {
        {"12px", Objects::kParamInteger, true, 12.0},
        {"1.5", Objects::kParamInteger, true, 1.0},
        {"yes", Objects::kParamBoolean, true, 1.0},
        {"no", Objects::kParamTrigger, true, 0.0},
        {"yes", Objects::kParamInteger, false, 0.0},
        {"1e3", Objects::kParamContinuous, true, 1000.0},
        {"2.5", 7, true, 2.5},
        {"Yes", Objects::kParamBoolean, false, 0.0},
        {"x1", Objects::kParamContinuous, false, 0.0},
        {nullptr, Objects::kParamContinuous, false, 0.0},
    };
    for (const auto& entry : cases) {
        // A start value that no row expects: a failed conversion must return false and leave the
        // output untouched, so -7 has to survive.
        double value = -7.0;
        EXPECT_EQ(CBaseParamTextViewer::TextToValue(entry.text, value, entry.type), entry.ok)
            << (entry.text ? entry.text : "null");
        EXPECT_EQ(value, entry.ok ? entry.value : -7.0) << (entry.text ? entry.text : "null");
    }
}

TEST(ParamTextViewersTest, ControlShowsTypedThenActualText)
{
    CCaptureParam boolean;
    boolean.GetInfoRecord().CopyFrom(CParamInfo(Objects::kParamBoolean, "b", nullptr, nullptr, nullptr, 0.0, 1.0));
    // The number format is chosen from the record only when the parameter is passed to the
    // constructor: a boolean then shows no decimals. A viewer connected later keeps the default of
    // one decimal.
    CParamTextViewer atOnce(&boolean);
    EXPECT_STREQ(atOnce.GetConverter().GetConverter().GetFormat(), "%.0f");
    CParamTextViewer later;
    later.Connect(&boolean);
    EXPECT_STREQ(later.GetConverter().GetConverter().GetFormat(), "%.1f");

    CCaptureParam param;
    param.GetInfoRecord().CopyFrom(CParamInfo(Objects::kParamContinuous, "p", nullptr, nullptr, nullptr, 0.0, 10.0));
    param.SetValue(2.0);
    CParamTextControl control(&param);
    EXPECT_STREQ(control.GetValue(), "2.00");
    std::vector<std::string> texts;
    // Notes the text shown at each event, which makes the short-lived typed text visible to the
    // test.
    struct CProbe : Core::ICommand {
        CProbe(std::vector<std::string>& texts, CParamTextControl& control) : texts(texts), control(control) {}
        void Execute() override { texts.emplace_back(control.GetValue()); }
        std::vector<std::string>& texts;
        CParamTextControl& control;
    } probe(texts, control);
    control.GetValueChangedEventProvider().AddListenerRef(probe);
    // Two events: the typed text first, then the text of the unchanged value, because "abc" is not
    // a number and the parameter stays at 2.
    control.SetValue("abc");
    EXPECT_EQ(texts, (std::vector<std::string>{"abc", "2.00"}));
    EXPECT_EQ(param.GetValue(), 2.0);
    texts.clear();
    // The parameter clamps 20 to its maximum of 10, so the text finally shown is that of the
    // stored value and not of the typed one.
    control.SetValue("20");
    EXPECT_EQ(param.GetValue(), 10.0);
    EXPECT_EQ(texts.back(), "10.00");

    CRecordingListener begins(control.GetBeginCaptureEventProvider());
    control.BeginCapture();
    control.BeginCapture();
    EXPECT_EQ(begins.GetCount(), 1);
    EXPECT_TRUE(param.IsCapturing());
    control.EndCapture();
    control.EndCapture();
    EXPECT_FALSE(param.IsCapturing());
    // Connecting to null keeps the text and fires nothing.
    const std::size_t before = texts.size();
    control.Disconnect();
    EXPECT_STREQ(control.GetValue(), "10.00");
    EXPECT_EQ(texts.size(), before);
    // The probe is registered by reference and declared after the control, so it is destroyed
    // first; left in place, the provider would keep a reference to a dead object.
    control.GetValueChangedEventProvider().RemoveListenerRef(probe);
}

// The viewer formats each text into room it keeps: a text longer, shorter or equal to the last
// one shows exactly, and only a change is announced.
TEST(ParamTextViewersTest, ViewerShowsEachTextWholeAndAnnouncesOnlyChanges)
{
    CCaptureParam param;
    // The range is wide enough that 123456789 is stored as it is and not clamped.
    param.GetInfoRecord().CopyFrom(CParamInfo(Objects::kParamContinuous, "p", nullptr, nullptr, nullptr, -1e9, 1e9));
    param.SetValue(1.0);
    CParamTextViewer viewer(&param);
    viewer.GetConverter().SetTemplate("{value} is the value shown by this viewer");
    std::vector<std::string> texts;
    struct CProbe : Core::ICommand {
        CProbe(std::vector<std::string>& texts, CParamTextViewer& viewer) : texts(texts), viewer(viewer) {}
        void Execute() override { texts.emplace_back(viewer.GetValue()); }
        std::vector<std::string>& texts;
        CParamTextViewer& viewer;
    } probe(texts, viewer);
    viewer.GetValueChangedEventProvider().AddListenerRef(probe);
    // The new template is already applied without a change of value. The probe was added after it,
    // so this text is missing from the list below.
    EXPECT_STREQ(viewer.GetValue(), "1.0 is the value shown by this viewer");
    param.SetValue(123456789.0);
    viewer.UpdateText(); // nothing changed since
    viewer.GetConverter().SetTemplate("{value}");
    param.SetValue(-2.0);
    param.SetValue(-2.0);
    param.SetValue(1.0);
    // Four texts from six calls: UpdateText and the second -2.0 produce the text already shown and
    // stay silent. The change of template alone does give a new text and is announced.
    EXPECT_EQ(texts, (std::vector<std::string>{"123456789.0 is the value shown by this viewer", "123456789.0", "-2.0", "1.0"}));
    // As above, the probe dies before the viewer and has to be removed first.
    viewer.GetValueChangedEventProvider().RemoveListenerRef(probe);
}

TEST(ObjectControlsTest, StringViewerAndControl)
{
    Objects::CCaptureString a("same");
    Objects::CCaptureString b("same");
    Objects::CCaptureString c("other");
    CStringControl control;
    // Before the first connect the text is null and not empty, so a caller has to check it, while
    // the info already offers an empty default.
    EXPECT_EQ(control.GetValue(), nullptr);
    EXPECT_STREQ(control.GetInfo().GetDefault(), "");
    CRecordingListener changes(control.GetValueChangedEventProvider());
    control.Connect(&a);
    EXPECT_EQ(changes.GetCount(), 1);
    // Another object with equal text: the contents are compared, not the objects, so nothing is
    // announced.
    control.Connect(&b);
    EXPECT_EQ(changes.GetCount(), 1);
    control.Connect(&c);
    EXPECT_EQ(changes.GetCount(), 2);
    control.SetValue("typed");
    EXPECT_STREQ(c.GetValue(), "typed");
    EXPECT_EQ(changes.GetCount(), 3);
    control.BeginCapture();
    control.BeginCapture();
    EXPECT_TRUE(c.IsCapturing());
    // One end closes the gesture although begin was called twice.
    control.EndCapture();
    EXPECT_FALSE(c.IsCapturing());
    control.Disconnect();
    // Disconnecting raises no event, and the later write to c is not heard.
    EXPECT_EQ(changes.GetCount(), 3);
    c.SetValue("later");
    EXPECT_EQ(changes.GetCount(), 3);
}

TEST(ObjectControlsTest, CurveAndSurfaceViewers)
{
    Objects::CCaptureCurve curve;
    curve.GetInfoRecord().SetXInfo(CParamInfo(Objects::kParamInteger, "x", nullptr, nullptr, nullptr, 0.0, 10.0));
    curve.GetInfoRecord().SetYInfo(CParamInfo(Objects::kParamContinuous, "y", nullptr, nullptr, nullptr, 0.0, 20.0));
    CCurveViewer viewer;
    // With no curve connected the position is 0 instead of an error.
    EXPECT_EQ(viewer.GetYPositionAt(true, 0.5), 0.0);
    CRecordingListener changed(viewer.GetChangedEvent());
    CRecordingListener display(viewer.GetDisplayChangedEvent());
    CRecordingListener zoom(viewer.GetZoomChangedEvent());
    viewer.Connect(&curve);
    // The x axis takes its count from the integer record: 0 to 10 makes 11 positions.
    EXPECT_EQ(viewer.GetXViewerConfig().GetPositionsCount(), 11);
    EXPECT_DOUBLE_EQ(viewer.GetYPositionAt(false, 0.5), 0.25); // identity: 5 of 0..20
    // Connecting has already raised some events, so the zoom is judged by the increase. It is set
    // on the y axis config, and the viewer passes it on through its own zoom, display and changed
    // events.
    const int before = changed.GetCount();
    viewer.GetYViewerConfig().SetZoom(2.0);
    EXPECT_EQ(zoom.GetCount(), 1);
    EXPECT_GE(display.GetCount(), 1);
    EXPECT_GT(changed.GetCount(), before);
    curve.BeginCapture();
    // Here the viewer itself reports the gesture of its object, where a parameter viewer keeps the
    // two apart.
    EXPECT_TRUE(viewer.IsCapturing());
    curve.EndCapture();
    viewer.Disconnect();
    // The axis configs must drop their records too, since those belong to the curve.
    EXPECT_EQ(viewer.GetXViewerConfig().GetParamInfo(), nullptr);

    Objects::CCaptureSurface surface(new Math::TBinaryFunction<&Math::FunctionsLibrary::Product>());
    surface.GetInfoRecord().SetXInfo(CParamInfo(Objects::kParamContinuous, "x", nullptr, nullptr, nullptr, 0.0, 4.0));
    surface.GetInfoRecord().SetYInfo(CParamInfo(Objects::kParamContinuous, "y", nullptr, nullptr, nullptr, 0.0, 4.0));
    surface.GetInfoRecord().SetZInfo(CParamInfo(Objects::kParamContinuous, "z", nullptr, nullptr, nullptr, 0.0, 16.0));
    CSurfaceViewer surfaceViewer;
    EXPECT_EQ(surfaceViewer.GetZPositionAt(true, 1.0, 1.0), 0.0);
    surfaceViewer.Connect(&surface);
    // Positions 0.5 and 1 on axes of 0..4 are 2 and 4; their product 8 lies halfway in 0..16.
    EXPECT_DOUBLE_EQ(surfaceViewer.GetZPositionAt(true, 0.5, 1.0), 0.5);
    surfaceViewer.Disconnect();
}

TEST(ObjectControlsTest, ActionControl)
{
    Objects::CAction action;
    action.SetEnabled(false);
    CActionControl control;
    EXPECT_FALSE(control.IsEnabled());
    CRecordingListener enables(*control.GetEnableEventProvider());
    CRecordingListener infos(control.GetInfoChangedEvent());
    // An unconnected control counts as disabled, and so does this action, so connecting changes
    // nothing and raises no enable event. The info does change and is announced once.
    control.Connect(&action);
    EXPECT_FALSE(control.IsEnabled());
    EXPECT_EQ(enables.GetCount(), 0);
    EXPECT_EQ(infos.GetCount(), 1);
    action.SetEnabled(true);
    EXPECT_EQ(enables.GetCount(), 1);
    EXPECT_TRUE(control.IsEnabled());
    CRecordingListener pushes(control.GetBeginCaptureEventProvider());
    control.BeginCapture();
    control.BeginCapture();
    EXPECT_EQ(pushes.GetCount(), 1);
    control.EndCapture();
    control.Disconnect();
    action.SetEnabled(false);
    // Neither the disconnect nor the action's later change raises an enable event on the control.
    EXPECT_EQ(enables.GetCount(), 1);
}

} // namespace
} // namespace Vesk::DataModel::Controls
