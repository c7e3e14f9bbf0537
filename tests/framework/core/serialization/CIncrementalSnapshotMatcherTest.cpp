#include "framework/core/serialization/CIncrementalSnapshotMatcher.h"

#include "framework/core/serialization/CIncrementalMemDataObject.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace Vesk::Serialization;

namespace {

struct Nested : ISerialize {
    std::string label = "x";
    bool Serialize(IWriteDataStream& s) const override { return s.WriteString("label", label.c_str()); }
};

struct State : ISerialize {
    std::int32_t level = 3;
    double gain = 0.0;
    std::optional<float> extra;
    Nested child;
    bool levelInsteadOfGain = false; // writes "level" twice and no "gain"
    bool gainAfterChild = false;
    bool Serialize(IWriteDataStream& s) const override
    {
        bool ok = s.WriteInt("level", level);
        if (!gainAfterChild)
            ok = (levelInsteadOfGain ? s.WriteInt("level", level) : s.WriteDouble("gain", gain)) && ok;
        ok = s.WriteObject("child", child) && ok;
        if (gainAfterChild)
            ok = s.WriteDouble("gain", gain) && ok;
        if (extra)
            ok = s.WriteFloat("extra", *extra) && ok;
        return ok;
    }
};

} // namespace

// A snapshot matches only the state that wrote exactly its values: one changed, missing, added or
// repeated value, even deep inside a nested object or only in its bits, is a difference.
TEST(CIncrementalSnapshotMatcher, MatchesOnlyTheStateThatWroteTheSnapshot)
{
    struct Case {
        const char* what;
        std::optional<float> writtenExtra;
        std::function<void(State&)> change;
        bool matches;
    };
    const Case cases[] = {
        {"the same state", std::nullopt, [](State&) {}, true},
        {"the same state with its optional value", 2.0f, [](State&) {}, true},
        {"a changed number", std::nullopt, [](State& s) { s.level = 4; }, false},
        {"a changed nested text", std::nullopt, [](State& s) { s.child.label = "y"; }, false},
        {"an added value", std::nullopt, [](State& s) { s.extra = 1.0f; }, false},
        {"a removed value", 2.0f, [](State& s) { s.extra.reset(); }, false},
        {"-0 over 0", std::nullopt, [](State& s) { s.gain = -0.0; }, false},
        {"one name twice instead of another", std::nullopt, [](State& s) { s.levelInsteadOfGain = true; }, false},
        {"the same values in another order", 2.0f, [](State& s) { s.gainAfterChild = true; }, true},
        {"another order and a changed value", 2.0f,
         [](State& s) {
             s.gainAfterChild = true;
             s.extra = 3.0f;
         },
         false},
        {"another order and one value less", 2.0f,
         [](State& s) {
             s.gainAfterChild = true;
             s.extra.reset();
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        State written;
        written.extra = c.writtenExtra;
        CIncrementalMemDataObject snapshot;
        ASSERT_TRUE(written.Serialize(snapshot));
        State now = written;
        c.change(now);
        EXPECT_EQ(CIncrementalSnapshotMatcher::Matches(now, snapshot), c.matches);
    }

    // A snapshot in which a value was written again no longer knows its write order: its values are
    // found by name.
    State written;
    CIncrementalMemDataObject snapshot;
    ASSERT_TRUE(written.Serialize(snapshot));
    ASSERT_TRUE(snapshot.WriteInt("level", 4));
    State now = written;
    EXPECT_FALSE(CIncrementalSnapshotMatcher::Matches(now, snapshot));
    now.level = 4;
    EXPECT_TRUE(CIncrementalSnapshotMatcher::Matches(now, snapshot));
}
