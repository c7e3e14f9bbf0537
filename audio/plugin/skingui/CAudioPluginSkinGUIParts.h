#pragma once
// The editor controller's inner helpers: the state lock that knows its holder, the command
// wrappers and the base of the objects made for one loaded skin.
#include <atomic>
#include <string>
#include <thread>

#include "audio/plugin/skingui/CAudioPluginSkinGUI.h"
#include "framework/core/core/CCharString.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/system/CCriticalSection.h"
#include "framework/core/system/ILock.h"
#include "framework/core/system/Paths.h"

namespace Vesk::Audio::Plugin {

namespace SkinGUIText {

// A copy of a new[] text the core handed over (null: empty); the text is freed.
inline std::string Take(char* text)
{
    std::string copy = text != nullptr ? text : "";
    delete[] text;
    return copy;
}

// The path normalised (null: empty).
inline std::string Normalized(const char* path)
{
    Core::CCharString text(path != nullptr ? path : "");
    System::NormalizePath(text);
    return text.GetString() != nullptr ? text.GetString() : "";
}

} // namespace SkinGUIText

// The recursive state lock; remembers which thread holds it, so that a wait for the GUI thread
// under the lock is caught. Any thread.
class CAudioPluginSkinGUI::CStateLock : public Core::ILock {
public:
    class CGuard {
    public:
        explicit CGuard(CStateLock& lock) : m_lock(lock) { m_lock.Lock(); }
        ~CGuard() { m_lock.Unlock(); }
        CGuard(const CGuard&) = delete;
        CGuard& operator=(const CGuard&) = delete;

    private:
        CStateLock& m_lock;
    };

    void Lock() override
    {
        m_section.Lock();
        Count();
    }
    bool TryLock() override
    {
        if (!m_section.TryLock())
            return false;
        Count();
        return true;
    }
    void Unlock() override
    {
        if (--m_depth == 0)
            m_holder.store(std::thread::id());
        m_section.Unlock();
    }
    [[nodiscard]] bool IsHeldByCaller() const { return m_holder.load() == std::this_thread::get_id(); }

private:
    // With the section just taken.
    void Count()
    {
        if (m_depth++ == 0)
            m_holder.store(std::this_thread::get_id());
    }

    System::CCriticalSection m_section;
    std::atomic<std::thread::id> m_holder{};
    // Only touched by the holder.
    int m_depth = 0;
};

// One editor command: runs its operation at once, or posts it to the GUI thread (asynchronous).
// Main thread.
class CAudioPluginSkinGUI::CEditorAction : public DataModel::Objects::CAction {
public:
    CEditorAction(CAudioPluginSkinGUI& owner, const char* title, void (CAudioPluginSkinGUI::*run)(), bool asynchronous)
        : CAction(&m_trigger, false), m_owner(owner), m_run(&owner, run), m_title(title), m_asynchronous(asynchronous)
    {
        GetInfoRecord().SetName(title);
    }

    [[nodiscard]] const std::string& GetTitle() const { return m_title; }
    [[nodiscard]] Core::ICommand& GetTrigger() { return m_trigger; }

private:
    void Trigger()
    {
        if (m_asynchronous)
            (void)m_owner.PostCommand(&m_run, false);
        else
            m_run.Execute();
    }

    Core::TCommand<CEditorAction> m_trigger{this, &CEditorAction::Trigger};
    CAudioPluginSkinGUI& m_owner;
    Core::TCommand<CAudioPluginSkinGUI> m_run;
    std::string m_title;
    bool m_asynchronous;
};

// Saves the skin model's current state into the last stored state, on the view's thread.
class CAudioPluginSkinGUI::CSaveCurrentState : public Core::ICommand {
public:
    CSaveCurrentState(CAudioPluginSkinGUI& owner, const Containers::IConstNamedAttributes* context)
        : m_owner(owner), m_context(context)
    {
    }
    void Execute() override { m_owner.SaveCurrentState(m_context); }

private:
    CAudioPluginSkinGUI& m_owner;
    const Containers::IConstNamedAttributes* m_context;
};

} // namespace Vesk::Audio::Plugin
