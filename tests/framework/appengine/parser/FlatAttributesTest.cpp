// Which attribute sets the parser reads in place: the flat set, the reader's set and any other type
// derived from the flat set are read through the returned set, which is the object itself; other
// implementations of the interface are not.
#include "framework/appengine/parser/FlatAttributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Vesk;
using namespace Vesk::AppEngine;

namespace {

// A flat set under other bases, so that the interface and the flat set are not at its start.
struct SOtherBase {
    virtual ~SOtherBase() = default;
    int padding[3] = {};
};
class CDerivedAttributes : public SOtherBase, public CXMLNamedAttributes {};

// An implementation of the interface of its own, holding one name.
class COneAttribute : public Containers::IConstNamedAttributes {
public:
    const char* GetValue(const char* name) const override { return std::string(name) == "x" ? "1" : nullptr; }
    Containers::IConstValueIterator<const char*>* NewNamesIterator() const override { return nullptr; }
    Containers::IConstValueIterator<const char*>* NewValuesIterator() const override { return nullptr; }
};

// The value the set found in place holds for "x".
std::string FlatValue(const Containers::IConstNamedAttributes& attributes)
{
    const Containers::CNamedAttributes* flat = AsFlatAttributes(attributes);
    if (flat == nullptr)
        return "not flat";
    for (const auto& entry : flat->GetEntries())
        if (std::string(entry.first) == "x")
            return entry.second;
    return "no x";
}

} // namespace

TEST(FlatAttributes, TheFlatKindsAreThemselvesAndOthersAreNot)
{
    Containers::CNamedAttributes flat;
    CXMLNamedAttributes read;
    CDerivedAttributes derived;
    for (Containers::CNamedAttributes* set :
         {&flat, static_cast<Containers::CNamedAttributes*>(&read), static_cast<Containers::CNamedAttributes*>(&derived)}) {
        set->SetValue("x", "1");
        const Containers::IConstNamedAttributes& asInterface = *set;
        EXPECT_EQ(AsFlatAttributes(asInterface), set);
        EXPECT_EQ(FlatValue(asInterface), "1");
    }
    EXPECT_EQ(FlatValue(COneAttribute()), "not flat");
}
