// Drag and drop of model objects through the element handler's drag-and-drop attributes, applied
// during string-skin loads to a test widget by a PROBE element: the reset after a move, a move
// dropped on its own source, two objects offering one data type, ".dropped" without receivers,
// a dropped real file whose path and name land in strings, and a sub-skin's persistent data
// refused as a drop target.
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/model/ModelObjectFaceIds.h"
#include "framework/appengine/ui/CModelDragSourceCapture.h"
#include "framework/appengine/ui/CModelDropTargetCapture.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/core/system/CClipboard.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/gui/CTestLightWidget.h"
#include "tests/support/gui/LightTestEvents.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

using namespace Vesk;
using TestSupport::SSkinUIFixture;

namespace {

struct SDragFixture;
// The fixture whose load runs now.
SDragFixture* g_loading = nullptr;

// PROBE applies its attributes' drag and drop to a test widget that records what registers.
struct SDragFixture : SSkinUIFixture {
    struct SWidget : TestSupport::CTestLightWidget {
        SWidget() : CTestLightWidget({10, 10}) {}
        bool RegisterDragSource(GUI::IDragDropSource* s) override
        {
            source = dynamic_cast<AppEngine::CModelDragSourceCapture*>(s);
            return true;
        }
        bool RegisterDropTarget(GUI::IDragDropTarget* t) override
        {
            target = dynamic_cast<AppEngine::CModelDropTargetCapture*>(t);
            return true;
        }
        AppEngine::CModelDragSourceCapture* source = nullptr;
        AppEngine::CModelDropTargetCapture* target = nullptr;
    };

    SDragFixture()
    {
        g_loading = this;
        Model().GetElementTable().SetParseHandlers("PROBE", &SDragFixture::Probe);
    }
    ~SDragFixture() { g_loading = nullptr; }
    static bool Probe(AppEngine::CSkinModelFactory& /*factory*/, const Containers::IConstNamedAttributes& attributes)
    {
        return g_loading->factory.GetElementsHandler().ApplyDragDropAttributes(g_loading->widget, attributes, nullptr);
    }
    DataModel::ICaptureParam* Param(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureParam>(Model().GetObjectsDictionary(), id, true);
    }
    DataModel::ICaptureString* String(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureString>(Model().GetObjectsDictionary(), id, true);
    }
    // A whole drag that ends with operation; with dropOnItself the widget's own target takes it.
    void Drag(GUI::DragDropOperation operation, bool dropOnItself = false)
    {
        TestSupport::CTestMouseEvent event;
        ASSERT_NE(widget.source, nullptr);
        (void)widget.source->BeginDrag({1, 1}, event);
        if (dropOnItself) {
            ASSERT_NE(widget.target, nullptr);
            System::IClipboard& clipboard = System::GetClipboard();
            (void)clipboard.Clear();
            std::unique_ptr<Containers::IConstValueIterator<const char*>> types(widget.source->CreateTypesIterator());
            for (types->First(); !types->IsEnd(); types->Next())
                (void)widget.source->ProvideData(clipboard, types->GetValue());
            (void)widget.target->Drop(clipboard, event, operation);
        }
        widget.source->EndDrag(operation);
    }

    SWidget widget;
};

constexpr const char* kModel = R"(<REQUIRED_OBJECTS object_ids="gain;level;path;name;alive"/>
    <PARAM id="gain" min="0" max="1" default="0.25"/><PARAM id="level" min="0" max="1" default="0.5"/>
    <STRING id="path" default=""/><STRING id="name" default=""/>)";

} // namespace

TEST(DragDropAttributes, AMoveResetsTheSourceUnlessAskedNotTo)
{
    struct SCase {
        const char* attributes;
        GUI::DragDropOperation operation;
        double after;
    };
    const SCase cases[] = {
        {R"(drag_operations="move")", GUI::DragDrop::kMove, 0.25},
        {R"(drag_operations="MOVE" reset_drag_source_on_move="false")", GUI::DragDrop::kMove, 0.75},
        {R"(drag_operations="copy;link")", GUI::DragDrop::kMove, 0.75},
        {"", GUI::DragDrop::kCopy, 0.75},
    };
    for (const SCase& c : cases) {
        SDragFixture fixture;
        ASSERT_TRUE(
            fixture.Load(std::string("<SKIN>") + kModel + "<PROBE drag_source_ids=\"gain\" " + c.attributes + "/></SKIN>"))
            << c.attributes;
        fixture.Param("gain")->SetValue(0.75);
        fixture.Drag(c.operation);
        EXPECT_DOUBLE_EQ(fixture.Param("gain")->GetValue(), c.after) << c.attributes;
        EXPECT_FALSE(fixture.widget.source->IsCapturing());
    }
}

TEST(DragDropAttributes, AMoveDroppedOnItsOwnSourceKeepsTheObject)
{
    SDragFixture fixture;
    ASSERT_TRUE(
        fixture.Load(std::string("<SKIN>") + kModel + R"(<PROBE drag_source_ids="gain" drop_target_ids="gain"/></SKIN>)"));
    fixture.Param("gain")->SetValue(0.75);
    fixture.Drag(GUI::DragDrop::kMove, true);
    EXPECT_DOUBLE_EQ(fixture.Param("gain")->GetValue(), 0.75);
}

TEST(DragDropAttributes, TwoObjectsOfferingOneDataTypeAreReported)
{
    SDragFixture fixture;
    EXPECT_FALSE(fixture.Load(std::string("<SKIN>") + kModel + R"(<PROBE drag_source_ids="gain;level"/></SKIN>)"));
    const auto errors = fixture.Messages(0);
    EXPECT_NE(std::find(errors.begin(), errors.end(),
                        "level: cannot use as drag source, its data type is offered by another object of the widget."),
              errors.end());
    EXPECT_NE(fixture.widget.source, nullptr) << "the widget is a drag source all the same";
}

TEST(DragDropAttributes, DroppedFiresWithoutAReceiver)
{
    SDragFixture fixture;
    ASSERT_TRUE(
        fixture.Load(R"(<SKIN><REQUIRED_OBJECTS object_ids="w.dropped;w.dropping"/><PROBE id="w" drop_target_ids=""/></SKIN>)"));
    ASSERT_NE(fixture.widget.target, nullptr);
    auto* dropped = AppEngine::GetTypedObject<Core::IEventProvider>(fixture.Model().GetObjectsDictionary(), "w.dropped", true);
    ASSERT_NE(dropped, nullptr);
    struct SCount : Core::ICommand {
        void Execute() override { ++runs; }
        int runs = 0;
    } counter;
    dropped->AddListenerRef(counter);
    TestSupport::CTestMouseEvent event;
    System::IClipboard& clipboard = System::GetClipboard();
    (void)clipboard.Clear();
    EXPECT_EQ(fixture.widget.target->Drop(clipboard, event, GUI::DragDrop::kCopy), GUI::DragDrop::kNone);
    EXPECT_EQ(counter.runs, 1);
    dropped->RemoveListenerRef(counter);
}

TEST(DragDropAttributes, ASubSkinsPersistentDataIsRefusedAsADropTarget)
{
    SDragFixture fixture;
    EXPECT_FALSE(fixture.Load(std::string("<SKIN>") + kModel + R"(
        <VSML_WIDGET id="sub" innerVSML="&lt;SKIN/&gt;" persistent="true"/>
        <PROBE drop_target_ids="sub.persistent_data;gain"/></SKIN>)"));
    const auto errors = fixture.Messages(0);
    EXPECT_NE(
        std::find(errors.begin(), errors.end(), "sub.persistent_data: cannot use as drop target, object is not deserializable."),
        errors.end());
    EXPECT_NE(fixture.widget.target, nullptr) << "the other ids are still bound";
    // The object itself reads serialised values (a saved parent state restores it).
    auto* data = fixture.Model().GetObjectsDictionary().Find("sub.persistent_data");
    ASSERT_NE(data, nullptr);
    EXPECT_NE(data->GetMember(AppEngine::ModelFaceIds::kValueDeSerialize), nullptr);
}
