/*
 * Checks a value holder in three storage forms: plain numbers, C texts and cloned objects. In
 * each, a set that changes the value notifies listeners once and a set to an equal value stays
 * silent. A counting listener hooks into the holder's change provider, so the tests read the
 * number of notifications after each step.
 */
#include "framework/core/core/TValue.h"

#include "framework/core/events/TCommand.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace Vesk::Core {
namespace {

struct CCounter {
    void Changed() { ++count; }
    int count = 0;
};

// Watches a value's provider and counts notifications.
template <class V>
struct CWatch {
    explicit CWatch(V& value) : value(value), command(&counter, &CCounter::Changed)
    {
        value.GetValueChangedEventProvider().AddListenerRef(command);
    }
    // A watch is declared after its value and so destroyed before it; the provider still exists
    // here and drops its reference to the command that dies with the watch.
    ~CWatch() { value.GetValueChangedEventProvider().RemoveListenerRef(command); }
    int Count() const { return counter.count; }
    V& value;
    CCounter counter;
    TCommand<CCounter> command;
};

TEST(TValue, NumbersNotifyOnFirstSetAndOnChange)
{
    TValue<double> value;
    CWatch watch(value);
    EXPECT_FALSE(value.HasValue());
    value.SetValue(0.0); // the first set stores and notifies even when it equals the default
    EXPECT_EQ(watch.Count(), 1);
    value.SetValue(0.0);
    EXPECT_EQ(watch.Count(), 1);
    value.SetValue(2.5);
    EXPECT_EQ(watch.Count(), 2);
    EXPECT_EQ(value.GetValue(), 2.5);
    EXPECT_TRUE(value.Equals(2.5));
    value.SetValue(NAN); // NaN equals nothing: every set notifies
    value.SetValue(NAN);
    EXPECT_EQ(watch.Count(), 4);

    TValue<bool, CEventProvider, DefaultEqualFunctor<bool>> flag;
    CWatch flagWatch(flag);
    flag.SetValue(false);
    flag.SetValue(false);
    flag.SetValue(true);
    // Two, not three: the first false is a first set, the second equals it, and true is a change.
    EXPECT_EQ(flagWatch.Count(), 2);
    flag.SetValueQuietly(false);
    EXPECT_FALSE(flag.GetValue());
    EXPECT_EQ(flagWatch.Count(), 2);
}

TEST(TValue, TextsAreOwnedCopies)
{
    TValue<char const*> text;
    CWatch watch(text);
    EXPECT_EQ(text.GetValue(), nullptr); // an empty holder holds no text
    // Null on an empty text holder is no change, unlike a number's first set, which notifies even
    // for the default.
    text.SetValue(nullptr);
    EXPECT_EQ(watch.Count(), 0);
    std::string source = "gain";
    text.SetValue(source.c_str());
    source = "xxxx"; // the holder kept its own copy
    EXPECT_STREQ(text.GetValue(), "gain");
    EXPECT_EQ(watch.Count(), 1);
    text.SetValue("gain");
    EXPECT_EQ(watch.Count(), 1);
    text.SetValue(text.GetValue()); // its own text: equal, nothing freed
    EXPECT_STREQ(text.GetValue(), "gain");
    text.SetValue("pan");
    EXPECT_EQ(watch.Count(), 2);
    text.SetValue(nullptr);
    EXPECT_EQ(text.GetValue(), nullptr);
    EXPECT_EQ(watch.Count(), 3);
}

struct CCurve {
    explicit CCurve(int slope) : slope(slope) {}
    virtual ~CCurve() = default;
    // The holder needs a copy that outlives the caller's object, as with the temporaries passed to
    // SetValue below.
    virtual CCurve* Clone() const { return new CCurve(slope); }
    bool operator==(CCurve const& other) const { return slope == other.slope; }
    int slope;
};

TEST(TValue, ObjectsAreOwnedClones)
{
    TValue<CCurve const&> curve;
    CWatch watch(curve);
    EXPECT_FALSE(curve.HasValue());
    CCurve a(1);
    curve.SetValue(a);
    EXPECT_NE(&curve.GetValue(), &a);
    EXPECT_EQ(curve.GetValue().slope, 1);
    // Another object with an equal slope counts as no change, so comparison goes by content and
    // not by address.
    curve.SetValue(CCurve(1));
    EXPECT_EQ(watch.Count(), 1);
    curve.SetValue(curve.GetValue()); // its own copy: nothing happens
    curve.SetValue(CCurve(3));
    EXPECT_EQ(curve.GetValue().slope, 3);
    EXPECT_EQ(watch.Count(), 2);
}

} // namespace
} // namespace Vesk::Core
