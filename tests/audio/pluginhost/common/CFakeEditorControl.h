#pragma once
// An editor window stand-in for the slot action tests: it records what the action asks of it.
#include <string>
#include <vector>

#include "audio/plugin/IAudioPlugin.h"
#include "audio/pluginhost/common/IPluginEditorControl.h"

namespace Vesk::TestSupport {

// Records what the action asks of the slot's editor window.
class CFakeEditorControl : public Audio::PluginHost::IPluginEditorControl {
public:
    explicit CFakeEditorControl(std::vector<std::string>& calls) : m_calls(calls) {}
    bool HasWindow() const override { return window; }
    bool IsWindowCreated() const override { return window && created; }
    void OpenEditor(Audio::Plugin::IAudioPlugin& plugin) override
    {
        m_calls.push_back(std::string("open ") + plugin.GetProductInfo().GetName());
        window = created = true;
    }
    void DestroyNativeWindow() override
    {
        m_calls.emplace_back("destroy native");
        created = false;
    }
    void DeleteWindow() override
    {
        m_calls.emplace_back("delete");
        window = created = false;
    }
    void DetachEditor() override { m_calls.emplace_back("detach"); }
    void CenterAndRaise(bool onTop) override { m_calls.emplace_back(onTop ? "centre on top" : "centre front"); }
    void SetTitlePrefix(const char* prefix) override { m_calls.push_back(std::string("prefix ") + prefix); }

    bool window = false;
    bool created = false;

private:
    std::vector<std::string>& m_calls;
};

} // namespace Vesk::TestSupport
