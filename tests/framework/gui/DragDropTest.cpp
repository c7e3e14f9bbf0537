// The drag-and-drop model: operation choice, drop, source state and the per-widget registry.
#include "framework/core/events/CEventProvider.h"
#include "framework/gui/input/CDragDropRegistry.h"
#include "framework/gui/input/CDragDropSourceBase.h"
#include "framework/gui/input/CDragDropTargetBase.h"
#include "framework/gui/input/CTypeNamesIterator.h"
#include "framework/gui/native/COSXMouseEvent.h"
#include "tests/support/CFunctionCommand.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

using namespace Vesk::GUI;
using namespace Vesk::GUI::DragDrop;
using Vesk::TestSupport::CFunctionCommand;

namespace {

class CNoClipboard : public Vesk::System::IClipboard {
public:
    bool Clear() override { return true; }
    bool SetData(const void*, int32_t, const char*) override { return true; }
    bool HasFormat(const char*) override { return false; }
    long GetChangeCount() override { return 0; }
    Vesk::Core::IConstBuffer* GetData(const char*) override { return nullptr; }
    Vesk::Containers::IConstValueIterator<const char*>* NewFormatsIterator() override { return nullptr; }
};

class CReceiver : public IClipboardDataReceiver {
public:
    CReceiver(std::vector<std::string> types, bool can, bool succeeds)
        : m_types(std::move(types)), m_can(can), m_succeeds(succeeds)
    {
    }
    Vesk::Containers::IConstValueIterator<const char*>* CreateTypesIterator() override { return new CTypeNamesIterator(m_types); }
    bool CanReceive(Vesk::System::IClipboard&) override { return m_can; }
    bool Receive(Vesk::System::IClipboard&) override
    {
        ++received;
        return m_succeeds;
    }
    int received = 0;

private:
    std::vector<std::string> m_types;
    bool m_can;
    bool m_succeeds;
};

class CProvider : public IClipboardDataProvider {
public:
    explicit CProvider(std::vector<std::string> types) : m_types(std::move(types)) {}
    Vesk::Containers::IConstValueIterator<const char*>* CreateTypesIterator() override { return new CTypeNamesIterator(m_types); }
    bool ProvideData(Vesk::System::IClipboard&, const char* type) override
    {
        provided += type;
        return true;
    }
    std::string provided;

private:
    std::vector<std::string> m_types;
};

// A mouse event with the given modifier flags.
struct CMouse {
    explicit CMouse(uint32_t flags) { native.modifierFlags = flags; }
    Native::NativeEvent native;
    Private::COSXNativeNSEvent call{nullptr, "draggingUpdated:", &native};
    Private::COSXMouseEvent event{call, false, false, false};
};

class CCounter : public Vesk::Core::ICommand {
public:
    void Execute() override { ++count; }
    int count = 0;
};

} // namespace

TEST(DragDropTarget, OperationChoiceTable)
{
    using Native::ModifierFlags::kControl;
    using Native::ModifierFlags::kOption;
    struct Case {
        int allowed;
        int receiverOperations;
        bool canReceive;
        uint32_t flags;
        DragDropOperation expected;
    } const cases[] = {
        {kCopy | kMove, kCopy | kMove, true, 0, kMove},
        {kCopy | kMove, kCopy | kMove, true, kOption, kCopy},
        {kCopy | kMove | kLink, kCopy | kMove | kLink, true, kControl, kLink},
        {kCopy | kMove | kLink, kCopy | kMove | kLink, true, kOption | kControl, kCopy},
        {kLink, kLink, true, 0, kLink},
        {kCopy | kLink, kCopy | kLink, true, 0, kCopy},
        {kMove, kCopy, true, 0, kNone},                  // nothing both allowed and taken
        {kCopy | kMove, kCopy | kMove, false, 0, kNone}, // no receiver can read the clipboard
        {kMove | kLink, kLink, true, kOption, kLink},
    };
    CNoClipboard clipboard;
    for (auto const& c : cases) {
        CReceiver receiver({"system::text"}, c.canReceive, true);
        CDragDropTargetBase target;
        target.AddDataReceiver(&receiver, c.receiverOperations);
        CMouse const mouse(c.flags);
        EXPECT_EQ(target.OnDragEnter(clipboard, mouse.event, c.allowed), c.expected) << c.allowed << "/" << c.flags;
        EXPECT_EQ(target.IsDragOver(), c.expected != kNone);
        EXPECT_EQ(target.GetDropOperation(), c.expected);
    }
}

TEST(DragDropTarget, DropFiresOnceAndAnswersNoneWhenNoReceiverSucceeds)
{
    CNoClipboard clipboard;
    CReceiver failing({"b", "a"}, true, false);
    CReceiver unable({"c"}, false, true);
    CDragDropTargetBase target;
    target.AddDataReceiver(&failing, kCopy | kMove);
    target.AddDataReceiver(&unable, kCopy | kMove);
    int dropped = 0;
    CFunctionCommand onDrop([&] { ++dropped; });
    target.GetDroppedEvent()->AddListenerRef(onDrop);
    CMouse const mouse(0);
    ASSERT_EQ(target.OnDragOver(clipboard, mouse.event, kCopy | kMove), kMove);
    EXPECT_EQ(target.Drop(clipboard, mouse.event, kCopy | kMove), kNone);
    EXPECT_EQ(dropped, 1);
    EXPECT_EQ(failing.received, 1);
    EXPECT_EQ(unable.received, 0);
    EXPECT_FALSE(target.IsDragOver());
    EXPECT_EQ(target.GetDropOperation(), kNone);

    std::unique_ptr<Vesk::Containers::IConstValueIterator<const char*>> types(target.BuildSupportedTypesIterator());
    std::string all;
    for (types->First(); !types->IsEnd(); types->Next())
        all += types->GetValue();
    EXPECT_EQ(all, "abc");
}

TEST(DragDropSource, StateEventsAndMovedCommandsOnlyForAnAllowedMove)
{
    CDragDropSourceBase source;
    CProvider text({"system::text"});
    CProvider again({"system::text"});
    EXPECT_TRUE(source.AddDataProvider(&text));
    EXPECT_FALSE(source.AddDataProvider(&again)); // every type offered already
    CNoClipboard clipboard;
    EXPECT_TRUE(source.ProvideData(clipboard, "system::text"));
    EXPECT_EQ(text.provided, "system::text");
    EXPECT_FALSE(source.ProvideData(clipboard, "system::filepath"));

    CCounter moved;
    source.AddMovedCommand(&moved);
    CMouse const mouse(0);
    EXPECT_EQ(source.BeginDrag({1, 1}, mouse.event), kCopy | kMove);
    EXPECT_TRUE(source.IsDragging());
    source.EndDrag(kMove);
    EXPECT_EQ(moved.count, 1);
    EXPECT_FALSE(source.IsDragging());
    EXPECT_EQ(source.GetDragOperation(), kNone);

    source.SetAllowedOperations(kCopy);
    (void)source.BeginDrag({1, 1}, mouse.event);
    source.EndDrag(kMove);
    EXPECT_EQ(moved.count, 1);
}

TEST(DragDropRegistry, TheLastAddedSourceOrTargetThatTakesThePointWins)
{
    CDragDropRegistry registry;
    CDragDropTargetBase first;
    CDragDropTargetBase second;
    CDragDropSourceBase source;
    EXPECT_EQ(registry.FindDropTarget({0, 0}), nullptr);
    registry.AddDropTarget(&first);
    registry.AddDropTarget(&second);
    registry.AddDragSource(&source);
    EXPECT_EQ(registry.FindDropTarget({0, 0}), &second);
    second.SetEnabled(false);
    EXPECT_EQ(registry.FindDropTarget({0, 0}), &first);
    EXPECT_EQ(registry.FindDragSource({0, 0}), &source);
    EXPECT_TRUE(registry.RemoveDragSource(&source));
    EXPECT_FALSE(registry.RemoveDragSource(&source));
    EXPECT_EQ(registry.FindDragSource({0, 0}), nullptr);
}
