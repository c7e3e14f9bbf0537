// The element handler's shared operations: the element scale and "PIXEL_SCALE_FACTOR", sizes, the
// common widget attributes, blend modes, cursors, mask files, the exposed widget properties and
// the connections of widgets to model objects.
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CRecursiveWidgetGraphics.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/datamodel/CCaptureText.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/controls/CBaseStringViewer.h"
#include "framework/datamodel/controls/CParamControl.h"
#include "framework/datamodel/controls/CParamViewer.h"
#include "framework/graphics/CColorDrawer.h"
#include "framework/graphics/CTextDrawer.h"
#include "framework/gui/CCursor.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "framework/gui/native/CNativeCursor.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include <gtest/gtest.h>
#include <memory>

using namespace Vesk;
using AppEngine::CSkinUIElementsHandler;
using Containers::CNamedAttributes;
using TestSupport::CTestLightWidget;
using TestSupport::SSkinUIFixture;

namespace {

// Feeds hand-made attributes and test widgets to the element handler and checks the resulting
// sizes, flags, child order and messages. SHandlerFixture points the handler's state at a cell, a
// host and a root light widget that it owns itself. Its Attach opens, attaches and closes one
// widget, so repeated calls behave like sibling elements; tests about inheritance call
// BeginElementStyle directly and have to end every element they began. Messages(0) gives the
// errors and Messages(1) the warnings.
CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

// A handler whose base state puts new widgets into a root light widget inside a cell of a given
// scale.
struct SHandlerFixture : SSkinUIFixture {
    // A cell scale other than 1 lets a test tell the share of the enclosing cell from the
    // element's own scaling.
    explicit SHandlerFixture(double cellScale = 1.0) : cell(0, 0, 0, 0, 0, Layout::kVertical)
    {
        cell.SetScaling(cellScale);
        CSkinUIElementsHandler::CHandlerState state;
        state.m_parentLayoutCell = &cell;
        // The host is an adapter around root, so the two fields name the same container in its two
        // forms.
        state.m_containerFrame.widget = &host;
        state.m_containerFrame.lightWidget = &root;
        Handler().SetState(state);
    }
    // The handler lives in the base class and so outlasts the members declared here, which its
    // state points to; it has to let go of them first. The attached widgets belong to the skin
    // data, also in the base, and are taken out of root and cell before these two are destroyed.
    ~SHandlerFixture()
    {
        Handler().ResetState();
        root.RemoveAllChildren();
        cell.RemoveAllChildren();
    }
    CSkinUIElementsHandler& Handler() { return factory.GetElementsHandler(); }
    // Reads a define by having the parser expand its name between dollar signs, as in
    // "$PIXEL_SCALE_FACTOR$".
    std::string Define(const char* name)
    {
        char* out = nullptr;
        parser.ExpandText((std::string("$") + name + "$").c_str(), out);
        // The expanded text is a new array that the caller has to free.
        std::unique_ptr<char[]> owned(out);
        return owned.get();
    }
    // Attaches a new test widget with the attributes and hands it back (owned by the skin data).
    CTestLightWidget* Attach(const CNamedAttributes& attributes, bool mouseSensitiveByDefault = false)
    {
        auto* widget = new CTestLightWidget({10, 10});
        // A marker value: an attribute that changes nothing leaves 0.3, which cannot be confused
        // with 0, 0.5 or 1.
        widget->SetOpacity(0.3F);
        (void)Handler().BeginElementStyle(attributes, false);
        // The result goes into a member because the method itself returns the widget. It is that
        // of the latest call.
        attached = Handler().AttachLightWidget(widget, attributes, mouseSensitiveByDefault, true, true, true, true);
        (void)Handler().DefaultEndElement();
        return widget;
    }

    Layout::CGroupLayoutCell cell;
    CTestLightWidget root{{100, 100}};
    // Wraps root, so it has to be declared after it.
    GUI::CLightWidgetAdapter host{&root, 0};
    bool attached = false;
};

TEST(SkinUIElementsHandler, ThePixelScaleFactorIsTheElementScalingTimesTheEnclosingCellScale)
{
    SHandlerFixture fixture(1.5);
    EXPECT_TRUE(fixture.Handler().BeginElementStyle(Attributes({{"scaling", "2"}}), false));
    // 1.5 from the cell times 2 from the element; a whole number is written without a decimal
    // point.
    EXPECT_EQ(fixture.Define("PIXEL_SCALE_FACTOR"), "3");
    fixture.Handler().EndElementStyle();

    SHandlerFixture tenth(0.1);
    EXPECT_TRUE(tenth.Handler().BeginElementStyle(CNamedAttributes(), false));
    // Written with 17 significant digits, enough for the text to give back exactly the same
    // double.
    EXPECT_EQ(tenth.Define("PIXEL_SCALE_FACTOR"), "0.10000000000000001");
    tenth.Handler().EndElementStyle();
}

TEST(SkinUIElementsHandler, AScalingThatIsNoFormulaFailsTheElementAndLeavesOne)
{
    SHandlerFixture fixture;
    EXPECT_FALSE(fixture.Handler().BeginElementStyle(Attributes({{"scaling", "2x"}}), false));
    // After the failure the scaling falls back to 1.
    EXPECT_EQ(fixture.Handler().GetElementScaling(), 1.0);
    ASSERT_FALSE(fixture.Messages(0).empty());
    // Only the end of the message is compared; the text before the colon is left open.
    EXPECT_NE(fixture.Messages(0).back().find(":'2x' is an invalid formula."), std::string::npos);
    // The failed element still has to be ended.
    fixture.Handler().EndElementStyle();
}

TEST(SkinUIElementsHandler, ScaledSizesRoundHalfAwayFromZeroAndIgnoreWhatIsNoNumber)
{
    struct SCase {
        const char* width;
        int expected;
    };
    // A half goes up to 13, while 12.4 goes down to 12. A negative number or a word leaves the
    // widget's 40, but "true" counts as the number 1.
    const SCase cases[] = {{"12.5", 13}, {"12.6", 13}, {"12.4", 12}, {"-1", 40}, {"wide", 40}, {"true", 1}};
    SHandlerFixture fixture;
    for (const SCase& c : cases) {
        // A fresh widget for each case, so that 40 and 30 are the sizes it starts from.
        CTestLightWidget widget({40, 30});
        fixture.Handler().ApplyScaledSize(widget, Attributes({{"width", c.width}}));
        EXPECT_EQ(widget.GetSize().width, c.expected) << c.width;
        // Without a height attribute the height is not touched.
        EXPECT_EQ(widget.GetSize().height, 30) << c.width;
    }
}

TEST(SkinUIElementsHandler, TextColourIsInheritedAndAValueWithoutHashIsIgnored)
{
    SHandlerFixture fixture;
    CSkinUIElementsHandler& handler = fixture.Handler();
    (void)handler.BeginElementStyle(Attributes({{"text_color", "#102030"}}), false);
    (void)handler.BeginElementStyle(CNamedAttributes(), false);
    // The second element has no attributes and shows the colour of the one around it.
    EXPECT_EQ(handler.GetTextColor().g, 0x20);
    (void)handler.BeginElementStyle(Attributes({{"text_color", "405060"}}), false);
    // Still the inherited blue; 60 would mean that the value without a hash was read.
    EXPECT_EQ(handler.GetTextColor().b, 0x30);
    for (int i = 0; i < 3; ++i)
        handler.EndElementStyle();
}

TEST(SkinUIElementsHandler, OpacityIsAPercentageOrANumberClampedAndAnEmptyValueChangesNothing)
{
    struct SCase {
        const char* value;
        float expected;
    };
    // "150%" is 1.5 and is limited to 1. A bare number is not a percentage, so "3" is also limited
    // to 1, and "-1" becomes 0. The empty value keeps the 0.3 that Attach has set.
    const SCase cases[] = {{"50%", 0.5F}, {"0.5", 0.5F}, {"150%", 1.0F}, {"3", 1.0F}, {"-1", 0.0F}, {"", 0.3F}};
    SHandlerFixture fixture;
    for (const SCase& c : cases) {
        CTestLightWidget* widget = fixture.Attach(Attributes({{"opacity", c.value}}));
        EXPECT_FLOAT_EQ(widget->GetOpacity(), c.expected) << c.value;
    }
}

TEST(SkinUIElementsHandler, VisibleFocusAndMouseSensitivityFollowTheirDefaults)
{
    SHandlerFixture fixture;
    EXPECT_FALSE(fixture.Attach(Attributes({{"visible", "0"}}))->IsShown());
    // "no" is not taken as false, so the widget stays visible; "0" in the line above hides it.
    EXPECT_TRUE(fixture.Attach(Attributes({{"visible", "no"}}))->IsShown());
    // Without an attribute that bears on it, mouse sensitivity is the default passed by the
    // caller.
    EXPECT_TRUE(fixture.Attach(CNamedAttributes(), true)->IsMouseSensitive());
    EXPECT_FALSE(fixture.Attach(CNamedAttributes(), false)->IsMouseSensitive());
    // Being a drag source makes the widget sensitive to the mouse even though the default is
    // false.
    EXPECT_TRUE(fixture.Attach(Attributes({{"drag_source_ids", "x"}}), false)->IsMouseSensitive());
    EXPECT_TRUE(fixture.Attach(Attributes({{"auto_focus", "yes"}}))->IsAutoFocus());
    EXPECT_FALSE(fixture.Attach(Attributes({{"accept_focus", "false"}}))->AcceptsFocus());
    EXPECT_FALSE(fixture.Attach(Attributes({{"enabled", "0"}}))->IsEnabled());
}

TEST(SkinUIElementsHandler, AttachedWidgetsJoinTheirParentInDocumentOrderWithACellEach)
{
    SHandlerFixture fixture(2.0);
    CTestLightWidget* first = fixture.Attach(CNamedAttributes());
    CTestLightWidget* second = fixture.Attach(Attributes({{"flex", "1"}}));
    EXPECT_TRUE(fixture.attached);
    // The children come in drawing order, which has to match the order of the elements.
    const auto children = SSkinUIFixture::Children(fixture.root);
    ASSERT_EQ(children.size(), 2U);
    EXPECT_EQ(children[0], first);
    EXPECT_EQ(children[1], second);
}

// A nested build (a sub-skin, a collection item) starts from the saved state: its widgets go
// after the last widget the enclosing build closed, before the ones that follow.
TEST(SkinUIElementsHandler, ANestedBuildInsertsAfterTheWidgetLastClosed)
{
    SHandlerFixture fixture;
    CTestLightWidget* first = fixture.Attach(CNamedAttributes());
    // The state is a copy taken while the first widget is the last one closed, and it remembers
    // that widget as the point of insertion.
    const CSkinUIElementsHandler::CHandlerState saved = fixture.Handler().GetState();
    EXPECT_EQ(saved.m_insertionFrame.lightWidget, first);
    CTestLightWidget* last = fixture.Attach(CNamedAttributes());
    // Going back to the saved state also moves the point of insertion back behind the first
    // widget, although another one follows it by now.
    fixture.Handler().SetState(saved);
    CTestLightWidget* nested = fixture.Attach(CNamedAttributes());
    const auto children = SSkinUIFixture::Children(fixture.root);
    ASSERT_EQ(children.size(), 3U);
    EXPECT_EQ(children[0], first);
    // Simply appending would have given first, last, nested.
    EXPECT_EQ(children[1], nested);
    EXPECT_EQ(children[2], last);
}

TEST(SkinUIElementsHandler, BufferingReadsAntiFlickerOnlyWhenBufferedIsAbsent)
{
    SHandlerFixture fixture;
    // When both attributes are present, "buffered" decides, even though its value is false.
    EXPECT_FALSE(fixture.Attach(Attributes({{"buffered", "false"}, {"anti_flicker", "true"}}))->IsBuffered());
    EXPECT_TRUE(fixture.Attach(Attributes({{"anti_flicker", "true"}}))->IsBuffered());
    // The same number that ParseBlendMode gives for "multiply" in the next test.
    EXPECT_EQ(fixture.Attach(Attributes({{"blend_mode", "multiply"}}))->GetDrawOperator(), 14);
}

TEST(SkinUIElementsHandler, BlendModeNamesAreExactAndUnknownOnesGiveSrcOver)
{
    EXPECT_EQ(CSkinUIElementsHandler::ParseBlendMode("value"), 28);
    EXPECT_EQ(CSkinUIElementsHandler::ParseBlendMode("clear"), 0);
    EXPECT_EQ(CSkinUIElementsHandler::ParseBlendMode("multiply"), 14);
    // The comparison respects letter case, so a capital M makes the name unknown and gives the
    // fallback 2, not 14.
    EXPECT_EQ(CSkinUIElementsHandler::ParseBlendMode("Multiply"), 2);
    EXPECT_EQ(CSkinUIElementsHandler::ParseBlendMode("Src_Over"), 2);
    EXPECT_EQ(CSkinUIElementsHandler::ParseBlendMode(""), 2);
}

TEST(SkinUIElementsHandler, SystemCursorsAreNamedAfterSystemAndAnUnknownNameIsAWarning)
{
    SHandlerFixture fixture;
    std::unique_ptr<GUI::ICursor> cursor(fixture.Handler().CreateCursorFromAttribute(Attributes({{"cursor", "system::size_h"}})));
    // A cursor made directly from its number serves as the reference for the shape.
    std::unique_ptr<GUI::ICursor> sizeH(GUI::CreateSystemCursor(6));
    ASSERT_NE(cursor, nullptr);
    ASSERT_NE(cursor->GetNativeCursor(), nullptr);
    EXPECT_EQ(cursor->GetNativeCursor()->GetShape(), sizeH->GetNativeCursor()->GetShape());
    // The underscore is missing, so the name is unknown: no cursor is returned, and the warning
    // quotes the name without its "system::" prefix.
    EXPECT_EQ(fixture.Handler().CreateCursorFromAttribute(Attributes({{"cursor", "system::sizeh"}})), nullptr);
    ASSERT_FALSE(fixture.Messages(1).empty());
    EXPECT_EQ(fixture.Messages(1).back(), "'sizeh': unknown system cursor. Using default cursor instead.");
    // An empty attribute gives no cursor either.
    EXPECT_EQ(fixture.Handler().CreateCursorFromAttribute(Attributes({{"cursor", ""}})), nullptr);
}

TEST(SkinUIElementsHandler, DisplayMasksAreLookedForBesideImagesThatAreNeitherPngNorSvg)
{
    TestSupport::CTempFolder folder;
    // Both images have a mask beside them, so an empty result below comes from the rules and not
    // from an absent file.
    for (const char* name : {"knob.bmp", "knob_mask.bmp", "face.png", "face_mask.png"})
        folder.WriteFile(name, "x");
    SHandlerFixture fixture;
    fixture.parser.SetSkinFolder(folder.GetPath().c_str());
    CSkinUIElementsHandler& handler = fixture.Handler();
    const std::string bmp = folder.Sub("knob.bmp");
    const std::string png = folder.Sub("face.png");
    // The mask's name is the image's name with "_mask" put before the extension: knob.bmp leads to
    // knob_mask.bmp.
    EXPECT_EQ(handler.FindDisplayMaskFile(Attributes({{"image", "knob.bmp"}}), {"image"}, bmp), folder.Sub("knob_mask.bmp"));
    // Masks of PNG images are not looked for by default. The explicit "false" in the next case
    // turns the search on.
    EXPECT_EQ(handler.FindDisplayMaskFile(Attributes({{"image", "face.png"}}), {"image"}, png), "");
    EXPECT_EQ(handler.FindDisplayMaskFile(Attributes({{"image", "face.png"}, {"ignore_mask_file", "false"}}), {"image"}, png),
              folder.Sub("face_mask.png"));
    // The plural spelling of the attribute is accepted as well, and "true" turns off the search
    // that a BMP would otherwise get.
    EXPECT_EQ(handler.FindDisplayMaskFile(Attributes({{"image", "knob.bmp"}, {"ignore_mask_files", "true"}}), {"image"}, bmp),
              "");
}

TEST(SkinUIElementsHandler, TextDrawersFollowTheirTextInTheDimensionsNotGiven)
{
    SHandlerFixture fixture(2.0);
    DataModel::CCaptureText text;
    text.SetValue("Hello there");
    Graphics::CTextDrawer drawer(text, false);
    Graphics::TextPlacement placement;
    // Word breaking is switched on first, so that its removal can be seen below.
    placement.flags = Graphics::TextPlacement::kWordBreak;
    drawer.SetTextPlacement(placement);
    // Both start as true, so a false afterwards must have been written by the call.
    bool widthGiven = true;
    bool heightGiven = true;
    fixture.Handler().ApplyTextDrawerSize(drawer, Attributes({{"height", "10"}}), widthGiven, heightGiven);
    EXPECT_FALSE(widthGiven);
    EXPECT_TRUE(heightGiven);
    // When the width follows the text there is no edge to break at, so the flag is cleared.
    EXPECT_EQ(drawer.GetTextPlacement().flags & Graphics::TextPlacement::kWordBreak, 0);
    // The width depends on the font in use, so only its being positive is checked. The height is
    // the given 10 times the cell scale of 2.
    EXPECT_GT(drawer.GetSize().width, 0);
    EXPECT_EQ(drawer.GetSize().height, 20);
    fixture.Handler().ApplyTextDrawerSize(drawer, Attributes({{"width", "30"}}), widthGiven, heightGiven);
    EXPECT_TRUE(widthGiven);
    EXPECT_FALSE(heightGiven);
    // The roles are swapped: the width is the given 30 times 2, and the height now follows the
    // text.
    EXPECT_EQ(drawer.GetSize().width, 60);
}

TEST(SkinUIElementsHandler, ANativeWidgetStandsForItselfAsGraphicsWithItsOwnOpacityWhenChildless)
{
    CTestLightWidget hosted({30, 20});
    GUI::CLightWidgetAdapter widget(&hosted, 0);
    widget.SetSize({30, 20});
    AppEngine::CRecursiveWidgetGraphics graphics(widget);
    EXPECT_EQ(graphics.GetSize().width, 30);
    graphics.SetSize({40, 25});
    // The graphics object keeps no size of its own: resizing it resizes the widget.
    EXPECT_EQ(widget.GetSize().height, 25);
    // An opacity cannot be set through this wrapper, which it reports by returning false;
    // transparency is the widget's own.
    EXPECT_FALSE(graphics.SetOpacity(0.5));
    EXPECT_EQ(graphics.IsTransparent(), widget.IsTransparent());
}

} // namespace
