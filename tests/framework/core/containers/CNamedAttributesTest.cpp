#include "framework/core/containers/CNamedAttributes.h"

#include "framework/core/containers/NamedAttributeReaders.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CNamedAttributesDeSerializer.h"
#include "framework/core/serialization/CNamedAttributesSerializer.h"
#include "framework/core/serialization/TSerializableNamedValue.h"
#include "tests/support/CScopedLocale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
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

// Lookups walk a small map and hash in a large one, and skip names whose first byte no held name
// has: both sizes, names sharing a first byte (also modulo 64: "a" and "!" share it), removal and
// clearing.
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
        EXPECT_EQ(attributes.GetValue("nam"), nullptr);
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
