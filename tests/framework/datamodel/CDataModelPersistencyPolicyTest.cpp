/*
 * Drives the persistency policy singleton through tables. Each row builds an object record from
 * optional metadata items and an attribute set for the stream context, then compares the policy's
 * answers on writing, reading, skipping at the default and carrying single metadata items. An
 * absent item differs from one holding 0 or an empty string, so the item fields are optionals. The
 * last test covers calls with no record and with a record that has no metadata.
 */
#include "framework/datamodel/CDataModelPersistencyPolicy.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "framework/core/containers/CNamedAttributes.h"
#include "framework/core/datamodel/CObjectInfo.h"
#include "framework/datamodel/objects/CMTSharedMetadata.h"
#include "framework/datamodel/objects/CParamInfo.h"

namespace Vesk::DataModel {
namespace {

using Objects::CMTSharedMetadata;
using Objects::CParamInfo;

// Rows fill these fields by position, so their order is part of the tables: {{}, {}, "Undo", 0.0}
// sets persistenceContext and locked and leaves the rest absent.
struct CItems {
    std::optional<double> persistent = {};
    std::optional<double> whenDefault = {};
    std::optional<std::string> persistenceContext = {};
    std::optional<double> locked = {};
    std::optional<std::string> lockContext = {};
};

// A record whose metadata holds exactly the given items.
CObjectInfo MakeInfo(const CItems& items)
{
    CMTSharedMetadata metadata;
    // Tests whether the optional is set, not its value, so that a persistent value of 0 is still
    // added as a real item.
    if (items.persistent)
        metadata.AddPersistentMetadata(*items.persistent);
    if (items.whenDefault)
        metadata.AddPersistentWhenDefaultMetadata(*items.whenDefault);
    if (items.persistenceContext)
        metadata.AddPersistenceContextMetadata(items.persistenceContext->c_str());
    if (items.locked)
        metadata.AddLockedMetadata(*items.locked);
    if (items.lockContext)
        metadata.AddLockContextMetadata(items.lockContext->c_str());
    return CObjectInfo("object", nullptr, &metadata);
}

// {} gives a context that exists but lacks ApplicativeContext. That is a different input from none
// = true, where the policy receives a null pointer.
struct CContext {
    const char* applicative = nullptr;
    const char* incremental = nullptr;
    bool none = false; // no context at all
};

// Owns the attributes that Get points to, so the holder has to live as long as the pointer is in
// use.
class CContextHolder {
public:
    explicit CContextHolder(const CContext& context) : m_none(context.none)
    {
        // A null field leaves the attribute absent instead of setting it to an empty text.
        if (context.applicative != nullptr)
            m_attributes.SetValue("ApplicativeContext", context.applicative);
        if (context.incremental != nullptr)
            m_attributes.SetValue("Incremental", context.incremental);
    }
    const Containers::IConstNamedAttributes* Get() const { return m_none ? nullptr : &m_attributes; }

private:
    Containers::CNamedAttributes m_attributes;
    bool m_none;
};

// "written" is the expected IsPersistent answer and "read" the expected IsLoadable answer. They
// differ only in rows where a locked value of 1 applies in the context: such an object is written
// but not read back.
struct CDecisionCase {
    const char* label;
    CItems items;
    CContext context;
    bool written;
    bool read;
    bool lockedItemTravels; // IsMetadataItemPersistent and IsMetadataItemLoadable for "locked" (the lock applies
                            // in "Preset" unless "lock_context" says otherwise)
};

// NaN compares unequal to every number. Its row expects the same as the 0.5 row, so in this table
// only a locked value of 1 makes "read" differ from "written".
const double kNaN = std::nan("");

// Context lists hold whole names separated by ';', so "Preset" matches neither "xPresetx" nor
// "PresetX". "+Undo" behaves like "Undo", while "-Undo" refuses Undo and accepts Preset. An empty
// list accepts no named context, but passes when there is no ApplicativeContext to compare with.
// persistent 0 refuses even if the list matches.
const CDecisionCase kDecisionCases[] = {
    {"no metadata items, no context", {}, {nullptr, nullptr, true}, true, true, true},
    {"persistent 0", {0.0}, {"Preset"}, false, false, false},
    {"persistent 0 with a matching context", {0.0, {}, "Preset"}, {"Preset"}, false, false, false},
    {"persistent 1", {1.0}, {"Preset"}, true, true, false},
    {"persistence_context matches", {{}, {}, "Preset"}, {"Preset"}, true, true, false},
    {"Preset vs xPresetx", {{}, {}, "Preset"}, {"xPresetx"}, false, false, true},
    {"Preset vs PresetX", {{}, {}, "Preset"}, {"PresetX"}, false, false, true},
    {"list of two", {{}, {}, "Undo;Preset"}, {"Preset"}, true, true, false},
    {"+Undo in Undo", {{}, {}, "+Undo"}, {"Undo"}, true, true, true},
    {"+Undo in Preset", {{}, {}, "+Undo"}, {"Preset"}, false, false, false},
    {"-Undo in Undo", {{}, {}, "-Undo"}, {"Undo"}, false, false, true},
    {"-Undo in Preset", {{}, {}, "-Undo"}, {"Preset"}, true, true, false},
    {"-Preset in Preset", {{}, {}, "-Preset"}, {"Preset"}, false, false, false},
    {"empty list in a named context", {{}, {}, ""}, {"Preset"}, false, false, false},
    {"empty list without ApplicativeContext", {{}, {}, ""}, {}, true, true, true},
    {"empty list without context", {{}, {}, ""}, {nullptr, nullptr, true}, true, true, true},
    {"locked 1 in Preset", {{}, {}, {}, 1.0}, {"Preset"}, true, false, false},
    {"locked 1 in Undo", {{}, {}, {}, 1.0}, {"Undo"}, true, true, true},
    {"locked 1 without context", {{}, {}, {}, 1.0}, {nullptr, nullptr, true}, true, true, true},
    {"locked 1 without ApplicativeContext", {{}, {}, {}, 1.0}, {}, true, true, true},
    {"locked 0.5 in Preset", {{}, {}, {}, 0.5}, {"Preset"}, true, true, false},
    {"locked NaN in Preset", {{}, {}, {}, kNaN}, {"Preset"}, true, true, false},
    {"lock_context Undo;Preset in Undo", {{}, {}, {}, 1.0, "Undo;Preset"}, {"Undo"}, true, false, false},
    {"lock_context Undo;Preset in Preset", {{}, {}, {}, 1.0, "Undo;Preset"}, {"Preset"}, true, false, false},
    {"lock_context -Preset in Undo", {{}, {}, {}, 1.0, "-Preset"}, {"Undo"}, true, false, false},
    {"lock_context -Preset in Preset", {{}, {}, {}, 1.0, "-Preset"}, {"Preset"}, true, true, true},
    {"empty lock_context", {{}, {}, {}, 1.0, ""}, {"Preset"}, true, true, true},
    {"persistence_context refuses before the lock", {{}, {}, "Undo", 0.0}, {"Preset"}, false, false, false},
};

TEST(CDataModelPersistencyPolicyTest, DecisionTable)
{
    const IDataModelPersistencyPolicy& policy = CDataModelPersistencyPolicy::GetInstance();
    for (const CDecisionCase& entry : kDecisionCases) {
        SCOPED_TRACE(entry.label);
        const CObjectInfo info = MakeInfo(entry.items);
        const CContextHolder context(entry.context);
        // Starts true so that the check below proves the policy cleared it; no row in this table
        // sets whenDefault.
        bool skip = true;
        EXPECT_EQ(policy.IsPersistent(context.Get(), &info, &skip), entry.written);
        // The skip pointer is optional, and leaving it out must not alter the answer.
        EXPECT_EQ(policy.IsPersistent(context.Get(), &info, nullptr), entry.written);
        EXPECT_FALSE(skip);
        EXPECT_EQ(policy.IsLoadable(context.Get(), &info), entry.read);
        EXPECT_EQ(policy.IsMetadataItemPersistent(context.Get(), info.GetFactory(), "locked"), entry.lockedItemTravels);
        EXPECT_EQ(policy.IsMetadataItemLoadable(context.Get(), info.GetFactory(), "locked"), entry.lockedItemTravels);
        // These two items are expected to travel in every row, even where the object itself is
        // refused; "locked" is the one whose answer depends on the context.
        EXPECT_TRUE(policy.IsMetadataItemPersistent(context.Get(), info.GetFactory(), "lock_context"));
        EXPECT_TRUE(policy.IsMetadataItemLoadable(context.Get(), info.GetFactory(), "persistent"));
    }
}

struct CSkipCase {
    const char* label;
    std::optional<double> whenDefault;
    CContext context;
    bool skip;
};

// The flag is set only for an item of 0, and an Incremental attribute of "true" or "1" turns it
// off again. The match is exact: "yes" and "TRUE" leave the skip in force. A missing context or a
// missing Incremental counts as not incremental.
const CSkipCase kSkipCases[] = {
    {"absent item", {}, {"Preset"}, false},
    {"0 in Preset", 0.0, {"Preset"}, true},
    {"1 in Preset", 1.0, {"Preset"}, false},
    {"0 without context", 0.0, {nullptr, nullptr, true}, true},
    {"0 with Incremental true", 0.0, {"Undo", "true"}, false},
    {"0 with Incremental 1", 0.0, {"Undo", "1"}, false},
    {"0 with Incremental yes", 0.0, {"Undo", "yes"}, true},
    {"0 with Incremental TRUE", 0.0, {"Undo", "TRUE"}, true},
    {"0.5 in Preset", 0.5, {"Preset"}, false},
};

TEST(CDataModelPersistencyPolicyTest, SkipWhenDefaultTable)
{
    const IDataModelPersistencyPolicy& policy = CDataModelPersistencyPolicy::GetInstance();
    for (const CSkipCase& entry : kSkipCases) {
        SCOPED_TRACE(entry.label);
        CItems items;
        items.whenDefault = entry.whenDefault;
        const CObjectInfo info = MakeInfo(items);
        const CContextHolder context(entry.context);
        // Starts at the opposite of the expected answer, so a flag that the policy leaves
        // untouched fails the check.
        bool skip = !entry.skip;
        // The item feeds the skip flag alone; the object still counts as persistent, and the
        // caller combines the two answers.
        EXPECT_TRUE(policy.IsPersistent(context.Get(), &info, &skip));
        EXPECT_EQ(skip, entry.skip);
    }
    // Not persistent at all: the skip flag is still answered.
    CItems items;
    items.persistent = 0.0;
    items.whenDefault = 0.0;
    const CObjectInfo info = MakeInfo(items);
    bool skip = false;
    // The context is null here, so persistent 0 refuses without one, and the flag goes from false
    // to true in the same call.
    EXPECT_FALSE(policy.IsPersistent(nullptr, &info, &skip));
    EXPECT_TRUE(skip);
}

TEST(CDataModelPersistencyPolicyTest, WithoutInfoOrMetadataEverythingPasses)
{
    const IDataModelPersistencyPolicy& policy = CDataModelPersistencyPolicy::GetInstance();
    Containers::CNamedAttributes context;
    context.SetValue("ApplicativeContext", "Preset");
    const CObjectInfo bare("bare");
    bool skip = true;
    EXPECT_TRUE(policy.IsPersistent(&context, nullptr, &skip));
    EXPECT_FALSE(skip);
    // Set again so that the second call has to clear the flag by itself.
    skip = true;
    EXPECT_TRUE(policy.IsPersistent(&context, &bare, &skip));
    EXPECT_FALSE(skip);
    EXPECT_TRUE(policy.IsLoadable(&context, nullptr));
    EXPECT_TRUE(policy.IsLoadable(&context, &bare));
    // Without metadata the lock context defaults to "Preset": "locked" does not travel there.
    EXPECT_FALSE(policy.IsMetadataItemPersistent(&context, nullptr, "locked"));
    // Repeated calls must give the same object, since callers keep its address.
    EXPECT_EQ(&CDataModelPersistencyPolicy::GetInstance(), &policy);
}

} // namespace
} // namespace Vesk::DataModel
