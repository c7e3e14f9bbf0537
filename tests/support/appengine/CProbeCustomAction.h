/*
 * Supplies a custom action and its factory that write what happens to them into a journal owned by
 * the test. The factory turns an element's attributes into an action, which then logs its lookups,
 * runs and disconnects under the factory's tag. Factory, clones and actions hold the journal by
 * reference, so it must outlive them all. Entries from several factories fall into one list, in
 * call order, when they share a journal.
 */
#pragma once
// A custom action type for tests: its actions ask the model view for the identifiers listed in
// the ACTION element's "needs" attribute when connected, record what they saw, and can finish
// later through a done event. Single-threaded.
#include <memory>
#include <string>
#include <vector>

#include "framework/appengine/model/IAppModelConnect.h"
#include "framework/appengine/model/ICustomAction.h"
#include "framework/appengine/model/ICustomActionFactory.h"
#include "framework/core/containers/IConstNamedAttributes.h"
#include "framework/core/core/IMessageLog.h"
#include "framework/core/events/CEventProvider.h"

namespace Vesk::AppEngine::Testing {

// What the actions of one factory (and its clones) saw.
struct SProbeJournal {
    std::vector<std::string> entries;
    int created = 0;
    int runs = 0;
};

class CProbeCustomAction : public ICustomAction {
public:
    CProbeCustomAction(SProbeJournal& journal, std::string tag, std::string needs, bool finishesLater)
        : m_journal(journal), m_tag(std::move(tag)), m_needs(std::move(needs)), m_finishesLater(finishesLater)
    {
    }

    void Execute() override
    {
        ++m_journal.runs;
        m_journal.entries.push_back(m_tag + ":run");
    }
    Core::IMessageLog* SetMessageLog(Core::IMessageLog* log) override
    {
        // The previous log is handed back so that the caller can restore it.
        Core::IMessageLog* previous = m_log;
        m_log = log;
        return previous;
    }
    bool Connect(IAppModelConnect& model) override
    {
        // A missing object does not stop the loop, so the journal shows a lookup for each listed
        // identifier, found or not.
        bool all = true;
        std::string::size_type start = 0;
        // With "a;b" the first pass takes "a" and moves start to 2, and the second finds no
        // separator, takes "b" and leaves. Empty needs skip the loop and connect successfully. A
        // trailing separator, as in "a;", causes one more lookup with an empty identifier.
        while (start <= m_needs.size() && !m_needs.empty()) {
            const std::string::size_type end = m_needs.find(';', start);
            const std::string id = m_needs.substr(start, end == std::string::npos ? std::string::npos : end - start);
            const bool found = model.GetObject(id.c_str()) != nullptr;
            all = all && found;
            // For tag "t" and identifier "a" this gives "t:get a found log", or "t:get a null
            // nolog" when the object is missing and no log is set at that moment.
            m_journal.entries.push_back(m_tag + ":get " + id + (found ? " found" : " null") + (m_log ? " log" : " nolog"));
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
        // Logged once after all the lookups, however many objects were missing.
        if (!all && m_log != nullptr)
            m_log->Log(0, (m_tag + ": missing object").c_str(), 0);
        return all;
    }
    void Disconnect() override { m_journal.entries.push_back(m_tag + ":disconnect"); }
    // A null event tells the caller that there is nothing to wait for; otherwise the run ends when
    // the test calls Finish.
    Core::IEventProvider* GetDoneEvent() override { return m_finishesLater ? &m_done : nullptr; }

    // The end of one run's work.
    void Finish() { m_done.Notify(); }

private:
    SProbeJournal& m_journal;
    std::string m_tag;
    std::string m_needs;
    bool m_finishesLater;
    Core::IMessageLog* m_log = nullptr;
    Core::CEventProvider m_done;
};

class CProbeCustomActionFactory : public ICustomActionFactory {
public:
    // tag names the factory in the journal; makesNone: CreateAction answers null.
    CProbeCustomActionFactory(SProbeJournal& journal, std::string tag, bool makesNone = false)
        : m_journal(journal), m_tag(std::move(tag)), m_makesNone(makesNone)
    {
    }

    // The clone writes to the same journal under the same tag, so entries do not tell it from its
    // source.
    ICustomActionFactory* Clone() const override { return new CProbeCustomActionFactory(m_journal, m_tag, m_makesNone); }
    void SetMessageLog(Core::IMessageLog* log) override { m_log = log; }
    ICustomAction* CreateAction(const Containers::IConstNamedAttributes& attributes) override
    {
        // Returns before the count, so created holds just the actions really made.
        if (m_makesNone)
            return nullptr;
        ++m_journal.created;
        const char* needs = attributes.GetValue("needs");
        const char* later = attributes.GetValue("later");
        // The presence of "later" decides, not its text: even later="0" makes an action that
        // finishes later.
        return new CProbeCustomAction(m_journal, m_tag, needs != nullptr ? needs : "", later != nullptr);
    }

private:
    SProbeJournal& m_journal;
    std::string m_tag;
    bool m_makesNone;
    Core::IMessageLog* m_log = nullptr;
};

} // namespace Vesk::AppEngine::Testing
