// A dropped audio file becomes a slot value holding an audio player created under the player's
// drop class id, its path stored as saved slots keep it: relative inside the documents folder.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "audio/files/CAudioPlayerLoader.h"
#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/CBuiltInPluginPropertyValue.h"
#include "product/effects/BuiltInEffectsRegistry.h"
#include "tests/audio/plugin/UserFoldersFixture.h"

namespace {

using namespace Vesk;
using Audio::DSP::CAudioPlayerLoader;

// Registers only the drop row, so the registry's own tests still see their first registration.
void RegisterDropRow()
{
    // RegisterBuiltInEffect takes a row's position in the table, so the rows are walked by index.
    const auto rows = Audio::Plugin::GetBuiltInEffectRows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The match is on the class id because two rows of the table carry the effect name "Audio
        // Player".
        if (std::strcmp(rows[i].classId, CAudioPlayerLoader::kPlayerClassId) == 0) {
            // A fatal assertion leaves only this helper, not the test that called it, so a refused
            // registration is reported here and the caller goes on.
            ASSERT_TRUE(
                Audio::Plugin::RegisterBuiltInEffect(i, Audio::Plugin::kBuiltInPackageName, Audio::Plugin::kBuiltInMaxChannels));
        }
    }
}

std::string PathOf(Audio::PluginHost::CBuiltInPluginPropertyValue& value)
{
    // Reads the path back from the created player itself, as its first string, so the check covers
    // what the effect received. CreateValue hands over a new character array, which the unique_ptr
    // frees.
    Audio::Plugin::IAudioPlugin* plugin = value.GetPlugin()->Get();
    auto& strings = *plugin->GetProcessor()->GetStrings();
    std::unique_ptr<char[]> text(strings.GetFactory(0).CreateValue());
    return text.get();
}

TEST(AudioPlayerLoader, ADroppedFileBecomesAPlayerSlotWithItsPathRelativeToTheDocuments)
{
    // The fixture has to stand before Load runs, because the expected relative path is measured
    // against its "docs" folder.
    Audio::Plugin::PluginTest::CUserFoldersFixture folders;
    RegisterDropRow();
    const std::string documents = folders.temp.Sub("docs");
    CAudioPlayerLoader loader;
    // The "." goes and "drums/.." cancels out, which leaves Loops/take.wav under the documents
    // folder; then the folder itself is cut off.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> loaded(
        loader.Load((documents + "/Loops/./drums/../take.wav").c_str()));
    auto* value = dynamic_cast<Audio::PluginHost::CBuiltInPluginPropertyValue*>(loaded.get());
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(value->GetPluginID(), CAudioPlayerLoader::kPlayerClassId);
    EXPECT_EQ(PathOf(*value), "Loops/take.wav");

    // Outside the folder the path stays absolute, but it is still normalized: the double slash
    // becomes one.
    std::unique_ptr<DataModel::Objects::IDynamicPropertyValue> outside(loader.Load("/srv//audio/take.wav"));
    ASSERT_NE(dynamic_cast<Audio::PluginHost::CBuiltInPluginPropertyValue*>(outside.get()), nullptr);
    EXPECT_EQ(PathOf(dynamic_cast<Audio::PluginHost::CBuiltInPluginPropertyValue&>(*outside)), "/srv/audio/take.wav");
}

TEST(AudioPlayerLoader, StoredPathsAreNormalizedAndRelativeOnlyInsideTheFolder)
{
    // DocumentsOther begins with the same characters as the folder, so a bare prefix comparison
    // would fail that case. In the "../d.wav" case the ".." must be resolved before the
    // comparison, or the path would look as if it were inside.
    const struct {
        const char* path;
        const char* folder;
        const char* stored;
    } cases[] = {
        {"/home/u/Documents/a.wav", "/home/u/Documents", "a.wav"},
        {"/home/u/Documents/x/../b.flac", "/home/u/Documents/", "b.flac"},
        {"/home/u/DocumentsOther/c.wav", "/home/u/Documents", "/home/u/DocumentsOther/c.wav"},
        {"/home/u/Documents/../d.wav", "/home/u/Documents", "/home/u/d.wav"},
        {"/tmp//e.aif", "", "/tmp/e.aif"},
    };
    for (const auto& c : cases)
        EXPECT_STREQ(CAudioPlayerLoader::StoredPath(c.path, c.folder).GetString(), c.stored) << c.path;
}

} // namespace
