// The VST3 slot value over copies of the fixture bundle in a temporary home folder, whose ".vst3"
// is the first default VST3 folder.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/pluginhost/common/CPluginPathGate.h"
#include "audio/pluginhost/common/CPluginPathRule.h"
#include "audio/pluginhost/common/CRelocatedPathsCache.h"
#include "audio/pluginhost/common/DocumentPluginGate.h"
#include "audio/pluginhost/common/IPluginLoadErrorDisplay.h"
#include "audio/pluginhost/common/IShellPluginChooser.h"
#include "audio/pluginhost/common/PluginFormats.h"
#include "audio/pluginhost/vst3/CVST3PluginAdapter.h"
#include "audio/pluginhost/vst3/CVST3PluginFileChecker.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyLoader.h"
#include "audio/pluginhost/vst3/CVST3PluginPropertyValue.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/runtime/CObjectsFactory.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CXmlDataObject.h"
#include "tests/audio/pluginhost/common/MissingPluginsReporting.h"
#include "tests/audio/pluginhost/vst3/VST3TestFixtures.h"
#include "tests/support/CScopedEnvironment.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/UsersLink.h"

namespace Vesk::Audio::VST3Host {

namespace {

namespace fs = std::filesystem;
using TestSupport::VST3::FixtureBundle;
using TestSupport::VST3::FixtureClass;

// Makes folder/<name>.vst3 from the fixture bundle, its binary renamed to match, with module
// information listing its class unless told otherwise; the bundle path.
std::string PlaceBundle(const std::string& folder, const std::string& name, bool withModuleInfo = true)
{
    // The bundle, its binary and the name in its module information all take the same name, so a
    // test can place several bundles of one class side by side. They differ in path and name only,
    // the class id being the same in each.
    const std::string bundle = folder + "/" + name + ".vst3";
    fs::create_directories(bundle + "/Contents/x86_64-linux");
    // The copy refuses to overwrite: placing the same name in the same folder twice throws, unless
    // the first bundle was moved or removed in between.
    fs::copy_file(FixtureBundle("Good") + "/Contents/x86_64-linux/Vst3FixtureGood.so",
                  bundle + "/Contents/x86_64-linux/" + name + ".so");
    // Module information lets a bundle's class id be read without running its code. Passing false
    // gives a bundle that still loads, but that a search cannot identify from its files alone.
    if (withModuleInfo) {
        fs::create_directories(bundle + "/Contents/Resources");
        std::ofstream(bundle + "/Contents/Resources/moduleinfo.json")
            << "{\n  \"Name\": \"" << name << "\",\n  \"Classes\": [\n    {\n      \"CID\" : \""
            << CVST3PluginPropertyValue::ClassIdText(FixtureClass("Good"))
            << "\",\n      \"Category\": \"Audio Module Class\"\n    }\n  ]\n}\n";
    }
    return bundle;
}

// Whether the process holds the shared object loaded (asked without loading it).
bool IsLoaded(const std::string& binary)
{
    // With RTLD_NOLOAD, dlopen returns a handle only if the object is already resident, so the
    // question itself never runs the module's initialisers. A handle it does return counts as one
    // more reference, which is why it is closed again at once; otherwise asking would keep the
    // module loaded.
    void* handle = ::dlopen(binary.c_str(), RTLD_LAZY | RTLD_NOLOAD);
    if (handle != nullptr)
        ::dlclose(handle);
    return handle != nullptr;
}

// Moves a bundle, its binary renamed after its new name.
void MoveBundle(const std::string& from, const std::string& to)
{
    // A rename does not create folders, so the parent of the new place must exist first.
    fs::create_directories(fs::path(to).parent_path());
    fs::rename(from, to);
    // After the rename the binary still has the old stem inside the new folder, for example
    // New/LongDelayRenamed.vst3 holding LongDelayName.so, and has to follow the bundle's name. The
    // module information is left as it was, so it still lists the same class and the old name.
    const std::string code = to + "/Contents/x86_64-linux/";
    fs::rename(code + fs::path(from).stem().string() + ".so", code + fs::path(to).stem().string() + ".so");
}

// Gives the value's XML text, so that tests can compare two saves byte for byte. A failed
// Serialize is recorded as a test failure, but the text is still returned.
std::string Save(const CVST3PluginPropertyValue& value)
{
    Serialization::CXmlDataObject document;
    EXPECT_TRUE(value.Serialize(document));
    // SaveToText hands over an array that the caller frees with delete[]. The pointer starts as
    // null, so a save that sets nothing gives an empty string.
    char* text = nullptr;
    (void)document.SaveToText(text);
    std::string saved = text != nullptr ? text : "";
    delete[] text;
    return saved;
}

// Reads a saved text into the value and returns what DeSerialize says. That result is true even
// when the plug-in could not be loaded, so tests have to look at GetPlugin() to learn whether it
// was.
bool Read(CVST3PluginPropertyValue& value, const std::string& text, const Containers::IConstNamedAttributes* context = nullptr)
{
    Serialization::CXmlDataObject document;
    EXPECT_TRUE(document.LoadFromText(text.c_str()));
    // The context must be in place before DeSerialize, since its attributes decide while reading
    // whether anything may load. Null stands for no attributes, and loading is then allowed.
    document.SetContext(context);
    return value.DeSerialize(document);
}

// The host's plain value of the parameter at index 5. It goes through GetPlugin() without a check,
// so a test must first assert that a plug-in is loaded.
double Parameter(const CVST3PluginPropertyValue& value)
{
    return value.GetPlugin()->GetConst()->GetProcessor()->GetParams()->GetAt(5).GetValue();
}

// The class id that PlaceBundle writes into module information, so it matches the bundles made
// there.
Steinberg::Vst3Iid Good()
{
    return FixtureClass("Good");
}

// Gives each test its own home folder, so the default VST3 folder is empty at the start and
// nothing installed on the machine can be found by a search. The base class supplies the report
// and the main thread that missing plug-ins are reported through.
class CVST3PluginPropertyValueTest : public TestSupport::MissingPluginsReporting {
protected:
    std::vector<std::string> ReportedLines()
    {
        // Reports wait as pending work on the main thread. Without running it first, the lines
        // would look empty even when a plug-in had been reported.
        mainThread.RunPending();
        return report.lines;
    }
    // A loaded value of a bundle at path whose parameter 5 is 7.5, saved.
    std::string SavedDocument(const std::string& path)
    {
        // The value lives only within this call; the tests go on with the text alone, after moving
        // or deleting the bundle it names.
        CVST3PluginPropertyValue value;
        EXPECT_TRUE(value.LoadPlugin(path, Good()));
        // EXPECT does not end the method, so a failed load is caught here before the plug-in is
        // used. The caller then gets an empty document.
        if (value.GetPlugin() == nullptr)
            return {};
        // The value has to travel through a processed block to reach the plug-in's own processor,
        // whose state is what gets saved. Setting it on the host's side alone would not show that
        // the state came back.
        TestSupport::VST3::SetParameterThroughBlock(*value.GetPlugin()->GetConst()->GetProcessor(), 5, 7.5);
        value.SetAutoScaleEditor(true);
        return Save(value);
    }

    // The order of these three members matters. The folder must exist before HOME can point into
    // it, and on the way out HOME is restored before the folder is deleted.
    TestSupport::CTempFolder m_temp;
    TestSupport::CScopedEnvironment m_home{"HOME", m_temp.Sub("home").c_str()};
    const std::string m_folder = m_temp.Sub("home/.vst3");
};

} // namespace

TEST_F(CVST3PluginPropertyValueTest, IdentityTextsAndFaces)
{
    CVST3PluginPropertyValue value;
    // A description needs no file: this path does not exist, and the value still answers for its
    // id, name and type. The empty last argument leaves the display name to be taken from the
    // path, "Delay.vst3" giving "Delay".
    value.SetDescription("/somewhere/Delay.vst3", Good(), "");
    // The sixteen bytes of the class id are written as 32 hex digits, without braces or dashes,
    // unlike the type id below.
    EXPECT_STREQ(value.GetIdText(), "11111111222222223333333344444400");
    EXPECT_STREQ(value.GetDisplayName(), "Delay") << "the bundle's name while nothing else is known";
    EXPECT_STREQ(value.GetTypeId(), "{F3E2022D-A285-4F68-9D9A-9BD01C3C1479}");
    // Asking for the class id gives the object's own address as the concrete type. Code holding
    // only the interface relies on this when it casts the result back, as the file loader's test
    // does.
    EXPECT_EQ(value.GetMember(CVST3PluginPropertyValue::ClassId), &value);
    // The result has to be cast to exactly the interface whose id was asked for, because a base
    // subobject may lie at another address than the value itself.
    auto* scaling =
        static_cast<PluginHost::IPluginEditorScaling*>(value.GetMember(PluginHost::IPluginEditorScaling::InterfaceId));
    ASSERT_NE(scaling, nullptr);
    scaling->SetAutoScaleEditor(true);
    EXPECT_TRUE(value.IsAutoScaleEditor());
    // Clone hands over a new object, so the unique_ptr takes it at once. Even an untouched copy is
    // unequal to its source.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> copy(value.Clone());
    EXPECT_FALSE(value.Equals(*copy)) << "slot values never compare equal";
    // Creating the value by class id shows that it is registered with the objects factory, which
    // is how it can be made without naming its type. The object belongs to the caller.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> registered(static_cast<DataModel::Objects::IDynamicPropertyValue*>(
        Runtime::CreateObject(CVST3PluginPropertyValue::ClassId, DataModel::Objects::IDynamicPropertyValue::InterfaceId)));
    ASSERT_NE(registered, nullptr);
    EXPECT_NE(registered->GetMember(CVST3PluginPropertyValue::ClassId), nullptr);

    Steinberg::Vst3Iid parsed{};
    EXPECT_TRUE(CVST3PluginPropertyValue::ParseClassId("11111111222222223333333344444400", parsed));
    EXPECT_TRUE(Steinberg::IidEquals(parsed.bytes, Good().bytes));
    // Only exactly 32 hex digits are accepted. The cases are an empty text, 31 digits, 33 digits,
    // and 32 characters of which the last is not a hex digit.
    for (const char* bad :
         {"", "1111111122222222333333334444440", "111111112222222233333333444444000", "1111111122222222333333334444440G"})
        EXPECT_FALSE(CVST3PluginPropertyValue::ParseClassId(bad, parsed)) << bad;
}

TEST_F(CVST3PluginPropertyValueTest, DocumentPathsAreRelativeInsideTheDefaultFolder)
{
    // Inside the default folder the document holds the path below it, without the extension, so a
    // document still fits when the home folder differs. Elsewhere the full path is kept. The last
    // case starts with the same letters as the default folder but is a sibling: ".vst3x" must not
    // be taken for something inside ".vst3".
    const struct {
        std::string path;
        std::string document;
    } cases[] = {
        {m_folder + "/Sub/Delay.vst3", "Sub/Delay"},
        {m_folder + "/Delay.vst3", "Delay"},
        {"/opt/plugins/Delay.vst3", "/opt/plugins/Delay"},
        {m_temp.Sub("home/.vst3x/Delay.vst3"), m_temp.Sub("home/.vst3x/Delay")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CVST3PluginPropertyValue::MakeDocumentPath(c.path), c.document) << c.path;
        // Reading is the exact inverse: it puts the extension back, and the default folder in
        // front of a relative path.
        EXPECT_EQ(CVST3PluginPropertyValue::ReadDocumentPath(c.document), c.path) << c.document;
    }
}

TEST_F(CVST3PluginPropertyValueTest, ASavedSlotLoadsBackWithItsRelativePathAndState)
{
    const std::string bundle = PlaceBundle(m_folder + "/Sub", "Delay");
    const std::string document = SavedDocument(bundle);
    // The slot stores the relative path, the class id, and the plug-in's state under a name made
    // of "plugin" and that id.
    EXPECT_NE(document.find("path=\"Sub/Delay\""), std::string::npos) << document;
    EXPECT_NE(document.find("pluginID=\"11111111222222223333333344444400\""), std::string::npos) << document;
    EXPECT_NE(document.find("plugin11111111222222223333333344444400"), std::string::npos) << document;

    CVST3PluginPropertyValue value;
    EXPECT_TRUE(Read(value, document));
    // Parameter() below would go through a null pointer without a loaded plug-in, hence ASSERT
    // here.
    ASSERT_NE(value.GetPlugin(), nullptr);
    EXPECT_EQ(value.GetPathText(), bundle);
    EXPECT_DOUBLE_EQ(Parameter(value), 7.5);
    EXPECT_TRUE(value.IsAutoScaleEditor());
    // Saving what was just read gives the same bytes, so opening and saving a document leaves an
    // unchanged slot unchanged.
    EXPECT_EQ(Save(value), document);
    EXPECT_TRUE(ReportedLines().empty());
}

// A module that cannot be loaded (gone, or outside every folder the path rule allows) keeps the
// slot's document: saved again it is the same text, and it is reported missing once.
TEST_F(CVST3PluginPropertyValueTest, AnUnloadableModuleKeepsItsDocumentByteIdentical)
{
    const std::string outside = m_temp.Sub("elsewhere");
    // In the first case the bundle is deleted; in the second it stays on disk in working order, so
    // only the path rule can be what refuses it.
    const struct {
        const char* what;
        std::string bundle;
        bool remove;
    } cases[] = {{"gone", m_folder + "/Gone.vst3", true}, {"outside the rule", outside + "/Gone.vst3", false}};
    for (const auto& c : cases) {
        const std::string bundle = PlaceBundle(fs::path(c.bundle).parent_path().string(), "Gone");
        // LoadPlugin is not held to the path rule, so the bundle outside the allowed folders loads
        // here and can be saved. Only reading a document applies the rule.
        const std::string document = SavedDocument(bundle);
        ASSERT_FALSE(document.empty()) << c.what;
        if (c.remove)
            fs::remove_all(bundle);
        // Lines left from the earlier case must not count towards this one.
        report.lines.clear();

        CVST3PluginPropertyValue value;
        EXPECT_TRUE(Read(value, document)) << c.what;
        EXPECT_EQ(value.GetPlugin(), nullptr) << c.what;
        EXPECT_TRUE(value.HasKeptState()) << c.what;
        // The expected list has exactly one line, so a second report of the same slot would fail
        // too. The line gives the plug-in's name, which can only come from the document, and the
        // bundle's file name.
        EXPECT_EQ(ReportedLines(), std::vector<std::string>{"Fixture Delay (Gone.vst3)"}) << c.what;
        EXPECT_EQ(Save(value), document) << c.what;
        // Does nothing when the bundle is already gone.
        fs::remove_all(bundle);
    }
}

// Saving reports a state object the stream refused, from a loaded plug-in as from a kept state,
// and still writes the keys after it.
TEST_F(CVST3PluginPropertyValueTest, SavingReportsAStateThatCouldNotBeWritten)
{
    // Takes plain values as usual but refuses each nested object, which is how a plug-in's state
    // is written.
    struct CNoObjects : Serialization::CMemDataObject {
        bool WriteObject(const char*, const Serialization::ISerialize&) override { return false; }
    };
    const std::string bundle = PlaceBundle(m_folder, "Delay");
    CVST3PluginPropertyValue loaded;
    ASSERT_TRUE(loaded.LoadPlugin(bundle, Good()));
    CVST3PluginPropertyValue kept;
    // The described bundle does not exist, so the reload finds nothing to load and the value ends
    // up with a kept state instead of a plug-in. This gives the second of the two paths that
    // Serialize can take.
    kept.SetDescription(m_folder + "/Gone.vst3", Good(), "Gone");
    kept.ReloadPlugin();
    ASSERT_EQ(kept.GetPlugin(), nullptr);
    ASSERT_TRUE(kept.HasKeptState());
    for (CVST3PluginPropertyValue* value : {&loaded, &kept}) {
        CNoObjects refusing;
        EXPECT_FALSE(value->Serialize(refusing));
        // This key is written after the state, so finding it shows that the refusal did not cut
        // the save short.
        EXPECT_TRUE(refusing.HasValue("autoScaleEditor"));
        Serialization::CMemDataObject accepting;
        // A failed save leaves the value as it was; the same object can be written to another
        // stream afterwards.
        EXPECT_TRUE(value->Serialize(accepting));
    }
}

TEST_F(CVST3PluginPropertyValueTest, AGateTheProgramInstalledDecidesWhatDocumentsLoad)
{
    const std::string bundle = PlaceBundle(m_temp.Sub("elsewhere"), "Delay");
    const std::string document = SavedDocument(bundle);
    PluginHost::CPluginPathRule rule;
    // The folder lies outside the default ones, so without this gate the same document would keep
    // its state and load nothing.
    rule.SetFolders(PluginHost::kVST3FormatName, m_temp.Sub("elsewhere"));
    PluginHost::CPluginPathGate gate(rule, nullptr, nullptr);
    // The gate is installed for the whole process by address, while it lives on this test's stack.
    // It has to be taken out again before the test ends, and the checks in between use EXPECT, so
    // none of them leaves the test early.
    PluginHost::SetDocumentPluginGate(&gate);
    CVST3PluginPropertyValue allowed;
    EXPECT_TRUE(Read(allowed, document));
    EXPECT_NE(allowed.GetPlugin(), nullptr);

    // The gate consults the rule at each load, so changing the folders takes effect without making
    // or installing a new gate.
    rule.SetFolders(PluginHost::kVST3FormatName, m_folder);
    CVST3PluginPropertyValue refused;
    EXPECT_TRUE(Read(refused, document));
    EXPECT_EQ(refused.GetPlugin(), nullptr);
    refused.ReloadPlugin();
    EXPECT_EQ(refused.GetPlugin(), nullptr) << "a reload does not pass the gate by";
    // The gate is removed before the save, which does not need it: the refused value writes back
    // the document it kept.
    PluginHost::SetDocumentPluginGate(nullptr);
    EXPECT_EQ(Save(refused), document);
}

// A bundle in the default folder whose own binary the gate admits, but whose Info.plist names a
// link to a binary outside: the gate checks the file that would load, and refuses it.
TEST_F(CVST3PluginPropertyValueTest, TheGateChecksTheBinaryTheBundlesInfoNames)
{
    const std::string outside = PlaceBundle(m_temp.Sub("outside"), "Elsewhere");
    const std::string bundle = PlaceBundle(m_folder, "Delay");
    // The document is saved while the bundle still loads its own Delay.so. The link and the
    // Info.plist come afterwards, so they affect only the read below.
    const std::string document = SavedDocument(bundle);
    fs::create_symlink(outside + "/Contents/x86_64-linux/Elsewhere.so", bundle + "/Contents/x86_64-linux/Other");
    ASSERT_TRUE(TestSupport::GiveToAUser(bundle + "/Contents/x86_64-linux/Other"));
    m_temp.WriteFile("home/.vst3/Delay.vst3/Contents/Info.plist",
                     "<?xml version=\"1.0\"?><plist><dict><key>CFBundleExecutable</key><string>Other</string></dict></plist>");
    // Confirms that the bundle's binary now resolves to the link named in Info.plist. Without
    // this, the refusal below could pass for some other reason.
    EXPECT_EQ(PluginHost::GetBundleBinaryPath(bundle), bundle + "/Contents/x86_64-linux/Other");
    CVST3PluginPropertyValue value;
    EXPECT_TRUE(Read(value, document));
    EXPECT_EQ(value.GetPlugin(), nullptr);
    EXPECT_EQ(Save(value), document);
}

TEST_F(CVST3PluginPropertyValueTest, WithExternalResourcesOffNothingLoadsAndNothingIsReported)
{
    const std::string document = SavedDocument(PlaceBundle(m_folder, "Delay"));
    Containers::CNamedAttributes context;
    // The bundle is in place and would load, so this attribute alone keeps it out. The slot counts
    // as deliberately not loaded, not as missing, which is why there is no report.
    context.SetValue("loadExternalResources", "false");
    CVST3PluginPropertyValue value;
    EXPECT_TRUE(Read(value, document, &context));
    EXPECT_EQ(value.GetPlugin(), nullptr);
    EXPECT_TRUE(ReportedLines().empty());
    EXPECT_EQ(Save(value), document);
}

// A bundle that moved is found by name, one that was renamed by the checker, and a move found once
// is taken from the process's cache the next time, even where no search would find it.
TEST_F(CVST3PluginPropertyValueTest, AMovedBundleIsFoundByNameByCheckerAndFromTheCache)
{
    const std::string byName = PlaceBundle(m_folder + "/Old", "Delay");
    const std::string byNameDocument = SavedDocument(byName);
    // Only the folder changes here, from Old to New, so looking for the same bundle name below the
    // default folder is enough.
    MoveBundle(byName, m_folder + "/New/Delay.vst3");
    CVST3PluginPropertyValue moved;
    EXPECT_TRUE(Read(moved, byNameDocument));
    EXPECT_NE(moved.GetPlugin(), nullptr);
    EXPECT_EQ(moved.GetPathText(), m_folder + "/New/Delay.vst3");
    // Once found, the new place becomes the slot's path, and the next save writes "New/Delay"
    // instead of "Old/Delay".
    EXPECT_NE(Save(moved).find("path=\"New/Delay\""), std::string::npos);

    const std::string renamed = PlaceBundle(m_folder + "/Old", "LongDelayName");
    const std::string renamedDocument = SavedDocument(renamed);
    // Now folder and name both change, so no search for "LongDelayName" can succeed. The checker
    // has to recognise the bundle by its similar name and the class id in its module information.
    MoveBundle(renamed, m_folder + "/New/LongDelayRenamed.vst3");
    CVST3PluginPropertyValue found;
    EXPECT_TRUE(Read(found, renamedDocument));
    EXPECT_NE(found.GetPlugin(), nullptr);
    EXPECT_EQ(found.GetPathText(), m_folder + "/New/LongDelayRenamed.vst3");
    std::string cached;
    // The cache is keyed by the full path the document meant, not by the shorter text stored in
    // it.
    EXPECT_TRUE(PluginHost::CRelocatedPathsCache::Get().Find(renamed, cached));
    EXPECT_EQ(cached, m_folder + "/New/LongDelayRenamed.vst3");

    // The cached bundle becomes a link the folder walks do not follow, to a copy outside the
    // default folders that an installed gate allows.
    MoveBundle(m_folder + "/New/LongDelayRenamed.vst3", m_temp.Sub("store/LongDelayRenamed.vst3"));
    // With the real folder moved away and only a link in its place, a search finds nothing; the
    // cached path is the only way to the bundle.
    fs::create_directory_symlink(m_temp.Sub("store/LongDelayRenamed.vst3"), m_folder + "/New/LongDelayRenamed.vst3");
    PluginHost::CPluginPathRule rule;
    // Folders are separated by semicolons. Both are needed, because the cached path lies in one
    // and the binary behind the link in the other.
    rule.SetFolders(PluginHost::kVST3FormatName, m_folder + ";" + m_temp.Sub("store"));
    PluginHost::CPluginPathGate gate(rule, nullptr, nullptr);
    PluginHost::SetDocumentPluginGate(&gate);
    CVST3PluginPropertyValue again;
    EXPECT_TRUE(Read(again, renamedDocument));
    PluginHost::SetDocumentPluginGate(nullptr);
    EXPECT_NE(again.GetPlugin(), nullptr);
    // The slot keeps the path of the link, not that of the folder it leads to.
    EXPECT_EQ(again.GetPathText(), m_folder + "/New/LongDelayRenamed.vst3");
}

// A document (or a description) naming a bundle that is gone: read for what it describes, it
// searches nothing and keeps its path; read to load, a look-alike without module information is
// not taken, and neither run their code.
TEST_F(CVST3PluginPropertyValueTest, FindingAMovedBundleRunsNoCandidatesCode)
{
    const std::string gone = PlaceBundle(m_folder + "/Old", "LongDelayName");
    const std::string document = SavedDocument(gone);
    fs::remove_all(m_folder + "/Old");
    // The name is one the checker accepts when module information is present, as the checker's own
    // test shows, so its absence is what rules this bundle out.
    const std::string lookAlike = PlaceBundle(m_folder, "LongDelayRenamed", false);
    const std::string binary = lookAlike + "/Contents/x86_64-linux/LongDelayRenamed.so";
    Containers::CNamedAttributes describeOnly;
    describeOnly.SetValue("loadExternalResources", "false");
    // The first pass reads with loading turned off, the second with no context, which allows
    // loading and so the search. The casts give both entries one type, which the braced list needs
    // in a range-based for.
    for (const Containers::IConstNamedAttributes* context : {static_cast<const Containers::IConstNamedAttributes*>(&describeOnly),
                                                             static_cast<const Containers::IConstNamedAttributes*>(nullptr)}) {
        CVST3PluginPropertyValue value;
        EXPECT_TRUE(Read(value, document, context));
        EXPECT_EQ(value.GetPlugin(), nullptr);
        // The path stays that of the deleted bundle, so the slot can still load if the bundle
        // comes back there.
        EXPECT_EQ(value.GetPathText(), gone);
        // A resident binary would mean that the look-alike had been loaded to ask what classes it
        // has.
        EXPECT_FALSE(IsLoaded(binary));
        EXPECT_EQ(Save(value), document);
    }
    (void)ReportedLines();
}

TEST_F(CVST3PluginPropertyValueTest, TheFileCheckerReadsOnlyLikelyCandidatesInsideTheSearchedFolders)
{
    PlaceBundle(m_folder, "LongDelayRenamed");
    // This name shares only its first five letters, "LongD", with "LongDelayName", one short of
    // the threshold of 6 checked below, while "LongDelayRenamed" shares nine. Its module
    // information lists the right class, so the name alone must rule it out.
    PlaceBundle(m_folder, "LongDxxxxxxxxxx");
    PlaceBundle(m_temp.Sub("store"), "LongDelayLinked");
    // The target would be a match in itself, with a similar name and the right class, but it lies
    // in a folder that the rule does not list.
    fs::create_directory_symlink(m_temp.Sub("store/LongDelayLinked.vst3"), m_folder + "/LongDelayLinked.vst3");
    ASSERT_TRUE(TestSupport::GiveToAUser(m_folder + "/LongDelayLinked.vst3"));
    // A bundle inside the folder whose binary leads outside it.
    fs::create_directories(m_folder + "/LongDelayEscape.vst3/Contents/x86_64-linux");
    fs::create_symlink(m_temp.Sub("store/LongDelayLinked.vst3/Contents/x86_64-linux/LongDelayLinked.so"),
                       m_folder + "/LongDelayEscape.vst3/Contents/x86_64-linux/LongDelayEscape.so");
    ASSERT_TRUE(TestSupport::GiveToAUser(m_folder + "/LongDelayEscape.vst3/Contents/x86_64-linux/LongDelayEscape.so"));
    fs::create_directories(m_folder + "/LongDelayName.vst2/Contents");
    PlaceBundle(m_folder, "LongDelayNoInfo", false);

    PluginHost::CPluginPathRule inside;
    inside.SetFolders(PluginHost::kVST3FormatName, m_folder);
    // The path the checker starts from need not exist; the name is taken from it and compared with
    // each entry.
    CVST3PluginFileChecker checker("/old/place/LongDelayName.vst3", Good(), &inside);
    // "LongDelayName" has 13 letters and gives 6. The threshold depends on the length of the name
    // looked for, not on the candidate's.
    EXPECT_EQ(checker.GetThreshold(), 6u);
    const struct {
        const char* entry;
        bool accepted;
    } cases[] = {{"LongDelayRenamed.vst3", true}, {"LongDxxxxxxxxxx.vst3", false}, {"LongDelayLinked.vst3", false},
                 {"LongDelayEscape.vst3", false}, {"LongDelayName.vst2", false},   {"LongDelayNoInfo.vst3", false}};
    for (const auto& c : cases)
        EXPECT_EQ(checker.Check(m_folder.c_str(), c.entry), c.accepted) << c.entry;
    // The first of these was accepted and is still not resident, so acceptance too is decided from
    // files, without running any code.
    for (const char* name : {"LongDelayRenamed", "LongDxxxxxxxxxx", "LongDelayNoInfo"})
        EXPECT_FALSE(IsLoaded(m_folder + "/" + name + ".vst3/Contents/x86_64-linux/" + name + ".so")) << name;
    // The same entry that was accepted above is refused when another class is wanted, since its
    // module information does not list that class.
    CVST3PluginFileChecker otherClass("/old/place/LongDelayName.vst3", FixtureClass("Probe"), &inside);
    EXPECT_FALSE(otherClass.Check(m_folder.c_str(), "LongDelayRenamed.vst3"));
    // Without a rule nothing is allowed, not even the entry accepted above.
    CVST3PluginFileChecker noRule("/old/place/LongDelayName.vst3", Good(), nullptr);
    EXPECT_FALSE(noRule.Check(m_folder.c_str(), "LongDelayRenamed.vst3"));
    // A one-letter name still gives 2, so the threshold does not shrink to zero or one for very
    // short names.
    CVST3PluginFileChecker shortName("/a/D.vst3", Good(), &inside);
    EXPECT_EQ(shortName.GetThreshold(), 2u);
}

namespace {

class CChooser : public PluginHost::IShellPluginChooser {
public:
    // Counts how often it is asked and picks nothing, so a test can tell whether a choice was put
    // to the user.
    int32_t Choose(void*, const char*, const char*, const char* const*, int32_t) override
    {
        ++asked;
        return -1;
    }
    int asked = 0;
};

class CErrors : public PluginHost::IPluginLoadErrorDisplay {
public:
    void ShowError(void*, const char* message, const char* informative) override
    {
        // Both texts go into one string with "|" between them, null counting as empty, so a test
        // can also check where the message ends.
        shown.push_back(std::string(message != nullptr ? message : "") + "|" + (informative != nullptr ? informative : ""));
    }
    std::vector<std::string> shown;
};

} // namespace

TEST_F(CVST3PluginPropertyValueTest, TheFileLoaderMakesALoadedValueOrShowsTheError)
{
    CChooser chooser;
    CErrors errors;
    // Declared after the chooser and the error display it is given, so both outlive it.
    CVST3PluginPropertyLoader loader(chooser, errors);
    // Files the user chose load wherever they lie.
    const std::string bundle = PlaceBundle(m_temp.Sub("downloads"), "Delay");
    // The loader hands over the new value, and the caller owns it.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> loaded(loader.Load(bundle.c_str()));
    ASSERT_NE(loaded, nullptr);
    const auto* value = static_cast<const CVST3PluginPropertyValue*>(loaded->GetMember(CVST3PluginPropertyValue::ClassId));
    ASSERT_NE(value, nullptr);
    EXPECT_NE(value->GetPlugin(), nullptr);
    // The name now comes from the loaded class; before loading, the same bundle would be shown as
    // "Delay".
    EXPECT_STREQ(value->GetDisplayName(), "Fixture Delay");
    EXPECT_EQ(chooser.asked, 0) << "one class is taken without asking";
    EXPECT_TRUE(errors.shown.empty());

    // A plain file with the right extension, not a bundle folder, so the load fails with an error
    // that can be shown.
    m_temp.WriteFile("downloads/Broken.vst3", "not a module");
    EXPECT_EQ(loader.Load(m_temp.Sub("downloads/Broken.vst3").c_str()), nullptr);
    // The next checks index the first entry, so the test must stop here if there is none.
    ASSERT_EQ(errors.shown.size(), 1u);
    // The trailing "|" pins the end of the message: nothing may follow these words in it. The
    // bundle's name and the format are looked for in the combined text.
    EXPECT_NE(errors.shown[0].find("Error Loading the Plug-In|"), std::string::npos) << errors.shown[0];
    EXPECT_NE(errors.shown[0].find("Broken"), std::string::npos) << errors.shown[0];
    EXPECT_NE(errors.shown[0].find("VST3"), std::string::npos) << errors.shown[0];
}

} // namespace Vesk::Audio::VST3Host
