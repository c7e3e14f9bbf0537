#include "framework/core/containers/CAttributeNamesReader.h"

#include "framework/core/containers/CNamedAttributes.h"
#include "tests/support/appengine/AttributeSets.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

using namespace Vesk;

// The reader answers every name as the set's own look-up does, walking the entries or, for a set
// seen through the interface alone, asking name by name: names that begin alike or in another
// letter case, names of one or two bytes, null and empty values, and sets past a handful of
// entries (which the set looks up by an index).
TEST(AttributeNamesReader, EachNameReadsAsItsOwnLookUp)
{
    static constexpr Containers::CAttributeNamesReader kNames{
        "font_size", "font_size_mode", "font_height", "f", "fo", "text_color", "x"};
    using SElement = std::vector<std::pair<const char*, const char*>>;
    const std::vector<SElement> elements = {
        {},
        {{"font_size", "12"}},
        {{"font_size_mode", "cell"}},
        {{"font_sizes", "1"}, {"font_siz", "2"}, {"Font_size", "3"}, {"FONT_SIZE", "4"}},
        {{"f", "1"}, {"fo", "2"}, {"foo", "3"}, {"x", ""}},
        {{"font_size", nullptr}, {"text_color", ""}},
        {{"text_color", "#102030"}, {"font_height", "10"}, {"font_size_mode", "character"}, {"font_size", "+2"}},
        {{"a", "1"},
         {"b", "2"},
         {"c", "3"},
         {"d", "4"},
         {"e", "5"},
         {"g", "6"},
         {"h", "7"},
         {"i", "8"},
         {"font_size_mode", "cell"},
         {"f", "9"},
         {"text_colour", "#000000"},
         {"text_color", "#ffffff"}},
    };
    const char* const names[] = {"font_size", "font_size_mode", "font_height", "f", "fo", "text_color", "x"};
    ASSERT_EQ(kNames.size(), std::size(names));
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Containers::CNamedAttributes attributes = TestSupport::MakeAttributes(elements[i]);
        const TestSupport::CLookUpOnly seen(attributes);
        std::array<const char*, std::size(names)> walked{};
        std::array<const char*, std::size(names)> lookedUp{};
        walked.fill("stale");
        kNames.Read(attributes, walked);
        kNames.Read(seen, lookedUp);
        for (std::size_t n = 0; n < std::size(names); ++n) {
            EXPECT_EQ(walked[n], attributes.GetValue(names[n])) << i << " " << names[n];
            EXPECT_EQ(lookedUp[n], attributes.GetValue(names[n])) << i << " " << names[n];
        }
    }
}
