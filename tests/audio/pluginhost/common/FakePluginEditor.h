#pragma once
// What the tests of the editor windows and the editor widget share: the plug-in editor they open
// (a chosen size, and a record of what was asked of it), the fake plug-in with that editor, and a
// native widget in a window of its own standing for the skin's host widget, with the face under
// which a skin model publishes it.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/plugin/IPluginEditor.h"
#include "audio/pluginhost/common/CPluginEditorWindow.h"
#include "framework/appengine/ui/CGUISkinWidget.h"
#include "framework/core/core/TOwnership.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/runtime/CDynamicObject.h"
#include "framework/gui/native/CNativeView.h"
#include "framework/gui/native/CNativeWindow.h"
#include "tests/support/gui/CFilledWidget.h"
#include "tests/support/plugin/CFakeHostedPlugin.h"

namespace Vesk::TestSupport {

// An editor of a chosen size that records what the window asks of it.
class CFakeEditor : public Audio::Plugin::IPluginEditor {
public:
    // The window whose title Open records (not owned; null: none).
    void Watch(Audio::PluginHost::CPluginEditorWindow* window) { m_window = window; }
    [[nodiscard]] Audio::Plugin::ICustomPluginGUI::CSize GetSize() const override { return size; }
    Core::IEventProvider& GetSizeEvents() override { return sizeEvents; }
    [[nodiscard]] bool Open(void* parentView) override
    {
        if (journal != nullptr)
            *journal += "open " + name + ";";
        parents.push_back(parentView);
        if (m_window != nullptr)
            titleWhileOpening = m_window->GetTitle();
        return opens;
    }
    void Close() override
    {
        if (journal != nullptr)
            *journal += "close " + name + ";";
        ++closes;
    }
    void SetZoom(double factor) override { zoom = factor; }
    void Idle() override { ++idles; }
    [[nodiscard]] bool WantsIdle() const override { return wantsIdle; }
    void Resize(int32_t width, int32_t height)
    {
        size = {width, height};
        sizeEvents.Notify();
    }

    Audio::Plugin::ICustomPluginGUI::CSize size{320, 200};
    Core::CEventProvider sizeEvents;
    std::vector<void*> parents;
    std::string titleWhileOpening;
    bool opens = true;
    int closes = 0;
    int idles = 0;
    bool wantsIdle = true;
    double zoom = 0.0;
    // Where opens and closes are written, named (null: nowhere).
    std::string* journal = nullptr;
    std::string name;

private:
    Audio::PluginHost::CPluginEditorWindow* m_window = nullptr;
};

// The fake plug-in with an editor of its own.
class CPluginWithEditor : public CFakeAudioPlugin {
public:
    CPluginWithEditor() : CFakeAudioPlugin(2, 2) {}
    Audio::Plugin::IPluginEditor* GetEditor() override { return &editor; }
    CFakeEditor editor;
};

// A 10 by 10 native widget in an editor window of its own. The offscreen back end must exist first.
struct CHostWidget {
    CHostWidget()
    {
        EXPECT_TRUE(window.SetEditor(&windowEditor, nullptr, nullptr));
        widget.SetSize({10, 10});
        EXPECT_TRUE(widget.CreateIn(*static_cast<GUI::Native::CNativeWindow*>(window.GetNativeHandle())->GetContentView()));
    }
    // The object a skin model publishes for its host widget ("veskUI.widget"), for the caller to own.
    [[nodiscard]] Runtime::CDynamicObject* NewFace()
    {
        auto* face = new Runtime::CDynamicObject();
        (void)face->AddMember(new Core::TOwnership<GUI::IWidget>(&widget, false), AppEngine::CGUISkinWidget::kWidgetFaceId);
        return face;
    }

    CFakeEditor windowEditor;
    Audio::PluginHost::CPluginEditorWindow window;
    CFilledWidget widget;
};

} // namespace Vesk::TestSupport
