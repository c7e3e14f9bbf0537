/*
 * Both factories go through Add, which appends a record to windows, and hand the editor a small
 * window object that writes only into that record. A test reads the record, or notifies its change
 * events, through windows. Settings dialogs keep no window: their title and tab are noted and
 * onDialog decides the result.
 */
#pragma once
// Editor windows that record what the editor asks of them instead of opening anything: each set-up
// window made (what it edits, how often and where it was shown) and each settings dialog run (a
// copy of the request, answered by a function or by cancel). Main thread.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/plugin/skingui/IEditorWindows.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::TestSupport {

// Must outlive every window it hands out, since each refers to a record owned here.
class CFakeEditorWindows : public Audio::Plugin::IEditorWindows {
public:
    struct SWindow {
        std::string kind;
        std::string name;
        // Address of the setting as its interface type; compare it with a pointer of that same
        // interface, because a derived object may start elsewhere.
        const void* setting = nullptr;
        bool output = false;
        int shows = 0;
        bool lastCentred = false;
        // Cleared by the window's destructor; the record itself stays in windows.
        bool alive = true;
        Core::CEventProvider changes;
    };

    std::unique_ptr<Audio::Plugin::IEditorSetupWindow> MakeControlSetupWindow(Audio::Plugin::IMIDICCSetting& setting,
                                                                              Audio::Plugin::CConstMIDICCMessageTimerProxy&,
                                                                              const DataModel::Objects::IConstParamInfo& param,
                                                                              Core::ICapture&, bool output) override
    {
        auto& record = Add("control", param.GetName(), &setting);
        record.output = output;
        return std::make_unique<CWindow>(record);
    }
    std::unique_ptr<Audio::Plugin::IEditorSetupWindow> MakeTriggerSetupWindow(Audio::Plugin::IMIDIActionTriggerSetting& setting,
                                                                              Audio::Plugin::CConstMIDICCMessageTimerProxy&,
                                                                              const char* name, Core::ICapture&) override
    {
        return std::make_unique<CWindow>(Add("trigger", name, &setting));
    }
    bool RunSettingsDialog(Audio::Plugin::SSettingsDialogRequest& request) override
    {
        ++dialogRuns;
        lastTitle = request.title;
        // Title and tab are copied before onDialog runs, so the function can already check them
        // and may alter the request freely.
        lastTab = request.tab;
        return onDialog ? onDialog(request) : false;
    }

    // Held by pointer so that records keep their address when the vector grows: live windows refer
    // to them.
    std::vector<std::unique_ptr<SWindow>> windows;
    std::function<bool(Audio::Plugin::SSettingsDialogRequest&)> onDialog;
    int dialogRuns = 0;
    std::string lastTitle;
    int lastTab = -2;

private:
    class CWindow : public Audio::Plugin::IEditorSetupWindow {
    public:
        explicit CWindow(SWindow& record) : m_record(record) {}
        ~CWindow() override { m_record.alive = false; }
        void ShowOver(GUI::IWidget*, const Core::C2DPoint* point) override
        {
            ++m_record.shows;
            // A null point counts as a request to centre; only the latest call is kept.
            m_record.lastCentred = point == nullptr;
        }
        Core::IEventProvider& GetChangeEvents() override { return m_record.changes; }

    private:
        SWindow& m_record;
    };

    SWindow& Add(const char* kind, const char* name, const void* setting)
    {
        windows.push_back(std::make_unique<SWindow>());
        windows.back()->kind = kind;
        windows.back()->name = name != nullptr ? name : "";
        windows.back()->setting = setting;
        return *windows.back();
    }
};

} // namespace Vesk::TestSupport
