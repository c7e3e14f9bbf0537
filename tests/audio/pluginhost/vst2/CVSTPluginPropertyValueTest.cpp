// The VST 2 slot value over the fixture modules: stored paths relative to the search folders,
// plug-ins found again after they moved (in another folder, renamed, from the cache), state kept
// while a plug-in is missing or refused, shells, the loader and the class registry.

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/CPluginsScanner.h"
#include "audio/pluginhost/common/CRelocatedPathsCache.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/IPluginLoadErrorDisplay.h"
#include "audio/pluginhost/common/IShellPluginChooser.h"
#include "audio/pluginhost/common/PluginFormatScan.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst2/CVSTPluginAdapter.h"
#include "audio/pluginhost/vst2/CVSTPluginIterator.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyLoader.h"
#include "audio/pluginhost/vst2/CVSTPluginPropertyValue.h"
#include "audio/pluginhost/vst2/VSTSearchPaths.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/system/CRootPathList.h"
#include "tests/audio/pluginhost/common/FakeScanModel.h"
#include "tests/audio/pluginhost/common/MissingPluginsReporting.h"
#include "tests/audio/pluginhost/vst2/VSTTestFixtures.h"
#include "tests/support/CTempFolder.h"

namespace Vesk::Audio::VSTHost {
namespace {

using TestSupport::CTempFolder;
using TestSupport::VST2::Fixture;
namespace fs = std::filesystem;

constexpr int32_t kPlainId = Platform::Vst2::FourCharCode('F', 'x', 'P', 'l');
// The second of the three plug-ins in the shell fixture; its place matters to the tests that pick
// the entry at index 1.
constexpr int32_t kSub2Id = Platform::Vst2::FourCharCode('S', 'u', 'b', '2');

// A copy of a fixture module at a path of the tree.
std::string Place(const CTempFolder& tree, const char* kind, const std::string& relative)
{
    // Parent folders are made first because copy_file does not create them. Overwriting lets a
    // test put a module back at a path it has used before.
    const std::string path = tree.Sub(relative);
    fs::create_directories(fs::path(path).parent_path());
    fs::copy_file(Fixture(kind), path, fs::copy_options::overwrite_existing);
    return path;
}

// The value of parameter 0 in a state document stored under name.
double StoredParam0(const Serialization::CMemDataObject& document, const std::string& name)
{
    // ReadObject hands the nested object to a reader, so this one picks out the single value. It
    // starts at -1, outside the 0 to 1 range of VST 2 parameters, so that a missing object cannot
    // look like a stored value.
    struct CReader : Serialization::IDeSerialize {
        bool DeSerialize(const Serialization::IReadDataStream& stream) override { return stream.ReadDouble("p0", value); }
        double value = -1.0;
    } reader;
    return document.ReadObject(name.c_str(), reader) ? reader.value : -1.0;
}

std::string ReadString(const Serialization::CMemDataObject& document, const char* key)
{
    char* text = nullptr;
    if (!document.ReadString(key, text) || text == nullptr)
        return "<none>";
    std::string read = text;
    delete[] text;
    return read;
}

double LoadedParam0(const CVSTPluginPropertyValue& value)
{
    // Asks the plug-in itself through its effect structure, not the host's parameter object, so a
    // match shows that the state arrived in the module. Without an adapter the answer is -1.
    CVSTPluginAdapter* adapter = value.GetAdapter();
    return adapter ? adapter->GetEffect()->getParameter(adapter->GetEffect(), 0) : -1.0;
}

// A value whose search folders are folders, holding the plain fixture at path with parameter 0
// at 0.25, saved into document.
void SavePlain(const std::string& folders, const std::string& path, Serialization::CMemDataObject& document)
{
    // Connected before saving because the stored path is made relative to these folders. An ASSERT
    // in this helper returns only from the helper, and the calling test goes on.
    TestSupport::CFakePreferences preferences(folders);
    CVSTPluginPropertyValue value;
    value.ConnectPreferences(preferences);
    ASSERT_TRUE(value.LoadPlugin(path, 0, "Plain"));
    // 0.25 is exact in float and in double, so the tests can compare the stored value with
    // EXPECT_EQ.
    value.GetAdapter()->GetEffect()->setParameter(value.GetAdapter()->GetEffect(), 0, 0.25f);
    ASSERT_TRUE(value.Serialize(document));
}

// Answers with a fixed index instead of showing a window and records what was offered. The index
// counts from 0, so 1 picks the second plug-in, and -1 stands for a cancelled choice.
class CChooser : public PluginHost::IShellPluginChooser {
public:
    explicit CChooser(int32_t answer) : m_answer(answer) {}
    int32_t Choose(void*, const char* title, const char*, const char* const* lines, int32_t count) override
    {
        this->title = title;
        // Copies the lines, which belong to the caller, so that a test can look at them after Load
        // has returned.
        names.assign(lines, lines + count);
        return m_answer;
    }
    std::string title;
    std::vector<std::string> names;

private:
    int32_t m_answer;
};

class CErrors : public PluginHost::IPluginLoadErrorDisplay {
public:
    // A null text is recorded as an empty one, since a std::string cannot be made from null and
    // the number of errors shown still has to be right.
    void ShowError(void*, const char*, const char* informative) override { shown.emplace_back(informative ? informative : ""); }
    std::vector<std::string> shown;
};

// Documents may name plug-ins in the temporary trees and the fixture folder.
struct CVSTPluginPropertyValueTest : TestSupport::MissingPluginsReporting {
    CVSTPluginPropertyValueTest()
    {
        // Folder lists are joined with ';'. The temporary folder covers each CTempFolder tree, and
        // the fixture folder covers tests that load a module in place.
        rule.SetFolders(PluginHost::kVSTFormatName, fs::temp_directory_path().string() + ";" + LUMBRA_VST2_FIXTURES);
        PluginHost::SetDocumentPluginGate(&gate);
    }
    // Runs before the members are destroyed, so the process-wide pointer is cleared while the gate
    // still exists.
    ~CVSTPluginPropertyValueTest() override { PluginHost::SetDocumentPluginGate(nullptr); }
    PluginHost::CPluginPathRule rule;
    // Built over the rule and therefore declared after it; members are initialised in order of
    // declaration.
    PluginHost::CPluginPathGate gate{rule, nullptr, nullptr};
    std::vector<std::string> ReportedLines()
    {
        // Reports wait in the main thread's queue, so it is run before the lines are read. The
        // lines pile up over a test until it clears them.
        mainThread.RunPending();
        return report.lines;
    }
    // Reads document into a fresh value whose search folders are folders.
    std::unique_ptr<CVSTPluginPropertyValue> Read(const std::string& folders, const Serialization::IReadDataStream& document,
                                                  bool* answer = nullptr)
    {
        // Connected before DeSerialize, because a relative path in the document is looked up in
        // these folders. The object is gone when Read returns, while the callers go on using the
        // value.
        TestSupport::CFakePreferences preferences(folders);
        auto value = std::make_unique<CVSTPluginPropertyValue>();
        value->ConnectPreferences(preferences);
        const bool read = value->DeSerialize(document);
        if (answer)
            *answer = read;
        return value;
    }
};

TEST(CVSTPluginPropertyValuePaths, StoredPathsAreRelativeToTheFirstFolderThatHoldsThemWithoutExtension)
{
    System::CRootPathList folders;
    folders.AddFromText("/Library/Audio/Plug-Ins/VST;/opt/vst", ';');
    // The folder "v1.2" shows that the extension is looked for in the file name alone:
    // "/elsewhere/v1.2/Foo" has none and must stay whole, not be cut to "/elsewhere/v1". A path in
    // none of the folders is kept in full.
    struct SCase {
        const char* path;
        const char* stored;
    } cases[] = {
        {"/Library/Audio/Plug-Ins/VST/Sub/Foo.so", "Sub/Foo"},
        {"/opt/vst/Foo.vst", "Foo"},
        {"/elsewhere/v1.2/Foo.so", "/elsewhere/v1.2/Foo"},
        {"/elsewhere/v1.2/Foo", "/elsewhere/v1.2/Foo"},
    };
    // Only the extension and the matching folder go; a subfolder such as "Sub" stays in the stored
    // text.
    for (const SCase& item : cases)
        EXPECT_EQ(CVSTPluginPropertyValue::StoredPathText(item.path, folders), item.stored) << item.path;
}

TEST_F(CVSTPluginPropertyValueTest, ASavedPluginLoadsFromTheFirstFolderThatHoldsItWithItsState)
{
    CTempFolder here;
    CTempFolder there;
    const std::string saved = Place(here, "Plain", "Sub/Plain.so");
    Serialization::CMemDataObject document;
    SavePlain(here.GetPath(), saved, document);
    EXPECT_EQ(ReadString(document, "type"), "vst");
    EXPECT_EQ(ReadString(document, "path"), "Sub/Plain");
    EXPECT_EQ(ReadString(document, "pluginName"), "Plain Fixture");
    // The nested state is keyed by the identifier the plug-in reports, although it was loaded with
    // 0.
    EXPECT_EQ(StoredParam0(document, "plugin" + std::to_string(kPlainId)), 0.25);

    // Another machine: the same relative path in its second search folder.
    const std::string moved = Place(there, "Plain", "Sub/Plain.so");
    bool read = false;
    // The folder "empty" is never created, so the search has to move on from a folder that yields
    // nothing to the next one.
    auto value = Read(here.Sub("empty") + ";" + there.GetPath(), document, &read);
    EXPECT_TRUE(read);
    ASSERT_NE(value->GetAdapter(), nullptr);
    // The value holds the full path with its extension again, though the document has just
    // "Sub/Plain".
    EXPECT_EQ(value->GetPathText(), moved);
    EXPECT_EQ(value->GetPluginID(), kPlainId);
    EXPECT_STREQ(value->GetIdText(), std::to_string(kPlainId).c_str());
    EXPECT_FLOAT_EQ(LoadedParam0(*value), 0.25f);
    EXPECT_TRUE(ReportedLines().empty());
}

TEST_F(CVSTPluginPropertyValueTest, AMissingPluginKeepsItsStateWritesItBackAndHandsItOnWhenItReturns)
{
    CTempFolder here;
    Serialization::CMemDataObject document;
    SavePlain(here.GetPath(), Place(here, "Plain", "Plain.so"), document);
    // The value made in SavePlain is gone by now, so the document is the last place that holds the
    // 0.25.
    fs::remove(here.Sub("Plain.so"));

    auto value = Read(here.GetPath(), document);
    EXPECT_EQ(value->GetAdapter(), nullptr);
    // What was read from the document stays here as long as there is no plug-in to give it to.
    ASSERT_NE(value->GetKeptState(), nullptr);
    EXPECT_STREQ(value->GetDisplayName(), "Plain Fixture");
    // The line pairs the stored plug-in name with the file searched for, its extension put back on
    // "Plain".
    EXPECT_EQ(ReportedLines(), std::vector<std::string>{"Plain Fixture (Plain.so)"});
    Serialization::CMemDataObject again;
    // Saving without a plug-in must lose nothing: path and state come out as they were read, so a
    // document can be opened and saved while the plug-in is away.
    ASSERT_TRUE(value->Serialize(again));
    EXPECT_EQ(ReadString(again, "path"), "Plain");
    EXPECT_EQ(StoredParam0(again, "plugin" + std::to_string(kPlainId)), 0.25);

    // The plug-in is back: the kept state goes into it.
    const std::string back = Place(here, "Plain", "Plain.so");
    ASSERT_TRUE(value->Relocate(back));
    // The kept state is dropped once the plug-in has it; from here on the plug-in is the source
    // for saving.
    EXPECT_EQ(value->GetKeptState(), nullptr);
    EXPECT_FLOAT_EQ(LoadedParam0(*value), 0.25f);
}

// Renamed beside look-alikes: only a file inside the search folders that holds a plug-in with the
// stored identifier is taken; the next document finds it through the cache.
TEST_F(CVSTPluginPropertyValueTest, ARenamedPluginIsFoundByItsIdentifierAndThenFromTheCache)
{
    CTempFolder here;
    Serialization::CMemDataObject document;
    // The file name is long on purpose: both look-alikes below start with all of "Plain Fixture",
    // so the name alone cannot decide between them.
    const std::string original = Place(here, "Plain", "Sub/Plain Fixture.so");
    SavePlain(here.GetPath(), original, document);
    fs::remove(original);
    // Passes on name and extension but holds only the shell's plug-ins, so the stored identifier
    // has to rule it out.
    Place(here, "Shell", "Sub/Plain Fixture 1.so");
    const std::string renamed = Place(here, "Plain", "Sub/Plain Fixture 2.so");

    auto value = Read(here.GetPath(), document);
    ASSERT_NE(value->GetAdapter(), nullptr);
    EXPECT_EQ(value->GetPathText(), renamed);
    EXPECT_FLOAT_EQ(LoadedParam0(*value), 0.25f);
    std::string cached;
    // The searched path: the stored one, which exists in no search folder.
    ASSERT_TRUE(PluginHost::CRelocatedPathsCache::Get().Find("Sub/Plain Fixture.so", cached));
    EXPECT_EQ(cached, renamed);

    // Reads the same unchanged document once more. It still names the old path, which the cache
    // entry just checked leads to the renamed file.
    auto next = Read(here.GetPath(), document);
    EXPECT_EQ(next->GetPathText(), renamed);
    EXPECT_NE(next->GetAdapter(), nullptr);
}

// A document that names a file outside the rule, or a context that turns loading off, loads
// nothing (only the refused plug-in is reported missing); the state is kept and saved back.
TEST_F(CVSTPluginPropertyValueTest, RefusedOrUnloadedDocumentsKeepTheirState)
{
    CTempFolder here;
    CTempFolder outside;
    Serialization::CMemDataObject document;
    SavePlain(outside.GetPath(), Place(outside, "Plain", "Plain.so"), document);
    ASSERT_EQ(ReadString(document, "path"), "Plain");
    // Two documents with the same state: the first names the plug-in relative to the search
    // folders, this one by its full path, which lies outside "here".
    Serialization::CMemDataObject absolute(document);
    ASSERT_TRUE(absolute.WriteString("path", outside.Sub("Plain").c_str()));
    PluginHost::CPluginPathRule hereOnly;
    hereOnly.SetFolders(PluginHost::kVSTFormatName, here.GetPath());
    PluginHost::CPluginPathGate hereGate(hereOnly, nullptr, nullptr);
    // Takes the place of the fixture's gate for the first read. It is a local object, so the
    // fixture's gate has to be put back before the test ends.
    PluginHost::SetDocumentPluginGate(&hereGate);
    auto refused = Read(here.GetPath(), absolute);
    // Without a gate only the default folders may be named.
    PluginHost::SetDocumentPluginGate(nullptr);
    auto ungated = Read(here.GetPath(), absolute);
    // Back before the last read, so that the gate cannot be what keeps that plug-in from loading.
    PluginHost::SetDocumentPluginGate(&gate);
    // Two reads were refused, yet one line is expected, as both concern the same plug-in and file.
    EXPECT_EQ(ReportedLines(), std::vector<std::string>{"Plain Fixture (Plain.so)"});
    // Emptied so that the final check speaks for the unloaded document alone.
    report.lines.clear();

    Containers::CNamedAttributes context;
    // The setting is the text "false" in the context that the stream carries, not a value inside
    // the document.
    context.SetValue("loadExternalResources", "false");
    Serialization::CMemDataObject offline(&context);
    ASSERT_TRUE(document.WriteValuesTo(offline));
    // The search folder does hold the file and the gate admits it, which leaves the context as the
    // one reason for not loading.
    auto unloaded = Read(outside.GetPath(), offline);

    // The three reasons for not loading must leave the value in the same condition: no adapter,
    // identifier and name known, and the state written back on saving.
    for (CVSTPluginPropertyValue* value : {refused.get(), ungated.get(), unloaded.get()}) {
        EXPECT_EQ(value->GetAdapter(), nullptr);
        EXPECT_EQ(value->GetPluginID(), kPlainId);
        EXPECT_STREQ(value->GetDisplayName(), "Plain Fixture");
        Serialization::CMemDataObject saved;
        ASSERT_TRUE(value->Serialize(saved));
        EXPECT_EQ(StoredParam0(saved, "plugin" + std::to_string(kPlainId)), 0.25);
    }
    // Even a refused plug-in keeps the path the document asked for, with its extension added.
    EXPECT_EQ(refused->GetPathText(), outside.Sub("Plain.so"));
    EXPECT_TRUE(ReportedLines().empty());
}

// New processing options for a prepared slot rebuild the plug-in, which keeps its state.
TEST_F(CVSTPluginPropertyValueTest, NewProcessingOptionsInAPreparedSlotRecreateThePluginWithItsState)
{
    CTempFolder here;
    const std::string path = Place(here, "Plain", "Plain.so");
    TestSupport::CFakePreferences preferences(here.GetPath());
    CVSTPluginPropertyValue value;
    value.ConnectPreferences(preferences);
    ASSERT_TRUE(value.LoadPlugin(path, 0, "Plain"));
    DSP::CAudioInitInfo init;
    init.sampleRate = 48000.0;
    init.maxBlockSize = 128;
    init.inputsCount = 2;
    init.outputsCount = 2;
    // Prepares the slot, which is the condition under test: the options read later meet a plug-in
    // that is already set up for 48000 Hz and blocks of 128.
    value.Init(init);
    // Set after Init and before saving, so that the document carries 0.75 and the recreated
    // plug-in has something to prove.
    value.GetAdapter()->GetEffect()->setParameter(value.GetAdapter()->GetEffect(), 0, 0.75f);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(value.Serialize(document));
    // Asks for a quality the running plug-in was not built with, which is what makes reading the
    // document rebuild it.
    ASSERT_TRUE(document.WriteInt("oversamplingQuality", 3));
    EXPECT_TRUE(value.DeSerialize(document));
    // Fetched again because the plug-in has been recreated; an adapter pointer taken before
    // DeSerialize must not be used after it.
    ASSERT_NE(value.GetAdapter(), nullptr);
    EXPECT_EQ(value.GetOversamplingQuality(), 3);
    EXPECT_FLOAT_EQ(LoadedParam0(value), 0.75f);
    // Nothing is left waiting: the state went into the new plug-in.
    EXPECT_EQ(value.GetKeptState(), nullptr);
}

// A stream that takes no nested objects: the plug-in's state cannot be saved.
TEST_F(CVSTPluginPropertyValueTest, SavingReportsAStateThatCouldNotBeWritten)
{
    // Refuses nested objects while plain values are still written, which confines the failure to
    // the plug-in's state.
    struct CNoObjects : Serialization::CMemDataObject {
        bool WriteObject(const char*, const Serialization::ISerialize&) override { return false; }
    };
    CVSTPluginPropertyValue value;
    ASSERT_TRUE(value.LoadPlugin(Fixture("Plain"), 0, "Plain"));
    CNoObjects refusing;
    // The failure is reported, but the values beside the state are written all the same, as the
    // plug-in name shows.
    EXPECT_FALSE(value.Serialize(refusing));
    EXPECT_TRUE(refusing.HasValue("pluginName"));
    Serialization::CMemDataObject accepting;
    // The same value saves into an ordinary document, so a failed attempt leaves no lasting mark
    // on it.
    EXPECT_TRUE(value.Serialize(accepting));
}

TEST_F(CVSTPluginPropertyValueTest, AShellSubPluginIsStoredUnderItsIdentifier)
{
    CVSTPluginIterator plugins(Fixture("Shell"));
    std::vector<std::string> ids;
    std::unique_ptr<PluginHost::IAudioPluginPropertyValue> made;
    // GetValue describes the entry the iterator stands on, so the second plug-in's value is
    // created inside the loop. The caller owns it, and it is used after the iterator has reached
    // its end.
    for (plugins.First(); !plugins.IsEnd(); plugins.Next()) {
        ids.emplace_back(plugins.GetValue().GetIdText());
        if (ids.size() == 2)
            made.reset(plugins.GetValue().CreateValue(true));
    }
    ASSERT_EQ(ids.size(), 3u);
    EXPECT_EQ(ids[1], std::to_string(kSub2Id));
    auto* value = dynamic_cast<CVSTPluginPropertyValue*>(made.get());
    ASSERT_NE(value, nullptr);
    ASSERT_NE(value->GetAdapter(), nullptr);
    Serialization::CMemDataObject document;
    ASSERT_TRUE(value->Serialize(document));
    int32_t stored = 0;
    ASSERT_TRUE(document.ReadInt("pluginID", stored));
    EXPECT_EQ(stored, kSub2Id);
    // The state key carries the sub-plug-in's identifier, so the document tells which plug-in of
    // the shell the state belongs to.
    EXPECT_TRUE(document.HasValue(("plugin" + std::to_string(kSub2Id)).c_str()));

    // The saved value had no preferences connected and so used the default folders. Reading with
    // the same folders resolves the stored path the same way.
    auto reread = Read(PluginHost::GetDefaultVSTFolders(), document);
    ASSERT_NE(reread->GetAdapter(), nullptr);
    EXPECT_EQ(reread->GetAdapter()->GetUniqueID(), kSub2Id);
}

TEST_F(CVSTPluginPropertyValueTest, TheLoaderOffersAShellsPluginsAndShowsTheErrorForFilesWithout)
{
    CErrors errors;
    CChooser second(1);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> chosen(
        CVSTPluginPropertyLoader(second, errors).Load(Fixture("Shell").c_str()));
    EXPECT_EQ(second.names.size(), 3u);
    // The title names the file, not a plug-in, since at this point none has been chosen.
    EXPECT_EQ(second.title, "Vst2FixtureShell.so Plug-In Shell - Select");
    auto* value = dynamic_cast<CVSTPluginPropertyValue*>(chosen.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetPluginID(), kSub2Id);

    // Also used for the plain module below. That Load still succeeds, which shows that a module
    // with one plug-in does not depend on the chooser's answer.
    CChooser cancel(-1);
    EXPECT_EQ(CVSTPluginPropertyLoader(cancel, errors).Load(Fixture("Shell").c_str()), nullptr);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> plain(
        CVSTPluginPropertyLoader(cancel, errors).Load(Fixture("Plain").c_str()));
    EXPECT_NE(plain, nullptr);
    // A cancelled choice yields null like a failed load, but it is not an error and shows nothing.
    EXPECT_TRUE(errors.shown.empty());

    for (const char* kind : {"NoEntry", "WrongMagic"})
        EXPECT_EQ(CVSTPluginPropertyLoader(cancel, errors).Load(Fixture(kind).c_str()), nullptr);
    // One error for each refused file, in loop order, so shown[0] belongs to "NoEntry". ASSERT is
    // needed because that entry is indexed next.
    ASSERT_EQ(errors.shown.size(), 2u);
    EXPECT_NE(errors.shown[0].find("Vst2FixtureNoEntry"), std::string::npos) << errors.shown[0];
    EXPECT_NE(errors.shown[0].find("VST"), std::string::npos) << errors.shown[0];
}

TEST(CVSTPluginPropertyValueRegistry, ValuesAreMadeForExactIdsAndShareTheirPreference)
{
    EXPECT_TRUE(CVSTPluginPropertyValue::Registered);
    // The factory's result is cast to the interface whose identifier was passed; the two have to
    // name the same type. The unique_ptr takes ownership.
    std::unique_ptr<PluginHost::IAudioPluginPropertyValue> made(static_cast<PluginHost::IAudioPluginPropertyValue*>(
        Runtime::CreateObject(CVSTPluginPropertyValue::ClassId, PluginHost::IAudioPluginPropertyValue::InterfaceId)));
    auto* value = dynamic_cast<CVSTPluginPropertyValue*>(made.get());
    ASSERT_NE(value, nullptr);
    // An identifier under which nothing is registered gives null, not a value of some other class.
    EXPECT_EQ(Runtime::CreateObject("{37b3e375-2258-4189-8507-350088b68f4c}", PluginHost::IAudioPluginPropertyValue::InterfaceId),
              nullptr);
    EXPECT_NE(value->GetMember(PluginHost::IPluginEditorScaling::InterfaceId), nullptr);
    // The loader, over user-interface pieces that live as long as the process.
    static CChooser chooser(0);
    static CErrors errors;
    (void)CVSTPluginPropertyLoader::RegisterFactory(chooser, errors);
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValueLoader> loader(
        static_cast<DataModel::Objects::IDynamicPropertyValueLoader*>(Runtime::CreateObject(
            CVSTPluginPropertyLoader::ClassId, DataModel::Objects::IDynamicPropertyValueLoader::InterfaceId)));
    ASSERT_NE(loader, nullptr);
    EXPECT_NE(dynamic_cast<CVSTPluginPropertyLoader*>(loader.get()), nullptr);

    // Without preferences the default folders; a clone keeps the connected ones after the
    // original went.
    EXPECT_EQ(value->GetSearchFolders().GetCount(),
              static_cast<int>(PluginHost::SplitFolderList(GetDefaultVSTSearchPath()).size()));
    // From here on these two folders replace the defaults that were just counted.
    TestSupport::CFakePreferences preferences("/one;/two");
    value->ConnectPreferences(preferences);
    value->SetAutoScaleEditor(true);
    std::unique_ptr<CVSTPluginPropertyValue> clone(dynamic_cast<CVSTPluginPropertyValue*>(value->Clone()));
    // Destroys the original, so value is not to be used after this line. The checks that follow
    // hold only if the clone needs nothing from it.
    made.reset();
    EXPECT_TRUE(clone->IsAutoScaleEditor());
    ASSERT_EQ(clone->GetSearchFolders().GetCount(), 2);
    EXPECT_STREQ(clone->GetSearchFolders().GetRootPath(1), "/two");
}

// The scanner's own VST format (no opener set by the caller) lists the plug-ins of every file,
// a shell's one by one, and writes a description of each through its slot value.
TEST(CVSTPluginPropertyValueScan, TheScannersVSTFormatListsEveryPluginOfAFolderAndSkipsTheRest)
{
    CTempFolder folder;
    // Two of the modules hold plug-ins and two do not; the scan has to get past the latter and
    // still finish.
    for (const char* kind : {"Plain", "Shell", "NoEntry", "WrongMagic"})
        Place(folder, kind, std::string("Vst2Fixture") + kind + ".so");
    struct CLog : Core::IMessageLog {
        void Log(int32_t, const char* text, uint32_t) override
        {
            // Finding the text at position 0 with rfind tests for a prefix, so other messages of
            // the scan are left out of the count.
            if (text != nullptr && std::string(text).rfind("Adding ", 0) == 0)
                added.emplace_back(text);
        }
        std::vector<std::string> added;
    } log;
    PluginHost::CPluginsScanner scanner;
    scanner.SetVSTPaths(folder.GetPath().c_str());
    std::vector<PluginHost::SPluginFormat> formats;
    // Keeps the VST format alone, so that the counts below do not depend on plug-ins of other
    // formats installed on the machine.
    for (const PluginHost::SPluginFormat& format : scanner.GetFormats())
        if (format.folderName == PluginHost::kVSTFormatName)
            formats.push_back(format);
    ASSERT_EQ(formats.size(), 1u);
    // Separate from the scanned folder, so that the count at the end sees nothing but what the
    // scan wrote.
    CTempFolder out;
    // Stays true throughout, so the scan is not asked to stop and kDone is the expected end.
    const std::atomic<bool> running{true};
    ASSERT_EQ(PluginHost::RunPluginsScan(out.GetPath(), formats, PluginHost::SScanContext{log, nullptr, running}),
              PluginHost::EScanResult::kDone);
    // One from "Plain" and three from "Shell" make four; "NoEntry" and "WrongMagic" add nothing.
    ASSERT_EQ(log.added.size(), 4u);
    for (const std::string& line : log.added)
        EXPECT_TRUE(line.find("Plain Fixture") != std::string::npos || line.find("Sub") != std::string::npos) << line;
    std::size_t descriptions = 0;
    // Descriptions may lie in subfolders, hence the recursive walk. Folders are skipped, so only
    // files whose path carries the format mark are counted.
    for (const auto& entry : fs::recursive_directory_iterator(out.GetPath()))
        descriptions += entry.is_regular_file() && entry.path().string().find(" [VST]") != std::string::npos ? 1 : 0;
    EXPECT_EQ(descriptions, 4u);
}

} // namespace
} // namespace Vesk::Audio::VSTHost
