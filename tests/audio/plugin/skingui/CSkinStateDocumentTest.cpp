/*
 * Checks how skin state values are written to a document and read back, which skin file a restored
 * state may load, and how stored states are trimmed by context. Most tests write values into an
 * in-memory document, look at the keys or texts it then holds, and read it into a second set of
 * values that starts out different. The serialization context and the document's incremental flag
 * together decide what happens to a key that is absent. Skin paths are resolved against temporary
 * factory and user folders, so the tests need no installed skins.
 */
#include "audio/plugin/skingui/CSkinStateDocument.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/coreutilities/CMemMessageLog.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "tests/support/CTempFolder.h"
#include "tests/support/plugin/CFakeDataPaths.h"

namespace Vesk::Audio::Plugin {
namespace {

using Serialization::CMemDataObject;

// A serialization context with the given "ApplicativeContext" (none for null).
struct CContext {
    // For a null name the attributes stay unset, so Get() returns null and the document is built
    // without a context.
    explicit CContext(const char* name)
    {
        if (name != nullptr) {
            attributes = std::make_unique<Containers::CNamedAttributes>();
            attributes->SetValue("ApplicativeContext", name);
        }
    }
    // The pointer stays owned by this object, so it is good only while the CContext lives.
    const Containers::IConstNamedAttributes* Get() const { return attributes.get(); }
    std::unique_ptr<Containers::CNamedAttributes> attributes;
};

// One machine's data folders, with a factory and a user skins folder.
struct CMachine {
    CMachine()
    {
        // The paths are filled in before From() gets their address, so the folders can be derived
        // from the final values.
        paths.skins = temp.Sub("factory/Skins/");
        paths.userSkins = temp.Sub("user/Skins/");
        temp.WriteFile("factory/Skins/Dark.xml", "<SKIN/>");
        temp.WriteFile("user/Skins/Mine.xml", "<SKIN/>");
        folders = CSkinStateFolders::From(&paths, temp.Sub("module").c_str());
    }
    // Declared first, so the temporary folder is created before the members that refer to it and
    // destroyed after them.
    TestSupport::CTempFolder temp;
    TestSupport::CFakeDataPaths paths;
    CSkinStateFolders folders;
};

// Each row goes through two reads. The first reads a fully written document, to see which keys the
// context lets through. The second reads a document holding only a version, to see what an absent
// "followHostZoom" does.
TEST(SkinStateDocument, KeysWrittenAndReadFollowTheContextAndTheStreamFlag)
{
    CMachine machine;
    struct SRow {
        const char* context;
        bool incremental;
        bool zoomKeys;
        // followHostZoom after reading a document that lacks it: 0 off, 1 on, 2 unchanged.
        int followWhenAbsent;
    };
    // The zoom keys depend on the context alone: both "Preset" rows lack them and the other rows
    // have them, whatever the flag. The flag matters for absent keys: plain "Init" turns following
    // on (1), while incremental "Init" leaves it as it was (2).
    const SRow rows[] = {
        {nullptr, false, true, 0},   {nullptr, true, true, 2},   {"Init", false, true, 1}, {"Init", true, true, 2},
        {"Preset", false, false, 2}, {"Preset", true, false, 2}, {"Undo", false, true, 0}, {"Undo", true, true, 2},
    };
    for (const SRow& row : rows) {
        SCOPED_TRACE(std::string(row.context != nullptr ? row.context : "(none)") + (row.incremental ? " incremental" : ""));
        const CContext context(row.context);
        CSkinStateValues written;
        written.useDefault = false;
        written.skinFile = machine.temp.Sub("factory/Skins/Dark.xml");
        written.skinZoom = 1.5;
        written.followHostZoom = false;
        written.changedSincePresetLoaded = true;
        CMemDataObject document(context.Get());
        document.m_incremental = row.incremental;
        // The false says that host zoom is not forced. With true, "followHostZoom" would be left
        // out in every context and the key checks below would fail.
        ASSERT_TRUE(CSkinStateDocument::WriteValues(document, written, false, machine.folders));
        std::int32_t version = 0;
        EXPECT_TRUE(document.ReadInt("version", version));
        EXPECT_EQ(version, 1);
        EXPECT_TRUE(document.HasValue("useDefault"));
        EXPECT_TRUE(document.HasValue("skinFile"));
        EXPECT_EQ(document.HasValue("skinZoom"), row.zoomKeys);
        EXPECT_EQ(document.HasValue("followHostZoom"), row.zoomKeys);
        EXPECT_TRUE(document.HasValue("changedSincePresetLoaded"));

        CSkinStateValues read;
        // Zoom and following start as the opposite of what was written, so a kept value can be
        // told from a read one. For "Preset" they must end as 2.0 and true, for the other contexts
        // as 1.5 and false.
        read.skinZoom = 2.0;
        read.followHostZoom = true;
        (void)CSkinStateDocument::ReadValues(document, read, false, machine.folders, "global.xml");
        EXPECT_FALSE(read.useDefault);
        EXPECT_EQ(read.skinFile, written.skinFile);
        // A preset keeps the zoom it found.
        EXPECT_EQ(read.skinZoom, row.zoomKeys ? 1.5 : 2.0);
        EXPECT_EQ(read.followHostZoom, row.zoomKeys ? false : true);
        EXPECT_TRUE(read.changedSincePresetLoaded);

        // Without "followHostZoom": "Init" turns following on, a complete plain state off.
        CMemDataObject bare(context.Get());
        bare.m_incremental = row.incremental;
        // The version is needed here: a document without it is read by the rules for version zero,
        // which have their own test below.
        ASSERT_TRUE(bare.WriteInt("version", 1));
        // Both starting values are tried because "unchanged" shows only in comparison: for a 2 the
        // result follows the starting value, for a 0 or 1 it is the same both times.
        for (bool before : {false, true}) {
            CSkinStateValues fromBare;
            fromBare.followHostZoom = before;
            (void)CSkinStateDocument::ReadValues(bare, fromBare, false, machine.folders, "global.xml");
            EXPECT_EQ(fromBare.followHostZoom, row.followWhenAbsent == 2 ? before : row.followWhenAbsent == 1) << before;
        }
    }
}

// A skin file is set although the default is in use, which shows that the flag, not an empty path,
// keeps the key out of the document.
TEST(SkinStateDocument, UseDefaultOmitsTheSkinFileAndReadsTheGlobalSkin)
{
    CMachine machine;
    CSkinStateValues values;
    values.useDefault = true;
    values.skinFile = machine.temp.Sub("factory/Skins/Dark.xml");
    CMemDataObject document;
    ASSERT_TRUE(CSkinStateDocument::WriteValues(document, values, false, machine.folders));
    EXPECT_FALSE(document.HasValue("skinFile"));
    CSkinStateValues read;
    // Both fields start with values the read must replace, so the change report has something to
    // report.
    read.useDefault = false;
    read.skinFile = "other.xml";
    const CSkinStateReadChanges changes = CSkinStateDocument::ReadValues(document, read, false, machine.folders, "global.xml");
    EXPECT_TRUE(read.useDefault);
    EXPECT_EQ(read.skinFile, "global.xml");
    EXPECT_TRUE(changes.useDefaultOrSkinFile);
}

// The document holds a placeholder in place of the writer's folder, and the reader puts its own
// folder there. The absolute path therefore differs per machine while the stored text stays the
// same.
TEST(SkinStateDocument, FactorySkinsTravelBetweenMachinesInPortableForm)
{
    CMachine writer;
    CMachine reader;
    CSkinStateValues values;
    values.useDefault = false;
    values.skinFile = writer.temp.Sub("factory/Skins/Dark.xml");
    CMemDataObject document;
    ASSERT_TRUE(CSkinStateDocument::WriteValues(document, values, false, writer.folders));
    char* text = nullptr;
    ASSERT_TRUE(document.ReadString("skinFile", text));
    EXPECT_STREQ(text, "%FACTORY_SKINS_PATH%/Dark.xml");
    // ReadString hands over an array that the caller must free with delete[].
    delete[] text;

    CSkinStateValues read;
    (void)CSkinStateDocument::ReadValues(document, read, false, reader.folders, "global.xml");
    EXPECT_EQ(read.skinFile, reader.temp.Sub("factory/Skins/Dark.xml"));
    // The user folder has a placeholder of its own. It is checked by direct conversion, without a
    // document.
    EXPECT_EQ(CSkinStateDocument::ToPortablePath(reader.temp.Sub("user/Skins/Mine.xml"), reader.folders),
              "%USER_SKINS_PATH%/Mine.xml");
}

// The document has no "version" key. Read as a complete stream, its stored true is ignored and no
// change is reported; read as incremental, the true is taken over and reported.
TEST(SkinStateDocument, VersionZeroNeverChangesTheModifiedFlagOfACompleteStream)
{
    CMachine machine;
    for (bool incremental : {false, true}) {
        CMemDataObject document;
        document.m_incremental = incremental;
        ASSERT_TRUE(document.WriteBool("changedSincePresetLoaded", true));
        CSkinStateValues read;
        const CSkinStateReadChanges changes = CSkinStateDocument::ReadValues(document, read, false, machine.folders, "g.xml");
        EXPECT_EQ(read.changedSincePresetLoaded, incremental);
        EXPECT_EQ(changes.changedSincePresetLoaded, incremental);
    }
}

TEST(SkinStateDocument, ForcedHostZoomNeitherWritesNorReadsFollowing)
{
    CMachine machine;
    CSkinStateValues values;
    values.followHostZoom = false;
    CMemDataObject document;
    ASSERT_TRUE(CSkinStateDocument::WriteValues(document, values, true, machine.folders));
    EXPECT_FALSE(document.HasValue("followHostZoom"));
    // The key is added by hand after the write left it out. The read must end with following on in
    // spite of this stored false.
    ASSERT_TRUE(document.WriteBool("followHostZoom", false));
    CSkinStateValues read;
    (void)CSkinStateDocument::ReadValues(document, read, true, machine.folders, "g.xml");
    EXPECT_TRUE(read.followHostZoom);
}

TEST(SkinStateDocument, OnlySkinsInsideTheSkinsFoldersLoadFromAState)
{
    CMachine machine;
    machine.temp.WriteFile("elsewhere/Evil.xml", "<SKIN/>");
    struct SCase {
        std::string skinFile;
        std::string loaded;
        bool foreign;
    };
    const std::string global = "global.xml";
    // The fourth path begins with the factory folder but climbs out of it and ends at
    // elsewhere/Evil.xml, so comparing only the start of the text would let it through. The last
    // path lies inside the folder and merely has no file: it also yields the global skin, but
    // counts as not foreign and logs nothing.
    const SCase cases[] = {
        {machine.temp.Sub("factory/Skins/Dark.xml"), machine.temp.Sub("factory/Skins/Dark.xml"), false},
        {machine.temp.Sub("user/Skins/Mine.xml"), machine.temp.Sub("user/Skins/Mine.xml"), false},
        {machine.temp.Sub("elsewhere/Evil.xml"), global, true},
        {machine.temp.Sub("factory/Skins/../../elsewhere/Evil.xml"), global, true},
        // Missing here: the global skin loads, the state keeps its text.
        {machine.temp.Sub("factory/Skins/Gone.xml"), global, false},
    };
    for (const SCase& c : cases) {
        CSkinStateValues values;
        values.useDefault = false;
        values.skinFile = c.skinFile;
        // The flag and the log are new for each case, so the message count belongs to that case
        // alone.
        bool foreign = false;
        CoreUtilities::CMemMessageLog log;
        EXPECT_EQ(ChooseStateSkinFile(values, machine.folders, global, &foreign, &log), c.loaded) << c.skinFile;
        EXPECT_EQ(foreign, c.foreign) << c.skinFile;
        EXPECT_EQ(log.CountMessages(0), c.foreign ? 1 : 0) << c.skinFile;
        if (c.foreign) {
            EXPECT_EQ(std::string(log.GetMessageText(0)), "Skin outside the skins folders not loaded: " + c.skinFile);
        }
        EXPECT_EQ(values.skinFile, c.skinFile);
    }
}

// The state names a skin this machine lacks. Reading and writing must give back the same text, or
// saving here would lose the skin for a machine that has it.
TEST(SkinStateDocument, AMissingSkinIsWrittenBackAsRead)
{
    CMachine machine;
    CMemDataObject document;
    ASSERT_TRUE(document.WriteInt("version", 1));
    ASSERT_TRUE(document.WriteBool("useDefault", false));
    ASSERT_TRUE(document.WriteString("skinFile", "%USER_SKINS_PATH%/Gone.xml"));
    CSkinStateValues read;
    (void)CSkinStateDocument::ReadValues(document, read, false, machine.folders, "g.xml");
    CMemDataObject again;
    ASSERT_TRUE(CSkinStateDocument::WriteValues(again, read, false, machine.folders));
    char* text = nullptr;
    ASSERT_TRUE(again.ReadString("skinFile", text));
    EXPECT_STREQ(text, "%USER_SKINS_PATH%/Gone.xml");
    delete[] text;
}

// The count is two after a "Preset" trim, and still two once the last state has itself been read
// from a preset. A trim with "Undo" then brings it down to one.
TEST(StoredSkinStates, PresetsLayerAndOtherContextsKeepTheLast)
{
    CStoredSkinStates states;
    states.Trim(nullptr);
    EXPECT_TRUE(states.IsEmpty());
    states.Push();
    const CContext preset("Preset");
    states.Trim(preset.Get());
    EXPECT_EQ(states.GetCount(), 2u);
    // A state read from a preset carries the preset's context.
    CMemDataObject fromPreset(preset.Get());
    ASSERT_TRUE(states.Last().Serialize(fromPreset));
    ASSERT_TRUE(states.Last().DeSerialize(fromPreset));
    states.Trim(preset.Get());
    EXPECT_EQ(states.GetCount(), 2u);
    const CContext undo("Undo");
    states.Trim(undo.Get());
    EXPECT_EQ(states.GetCount(), 1u);
}

TEST(StoredSkinStates, SerializerClearsTheStateOfACompleteStreamWithoutState)
{
    AppEngine::CModelState state;
    CSkinStateSerializer serializer(state);
    CMemDataObject written;
    ASSERT_TRUE(serializer.Serialize(written));
    std::int32_t version = 0;
    EXPECT_TRUE(written.ReadInt("version", version));
    // This is the serializer's own version number, separate from the 1 that CSkinStateDocument
    // writes.
    EXPECT_EQ(version, 2);
    EXPECT_TRUE(written.HasValue("state"));
    CMemDataObject empty;
    EXPECT_FALSE(serializer.DeSerialize(empty));
    // The same empty document is read again with only the flag changed: a missing state fails a
    // complete stream but is accepted in an incremental one.
    empty.m_incremental = true;
    EXPECT_TRUE(serializer.DeSerialize(empty));
}

} // namespace
} // namespace Vesk::Audio::Plugin
