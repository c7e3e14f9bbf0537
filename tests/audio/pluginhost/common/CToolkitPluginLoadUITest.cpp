// The program's load-error box and shell chooser for the plug-in file loaders.
#include "audio/pluginhost/common/CToolkitPluginLoadUI.h"

#include <gtest/gtest.h>

#include "audio/pluginhost/common/ShowPluginLoadError.h"
#include "framework/gui/native/MessageBox.h"
#include "tests/support/gui/CRecordingMessageBoxes.h"

namespace {

using Vesk::Audio::PluginHost::CToolkitPluginLoadUI;

// Drives the real error path end to end: ShowPluginLoadError composes the text and the toolkit UI
// turns it into a message box, which the recorder captures.
TEST(ToolkitPluginLoadUI, ALoadErrorIsAnErrorBoxWithOneOkButton)
{
    Vesk::TestSupport::CRecordingMessageBoxes boxes;
    Vesk::Audio::PluginHost::ShowPluginLoadError(CToolkitPluginLoadUI::Get(), nullptr, "/x/Reverb.vst3", "VST3");
    // Stops the test when no box was recorded, since the next line indexes the first one.
    ASSERT_EQ(boxes.GetBoxes().size(), 1u);
    const auto& box = boxes.GetBoxes()[0];
    EXPECT_EQ(box.messageText, "Error Loading the Plug-In");
    EXPECT_EQ(box.informativeText,
              "Could not load \"/x/Reverb.vst3\"\n\nPlease check that this is a compatible 64-bit Intel VST3 plug-in.");
    EXPECT_EQ(box.buttonTitles, std::vector<std::string>{"Ok"});
    EXPECT_EQ(box.style, Vesk::GUI::kMessageBoxError);
}

// Covers both forms of an empty list: a terminator with count 0, and a null array whose count
// still claims 3. Each answers -1, so a positive count alone must not lead to reading the array.
TEST(ToolkitPluginLoadUI, AnEmptyShellOffersNothingToChoose)
{
    const char* none[] = {nullptr};
    EXPECT_EQ(CToolkitPluginLoadUI::Get().Choose(nullptr, "Shell", "Choose:", none, 0), -1);
    EXPECT_EQ(CToolkitPluginLoadUI::Get().Choose(nullptr, "Shell", "Choose:", nullptr, 3), -1);
}

} // namespace
