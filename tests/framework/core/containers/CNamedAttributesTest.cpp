#include "framework/core/containers/CNamedAttributes.h"

#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CNamedAttributesDeSerializer.h"
#include "framework/core/serialization/CNamedAttributesSerializer.h"
#include "framework/core/serialization/TSerializableNamedValue.h"
#include "tests/support/CScopedLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Vesk::Containers;
using Vesk::Core::CCharString;
using Vesk::Core::CColor;

TEST(CNamedAttributes, StoresOwnedCopies)
{
    CNamedAttributes attributes;
    attributes.SetValue("", "x");
    attributes.SetValue(nullptr, "x");
    EXPECT_EQ(attributes.GetCount(), 0);
    attributes.SetValue("n", nullptr);
    EXPECT_EQ(attributes.GetCount(), 1);
    EXPECT_EQ(attributes.GetValue("n"), nullptr);
    EXPECT_TRUE(AttributeEquals(attributes, "n", nullptr));
    EXPECT_FALSE(AttributeEquals(attributes, "n", ""));
    std::string value = "abc";
    attributes.SetValue("k", value.c_str());
    value[0] = 'X';
    EXPECT_STREQ(attributes.GetValue("k"), "abc");

    CNamedAttributes copy(attributes);
    attributes.RemoveValue("k");
    EXPECT_STREQ(copy.GetValue("k"), "abc");
    CNamedAttributes fromInterface(static_cast<const IConstNamedAttributes&>(copy));
    EXPECT_EQ(fromInterface.GetCount(), 2);

    std::unique_ptr<IConstValueIterator<const char*>> names(copy.NewNamesIterator());
    EXPECT_TRUE(names->IsEnd()); // past the end until First
    names->First();
    EXPECT_FALSE(names->IsEnd());
}

// The names, sorted.
static std::vector<std::string> Names(const CNamedAttributes& attributes)
{
    std::vector<std::string> names;
    std::unique_ptr<IConstValueIterator<const char*>> each(attributes.NewNamesIterator());
    for (each->First(); !each->IsEnd(); each->Next())
        names.emplace_back(each->GetValue());
    std::sort(names.begin(), names.end());
    return names;
}

// Lookups walk a small map and hash in a large one, and skip names whose first two bytes no held
// name has: both sizes, names sharing their first bytes with held ones (shorter, longer, of one
// byte), removal (of the last entry and of one the others move over) and clearing.
TEST(CNamedAttributes, FindsNamesInSmallAndLargeMaps)
{
    for (const int count : {3, 8, 9, 40}) {
        SCOPED_TRACE(count);
        CNamedAttributes attributes;
        for (int i = 0; i < count; ++i)
            attributes.SetValue(("name" + std::to_string(i)).c_str(), std::to_string(i).c_str());
        attributes.SetValue("a", "letter");
        for (int i = 0; i < count; ++i)
            EXPECT_STREQ(attributes.GetValue(("name" + std::to_string(i)).c_str()), std::to_string(i).c_str());
        EXPECT_EQ(attributes.GetValue("name"), nullptr);
        for (const char* absent : {"nam", "na", "n", "ax", "name00"})
            EXPECT_EQ(attributes.GetValue(absent), nullptr) << absent;
        EXPECT_EQ(attributes.GetValue("!"), nullptr);
        EXPECT_EQ(attributes.GetValue(""), nullptr);
        EXPECT_STREQ(attributes.GetValue("a"), "letter");

        // The same text again keeps the value; another replaces it.
        const char* held = attributes.GetValue("name0");
        attributes.SetValue("name0", "0");
        EXPECT_EQ(attributes.GetValue("name0"), held);
        attributes.SetValue("name0", "zero");
        EXPECT_STREQ(attributes.GetValue("name0"), "zero");
        EXPECT_EQ(attributes.GetCount(), count + 1);

        attributes.RemoveValue("a");
        EXPECT_EQ(attributes.GetValue("a"), nullptr);
        attributes.SetValue("!", "mark");
        EXPECT_STREQ(attributes.GetValue("!"), "mark");
        EXPECT_EQ(attributes.GetValue("a"), nullptr);
        // A removal moves the entries after it: each is found where it went.
        attributes.RemoveValue("name1");
        EXPECT_EQ(attributes.GetValue("name1"), nullptr);
        for (int i = 2; i < count; ++i)
            EXPECT_STREQ(attributes.GetValue(("name" + std::to_string(i)).c_str()), std::to_string(i).c_str());
        EXPECT_STREQ(attributes.GetValue("!"), "mark");

        // Copies (of the set itself and through its interface, made and assigned) hold the same
        // names, find them and skip the same absent ones.
        const CNamedAttributes copy(attributes);
        CNamedAttributes assigned;
        assigned.SetValue("old", "gone");
        assigned = static_cast<const IConstNamedAttributes&>(attributes);
        for (const CNamedAttributes* each : {&copy, static_cast<const CNamedAttributes*>(&assigned)}) {
            EXPECT_EQ(each->GetCount(), attributes.GetCount());
            EXPECT_EQ(Names(*each), Names(attributes));
            EXPECT_STREQ(each->GetValue("!"), "mark");
            EXPECT_STREQ(each->GetValue("name0"), "zero");
            EXPECT_EQ(each->GetValue("a"), nullptr);
            EXPECT_EQ(each->GetValue("old"), nullptr);
        }

        attributes.Clear();
        EXPECT_EQ(attributes.GetValue("name1"), nullptr);
        attributes.SetValue("name1", "again");
        EXPECT_STREQ(attributes.GetValue("name1"), "again");
        EXPECT_EQ(attributes.GetCount(), 1);
    }
}

// The names and values in the order the set walks them.
static std::vector<std::pair<std::string, std::string>> Entries(const CNamedAttributes& attributes)
{
    std::vector<std::pair<std::string, std::string>> entries;
    std::unique_ptr<IConstValueIterator<const char*>> names(attributes.NewNamesIterator());
    std::unique_ptr<IConstValueIterator<const char*>> values(attributes.NewValuesIterator());
    for (names->First(), values->First(); !names->IsEnd() && !values->IsEnd(); names->Next(), values->Next())
        entries.emplace_back(names->GetValue(), values->GetValue() != nullptr ? values->GetValue() : "<null>");
    return entries;
}

// The store keeps the order names were first set in, through replaced values (shorter, longer,
// null, a part of itself or of another entry), removals and copies; long values and many entries
// (past the walk, the block sizes and the cap of one substituted value) read back whole.
TEST(CNamedAttributes, KeepsOrderAndTextsThroughReplacementsRemovalsAndCopies)
{
    const std::string longValue(std::size_t(1) << 20, 'v');
    struct SCase {
        const char* what;
        int extra;          // further entries "e<i>" set after the named ones
        std::size_t length; // of the value of "long"
    };
    for (const SCase& c : {SCase{"few", 0, 3}, SCase{"past the walk", 20, 300}, SCase{"a long value", 3, longValue.size()},
                           SCase{"many", 2000, 70000}}) {
        SCOPED_TRACE(c.what);
        CNamedAttributes attributes;
        attributes.SetValue("b", "second");
        attributes.SetValue("a", "first");
        attributes.SetValue("long", longValue.substr(0, c.length).c_str());
        for (int i = 0; i < c.extra; ++i)
            attributes.SetValue(("e" + std::to_string(i)).c_str(), std::to_string(i).c_str());
        attributes.SetValue("b", "2");                          // shorter: written over the held text
        attributes.SetValue("a", "the first, longer");          // longer: a text of its own
        attributes.SetValue("c", attributes.GetValue("a"));     // another entry's text
        attributes.SetValue("a", attributes.GetValue("a") + 4); // a part of itself
        attributes.SetValue("n", "x");
        attributes.SetValue("n", nullptr);
        attributes.SetValue("b", "2"); // the same again: nothing moves
        EXPECT_EQ(attributes.GetCount(), 5 + c.extra);

        std::vector<std::pair<std::string, std::string>> expected{
            {"b", "2"}, {"a", "first, longer"}, {"long", longValue.substr(0, c.length)}};
        for (int i = 0; i < c.extra; ++i)
            expected.emplace_back("e" + std::to_string(i), std::to_string(i));
        expected.emplace_back("c", "the first, longer");
        expected.emplace_back("n", "<null>");
        EXPECT_EQ(Entries(attributes), expected);

        CNamedAttributes copy(attributes);
        CNamedAttributes assigned;
        assigned.SetValue("gone", "x");
        assigned = attributes;
        attributes.Clear();
        for (CNamedAttributes* each : {&copy, &assigned}) {
            EXPECT_EQ(Entries(*each), expected);
            EXPECT_EQ(each->GetValue("gone"), nullptr);
            for (int i = 0; i < c.extra; i += 97)
                EXPECT_STREQ(each->GetValue(("e" + std::to_string(i)).c_str()), std::to_string(i).c_str());
            EXPECT_EQ(std::strlen(each->GetValue("long")), c.length);
        }

        // A copy holds its entries in the block of its texts: entries added past them move out of
        // it, and a copy of the copy is whole.
        std::vector<std::pair<std::string, std::string>> grown = expected;
        for (int i = 0; i < c.extra + 10; ++i) {
            const std::string name = "g" + std::to_string(i);
            assigned.SetValue(name.c_str(), name.c_str());
            grown.emplace_back(name, name);
        }
        EXPECT_EQ(Entries(assigned), grown);
        EXPECT_EQ(Entries(CNamedAttributes(assigned)), grown);
        EXPECT_STREQ(assigned.GetValue("g3"), "g3");

        // Removing every other entry keeps the rest in order and found; names set again go last.
        std::vector<std::pair<std::string, std::string>> kept;
        for (std::size_t i = 0; i < expected.size(); ++i) {
            if (i % 2 == 0)
                copy.RemoveValue(expected[i].first.c_str());
            else
                kept.push_back(expected[i]);
        }
        copy.SetValue("b", "back");
        kept.emplace_back("b", "back");
        EXPECT_EQ(Entries(copy), kept);
        for (const auto& [name, value] : kept)
            EXPECT_STREQ(copy.GetValue(name.c_str()), value == "<null>" ? nullptr : value.c_str()) << name;
    }
}

// A template instance's parameters: a copy of the defaults with room for the values given over them.
TEST(CNamedAttributes, ACopyWithRoomTakesLongerValuesAndNewNamesApartFromItsSource)
{
    CNamedAttributes defaults;
    defaults.SetValue("x", "0");
    defaults.SetValue("label", "a");
    defaults.SetValue("empty", nullptr);
    for (std::size_t room : {std::size_t(0), std::size_t(8), std::size_t(4096)}) {
        SCOPED_TRACE(room);
        CNamedAttributes given(defaults, room);
        given.SetValue("x", "120");                                 // longer: into the room when it fits
        given.SetValue("label", "a much longer label than before"); // longer than any room but the last
        given.SetValue("label", given.GetValue("label") + 7);       // a part of the held value
        given.SetValue("empty", "now set");
        given.SetValue("new", "added");
        given.SetValue("x", "1"); // shorter again
        EXPECT_EQ(Entries(given),
                  (std::vector<std::pair<std::string, std::string>>{
                      {"x", "1"}, {"label", "longer label than before"}, {"empty", "now set"}, {"new", "added"}}));
        EXPECT_EQ(Entries(defaults),
                  (std::vector<std::pair<std::string, std::string>>{{"x", "0"}, {"label", "a"}, {"empty", "<null>"}}));
        given.RemoveValue("x");
        EXPECT_EQ(Entries(CNamedAttributes(given)),
                  (std::vector<std::pair<std::string, std::string>>{
                      {"label", "longer label than before"}, {"empty", "now set"}, {"new", "added"}}));
    }
}

TEST(NamedAttributeReaders, NumbersWordsAndDefaults)
{
    Vesk::TestSupport::CScopedLocale locale("de_DE.UTF-8");
    CNamedAttributes a;
    a.SetValue("num", "2.5kHz");
    a.SetValue("comma", "2,5");
    a.SetValue("exact", "2.5");
    a.SetValue("empty", "");
    a.SetValue("yes", "true");
    a.SetValue("no", "false");
    a.SetValue("word", "maybe");
    a.SetValue("int", "42px");
    EXPECT_EQ(GetAttributeDouble(a, "num", -1), 2.5);
    EXPECT_EQ(GetAttributeDoubleStrict(a, "num", -1), -1);
    EXPECT_EQ(GetAttributeDouble(a, "comma", -1), 2.0);
    EXPECT_EQ(GetAttributeDoubleStrict(a, "exact", -1), 2.5);
    EXPECT_EQ(GetAttributeDoubleStrict(a, "empty", -1), -1);
    EXPECT_EQ(GetAttributeIntStrict(a, "empty", -1), -1);
    EXPECT_EQ(GetAttributeDouble(a, "yes", -1), 1.0);
    EXPECT_EQ(GetAttributeFloat(a, "no", -1), 0.0f);
    EXPECT_EQ(GetAttributeInt(a, "yes", -1), 1);
    EXPECT_EQ(GetAttributeInt(a, "word", -1), -1);
    EXPECT_EQ(GetAttributeInt(a, "int", -1), 42);
    EXPECT_EQ(GetAttributeIntStrict(a, "int", -1), -1);
    EXPECT_EQ(GetAttributeInt(a, "absent", 7), 7);
    EXPECT_FALSE(IsAttributeTrue(a, "absent"));
    EXPECT_FALSE(IsAttributeFalse(a, "absent"));
    EXPECT_TRUE(IsAttributeTrue(a, "yes"));
    EXPECT_TRUE(IsAttributeFalse(a, "no"));
}

TEST(NamedAttributeReaders, Colours)
{
    CNamedAttributes a;
    a.SetValue("full", "#FF8000");
    a.SetValue("short", "#F80");
    a.SetValue("hash", "#");
    a.SetValue("none", "FF8000");
    const CColor fallback(1, 2, 3);
    const CColor full = GetAttributeColor(a, "full", fallback);
    EXPECT_EQ(full.r, 255);
    EXPECT_EQ(full.g, 128);
    EXPECT_EQ(full.b, 0);
    const CColor shortForm = GetAttributeColor(a, "short", fallback);
    EXPECT_EQ(shortForm.r, 0);
    EXPECT_EQ(shortForm.g, 15);
    EXPECT_EQ(shortForm.b, 128);
    const CColor black = GetAttributeColor(a, "hash", fallback);
    EXPECT_EQ(black.r + black.g + black.b, 0);
    EXPECT_EQ(GetAttributeColor(a, "none", fallback).b, 3);
}

TEST(NamedAttributeReaders, PathsVariablesAndPrefixes)
{
    CNamedAttributes a;
    a.SetValue("rel", "sub/../file.txt");
    a.SetValue("abs", "/a/./b");
    char* path = GetAttributePath(a, "rel", "/base");
    EXPECT_STREQ(path, "/base/file.txt");
    delete[] path;
    path = GetAttributePath(a, "abs", "/base");
    EXPECT_STREQ(path, "/a/b");
    delete[] path;
    EXPECT_EQ(GetAttributePath(a, "absent", "/base"), nullptr);

    CNamedAttributes variables;
    variables.SetValue("X", "1");
    CCharString text("a$X$b");
    EXPECT_TRUE(ExpandVariables(variables, text, '$'));
    EXPECT_STREQ(text.GetString(), "a1b");
    text.AssignText("$Y$X$");
    EXPECT_TRUE(ExpandVariables(variables, text, '$'));
    EXPECT_STREQ(text.GetString(), "$Y1");
    text.AssignText("$Y$");
    EXPECT_FALSE(ExpandVariables(variables, text, '$'));
    EXPECT_STREQ(text.GetString(), "$Y$");

    CNamedAttributes source;
    source.SetValue("load_save_path", "p");
    source.SetValue("x_load_save_y", "q");
    CNamedAttributes target;
    CopyAttributesWithPrefix(source, target, "load_save_");
    EXPECT_EQ(target.GetCount(), 1);
    EXPECT_STREQ(target.GetValue("path"), "p");
}

TEST(CNamedAttributesSerializer, SortedItemsAndRoundTrip)
{
    using Vesk::Serialization::CMemDataObject;
    CNamedAttributes a;
    a.SetValue("b", "2");
    a.SetValue("a", "1");
    CMemDataObject stream;
    ASSERT_TRUE(Vesk::Serialization::CNamedAttributesSerializer(a).Serialize(stream));

    struct ItemProbe : Vesk::Serialization::ISerializable {
        std::string text;
        bool Serialize(Vesk::Serialization::IWriteDataStream&) const override { return true; }
        bool DeSerialize(const Vesk::Serialization::IReadDataStream& s) override
        {
            for (const char* item : {"item0", "item1"}) {
                Vesk::Serialization::TSerializableNamedValue<char*> record;
                (void)s.ReadObject(item, record);
                text += std::string(record.GetName()) + "=" + record.GetValue() + ";";
            }
            return true;
        }
    } probe;
    ASSERT_TRUE(stream.ReadObject("namedValues", probe));
    EXPECT_EQ(probe.text, "a=1;b=2;");

    CNamedAttributes read;
    read.SetValue("stale", "x");
    EXPECT_TRUE(Vesk::Serialization::CNamedAttributesDeSerializer(read).DeSerialize(stream));
    EXPECT_EQ(read.GetCount(), 2);
    EXPECT_STREQ(read.GetValue("b"), "2");

    CMemDataObject empty;
    EXPECT_FALSE(Vesk::Serialization::CNamedAttributesDeSerializer(read).DeSerialize(empty));
    EXPECT_EQ(read.GetCount(), 0);
    read.SetValue("kept", "1");
    empty.m_incremental = true;
    EXPECT_TRUE(Vesk::Serialization::CNamedAttributesDeSerializer(read).DeSerialize(empty));
    EXPECT_STREQ(read.GetValue("kept"), "1");
}

// A set over a caller's room fills it first, then takes blocks of its own for more entries and
// longer texts, and frees only those (a free of the room fails under the sanitizer): through
// growth, removals that compact, assignment, clearing and reuse.
TEST(CNamedAttributes, ASetOverARoomGrowsPastItAndFreesOnlyItsOwnBlocks)
{
    const std::string longValue(2000, 'v');
    CNamedAttributes::CElementRoom room;
    CNamedAttributes attributes(room);
    attributes.SetValue("a", "1");
    EXPECT_GE(static_cast<const void*>(attributes.GetValue("a")), static_cast<const void*>(room.bytes));
    EXPECT_LT(static_cast<const void*>(attributes.GetValue("a")), static_cast<const void*>(room.bytes + sizeof(room.bytes)));
    std::vector<std::pair<std::string, std::string>> expected = {{"a", "1"}};
    for (int i = 0; i < 40; ++i) {
        const std::string name = "name" + std::to_string(i);
        const std::string value = i % 7 == 0 ? longValue : std::to_string(i);
        attributes.SetValue(name.c_str(), value.c_str());
        expected.emplace_back(name, value);
    }
    EXPECT_EQ(Entries(attributes), expected);
    for (int i = 0; i < 40; i += 2) {
        attributes.RemoveValue(("name" + std::to_string(i)).c_str());
        expected.erase(std::find_if(expected.begin(), expected.end(),
                                    [&](const auto& entry) { return entry.first == "name" + std::to_string(i); }));
    }
    EXPECT_EQ(Entries(attributes), expected);
    const CNamedAttributes copy(attributes);
    attributes = copy;
    EXPECT_EQ(Entries(attributes), expected);
    attributes.Clear();
    attributes.SetValue("b", "2");
    EXPECT_EQ(Entries(attributes), (std::vector<std::pair<std::string, std::string>>{{"b", "2"}}));
    EXPECT_EQ(Entries(copy), expected);
}
