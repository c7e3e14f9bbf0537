// The editor face of a plug-in core in a module whose editor libraries come at their first use:
// when they cannot be loaded it opens nothing and has no size, and the interface behind it is
// never asked (its first drawing would end the process). This program stands in for such a
// module with its own answer to the load.
#include <gtest/gtest.h>

#include "audio/plugin/CPluginEditor.h"
#include "framework/core/events/CEventProvider.h"

namespace {

bool g_editorLibrariesLoad = true;

} // namespace

extern "C" bool lumbra_deferred_editor_load()
{
    return g_editorLibrariesLoad;
}

namespace Vesk::Audio::Plugin {
namespace {

class CCountingGUI : public ICustomPluginGUI {
public:
    bool Open(void*) override
    {
        ++opened;
        return true;
    }
    void Show(bool) override { ++shown; }
    void Close() override {}
    bool SetZoom(double) override { return true; }
    CSize GetSize() const override { return {320, 200}; }
    Core::IEventProvider& GetSizeEvents() override { return sizeEvents; }
    void SetConnections(const CGUIConnections*) override {}
    void BeginStateChange() override {}
    void EndStateChange() override {}
    bool Serialize(Serialization::IWriteDataStream&) override { return true; }
    bool DeSerialize(const Serialization::IReadDataStream&) override { return true; }

    int opened = 0;
    int shown = 0;
    Core::CEventProvider sizeEvents;
};

TEST(CPluginEditorTest, OpensAndSizesOnlyWhenTheEditorsLibrariesLoad)
{
    struct SCase {
        bool load;
        bool opens;
        int width;
    };
    for (const SCase& c : {SCase{true, true, 320}, SCase{false, false, 0}}) {
        SCOPED_TRACE(c.load ? "the libraries load" : "they cannot be loaded");
        g_editorLibrariesLoad = c.load;
        CCountingGUI gui;
        CPluginEditor editor(gui);
        EXPECT_EQ(editor.GetSize().width, c.width);
        EXPECT_EQ(editor.Open(nullptr), c.opens);
        EXPECT_EQ(gui.opened, c.opens ? 1 : 0);
        EXPECT_EQ(gui.shown, c.opens ? 1 : 0);
    }
    g_editorLibrariesLoad = true;
}

} // namespace
} // namespace Vesk::Audio::Plugin
