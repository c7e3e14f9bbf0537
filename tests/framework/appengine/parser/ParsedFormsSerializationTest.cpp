// The serialized forms of recorded templates and of element definitions: the exact names written,
// round trips that give equal trees and definitions, and hostile streams that read back false
// without changing what was held.
#include "framework/appengine/parser/CDefineParser.h"
#include "framework/appengine/parser/CSerializableNamedItem.h"
#include "framework/appengine/parser/CTemplateParser.h"
#include "framework/core/serialization/CMemDataObject.h"
#include "framework/core/serialization/CNamedAttributesSerializer.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace Vesk;
using namespace Vesk::AppEngine;
using Serialization::CMemDataObject;

namespace {

Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, const char*>> pairs)
{
    Containers::CNamedAttributes attributes;
    for (const auto& [name, value] : pairs)
        attributes.SetValue(name, value);
    return attributes;
}

std::string Describe(const Containers::IConstNamedAttributes& attributes)
{
    std::string text;
    for (const auto& record : Serialization::CNamedAttributesSerializer::GetSortedRecords(attributes))
        text += std::string(record.GetName()) + "=" + record.GetValue() + ";";
    return text;
}

// The whole tree as one text: equal texts mean equal trees.
std::string Describe(const CTemplateNode& node)
{
    std::string text = node.GetName() + (node.IsContentNode() ? "*" : "") + "[" + Describe(node.GetAttributes()) + "](";
    for (const CTemplateNode* child = node.GetFirstChild(); child != nullptr; child = child->GetNextSibling())
        text += Describe(*child);
    return text + ")";
}

std::string Describe(const CTemplateParser::CTemplatesMap& templates)
{
    std::string text;
    for (const char* name : {"KNOB", "PANEL"}) {
        const auto found = templates.find(std::string_view(name));
        text += found != templates.end() ? std::string(name) + ":" + Describe(*found->second) + "\n" : "";
    }
    return text;
}

// KNOB: an IMAGE holding a TEXT; PANEL: a CELL around the inner content marker.
void RecordTwoTemplates(CTemplateParser& parser)
{
    ASSERT_TRUE(parser.BeginDefinition(Attributes({{"id", "KNOB"}, {"size", "20"}})));
    parser.RecordStartElement("IMAGE", Attributes({{"image", "knob_$size$.png"}}));
    parser.RecordStartElement("TEXT", Attributes({{"value", "a & \"b\""}}));
    parser.RecordEndElement("TEXT");
    parser.RecordEndElement("IMAGE");
    ASSERT_TRUE(parser.EndDefinition());
    ASSERT_TRUE(parser.BeginDefinition(Attributes({{"id", "PANEL"}})));
    parser.RecordStartElement("CELL", Attributes({}));
    parser.RecordStartElement("TEMPLATE_INNER_CONTENT", Attributes({}));
    parser.RecordEndElement("TEMPLATE_INNER_CONTENT");
    parser.RecordEndElement("CELL");
    ASSERT_TRUE(parser.EndDefinition());
}

// Looks inside a nested object.
class CCopyReader : public Serialization::IDeSerialize {
public:
    bool DeSerialize(const Serialization::IReadDataStream& stream) override { return m_inspect ? m_inspect(stream) : true; }
    std::function<bool(const Serialization::IReadDataStream&)> m_inspect;
};

// A node form written field by field; children are nested the given number of levels.
class CHandWrittenNode : public Serialization::ISerialize {
public:
    explicit CHandWrittenNode(int depth, std::optional<int> childrenCount = std::nullopt)
        : m_depth(depth), m_childrenCount(childrenCount)
    {
    }
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const Containers::CNamedAttributes none;
        bool written = stream.WriteString("name", "N") && stream.WriteBool("contentNode", false) &&
                       stream.WriteObject("attributes", Serialization::CNamedAttributesSerializer(none));
        const int count = m_childrenCount.value_or(m_depth > 0 ? 1 : 0);
        written = stream.WriteInt("childrenCount", count) && written;
        if (m_depth > 0)
            written = stream.WriteObject("child0", CHandWrittenNode(m_depth - 1)) && written;
        return written;
    }

private:
    int m_depth;
    std::optional<int> m_childrenCount;
};

// A templates map form holding one template written by hand.
void WriteMapWith(CMemDataObject& stream, int itemsCount, const Serialization::ISerialize& root)
{
    ASSERT_TRUE(stream.WriteInt("itemsCount", itemsCount));
    ASSERT_TRUE(stream.WriteObject("item0", CSerializableNamedItem("T", root)));
}

} // namespace

TEST(TemplatesSerialization, TwoTemplatesWriteTheirItemsAndReadBackAsEqualTrees)
{
    CTemplateParser parser("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
    RecordTwoTemplates(parser);
    CMemDataObject stream;
    ASSERT_TRUE(parser.GetTemplates().Serialize(stream));

    std::int32_t count = -1;
    ASSERT_TRUE(stream.ReadInt("itemsCount", count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(stream.HasValue("item0"));
    EXPECT_TRUE(stream.HasValue("item1"));
    EXPECT_FALSE(stream.HasValue("item2"));

    // The first item (sorted by name) is KNOB; its node form holds the named fields.
    CCopyReader item;
    std::string itemName, nodeName;
    std::int32_t childrenCount = -1;
    bool contentNode = true;
    item.m_inspect = [&](const Serialization::IReadDataStream& s) {
        char* text = nullptr;
        EXPECT_TRUE(s.ReadString("name", text));
        itemName = text;
        delete[] text;
        CCopyReader value;
        value.m_inspect = [&](const Serialization::IReadDataStream& v) {
            char* name = nullptr;
            EXPECT_TRUE(v.ReadString("name", name));
            nodeName = name;
            delete[] name;
            EXPECT_TRUE(v.ReadBool("contentNode", contentNode));
            EXPECT_TRUE(v.ReadInt("childrenCount", childrenCount));
            EXPECT_TRUE(v.HasValue("attributes"));
            EXPECT_TRUE(v.HasValue("child0"));
            return true;
        };
        return s.ReadObject("value", value);
    };
    ASSERT_TRUE(stream.ReadObject("item0", item));
    EXPECT_EQ(itemName, "KNOB");
    EXPECT_EQ(nodeName, "KNOB");
    EXPECT_FALSE(contentNode);
    EXPECT_EQ(childrenCount, 1);

    CTemplateParser::CTemplatesMap read;
    ASSERT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(Describe(read), Describe(parser.GetTemplates()));
    EXPECT_EQ(Describe(read), "KNOB:KNOB[size=20;](IMAGE[image=knob_$size$.png;](TEXT[value=a & \"b\";]()))\n"
                              "PANEL:PANEL[](CELL[](TEMPLATE_INNER_CONTENT*[]()))\n");
    EXPECT_EQ(read.Find("KNOB")->GetInstanceCount(), 0);

    // Reading again keeps the templates held and adds nothing twice.
    ASSERT_TRUE(read.DeSerialize(stream));
    EXPECT_EQ(read.size(), 2u);
}

TEST(TemplatesSerialization, BadStreamsReadBackFalseAndChangeNothing)
{
    struct SCase {
        const char* what;
        std::function<void(CMemDataObject&)> write;
    };
    const SCase cases[] = {
        {"no itemsCount",
         [](CMemDataObject& s) { ASSERT_TRUE(s.WriteObject("item0", CSerializableNamedItem("T", CHandWrittenNode(0)))); }},
        {"negative count", [](CMemDataObject& s) { WriteMapWith(s, -1, CHandWrittenNode(0)); }},
        {"missing second item", [](CMemDataObject& s) { WriteMapWith(s, 2, CHandWrittenNode(0)); }},
        {"huge count", [](CMemDataObject& s) { WriteMapWith(s, 0x7fffffff, CHandWrittenNode(0)); }},
        {"item without value",
         [](CMemDataObject& s) {
             ASSERT_TRUE(s.WriteInt("itemsCount", 1));
             ASSERT_TRUE(s.WriteObject("item0", CMemDataObject()));
         }},
        {"child missing", [](CMemDataObject& s) { WriteMapWith(s, 1, CHandWrittenNode(0, 1)); }},
        {"huge children count", [](CMemDataObject& s) { WriteMapWith(s, 1, CHandWrittenNode(0, 0x7fffffff)); }},
        {"negative children count", [](CMemDataObject& s) { WriteMapWith(s, 1, CHandWrittenNode(0, -5)); }},
        {"too deep", [](CMemDataObject& s) { WriteMapWith(s, 1, CHandWrittenNode(static_cast<int>(kMaxRecordedDepth))); }},
    };
    for (const SCase& c : cases) {
        SCOPED_TRACE(c.what);
        CMemDataObject stream;
        c.write(stream);
        CTemplateParser parser("TEMPLATE", "TEMPLATE_INNER_CONTENT", nullptr);
        RecordTwoTemplates(parser);
        const std::string before = Describe(parser.GetTemplates());
        EXPECT_FALSE(parser.GetTemplates().DeSerialize(stream));
        EXPECT_EQ(parser.GetTemplates().size(), 2u);
        EXPECT_EQ(Describe(parser.GetTemplates()), before);
    }

    // The deepest tree the parser records still reads back.
    CMemDataObject deepest;
    WriteMapWith(deepest, 1, CHandWrittenNode(static_cast<int>(kMaxRecordedDepth) - 1));
    CTemplateParser::CTemplatesMap read;
    EXPECT_TRUE(read.DeSerialize(deepest));
    EXPECT_NE(read.Find("T"), nullptr);
}

TEST(DefinitionsSerialization, RoundTripAndBadStreams)
{
    CDefineParser defines(nullptr);
    defines.Define("CUS_TEXT", Attributes({{"base_type", "TEXT"}, {"width", "35%"}, {"text_h_align", "left"}}));
    defines.Define("BIG_TEXT", Attributes({{"base_type", "CUS_TEXT"}, {"font_size", "20"}}));
    CMemDataObject stream;
    ASSERT_TRUE(defines.Serialize(stream));
    std::int32_t count = -1;
    ASSERT_TRUE(stream.ReadInt("itemsCount", count));
    EXPECT_EQ(count, 2);
    EXPECT_TRUE(stream.HasValue("item0"));
    EXPECT_TRUE(stream.HasValue("item1"));

    CDefineParser read(nullptr);
    ASSERT_TRUE(read.DeSerialize(stream));
    Containers::CNamedAttributes element = Attributes({{"width", "10"}});
    ASSERT_STREQ(read.ApplyDefinition("BIG_TEXT", element), "CUS_TEXT");
    ASSERT_STREQ(read.ApplyDefinition("CUS_TEXT", element), "TEXT");
    EXPECT_EQ(Describe(element), "base_type=CUS_TEXT;font_size=20;text_h_align=left;width=10;");

    // A missing item, a huge count and a definition whose chain would lead back to itself through
    // the ones held are refused and change nothing.
    const Containers::CNamedAttributes onBigText = Attributes({{"base_type", "BIG_TEXT"}});
    const Serialization::CNamedAttributesSerializer extraValue(onBigText);
    CMemDataObject missing;
    ASSERT_TRUE(missing.WriteInt("itemsCount", 3));
    ASSERT_TRUE(missing.WriteObject("item0", CSerializableNamedItem("EXTRA", extraValue)));
    CMemDataObject huge;
    ASSERT_TRUE(huge.WriteInt("itemsCount", 0x7fffffff));
    ASSERT_TRUE(huge.WriteObject("item0", CSerializableNamedItem("EXTRA", extraValue)));
    CMemDataObject cycle;
    ASSERT_TRUE(cycle.WriteInt("itemsCount", 1));
    ASSERT_TRUE(cycle.WriteObject("item0", CSerializableNamedItem("TEXT", extraValue)));
    for (const CMemDataObject* bad : {&missing, &huge, &cycle}) {
        EXPECT_FALSE(read.DeSerialize(*bad));
        EXPECT_EQ(read.GetBaseType("EXTRA"), nullptr);
        EXPECT_EQ(read.GetBaseType("TEXT"), nullptr);
        EXPECT_STREQ(read.GetBaseType("BIG_TEXT"), "CUS_TEXT");
    }
    CMemDataObject extra;
    ASSERT_TRUE(extra.WriteInt("itemsCount", 1));
    ASSERT_TRUE(extra.WriteObject("item0", CSerializableNamedItem("EXTRA", extraValue)));
    EXPECT_TRUE(read.DeSerialize(extra));
    EXPECT_STREQ(read.GetBaseType("EXTRA"), "BIG_TEXT");
}
