// Re-entry table of the two single-threaded event providers: listeners that add, remove or notify
// while a pass runs. Run under ASan: a pass that touched a removed entry would be reported.
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TArgEventProvider.h"
#include "framework/core/events/TLazyEventProvider.h"
#include "tests/support/CFunctionCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace Vesk::Core {
namespace {

class CHarness;

// A listener usable on both providers; it logs its name and runs its action on its first run only.
class CProbe : public ICommand, public TIArgCommand<int> {
public:
    CProbe(CHarness& harness, char name) : m_harness(harness), m_name(name) {}
    void Execute() override;
    void Execute(int arg) override;

    std::function<void(CHarness&)> action;

private:
    CHarness& m_harness;
    char m_name;
    bool m_ran = false;
};

// Drives one provider kind through the same script.
class CHarness {
public:
    explicit CHarness(bool argProvider) : m_arg(argProvider)
    {
        for (char name : std::string("ABCDE"))
            m_probes[name] = std::make_unique<CProbe>(*this, name);
    }
    CProbe& Probe(char name) { return *m_probes.at(name); }
    void On(char name, std::function<void(CHarness&)> action) { Probe(name).action = std::move(action); }
    void Add(char name)
    {
        if (m_arg)
            m_argProvider.AddListener(&Probe(name));
        else
            m_provider.AddListener(&Probe(name));
    }
    void Remove(char name)
    {
        if (m_arg) {
            TIArgCommand<int>* command = &Probe(name);
            m_argProvider.RemoveListener(command, false);
        } else {
            ICommand* command = &Probe(name);
            m_provider.RemoveListener(command, false);
        }
    }
    void Notify()
    {
        if (m_arg)
            m_argProvider.Notify(7);
        else
            m_provider.Notify();
    }
    void SetEnabled(bool enabled) { m_provider.SetEnabled(enabled); }
    // Two passes, logged as "first|second".
    std::string TwoPasses()
    {
        log.clear();
        Notify();
        log += '|';
        Notify();
        return log;
    }

    std::string log;
    bool argProvider() const { return m_arg; }

private:
    bool m_arg;
    std::map<char, std::unique_ptr<CProbe>> m_probes;
    // Declared after the probes so that the providers go first.
    CEventProvider m_provider;
    TArgEventProvider<int> m_argProvider;
};

void CProbe::Execute()
{
    m_harness.log += m_name;
    if (!m_ran && action) {
        m_ran = true;
        action(m_harness);
    }
}

void CProbe::Execute(int arg)
{
    EXPECT_EQ(arg, 7);
    Execute();
}

struct CReentryCase {
    char const* name;
    char const* listeners;
    std::function<void(CHarness&)> script;
    char const* plain; // CEventProvider
    char const* arg;   // TArgEventProvider
};

std::vector<CReentryCase> const& ReentryCases()
{
    static std::vector<CReentryCase> const cases = {
        {"plain", "ABCD", nullptr, "ABCD|ABCD", "ABCD|ABCD"},
        {"listener removes itself", "ABCD", [](CHarness& h) { h.On('B', [](CHarness& h) { h.Remove('B'); }); }, "ABCD|ACD",
         "ABCD|ACD"},
        {"listener removes the next one", "ABCD", [](CHarness& h) { h.On('B', [](CHarness& h) { h.Remove('C'); }); }, "ABD|ABD",
         "ABD|ABD"},
        {"listener removes an earlier one", "ABCD", [](CHarness& h) { h.On('C', [](CHarness& h) { h.Remove('A'); }); },
         "ABCD|BCD", "ABCD|BCD"},
        {"listener removes itself and others", "ABCD",
         [](CHarness& h) {
             h.On('B', [](CHarness& h) {
                 h.Remove('A');
                 h.Remove('B');
                 h.Remove('C');
             });
         },
         "ABD|D", "ABD|D"},
        {"last listener removes itself", "ABCD", [](CHarness& h) { h.On('D', [](CHarness& h) { h.Remove('D'); }); }, "ABCD|ABC",
         "ABCD|ABC"},
        {"earlier listener adds one", "ABCD", [](CHarness& h) { h.On('B', [](CHarness& h) { h.Add('E'); }); }, "ABCDE|ABCDE",
         "ABCDE|ABCDE"},
        // The plain provider has read its position before the last listener ran.
        {"last listener adds one", "ABCD", [](CHarness& h) { h.On('D', [](CHarness& h) { h.Add('E'); }); }, "ABCD|ABCDE",
         "ABCDE|ABCDE"},
        // Once C is removed B is the last entry: what it adds does not run in this pass.
        {"listener adds one behind a removed last entry", "ABC",
         [](CHarness& h) {
             h.On('B', [](CHarness& h) {
                 h.Remove('C');
                 h.Add('E');
             });
         },
         "AB|ABE", "ABE|ABE"},
        {"listener removes and re-adds the next one", "ABCD",
         [](CHarness& h) {
             h.On('A', [](CHarness& h) {
                 h.Remove('B');
                 h.Add('B');
             });
         },
         "ACDB|ACDB", "ACDB|ACDB"},
        // Nested pass: the running C is skipped; the plain provider's outer pass ends after C,
        // the argument provider's goes on with D.
        {"listener notifies again", "ABCD", [](CHarness& h) { h.On('C', [](CHarness& h) { h.Notify(); }); }, "ABCABD|ABCD",
         "ABCABDD|ABCD"},
        {"first listener notifies again", "ABC", [](CHarness& h) { h.On('A', [](CHarness& h) { h.Notify(); }); }, "ABC|ABC",
         "ABCBC|ABC"},
        // The entry the outer pass is running is removed from inside the nested pass.
        {"nested pass removes the outer running entry", "ABCD",
         [](CHarness& h) {
             h.On('B', [](CHarness& h) { h.Notify(); });
             h.On('D', [](CHarness& h) { h.Remove('B'); });
         },
         "ABACD|ACD", "ABACDCD|ACD"},
        // ... and the entry the outer pass would visit next.
        {"nested pass removes the outer pass's next entry", "ABCD",
         [](CHarness& h) {
             h.On('B', [](CHarness& h) { h.Notify(); });
             h.On('A', [](CHarness& h) { h.Remove('C'); });
         },
         "ABAD|ABD", "ABADD|ABD"},
        {"nested pass removes every entry", "ABC",
         [](CHarness& h) {
             h.On('B', [](CHarness& h) { h.Notify(); });
             h.On('C', [](CHarness& h) {
                 h.Remove('A');
                 h.Remove('B');
                 h.Remove('C');
             });
         },
         "ABAC|", "ABAC|"},
        {"same command added twice runs twice", "AA", nullptr, "AA|AA", "AA|AA"},
    };
    return cases;
}

class CEventProviderReentry : public ::testing::TestWithParam<bool> {};

TEST_P(CEventProviderReentry, Table)
{
    bool const argProvider = GetParam();
    for (CReentryCase const& c : ReentryCases()) {
        SCOPED_TRACE(c.name);
        CHarness harness(argProvider);
        if (c.script)
            c.script(harness);
        for (char const* name = c.listeners; *name; ++name)
            harness.Add(*name);
        EXPECT_EQ(harness.TwoPasses(), argProvider ? c.arg : c.plain);
    }
}

// A list keeps its first entry in itself: freed (at rest or when the pass that removed it ends)
// and taken again, that entry joins the end of the list like any other.
TEST_P(CEventProviderReentry, FreedFirstEntryTakenAgainJoinsTheEnd)
{
    CHarness harness(GetParam());
    harness.Add('A');
    harness.Add('B');
    harness.Remove('A');
    harness.Add('C');
    EXPECT_EQ(harness.TwoPasses(), "BC|BC");
    harness.On('C', [](CHarness& h) {
        h.Remove('C');
        h.Remove('B');
        h.Add('A');
    });
    harness.Notify();
    harness.Add('D');
    EXPECT_EQ(harness.TwoPasses(), "AD|AD");
}

// Many listeners, churned while passes run: the list keeps registration order wherever its
// entries live (in the list, in its blocks, or taken again after being freed), and a pass sees
// removals and additions as with a few listeners.
class CNumberedListeners {
public:
    CNumberedListeners(bool argProvider, int count) : m_arg(argProvider)
    {
        for (int id = 0; id < count; ++id)
            m_probes.push_back(std::make_unique<CProbe>(*this, id));
    }
    void Add(int id)
    {
        if (m_arg)
            m_argProvider.AddListener(m_probes[id].get());
        else
            m_provider.AddListener(m_probes[id].get());
    }
    void Remove(int id)
    {
        if (m_arg) {
            TIArgCommand<int>* command = m_probes[id].get();
            m_argProvider.RemoveListener(command, false);
        } else {
            ICommand* command = m_probes[id].get();
            m_provider.RemoveListener(command, false);
        }
    }
    // Runs once, in the next pass that reaches id.
    void On(int id, std::function<void()> action) { m_probes[id]->action = std::move(action); }
    std::vector<int> Pass()
    {
        ran.clear();
        if (m_arg)
            m_argProvider.Notify(7);
        else
            m_provider.Notify();
        return ran;
    }

    std::vector<int> ran;

private:
    class CProbe : public ICommand, public TIArgCommand<int> {
    public:
        CProbe(CNumberedListeners& owner, int id) : m_owner(owner), m_id(id) {}
        void Execute() override
        {
            m_owner.ran.push_back(m_id);
            if (action) {
                auto run = std::move(action);
                action = nullptr;
                run();
            }
        }
        void Execute(int) override { Execute(); }
        std::function<void()> action;

    private:
        CNumberedListeners& m_owner;
        int m_id;
    };

    bool m_arg;
    std::vector<std::unique_ptr<CProbe>> m_probes;
    CEventProvider m_provider;
    TArgEventProvider<int> m_argProvider;
};

std::vector<int> Ids(int from, int to, int step = 1)
{
    std::vector<int> ids;
    for (int id = from; id < to; id += step)
        ids.push_back(id);
    return ids;
}

std::vector<int> Joined(std::vector<int> a, std::vector<int> const& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST_P(CEventProviderReentry, ManyListenersKeepTheirOrderThroughChurn)
{
    CNumberedListeners listeners(GetParam(), 700);
    for (int id = 0; id < 250; ++id)
        listeners.Add(id);
    EXPECT_EQ(listeners.Pass(), Ids(0, 250));

    // Listener 150 removes every even one, 151 adds 250..349 (the list outgrows its room while
    // 151 runs): the pass goes on over the odd ones after them and then the new ones, and 151
    // is not left marked as running.
    listeners.On(150, [&] {
        for (int id = 0; id < 250; id += 2)
            listeners.Remove(id);
    });
    listeners.On(151, [&] {
        for (int id = 250; id < 350; ++id)
            listeners.Add(id);
    });
    EXPECT_EQ(listeners.Pass(), Joined(Joined(Ids(0, 152), Ids(153, 250, 2)), Ids(250, 350)));
    std::vector<int> expected = Joined(Ids(1, 250, 2), Ids(250, 350));
    EXPECT_EQ(listeners.Pass(), expected);

    // At rest: removals near the start, in the middle and near the end, then more listeners
    // than were removed; the new ones join the end.
    for (int id : {1, 5, 125, 201, 348, 349}) {
        listeners.Remove(id);
        expected.erase(std::find(expected.begin(), expected.end(), id));
    }
    for (int id = 699; id >= 350; --id) {
        listeners.Add(id);
        expected.push_back(id);
    }
    EXPECT_EQ(listeners.Pass(), expected);

    // Removed in registration order, at rest and from inside a pass: the list starts over.
    for (std::size_t k = 0; k < expected.size() / 2; ++k)
        listeners.Remove(expected[k]);
    expected.erase(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(expected.size() / 2));
    EXPECT_EQ(listeners.Pass(), expected);
    listeners.On(expected.front(), [&] {
        for (int id : expected)
            listeners.Remove(id);
    });
    EXPECT_EQ(listeners.Pass(), std::vector<int>{expected.front()});
    listeners.Add(5);
    listeners.Add(3);
    EXPECT_EQ(listeners.Pass(), (std::vector<int>{5, 3}));
}

INSTANTIATE_TEST_SUITE_P(Providers, CEventProviderReentry, ::testing::Values(false, true),
                         [](auto const& info) { return info.param ? "TArgEventProvider" : "CEventProvider"; });

TEST(CEventProvider, RemoveListenerTakesOneEntryTheArgProviderAll)
{
    CHarness plain(false);
    plain.Add('A');
    plain.Add('A');
    plain.Remove('A');
    EXPECT_EQ(plain.TwoPasses(), "A|A");

    CHarness arg(true);
    arg.Add('A');
    arg.Add('B');
    arg.Add('A');
    arg.Remove('A');
    EXPECT_EQ(arg.TwoPasses(), "B|B");
}

TEST(CEventProvider, DisabledProviderKeepsItsListeners)
{
    CHarness h(false);
    h.Add('A');
    h.Add('B');
    h.SetEnabled(false);
    EXPECT_EQ(h.TwoPasses(), "|");
    h.SetEnabled(true);
    EXPECT_EQ(h.TwoPasses(), "AB|AB");
}

// Counts its destructions; with selfRemove it removes (and deletes) itself from inside Execute.
class CCountedCommand : public ICommand, public TIArgCommand<int> {
public:
    CCountedCommand(int& destroyed, int& runs) : m_destroyed(destroyed), m_runs(runs) {}
    ~CCountedCommand() override { ++m_destroyed; }
    void Execute() override
    {
        ++m_runs;
        if (plain) {
            ICommand* self = this;
            plain->RemoveListener(self, true); // this is gone now
            EXPECT_EQ(self, nullptr);
        }
    }
    void Execute(int) override
    {
        ++m_runs;
        if (arg) {
            TIArgCommand<int>* self = this;
            arg->RemoveListener(self, true);
        }
    }
    CEventProvider* plain = nullptr;
    TArgEventProvider<int>* arg = nullptr;

private:
    int& m_destroyed;
    int& m_runs;
};

TEST(CEventProvider, ListenerDeletesItselfDuringThePass)
{
    int destroyed = 0, runs = 0;
    CEventProvider provider;
    auto* first = new CCountedCommand(destroyed, runs);
    auto* self = new CCountedCommand(destroyed, runs);
    CCountedCommand last(destroyed, runs);
    self->plain = &provider;
    provider.AddListener(first);
    provider.AddListener(self);
    provider.AddListener(&last);
    provider.Notify();
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(destroyed, 1);
    provider.Notify();
    EXPECT_EQ(runs, 5);
    // Removing with deletion frees the command; the variable is nulled.
    ICommand* variable = first;
    provider.RemoveListener(variable, true);
    EXPECT_EQ(variable, nullptr);
    EXPECT_EQ(destroyed, 2);
    provider.RemoveListenerRef(last);
    provider.Notify();
    EXPECT_EQ(runs, 5);
}

TEST(TArgEventProvider, ListenerDeletesItselfDuringThePass)
{
    int destroyed = 0, runs = 0;
    TArgEventProvider<int> provider;
    auto* self = new CCountedCommand(destroyed, runs);
    CCountedCommand last(destroyed, runs);
    self->arg = &provider;
    provider.AddListener(self);
    provider.AddListenerRef(last);
    provider.Notify(1);
    provider.Notify(1);
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(destroyed, 1);
}

TEST(CEventProvider, RemovingAnUnregisteredCommandWithDeletionDestroysIt)
{
    int destroyed = 0, runs = 0;
    CEventProvider plain;
    ICommand* command = new CCountedCommand(destroyed, runs);
    plain.RemoveListener(command, true);
    EXPECT_EQ(command, nullptr);
    EXPECT_EQ(destroyed, 1);
    plain.RemoveListener(command, true); // null: nothing
    EXPECT_EQ(destroyed, 1);

    TArgEventProvider<int> arg;
    TIArgCommand<int>* argCommand = new CCountedCommand(destroyed, runs);
    arg.RemoveListener(argCommand, true);
    EXPECT_EQ(argCommand, nullptr);
    EXPECT_EQ(destroyed, 2);
}

TEST(CEventProvider, DestructionLeavesCommandsAlone)
{
    int destroyed = 0, runs = 0;
    CCountedCommand command(destroyed, runs);
    {
        CEventProvider provider;
        provider.AddListenerRef(command);
        TArgEventProvider<int> arg;
        arg.AddListenerRef(command);
    }
    EXPECT_EQ(destroyed, 0);
}

// HasListeners counts registrations: a command added twice until both went, and entries removed
// during a pass no longer count while that pass still runs.
TEST(CEventProvider, HasListenersFollowsRegistrationsAlsoDuringAPass)
{
    int destroyed = 0, runs = 0;
    CEventProvider provider;
    CCountedCommand first(destroyed, runs);
    CCountedCommand second(destroyed, runs);
    EXPECT_FALSE(provider.HasListeners());
    provider.AddListenerRef(first);
    provider.AddListenerRef(first);
    provider.RemoveListenerRef(first);
    EXPECT_TRUE(provider.HasListeners());
    provider.RemoveListenerRef(first);
    EXPECT_FALSE(provider.HasListeners());

    std::vector<bool> seen;
    TestSupport::CFunctionCommand remover([&] {
        provider.RemoveListenerRef(second);
        provider.RemoveListenerRef(remover);
        seen.push_back(provider.HasListeners());
        provider.RemoveListenerRef(first);
        seen.push_back(provider.HasListeners());
    });
    provider.AddListenerRef(first);
    provider.AddListenerRef(remover);
    provider.AddListenerRef(second);
    provider.Notify();
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(runs, 1); // second was removed before its turn
    EXPECT_FALSE(provider.HasListeners());
    provider.AddListenerRef(second);
    EXPECT_TRUE(provider.HasListeners());
}

// A provider made on first use: nothing runs before anyone asked for it, and two threads asking
// first at once end up with one provider, whose listeners a Notify runs once.
TEST(TLazyEventProvider, FirstGetsAgreeOnOneProvider)
{
    int destroyed = 0, runs = 0;
    CCountedCommand command(destroyed, runs);
    TLazyEventProvider<CEventProvider> lazy;
    lazy.Notify();
    for (int round = 0; round < 50; ++round) {
        TLazyEventProvider<CEventProvider> shared;
        std::atomic<bool> go{false};
        CEventProvider* seen[2] = {nullptr, nullptr};
        std::thread a([&] {
            while (!go.load()) {
            }
            seen[0] = &shared.Get();
        });
        std::thread b([&] {
            while (!go.load()) {
            }
            seen[1] = &shared.Get();
        });
        go.store(true);
        a.join();
        b.join();
        ASSERT_EQ(seen[0], seen[1]);
        ASSERT_EQ(seen[0], &shared.Get());
    }
    lazy.Get().AddListenerRef(command);
    lazy.Notify();
    EXPECT_EQ(runs, 1);
    lazy.Get().RemoveListenerRef(command);
}

} // namespace
} // namespace Vesk::Core
