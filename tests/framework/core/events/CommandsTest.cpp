/*
 * Exercises the command templates, which bind a target object to one of its member functions and
 * call it through Execute. Results are read back from the target's own fields or from Execute's
 * return value. Incomplete bindings are run as well, and must do nothing. The last test stores an
 * argument beside its command, so that the pair runs as a plain ICommand, and counts destructor
 * runs to see who owns that argument.
 */
#include "framework/core/events/TArgCommand.h"
#include "framework/core/events/TArgCommandWrapper.h"
#include "framework/core/events/TArgReturnCommand.h"
#include "framework/core/events/TCommand.h"
#include "framework/core/events/TConstArgCommand.h"
#include "framework/core/events/TConstCommand.h"
#include "framework/core/events/TReturnCommand.h"

#include <gtest/gtest.h>

#include <string>

namespace Vesk::Core {
namespace {

struct CBase {
    virtual ~CBase() = default;
    virtual void Run() { log += "base"; }
    void Add(int n) { total += n; }
    void Show() const { ++constCalls; }
    void ShowArg(int n) const { constCalls += n; }
    bool Answer() { return total > 0; }
    int Twice(int n) { return 2 * n; }
    std::string log;
    int total = 0;
    // Mutable because the const members Show and ShowArg record their calls here.
    mutable int constCalls = 0;
};

struct CDerived : CBase {
    void Run() override { log += "derived"; }
};

TEST(Commands, MemberCallsReachTheTarget)
{
    CDerived target;
    TCommand<CBase> run(&target, &CBase::Run);
    ICommand& command = run;
    command.Execute();
    EXPECT_EQ(target.log, "derived"); // a virtual member dispatches on the target

    TConstCommand<CBase> show(&target, &CBase::Show);
    show.Execute();
    TConstArgCommand<CBase, int> showArg(&target, &CBase::ShowArg);
    showArg.Execute(4);
    // Show adds 1 and ShowArg adds its argument 4, which gives 5.
    EXPECT_EQ(target.constCalls, 5);

    TArgCommand<CBase, int> add(&target, &CBase::Add);
    TReturnCommand<CBase, bool> answer(&target, &CBase::Answer);
    // Asked while total is 0 and again after 3 is added: the answer changes, so each Execute calls
    // the member anew.
    EXPECT_FALSE(answer.Execute());
    add.Execute(3);
    EXPECT_EQ(target.total, 3);
    EXPECT_TRUE(answer.Execute());

    TArgReturnCommand<CBase, int, int> twice(&target, &CBase::Twice);
    EXPECT_EQ(twice.Execute(21), 42);
}

TEST(Commands, UnboundArgCommandDoesNothing)
{
    CBase target;
    TArgCommand<CBase, int> noTarget(nullptr, &CBase::Add);
    TArgCommand<CBase, int> noMember(&target, nullptr);
    TArgCommand<CBase, int> empty;
    // One missing half of the binding is enough to make Execute a no-op; calling through a null
    // target or member pointer would be undefined behaviour.
    noTarget.Execute(1);
    noMember.Execute(1);
    empty.Execute(1);
    TConstArgCommand<CBase, int> constEmpty;
    constEmpty.Execute(1);
    EXPECT_EQ(target.total, 0);
}

struct CSource {
    explicit CSource(int& destroyed) : destroyed(destroyed) {}
    virtual ~CSource() { ++destroyed; }
    // Refers to the test's counter, so the count can still be read after this object is gone.
    int& destroyed;
};

struct CFollower {
    void Changed(CSource* source) { last = source; }
    CSource* last = nullptr;
};

TEST(Commands, ArgCommandWrapperBindsItsArgument)
{
    int destroyed = 0;
    CFollower follower;
    // Declared after destroyed, because its destructor still increments that counter when the test
    // ends.
    CSource borrowed(destroyed);
    using C = TArgCommand<CFollower, CSource*>;
    {
        TArgCommandWrapper<C> wrapper(C(&follower, &CFollower::Changed), &borrowed, false);
        wrapper.Execute();
        EXPECT_EQ(follower.last, &borrowed);
        auto* owned = new CSource(destroyed);
        ICommand* ownedWrapper = new TArgCommandWrapper<C>(C(&follower, &CFollower::Changed), owned, true);
        ownedWrapper->Execute();
        EXPECT_EQ(follower.last, owned);
        delete ownedWrapper; // deletes the owned argument
        // follower.last keeps the deleted address from here on and must not be dereferenced.
        EXPECT_EQ(destroyed, 1);
        TArgCommandWrapper<C> unbound(C(), &borrowed, false);
        unbound.Execute(); // no target: nothing
    }
    EXPECT_EQ(destroyed, 1); // the borrowed argument stays
}

} // namespace
} // namespace Vesk::Core
