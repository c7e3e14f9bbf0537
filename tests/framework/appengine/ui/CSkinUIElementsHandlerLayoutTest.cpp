// The layout elements and layout exposures of the element handler, driven element by element
// against a root cell given by the handler's base state.
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "framework/appengine/ui/CGUISkinData.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/datamodel/objects/IParamInfo.h"
#include "framework/gui/layout/CGroupLayoutCell.h"
#include "framework/gui/layout/CLightWidgetLayoutCell.h"
#include "framework/gui/layout/CTableLayoutCell.h"
#include "framework/gui/layout/CWidgetLayoutCell.h"
#include "framework/gui/light/CLightWidgetAdapter.h"
#include "tests/support/gui/CTestLightWidget.h"

#include "tests/support/appengine/AttributeSets.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

using namespace Vesk;
using AppEngine::CSkinUIElementsHandler;

namespace {

// Calls the handler's start and end methods as the parser would and inspects the layout cells and
// model parameters that result. SetUp makes m_root the parent cell; a start method pushes its cell
// below it, and the matching end method has to pop it before the next sibling begins. Model
// objects are made on demand: a test first enters their names with Request, then starts the
// element, then finds them with Param or ConstParam in the skin data's model. The parameters act
// on the live cell, so a test sets a value and reads the effect from the cell.
class ElementsHandlerLayout : public ::testing::Test {
protected:
    void SetUp() override
    {
        CSkinUIElementsHandler::CHandlerState state;
        // Only the parent cell is given. A test that needs a parent widget as well sets a state of
        // its own.
        state.m_parentLayoutCell = &m_root;
        m_handler.SetState(state);
    }
    // Makes the handler let go of m_root while the members still exist.
    void TearDown() override { m_handler.ResetState(); }

    // The cell the last start handler pushed.
    template <class Cell>
    Cell& Top()
    {
        // The cast also checks that the start method pushed a cell of the expected kind.
        auto* cell = dynamic_cast<Cell*>(m_handler.GetCurrentLayoutCell());
        EXPECT_NE(cell, nullptr);
        return *cell;
    }
    // Has to come before the start of the element, since the handler publishes its properties at
    // that point. A name is the element's id, a dot and the property, such as "c.width".
    void Request(const char* name) { m_handler.GetModelFactory().GetRequiredSet().Add(name); }
    // Finds parameters that can be written. A read-only one, such as a cell's position, gives null
    // here and is found by ConstParam.
    DataModel::ICaptureParam* Param(const char* name)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureParam>(m_skinData.GetModel().GetObjects(), name, false);
    }
    DataModel::IConstCaptureParam* ConstParam(const char* name)
    {
        return AppEngine::GetTypedObject<DataModel::IConstCaptureParam>(m_skinData.GetModel().GetObjects(), name, false);
    }
    // One line per message, with the type in front of the text: "0:" marks an error.
    std::string Messages() const
    {
        std::string out;
        for (int i = 0; i < m_log.CountMessages(); ++i)
            out += std::to_string(m_log.GetMessageType(i)) + ":" + m_log.GetMessageText(i) + "\n";
        return out;
    }

    CoreUtilities::CMemMessageLog m_log;
    AppEngine::CSkinParser m_parser{&m_log};
    AppEngine::CGUISkinData m_skinData{nullptr, nullptr, nullptr, nullptr, &m_log};
    // Declared before the handler, whose state points to it, so it is destroyed after the handler.
    Layout::CGroupLayoutCell m_root{0, 0, 0, 0, 0, Layout::kVertical};
    CSkinUIElementsHandler m_handler{&m_log, &m_parser, &m_skinData, nullptr};
};

} // namespace

TEST_F(ElementsHandlerLayout, GroupElementsMakeCellsOfTheirOrientationInsideTheParent)
{
    // Each case names a start method by member pointer, so that all group elements go through the
    // same checks. A null layoutType leaves the attribute out; CELL is then vertical, and "grid"
    // gives the same result.
    struct {
        const char* element;
        bool (CSkinUIElementsHandler::*start)(const Containers::IConstNamedAttributes&);
        const char* layoutType;
        Layout::ELayoutType expected;
    } const cases[] = {{"COLUMN", &CSkinUIElementsHandler::OnColumnStart, nullptr, Layout::kVertical},
                       {"ROW", &CSkinUIElementsHandler::OnRowStart, nullptr, Layout::kHorizontal},
                       {"CELL", &CSkinUIElementsHandler::OnCellStart, nullptr, Layout::kVertical},
                       {"CELL", &CSkinUIElementsHandler::OnCellStart, "grid", Layout::kVertical},
                       {"CELL", &CSkinUIElementsHandler::OnCellStart, "row", Layout::kHorizontal},
                       {"LAYER_STACK", &CSkinUIElementsHandler::OnLayerStackStart, nullptr, Layout::kStack}};
    for (const auto& c : cases) {
        Containers::CNamedAttributes attributes = TestSupport::MakeAttributes({{"width", "120.7"}, {"spacing", "3"}});
        if (c.layoutType)
            attributes.SetValue("layout_type", c.layoutType);
        // A failed start ends the test here, since the checks below need the pushed cell.
        ASSERT_TRUE((m_handler.*c.start)(attributes)) << c.element;
        auto& cell = Top<Layout::CGroupLayoutCell>();
        EXPECT_EQ(cell.GetLayoutType(), c.expected) << c.element;
        EXPECT_EQ(cell.GetParentCell(), &m_root);
        // The fraction is cut off and not rounded: 120.7 gives 120, not 121.
        EXPECT_EQ(cell.GetExplicitSize().width, 120);
        // A given width turns the automatic width off; the height has no attribute and stays
        // automatic.
        EXPECT_FALSE(cell.IsAutoWidth());
        EXPECT_TRUE(cell.IsAutoHeight());
        EXPECT_EQ(cell.GetSpacing(), 3);
        EXPECT_TRUE(m_handler.OnGroupCellEnd());
        // The parent from the base state does not count as part of the stack, so it is empty again
        // after each end and the next case starts directly under m_root.
        EXPECT_TRUE(m_handler.IsLayoutCellStackEmpty());
    }
}

TEST_F(ElementsHandlerLayout, AnInvalidScalingFailsTheGroupButNotTheTable)
{
    // "2x" is no formula, so the start reports failure. The cell is pushed all the same, with a
    // scaling of 1, and therefore has to be ended like any other.
    EXPECT_FALSE(m_handler.OnColumnStart(TestSupport::MakeAttributes({{"scaling", "2x"}, {"id", "c"}})));
    EXPECT_DOUBLE_EQ(Top<Layout::CGroupLayoutCell>().GetScaling(), 1.0);
    EXPECT_TRUE(m_handler.OnGroupCellEnd());
    // The same value does not make a table fail.
    EXPECT_TRUE(m_handler.OnTableStart(TestSupport::MakeAttributes({{"scaling", "2x"}})));
    EXPECT_TRUE(m_handler.OnTableEnd());
    EXPECT_NE(Messages().find("' is an invalid formula."), std::string::npos) << Messages();

    // The value is evaluated with real numbers: 3/2 + 0.5 is 1.5 + 0.5 = 2. Whole-number division
    // would give 1.5.
    EXPECT_TRUE(m_handler.OnRowStart(TestSupport::MakeAttributes({{"scaling", "3/2+0.5"}})));
    EXPECT_DOUBLE_EQ(Top<Layout::CGroupLayoutCell>().GetScaling(), 2.0);
    EXPECT_TRUE(m_handler.OnGroupCellEnd());
}

TEST_F(ElementsHandlerLayout, TablesTakeRowsAndTheirSpacings)
{
    ASSERT_TRUE(m_handler.OnTableStart(TestSupport::MakeAttributes({{"spacing", "4"}, {"v_spacing", "2"}, {"width", "200"}})));
    auto& table = Top<Layout::CTableLayoutCell>();
    EXPECT_FALSE(table.IsAutoWidth());
    EXPECT_TRUE(table.IsAutoHeight());
    EXPECT_EQ(table.GetExplicitSize().width, 200);
    // A row accepts its height as a percentage or, like the next one, as a plain number.
    ASSERT_TRUE(m_handler.OnTableRowStart(TestSupport::MakeAttributes({{"height", "30%"}})));
    EXPECT_TRUE(m_handler.OnTableRowEnd());
    ASSERT_TRUE(m_handler.OnTableRowStart(TestSupport::MakeAttributes({{"height", "30"}})));
    // The row closes without popping the table's cell.
    EXPECT_TRUE(m_handler.OnTableRowEnd());
    // The table has to remain the current cell between rows, so that the next TABLE_ROW finds it.
    EXPECT_EQ(m_handler.GetCurrentLayoutCell(), &table);
    EXPECT_EQ(table.GetRowCount(), 2);
    EXPECT_TRUE(m_handler.OnTableEnd());
    // Once the table has ended there is no current table, and a further row would be refused as in
    // the next test.
    EXPECT_EQ(m_handler.GetCurrentTable(), nullptr);
}

TEST_F(ElementsHandlerLayout, ATableRowOutsideATableFails)
{
    EXPECT_FALSE(m_handler.OnTableRowStart(TestSupport::MakeAttributes({})));
    EXPECT_EQ(Messages(), "0:Cannot TABLE_ROW element outside a TABLE element.\n");
    // The end of a row succeeds even though its start failed and there is no table.
    EXPECT_TRUE(m_handler.OnTableRowEnd());
}

TEST_F(ElementsHandlerLayout, RequestedLayoutPropertiesAreExposedWithTheirRanges)
{
    // "c.v_margin" is left out on purpose; the end of the test checks that it was not made.
    for (const char* name : {"c.h_margin", "c.spacing", "c.width", "c.h_offset", "c.internal_v_align", "c.h_position",
                             "c.layout_type", "c.flex", "c.scaling"})
        Request(name);
    ASSERT_TRUE(m_handler.OnColumnStart(TestSupport::MakeAttributes({{"id", "c"},
                                                                     {"h_margin", "7"},
                                                                     {"max_h_margin", "20"},
                                                                     {"h_offset", "-5"},
                                                                     {"width", "80"},
                                                                     {"max_width", "600"},
                                                                     {"flex", "1"},
                                                                     {"scaling", "1.5"}})));
    auto& cell = Top<Layout::CGroupLayoutCell>();

    DataModel::ICaptureParam* margin = Param("c.h_margin");
    ASSERT_NE(margin, nullptr);
    // The parameter carries a readable label, not the name under which it is looked up.
    EXPECT_STREQ(margin->GetObjectInfo().GetName(), "H Margin");
    // The element gives no minimum, so the default of -100 applies, while max_h_margin replaces
    // the default maximum of 100 with 20. The spacing below has neither attribute and shows both
    // defaults.
    EXPECT_DOUBLE_EQ(margin->GetInfo().GetMin(), -100);
    EXPECT_DOUBLE_EQ(margin->GetInfo().GetMax(), 20);
    EXPECT_DOUBLE_EQ(margin->GetValue(), 7);
    margin->SetValue(9);
    EXPECT_EQ(cell.GetHMargin(), 9);

    DataModel::ICaptureParam* spacing = Param("c.spacing");
    ASSERT_NE(spacing, nullptr);
    EXPECT_DOUBLE_EQ(spacing->GetInfo().GetMin(), -100);
    EXPECT_DOUBLE_EQ(spacing->GetInfo().GetMax(), 100);

    DataModel::ICaptureParam* width = Param("c.width");
    ASSERT_NE(width, nullptr);
    EXPECT_DOUBLE_EQ(width->GetInfo().GetMax(), 600);
    width->SetValue(500);
    EXPECT_EQ(cell.GetSize().width, 500);
    // Values above the maximum are limited on the way to the cell: 900 becomes 600, while the 500
    // before it passed unchanged.
    width->SetValue(900);
    EXPECT_EQ(cell.GetSize().width, 600);

    DataModel::ICaptureParam* offset = Param("c.h_offset");
    ASSERT_NE(offset, nullptr);
    EXPECT_DOUBLE_EQ(offset->GetValue(), -5);
    // The range has to reach below zero, or an offset such as -5 could not be represented.
    EXPECT_LT(offset->GetInfo().GetMin(), 0);
    offset->SetValue(-12);
    EXPECT_EQ(cell.GetOffset().dx, -12);

    DataModel::ICaptureParam* align = Param("c.internal_v_align");
    ASSERT_NE(align, nullptr);
    // Alignments are set by number; here 2 stands for the bottom.
    align->SetValue(2);
    EXPECT_EQ(cell.GetInternalVAlign(), Core::Align::kBottom);

    DataModel::ICaptureParam* type = Param("c.layout_type");
    ASSERT_NE(type, nullptr);
    type->SetValue(0);
    // The parameter overrides the orientation that came with the element: 0 turns this column into
    // a row.
    EXPECT_EQ(cell.GetLayoutType(), Layout::kHorizontal);

    // The position can be read but not set, so it exists only under the read-only interface.
    EXPECT_NE(ConstParam("c.h_position"), nullptr);
    EXPECT_EQ(Param("c.h_position"), nullptr);
    DataModel::ICaptureParam* scaling = Param("c.scaling");
    ASSERT_NE(scaling, nullptr);
    EXPECT_DOUBLE_EQ(scaling->GetValue(), 1.5);
    ASSERT_NE(Param("c.flex"), nullptr);
    EXPECT_DOUBLE_EQ(Param("c.flex")->GetValue(), 1.0);
    // Not requested: not made.
    EXPECT_EQ(Param("c.v_margin"), nullptr);
    EXPECT_TRUE(m_handler.OnGroupCellEnd());
}

TEST_F(ElementsHandlerLayout, ALightWidgetCellTakesTheWidgetsSizeInLayoutUnitsAndPublishesVisible)
{
    Request("w.visible");
    TestSupport::CTestLightWidget widget({30, 20});
    GUI::CLightWidgetLayoutCell* cell = m_handler.CreateLightWidgetLayoutCell(
        &widget, TestSupport::MakeAttributes({{"id", "w"}, {"height", "40"}, {"enable_resize", "true"}}), true, true, true);
    ASSERT_NE(cell, nullptr);
    // Without a width attribute the width stays automatic, although the widget's own 30 is
    // recorded as the explicit size. The given height of 40 switches the automatic height off.
    EXPECT_TRUE(cell->IsAutoWidth());
    EXPECT_FALSE(cell->IsAutoHeight());
    EXPECT_EQ(cell->GetExplicitSize().width, 30);
    EXPECT_EQ(cell->GetParentCell(), &m_root);
    DataModel::ICaptureParam* visible = Param("w.visible");
    ASSERT_NE(visible, nullptr);
    // Here the object's name is the full look-up name, unlike the label "H Margin" of a layout
    // property.
    EXPECT_STREQ(visible->GetObjectInfo().GetName(), "w.visible");
    visible->SetValue(0);
    EXPECT_FALSE(cell->IsWidgetVisible());
    // The cell of a widget is popped by the same end method as that of a group.
    EXPECT_TRUE(m_handler.OnGroupCellEnd());
}

TEST_F(ElementsHandlerLayout, AHostingWidgetNotCreatedYetIsQueuedOnTheSkinsOpenList)
{
    TestSupport::CTestLightWidget parent({100, 100});
    CSkinUIElementsHandler::CHandlerState state;
    // Replaces the state from SetUp, so the parent cell has to be given again along with the
    // parent widget.
    state.m_parentLayoutCell = &m_root;
    state.m_containerFrame.lightWidget = &parent;
    m_handler.SetState(state);
    TestSupport::CTestLightWidget hosted({20, 10});
    GUI::CLightWidgetAdapter adapter(&hosted, 0);
    ASSERT_TRUE(m_handler.PlaceHostingWidget(&adapter, &hosted, TestSupport::MakeAttributes({}), false, true, true, true, false));
    // The widget is not created at once: an entry for it waits on the open list.
    EXPECT_EQ(m_skinData.GetOpenList().GetEntryCount(), 1U);
    // From here on the new widget is the container for elements nested in it, as an adapter and as
    // a light widget.
    EXPECT_EQ(m_handler.GetContainerFrame().widget, &adapter);
    EXPECT_EQ(m_handler.GetContainerFrame().lightWidget, &hosted);
    // The parent has no host yet: the widget cannot be created, and stays pending.
    EXPECT_FALSE(m_skinData.GetOpenList().ExecutePending());
    EXPECT_TRUE(m_handler.DefaultEndElement());
    // The handler's state and the pending entry refer to widgets that are locals of this test.
    // They are gone by the time TearDown runs, so both references are dropped here.
    m_handler.ResetState();
    m_skinData.Clear();
}

TEST_F(ElementsHandlerLayout, TheLayoutChangeActionsArePublishedOnDemand)
{
    // Actions, too, are made only when their names were requested before the element starts.
    Request("c.BeginLayoutChange");
    Request("c.EndLayoutChange");
    ASSERT_TRUE(m_handler.OnColumnStart(TestSupport::MakeAttributes({{"id", "c"}})));
    auto* begin = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(m_skinData.GetModel().GetObjects(),
                                                                              "c.BeginLayoutChange", false);
    auto* end = AppEngine::GetTypedObject<DataModel::Objects::IConstAction>(m_skinData.GetModel().GetObjects(),
                                                                            "c.EndLayoutChange", false);
    ASSERT_NE(begin, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_TRUE(m_handler.OnGroupCellEnd());
}
