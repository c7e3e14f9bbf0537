/*
 * Checks the property value that holds one Audio Unit: its identity texts, how it saves and
 * restores the unit, and what it keeps when no unit can or may be created. SaveDelay produces the
 * starting document and Chunk pulls the raw state out of a named object in it, so saved states can
 * be compared byte for byte. Units that could not be found are reported through the main thread
 * queue, which the test class drains before it looks. The scanner, the bundle loader and the
 * object registry are covered as further ways to get such a value.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/au/CAUComponentsScanIterator.h"
#include "audio/pluginhost/au/CAUPluginAdapter.h"
#include "audio/pluginhost/au/CAUPluginPropertyLoader.h"
#include "audio/pluginhost/au/CAUPluginPropertyValue.h"
#include "audio/pluginhost/au/CAUPluginsIterator.h"
#include "audio/pluginhost/common/IPluginLoadErrorDisplay.h"
#include "audio/pluginhost/common/IShellPluginChooser.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/audio/pluginhost/au/AUTestFixtures.h"
#include "tests/audio/pluginhost/common/MissingPluginsReporting.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::AUHost {

using namespace TestSupport;

namespace {

const AUComponentId kDelay{AU::FourCC("aufx"), AU::FourCC("dely"), kMaker};
const AUComponentId kGone{AU::FourCC("aufx"), AU::FourCC("gone"), kMaker};
const std::string kBundle = std::string(LUMBRA_AU_COMPONENTS) + "/LumbraAUFixture.component";

// The state sits in a nested object, so a small reader is passed to ReadObject and copies the
// bytes out before freeing the buffer. A missing object and a missing chunk both come back as an
// empty vector.
std::vector<unsigned char> Chunk(const Serialization::CMemDataObject& document, const char* object)
{
    struct CReader : Serialization::IDeSerialize {
        bool DeSerialize(const Serialization::IReadDataStream& stream) override
        {
            unsigned char* data = nullptr;
            std::size_t size = 0;
            if (!stream.ReadData64("chunk", data, size))
                return false;
            bytes.assign(data, data + size);
            delete[] data;
            return true;
        }
        std::vector<unsigned char> bytes;
    } reader;
    return document.ReadObject(object, reader) ? reader.bytes : std::vector<unsigned char>{};
}

// Stands in for the user's choice: it returns a fixed answer and copies the offered names so they
// can be checked after the call.
class CChooser : public PluginHost::IShellPluginChooser {
public:
    explicit CChooser(int32_t answer) : m_answer(answer) {}
    int32_t Choose(void*, const char*, const char*, const char* const* lines, int32_t count) override
    {
        names.assign(lines, lines + count);
        return m_answer;
    }
    std::vector<std::string> names;

private:
    int32_t m_answer;
};

// Each error becomes one "message|informative" line. Null texts are turned into empty ones,
// because a std::string must not be built from null.
class CErrors : public PluginHost::IPluginLoadErrorDisplay {
public:
    void ShowError(void*, const char* message, const char* informative) override
    {
        shown.push_back(std::string(message ? message : "") + "|" + (informative ? informative : ""));
    }
    std::vector<std::string> shown;
};

// A saved document of a delay unit whose gain is -5 dB.
void SaveDelay(Serialization::CMemDataObject& document)
{
    CAUPluginPropertyValue value;
    // The ASSERT macros leave by a plain return, which is why this helper returns void and fills a
    // document passed in by the caller.
    ASSERT_TRUE(value.LoadPlugin(kDelay, "Delay"));
    value.GetPlugin()->GetConst()->GetProcessor()->SetParamValue(AUFixture::kParamGain, -5.0);
    ASSERT_TRUE(value.Serialize(document));
}

struct CAUPluginPropertyValueTest : ::Vesk::TestSupport::MissingPluginsReporting {
    CAUPluginPropertyValueTest() { UseFixtureFolder(); }
    std::vector<std::string> ReportedLines()
    {
        // Reports wait in the main thread queue, so reading the lines without running it first
        // could miss them.
        mainThread.RunPending();
        return report.lines;
    }
};

} // namespace

// The two texts order the codes differently. The id text is manufacturer, type, subtype in
// letters; the state object name is type, manufacturer, subtype in decimal, so "aufx" is
// 1635083896, "appl" 1634758764 and "dely" 1684368505. No unit has to be loaded for either.
TEST_F(CAUPluginPropertyValueTest, IdentityTextsNameTheComponent)
{
    CAUPluginPropertyValue value;
    value.SetIdentity({AU::FourCC("aufx"), AU::FourCC("dely"), AU::FourCC("appl")}, "AUDelay");
    EXPECT_STREQ(value.GetIdText(), "appl-aufx-dely");
    EXPECT_EQ(value.StateObjectName(), "plugin1635083896_1634758764_1684368505");
    EXPECT_STREQ(value.GetDisplayName(), "AUDelay");
    EXPECT_STREQ(value.GetTypeId(), "{79935EFF-4C1D-46F0-8D57-A07A821A3345}");
    EXPECT_EQ(value.GetMember(CAUPluginPropertyValue::ClassId), &value);
}

TEST_F(CAUPluginPropertyValueTest, ASavedUnitLoadsBackWithItsSettings)
{
    Serialization::CMemDataObject document;
    SaveDelay(document);
    // The middle number is 0x4C6D6272, the fixture maker's code "Lmbr".
    std::vector<unsigned char> chunk = Chunk(document, "plugin1635083896_1282237042_1684368505");
    ASSERT_GE(chunk.size(), 8u);
    EXPECT_EQ(std::string(chunk.begin(), chunk.begin() + 8), "bplist00");
    CAUPluginPropertyValue value;
    ASSERT_TRUE(value.DeSerialize(document));
    ASSERT_NE(value.GetPlugin(), nullptr);
    // The unit was saved under the name "Delay"; after loading, the name is the unit's own.
    EXPECT_STREQ(value.GetDisplayName(), "Gain Delay");
    EXPECT_EQ(value.GetPlugin()->GetConst()->GetProcessor()->GetParams()->GetAt(AUFixture::kParamGain).GetValue(), -5.0);
    EXPECT_TRUE(ReportedLines().empty());
}

// A real state is moved into a document that names an unregistered unit and keeps the state under
// the older object name "plugin". Loading succeeds without a plug-in, reports the unit once and
// holds on to the state. Saving then writes the same bytes under the current object name, so a
// project opened where the unit is absent loses nothing from that chunk.
TEST_F(CAUPluginPropertyValueTest, AMissingUnitSavesItsStateObjectUnchanged)
{
    Serialization::CMemDataObject document;
    SaveDelay(document);
    std::vector<unsigned char> chunk = Chunk(document, "plugin1635083896_1282237042_1684368505");
    // The same document pointed at a unit that is not registered.
    Serialization::CMemDataObject moved;
    CAUStateData state;
    // ReadObject wants an IDeSerialize, so this adapter passes the stream on to the state data.
    struct CState : Serialization::IDeSerialize {
        explicit CState(CAUStateData& s) : target(s) {}
        bool DeSerialize(const Serialization::IReadDataStream& stream) override { return target.DeSerialize(stream); }
        CAUStateData& target;
    } reader(state);
    ASSERT_TRUE(document.ReadObject("plugin1635083896_1282237042_1684368505", reader));
    ASSERT_TRUE(moved.WriteString("type", "au"));
    ASSERT_TRUE(moved.WriteString("pluginName", "Gone"));
    ASSERT_TRUE(moved.WriteInt("pluginID.type", static_cast<int32_t>(kGone.type)));
    ASSERT_TRUE(moved.WriteInt("pluginID.subType", static_cast<int32_t>(kGone.subType)));
    ASSERT_TRUE(moved.WriteInt("pluginID.manufacturer", static_cast<int32_t>(kGone.manufacturer)));
    ASSERT_TRUE(moved.WriteBool("savedState", true));
    ASSERT_TRUE(moved.WriteObject("plugin", state));

    CAUPluginPropertyValue value;
    EXPECT_TRUE(value.DeSerialize(moved)) << "the older object name is read";
    EXPECT_EQ(value.GetPlugin(), nullptr);
    EXPECT_TRUE(value.HasStoredState());
    EXPECT_EQ(ReportedLines(), std::vector<std::string>{"Gone (Audio Unit)"});
    Serialization::CMemDataObject saved;
    ASSERT_TRUE(value.Serialize(saved));
    EXPECT_EQ(Chunk(saved, value.StateObjectName().c_str()), chunk);
}

// SaveDelay still creates a unit in the offline document, because it calls LoadPlugin directly;
// the attribute takes effect in DeSerialize. The value then has no plug-in and reports nothing
// missing, yet saves the same chunk as the ordinary document.
TEST_F(CAUPluginPropertyValueTest, WithExternalResourcesOffNoUnitIsCreatedAndNothingIsMissing)
{
    Serialization::CMemDataObject document;
    SaveDelay(document);
    Containers::CNamedAttributes context;
    context.SetValue("loadExternalResources", "false");
    Serialization::CMemDataObject offline(&context);
    SaveDelay(offline);
    CAUPluginPropertyValue value;
    EXPECT_TRUE(value.DeSerialize(offline));
    EXPECT_EQ(value.GetPlugin(), nullptr);
    EXPECT_TRUE(ReportedLines().empty());
    Serialization::CMemDataObject saved;
    ASSERT_TRUE(value.Serialize(saved));
    EXPECT_EQ(Chunk(saved, value.StateObjectName().c_str()), Chunk(document, value.StateObjectName().c_str()));
}

// Five units are expected, not the seven entries of the bundle: the one without a factory and the
// one of type "abcd" are not registered as hosted units.
TEST_F(CAUPluginPropertyValueTest, TheScannerListsRegisteredUnitsByComponentId)
{
    CAUPluginsIterator units;
    std::unique_ptr<PluginHost::IPluginFileIterator> scanned = CAUComponentsScanIterator::Open();
    std::vector<std::string> ids;
    for (scanned->First(); !scanned->IsEnd(); scanned->Next())
        ids.push_back(std::string(scanned->GetValue().GetIdText()) + " " + scanned->GetValue().GetName());
    EXPECT_EQ(ids, (std::vector<std::string>{"Lmbr-aufx-dely Gain Delay", "Lmbr-aumu-synt Tone", "Lmbr-aumx-mixr Mixer",
                                             "Lmbr-aufx-extn Extended", "Lmbr-aufx-extw Pretender"}));
    std::unique_ptr<PluginHost::IAudioPluginPropertyValue> value;
    // CreateValue returns a raw pointer that the unique_ptr takes over. The value made with true
    // must already hold its plug-in.
    for (units.First(); !units.IsEnd(); units.Next())
        if (std::string(units.GetValue()->GetIdText()) == "Lmbr-aumu-synt")
            value.reset(units.GetValue()->CreateValue(true));
    ASSERT_NE(value, nullptr);
    EXPECT_NE(value->GetPlugin(), nullptr);

    // The scanner's Audio Unit format lists the same units by component id.
    struct CNoLog : Core::IMessageLog {
        void Log(int32_t, const char*, uint32_t) override {}
    } log;
    Vesk::TestSupport::CTempFolder out;
    const std::atomic<bool> running{true};
    ASSERT_EQ(PluginHost::RunPluginsScan(out.GetPath(), {PluginHost::MakeAudioUnitFormat()},
                                         PluginHost::SScanContext{log, nullptr, running}),
              PluginHost::EScanResult::kDone);
    const std::string list = Vesk::TestSupport::CTempFolder::ReadFile(out.Sub("scanned-au.txt"));
    // The tab is part of the search text, so an id matches only when the column ends right after
    // it.
    for (const char* id : {"Lmbr-aufx-dely\t", "Lmbr-aumu-synt\t", "Lmbr-aumx-mixr\t"})
        EXPECT_NE(list.find(id), std::string::npos) << id << " in " << list;
}

// The answer is a zero-based position in the bundle's list, and all seven entries are offered.
// With -1 the load ends in null and without an error, since the user cancelled. Position 1 is the
// "synt" instrument. Position 3 is the entry without a factory, which fails with an error, as does
// a bundle that does not exist; both go to the same error display, in call order.
TEST_F(CAUPluginPropertyValueTest, TheLoaderOffersABundlesUnitsAndReportsFailures)
{
    CErrors errors;
    CChooser cancel(-1);
    EXPECT_EQ(CAUPluginPropertyLoader(cancel, errors).Load(kBundle.c_str()), nullptr);
    EXPECT_EQ(cancel.names.size(), 7u);
    EXPECT_TRUE(errors.shown.empty());

    CChooser second(1);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> value(
        CAUPluginPropertyLoader(second, errors).Load(kBundle.c_str()));
    ASSERT_NE(value, nullptr);
    // The loader returns the general interface, so the plug-in interface is reached by a cast.
    // Ownership stays with the unique_ptr.
    auto* slot = dynamic_cast<PluginHost::IAudioPluginPropertyValue*>(value.get());
    ASSERT_NE(slot, nullptr);
    EXPECT_STREQ(slot->GetIdText(), "Lmbr-aumu-synt");

    CChooser unlisted(3);
    EXPECT_EQ(CAUPluginPropertyLoader(unlisted, errors).Load(kBundle.c_str()), nullptr);
    EXPECT_EQ(CAUPluginPropertyLoader(unlisted, errors).Load("/no/such/Thing.component"), nullptr);
    ASSERT_EQ(errors.shown.size(), 2u);
    EXPECT_NE(errors.shown[0].find("LumbraAUFixture"), std::string::npos);
    EXPECT_NE(errors.shown[1].find("Thing"), std::string::npos);
}

} // namespace Vesk::Audio::AUHost

namespace Vesk::Audio::AUHost {

TEST(CAUPluginPropertyValueRegistry, EmptyValuesAreMadeForExactIdsOnly)
{
    EXPECT_TRUE(CAUPluginPropertyValue::Registered);
    // The result is an untyped pointer to the requested interface, so the cast below has to name
    // the same interface as this call.
    void* made = Runtime::CreateObject(CAUPluginPropertyValue::ClassId, PluginHost::IAudioPluginPropertyValue::InterfaceId);
    ASSERT_NE(made, nullptr);
    std::unique_ptr<PluginHost::IAudioPluginPropertyValue> value(static_cast<PluginHost::IAudioPluginPropertyValue*>(made));
    EXPECT_NE(dynamic_cast<CAUPluginPropertyValue*>(value.get()), nullptr);
    // The same id in lower case finds nothing: ids are compared with regard to case.
    EXPECT_EQ(Runtime::CreateObject("{79935eff-4c1d-46f0-8d57-a07a821a3345}", PluginHost::IAudioPluginPropertyValue::InterfaceId),
              nullptr);
}

} // namespace Vesk::Audio::AUHost

namespace Vesk::Audio::AUHost {

// Init comes before the document is loaded, so the slot is already prepared when the changed
// oversampling quality forces a new unit. That unit must be initialised without a second Init call
// and must get the gain of -8 back from the state.
TEST(CAUPluginPropertyValueReload, NewProcessingOptionsInAPreparedSlotRecreateTheUnitWithItsSettings)
{
    TestSupport::UseFixtureFolder();
    CAUPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPlugin(kDelay, "Delay"));
    DSP::CAudioInitInfo init;
    init.sampleRate = 48000.0;
    init.maxBlockSize = 128;
    init.inputsCount = 2;
    init.outputsCount = 2;
    value.Init(init);
    value.GetPlugin()->GetConst()->GetProcessor()->SetParamValue(AUFixture::kParamGain, -8.0);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(value.Serialize(document));
    ASSERT_TRUE(document.WriteInt("oversamplingQuality", 3));
    EXPECT_TRUE(value.DeSerialize(document));
    ASSERT_NE(value.GetPlugin(), nullptr);
    // Fetched after DeSerialize, because the earlier unit has been replaced. The gain was set once
    // on the old unit, so a count of 0 shows that this is another one.
    auto* adapter = dynamic_cast<CAUPluginAdapter*>(value.GetPlugin()->GetConst());
    ASSERT_NE(adapter, nullptr);
    AU::AudioUnit unit = adapter->GetAUProcessor().GetUnit();
    EXPECT_EQ(TestSupport::Read<uint32_t>(unit, AUFixture::kSetParameterCount), 0u) << "a unit created again";
    EXPECT_TRUE(adapter->GetAUProcessor().IsInitialised()) << "and prepared for the slot";
    EXPECT_EQ(value.GetOversamplingQuality(), 3);
    EXPECT_EQ(value.GetPlugin()->GetConst()->GetProcessor()->GetParams()->GetAt(AUFixture::kParamGain).GetValue(), -8.0);
}

} // namespace Vesk::Audio::AUHost
