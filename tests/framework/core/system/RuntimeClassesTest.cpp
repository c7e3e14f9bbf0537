/*
 * Checks three services: a registry of classes created at run time, a list of objects to be
 * cleaned up at exit, and case conversion of UTF-8 text. For the registry and the list, a local
 * instance in an inner block lets its destructor run in the middle of a test, so the effects can
 * be examined afterwards. The process-wide instances live on between tests, so a test either picks
 * an unused name or takes out again what it added.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/system/CExitObjectList.h"
#include "framework/core/system/CRuntimeClassRegistry.h"
#include "framework/core/system/CaseConversion.h"

namespace Sys = Vesk::System;
namespace ObjC = Vesk::Platform::ObjC;

namespace {

// Writes its detaching and its deletion to a log held by reference, so that the order of the two
// can be compared. The log must outlive the object, since the destructor still writes to it.
class CTracedObject : public Sys::IExitObject {
public:
    CTracedObject(std::vector<std::string>& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    ~CTracedObject() override { m_log.push_back("delete " + m_name); }
    void Detach() override { m_log.push_back("detach " + m_name); }

private:
    std::vector<std::string>& m_log;
    std::string m_name;
};

std::string Lower(const char* text)
{
    // The conversion returns an array that the caller owns and must free with delete[]. A null
    // result is turned into "<null>" to keep it apart from an empty string.
    std::unique_ptr<char[]> result(Sys::ToLowerCase(text));
    return result ? result.get() : "<null>";
}

std::string Upper(const char* text)
{
    std::unique_ptr<char[]> result(Sys::ToUpperCase(text));
    return result ? result.get() : "<null>";
}

// The stem with the first number that neither the runtime nor the registry knows.
std::string UnusedClassName(const char* stem)
{
    for (int number = 0;; ++number) {
        std::string name = stem + std::to_string(number);
        if (ObjC::GetClass(name.c_str()) == nullptr && Sys::FindRuntimeClass(name.c_str()) == nullptr)
            return name;
    }
}

} // namespace

TEST(RuntimeClasses, RegistryKeepsTheFirstClassOfAName)
{
    // The process-wide registry keeps its classes until exit: each round takes a name still free.
    const std::string name = UnusedClassName("LumbraTest_Twice");
    // Both classes are allocated before either is registered, so two of them carry the same name
    // at once.
    Sys::RuntimeClass first = ObjC::AllocateClassPair(nullptr, name.c_str());
    Sys::RuntimeClass second = ObjC::AllocateClassPair(nullptr, name.c_str());
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(Sys::RegisterRuntimeClass(first));
    // True is returned for the duplicate too, although the first class stays on record; only a
    // lookup tells which one was kept.
    EXPECT_TRUE(Sys::RegisterRuntimeClass(second));
    EXPECT_EQ(Sys::FindRuntimeClass(name.c_str()), first);
    EXPECT_EQ(Sys::GetClassByName(name.c_str()), first);
    ObjC::DisposeClassPair(second); // never recorded: still the caller's
    EXPECT_EQ(Sys::GetClassByName(name.c_str()), first);

    EXPECT_FALSE(Sys::RegisterRuntimeClass(nullptr));
    EXPECT_EQ(Sys::FindRuntimeClass(nullptr), nullptr);
    EXPECT_EQ(Sys::GetClassByName(nullptr), nullptr);
    EXPECT_EQ(Sys::FindRuntimeClass("LumbraTest_Unknown"), nullptr);
}

TEST(RuntimeClasses, GetClassByNameAsksTheRuntimeFirst)
{
    // This class goes straight to the runtime, past the registry, so the registry does not know it
    // while the lookup by name still finds it.
    Sys::RuntimeClass other = ObjC::AllocateClassPair(nullptr, "LumbraTest_ByOtherMeans");
    ObjC::RegisterClassPair(other);
    EXPECT_EQ(Sys::FindRuntimeClass("LumbraTest_ByOtherMeans"), nullptr);
    EXPECT_EQ(Sys::GetClassByName("LumbraTest_ByOtherMeans"), other);
    ObjC::DisposeClassPair(other);
}

TEST(RuntimeClasses, RegistryDisposesOfItsClassesAndTheirObservingSubclasses)
{
    {
        Sys::CRuntimeClassRegistry registry;
        Sys::RuntimeClass base = ObjC::AllocateClassPair(nullptr, "Lumbra_NSView");
        Sys::RuntimeClass sub = ObjC::AllocateClassPair(base, "Lumbra_NSSubView");
        Sys::RuntimeClass leading = ObjC::AllocateClassPair(nullptr, "_NSLeading");
        ASSERT_TRUE(registry.Register(base));
        ASSERT_TRUE(registry.Register(sub));
        ASSERT_TRUE(registry.Register(leading));
        EXPECT_EQ(registry.Find("Lumbra_NSSubView"), sub);
        // Key-value observing names its hidden subclass "NSKVONotifying_" plus the name of the
        // observed class. The test builds such a subclass by hand and tells only the runtime about
        // it, so the registry has to find it by that name when it disposes of the base.
        Sys::RuntimeClass kvo = ObjC::AllocateClassPair(base, "NSKVONotifying_Lumbra_NSView");
        ObjC::RegisterClassPair(kvo);
        Sys::RuntimeClass kvoLeading = ObjC::AllocateClassPair(leading, "NSKVONotifying__NSLeading");
        ObjC::RegisterClassPair(kvoLeading);
    }
    EXPECT_EQ(ObjC::GetClass("Lumbra_NSView"), nullptr);
    EXPECT_EQ(ObjC::GetClass("Lumbra_NSSubView"), nullptr);
    EXPECT_EQ(ObjC::GetClass("NSKVONotifying_Lumbra_NSView"), nullptr);
    EXPECT_EQ(ObjC::GetClass("_NSLeading"), nullptr);
    // "_NS" at the very start does not mark a class as observed.
    Sys::RuntimeClass kvoLeading = ObjC::GetClass("NSKVONotifying__NSLeading");
    EXPECT_NE(kvoLeading, nullptr);
    // The registry left this class behind, so the test disposes of it to free the name for another
    // run in the same process.
    ObjC::DisposeClassPair(kvoLeading);
}

TEST(RuntimeClasses, ExitListDetachesAndDeletesWhatIsStillListed)
{
    std::vector<std::string> log;
    auto* kept = new CTracedObject(log, "kept");
    auto* removed = new CTracedObject(log, "removed");
    auto* twice = new CTracedObject(log, "twice");
    auto* last = new CTracedObject(log, "last");
    {
        Sys::CExitObjectList list;
        list.Add(kept);
        list.Add(removed);
        list.Add(twice);
        // Added twice but removed once, this object must still be left alone at the end. An entry
        // left over would delete it in the list's destructor, and the delete below would then be a
        // second one.
        list.Add(twice);
        list.Add(last);
        list.Remove(removed);
        list.Remove(twice);
    }
    // Each object is detached and deleted before the next one is touched, in the order of adding.
    // The check comes before the two deletes below, which write to the log as well.
    EXPECT_EQ(log, (std::vector<std::string>{"detach kept", "delete kept", "detach last", "delete last"}));
    delete removed;
    delete twice;

    // The process-wide list: an object added and removed again is left alone.
    auto* own = new CTracedObject(log, "own");
    Sys::AddExitObject(own);
    // The object must leave the process-wide list before it is deleted, or the list would hold a
    // dangling pointer until exit.
    Sys::RemoveExitObject(own);
    delete own;
}

TEST(RuntimeClasses, CaseConversionFollowsUnicode)
{
    EXPECT_EQ(Lower("MiXeD 123"), "mixed 123");
    // The literals are split because a hex escape takes in every hex digit that follows: in
    // "\x9Fe" the letter e would become part of the number.
    EXPECT_EQ(Upper("stra\xC3\x9F"
                    "e \xC3\xA4\xC3\xB6"),
              "STRA\xC3\x9F"
              "E \xC3\x84\xC3\x96"); // ß has no single capital
    EXPECT_EQ(Lower("\xC3\x84RGER \xCE\xA3\xCE\x9F\xCE\xA6"), "\xC3\xA4rger \xCF\x83\xCE\xBF\xCF\x86");
    // Lengths may change: dotless i (2 bytes) upper-cases to I (1 byte).
    EXPECT_EQ(Upper("\xC4\xB1"), "I");
    EXPECT_EQ(Lower(""), "");
    EXPECT_EQ(Lower(nullptr), "<null>");
    // The byte FF cannot occur in UTF-8, so the whole text comes back as it was, including the
    // plain letters after it.
    EXPECT_EQ(Lower("\xFF"
                    "ABC"),
              "\xFF"
              "ABC"); // not UTF-8: unchanged
}
