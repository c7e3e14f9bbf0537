/*
 * Builds a plug-in face around a DSP core, with or without an interface, and checks what passes
 * between them. CFakeGUI stands in for the interface: the face takes ownership of it, while the
 * tests keep the raw pointer to read its counters. The fixture's BuildFace must come first, since
 * it creates the face that the other steps use. Counters and slots that must outlive the interface
 * are kept outside it.
 */
#include "audio/plugin/CAudioPluginFromCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "audio/plugin/state/CPluginGUIStateSection.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/audio/plugin/CoreFaceFixture.h"
#include "tests/support/CFunctionCommand.h"

namespace Vesk::Audio::Plugin {
namespace {

// An interface that records what the editor and the internals ask of it.
class CFakeGUI : public ICustomPluginGUI {
public:
    // Both targets belong to the caller and must outlive the object, because the destructor still
    // writes the counter. Without a slot, SetConnections records nothing.
    explicit CFakeGUI(std::atomic<int>& destroyed, const CGUIConnections** connected = nullptr)
        : m_destroyed(destroyed), m_connected(connected)
    {
    }
    ~CFakeGUI() override { ++m_destroyed; }
    bool Open(void*) override
    {
        ++opened;
        return true;
    }
    void Show(bool visible) override { this->visible = visible; }
    void Close() override { ++closed; }
    bool SetZoom(double factor) override
    {
        zoom = factor;
        return true;
    }
    CSize GetSize() const override { return {320, 200}; }
    Core::IEventProvider& GetSizeEvents() override { return sizeEvents; }
    void SetConnections(const CGUIConnections* connections) override
    {
        if (m_connected != nullptr)
            *m_connected = connections;
    }
    void BeginStateChange() override { ++begun; }
    void EndStateChange() override { ++ended; }
    bool Serialize(Serialization::IWriteDataStream& stream) override { return stream.WriteDouble("zoom", zoom); }
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        // A complete stream without the value brings the default back.
        zoom = 1.0;
        (void)stream.ReadDouble("zoom", zoom);
        // Counts reads that find no "zoom" as well, so a test can tell a reset from a read that
        // never came.
        ++stateReads;
        return true;
    }

    int opened = 0;
    int stateReads = 0;
    int closed = 0;
    bool visible = false;
    double zoom = 1.0;
    int begun = 0;
    int ended = 0;
    Core::CEventProvider sizeEvents;

private:
    std::atomic<int>& m_destroyed;
    const CGUIConnections** m_connected;
};

struct CAudioPluginFromCoreTest : ::testing::Test, PluginTest::CCoreFaceFixture {
    std::atomic<int> guiDestroyed{0};
    // The face must go here: guiDestroyed is a member of this struct and would be destroyed before
    // the base fixture that holds the face, yet the interface's destructor increments it.
    void TearDown() override { face.reset(); }
};

TEST_F(CAudioPluginFromCoreTest, WithoutAnInterfaceThereIsNoEditor)
{
    BuildFace();
    EXPECT_EQ(face->GetEditor(), nullptr);
    EXPECT_STREQ(face->GetFormatName(), "Built-In");
    // Compares addresses: the face hands out the core processor itself, with no wrapper around it.
    EXPECT_EQ(face->GetProcessor(), &face->GetCoreProcessor());
    // Without its own product information the plug-in shows its DSP core's.
    EXPECT_STREQ(face->GetProductInfo().GetName(), "Test Filter");
}

TEST_F(CAudioPluginFromCoreTest, TheRecordsProductInformationComesFirst)
{
    DSP::CFilterProductInfo product("Tarnwick Audio", "Tarnwick's Lumbra", "1.41");
    productInfo = &product;
    BuildFace();
    EXPECT_STREQ(face->GetProductInfo().GetName(), "Tarnwick's Lumbra");
}

TEST_F(CAudioPluginFromCoreTest, TheEditorForwardsToTheInterfaceAndShowsItWhenOpened)
{
    auto* gui = new CFakeGUI(guiDestroyed);
    BuildFace(2, 2, gui);
    IPluginEditor* editor = face->GetEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->Open(nullptr));
    EXPECT_EQ(gui->opened, 1);
    // The fake starts hidden and only Show changes that, so Open must have called Show(true).
    EXPECT_TRUE(gui->visible);
    EXPECT_EQ(editor->GetSize().width, 320);
    editor->SetZoom(1.5);
    EXPECT_EQ(gui->zoom, 1.5);
    editor->Idle();
    editor->Close();
    EXPECT_EQ(gui->closed, 1);
    EXPECT_EQ(gui->opened, 1);
}

TEST_F(CAudioPluginFromCoreTest, TheInterfacesStateTravelsInThePluginStateUnderGUI)
{
    auto* gui = new CFakeGUI(guiDestroyed);
    BuildFace(2, 2, gui);
    gui->zoom = 1.5;
    Serialization::CMemDataObject saved;
    ASSERT_TRUE(face->Serialize(saved));
    std::atomic<int> readerDestroyed{0};
    // Has its own counter, so its end on the stack does not count in guiDestroyed.
    CFakeGUI reader(readerDestroyed);
    CPluginGUIStateSection section(reader);
    ASSERT_TRUE(saved.ReadObject("GUI", section));
    EXPECT_EQ(reader.zoom, 1.5);

    // Moves the value away from the saved 1.5, so that only a real read can bring it back.
    gui->zoom = 3.0;
    ASSERT_TRUE(face->DeSerialize(saved));
    EXPECT_EQ(gui->zoom, 1.5);
    // A complete state without "GUI" resets the interface's part, as the other sections are.
    gui->zoom = 3.0;
    Serialization::CMemDataObject empty;
    (void)face->DeSerialize(empty);
    EXPECT_EQ(gui->zoom, 1.0);
    // One read for each DeSerialize of the face, the empty document included; the section read
    // above counted on the other object.
    EXPECT_EQ(gui->stateReads, 2);
}

TEST_F(CAudioPluginFromCoreTest, NestedStateChangesReachTheInterfaceOnceAndHoldOffOtherThreads)
{
    auto* gui = new CFakeGUI(guiDestroyed);
    BuildFace(2, 2, gui);
    Core::ILock& lock = *face->GetStateLock();
    lock.Lock();
    // Enters a second time on the same thread, so the lock has to be recursive.
    face->BeginStateChange();
    bool otherThreadGotIt = true;
    // Needs another thread, since on this one a recursive lock would let TryLock succeed. The join
    // before each check makes the plain bool safe to read.
    std::thread other([&] {
        otherThreadGotIt = lock.TryLock();
        if (otherThreadGotIt)
            lock.Unlock();
    });
    other.join();
    EXPECT_FALSE(otherThreadGotIt);
    face->EndStateChange();
    // The inner end leaves the outer Lock in place: two entries, one left, so the interface hears
    // of the end only at the Unlock below.
    EXPECT_EQ(gui->ended, 0);
    lock.Unlock();
    EXPECT_EQ(gui->begun, 1);
    EXPECT_EQ(gui->ended, 1);
    std::thread after([&] {
        otherThreadGotIt = lock.TryLock();
        if (otherThreadGotIt)
            lock.Unlock();
    });
    after.join();
    EXPECT_TRUE(otherThreadGotIt);
}

TEST_F(CAudioPluginFromCoreTest, DestroyingTheFaceDestroysTheDSPCoreAndInterfaceOnce)
{
    BuildFace(2, 2, new CFakeGUI(guiDestroyed));
    Prepare();
    face.reset();
    // Exactly 1 rules out both a leak and a second delete of the core.
    EXPECT_EQ(destroyed.load(), 1);
    EXPECT_EQ(guiDestroyed.load(), 1);
}

TEST_F(CAudioPluginFromCoreTest, TheInterfaceGetsThePublishedTableUntilThePluginGoes)
{
    const CGUIConnections* table = nullptr;
    BuildFace(2, 2, new CFakeGUI(guiDestroyed, &table));
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->instanceName, "App");
    EXPECT_EQ(table->params, &Processor().GetInputParams());
    EXPECT_EQ(table->presets, &face->GetPresets());
    EXPECT_EQ(table->connectNotify, &face->GetConnectNotify());
    EXPECT_NE(table->cpuMeter, nullptr);
    EXPECT_EQ(table->selectedIOConfiguration, nullptr);
    EXPECT_EQ(table->customPropertyFactory, nullptr);
    int rateChanges = 0;
    TestSupport::CFunctionCommand count([&] { ++rateChanges; });
    // Added before the first Prepare, so the change to kRate is counted; the second Prepare sets
    // the same rate and raises no event.
    table->sampleRate->GetValueChangedEventProvider().AddListenerRef(count);
    Prepare();
    EXPECT_EQ(table->sampleRate->GetValue(), kRate);
    EXPECT_EQ(table->maxBlockSize->GetValue(), kBlock);
    EXPECT_EQ(table->outputChannels->GetValue(), 2);
    EXPECT_EQ(rateChanges, 1);
    Prepare();
    EXPECT_EQ(rateChanges, 1);
    // Has to come before the face is reset, because the reset clears the table pointer used here.
    table->sampleRate->GetValueChangedEventProvider().RemoveListenerRef(count);
    // Writing through the table reaches the internals.
    table->programChangeChannel->SetValue(5);
    EXPECT_EQ(face->GetInternals().GetProgramChangeChannel(), 5);
    // Reset inside the test while the local pointer is still alive, since the interface writes
    // through its address when the connections are withdrawn.
    face.reset();
    EXPECT_EQ(table, nullptr);
}

TEST_F(CAudioPluginFromCoreTest, TheStateTravelsThroughTheInternals)
{
    BuildFace();
    auto& gain = *Processor().GetParams();
    gain.GetAt(1).SetValue(0.3);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(face->Serialize(document));
    // Overwrites the saved 0.3, so the final value can only come from the document.
    gain.GetAt(1).SetValue(0.9);
    ASSERT_TRUE(face->DeSerialize(document));
    EXPECT_DOUBLE_EQ(gain.GetAt(1).GetValue(), 0.3);
}

TEST_F(CAudioPluginFromCoreTest, TheProcessorsParametersShareTheirInfosMetadata)
{
    BuildFace();
    const auto& infos = face->GetInternals().GetInputParamsInfo();
    const auto& params = *Processor().GetParams();
    // Stops the test on a mismatch, because the loop uses one count to index both lists.
    ASSERT_EQ(params.GetCount(), infos.GetCount());
    for (int i = 0; i < infos.GetCount(); ++i) {
        EXPECT_STREQ(params.GetAt(i).GetInfo().GetName(), infos.GetAt(i).GetName());
        // Compares pointers, so an equal copy of the factory would fail; the names are compared as
        // text only.
        EXPECT_EQ(params.GetAt(i).GetInfo().GetFactory(), infos.GetAt(i).GetFactory()) << i;
        EXPECT_EQ(params.GetAt(i).GetValue(), infos.GetAt(i).GetDefault()) << i;
    }
}

} // namespace
} // namespace Vesk::Audio::Plugin
