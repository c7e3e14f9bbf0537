/*
 * Registers factories for small local classes in the process-wide registry, creates objects
 * through it by a class and interface identifier pair, and checks what duplicate, absent, misspelt
 * and null keys give. The registry picks a factory by key, and the factory then compares the
 * identifiers again itself before it creates anything. CSquare counts its live instances, so the
 * tests can tell a refused call from one that made or deleted an object. The registry outlives
 * each test, so keys have to be unregistered again: the fixture removes the two CSquare keys, and
 * a test that adds others removes those itself.
 */
#include "framework/core/runtime/CObjectsFactory.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "framework/core/runtime/TObjectFactory.h"

using namespace Vesk::Runtime;

namespace {

std::atomic<int> g_liveShapes{0}; // shapes are made on several threads

class IShape {
public:
    static constexpr const char* InterfaceId = "{0A1B2C3D-0000-4aaa-B000-000000000001}";
    virtual int Corners() const = 0;
    // Must stay virtual: the tests delete squares through an IShape pointer, and the live count
    // drops only if the CSquare destructor runs.
    virtual ~IShape() = default;
};

class INamed {
public:
    static constexpr const char* InterfaceId = "{0A1B2C3D-0000-4aaa-B000-000000000002}";
    virtual const char* Name() const = 0;
    virtual ~INamed() = default;
};

// With two polymorphic bases, the IShape part usually sits at another address than the INamed
// part. A factory that passed the plain CSquare address through void* would give IShape callers a
// wrong pointer, which the calls to Corners and Name would bring to light.
class CSquare : public INamed, public IShape {
public:
    static constexpr const char* ClassId = "{5C0A1E00-0000-4bbb-A000-00000000000a}";
    CSquare() { ++g_liveShapes; }
    ~CSquare() override { --g_liveShapes; }
    int Corners() const override { return 4; }
    const char* Name() const override { return "square"; }
};

// A class registered as itself: its class identifier is both halves of the key.
class CSelfRegistered {
public:
    static constexpr const char* ClassId = "{5E1F0000-0000-4ccc-A000-00000000000b}";
    virtual ~CSelfRegistered() = default;
};

} // namespace

// Plain types carry no identifier member: the unit that registers them names it.
template <>
struct Vesk::Runtime::TClassIdentifier<double> {
    // The language requires this specialisation to be declared before anything in this unit
    // instantiates TClassIdentifier<double>, so it stands above the tests that use it.
    static const char* Get() { return "{D0D0D0D0-0000-4ddd-A000-00000000000c}"; }
};

namespace {

using SquareAsShape = TObjectFactory<CSquare, IShape>;
using SquareAsNamed = TObjectFactory<CSquare, INamed>;

// Registration from a static initialiser, as persistent classes do before main runs.
const bool g_selfRegistered = RegisterClass(CSelfRegistered::ClassId, CSelfRegistered::ClassId,
                                            &TObjectFactory<CSelfRegistered, CSelfRegistered>::GetInstance());

// Each test uses its own class identifiers: the registry is process-wide.
class CObjectsFactoryTest : public testing::Test {
protected:
    // Runs after the test body's locals are gone, so objects held in unique_ptr are already
    // deleted when the count is checked. It also runs after a failed ASSERT, which keeps a broken
    // test from leaving its keys to the next one. Unregistering a key that is absent does nothing,
    // so tests need not register both.
    void TearDown() override
    {
        UnregisterClass(CSquare::ClassId, IShape::InterfaceId);
        UnregisterClass(CSquare::ClassId, INamed::InterfaceId);
        EXPECT_EQ(g_liveShapes, 0);
    }
};

} // namespace

TEST_F(CObjectsFactoryTest, StaticRegistrationHappenedBeforeMain)
{
    EXPECT_TRUE(g_selfRegistered);
    // Only the class identifier is passed; the interface half of the key comes from the template
    // argument.
    std::unique_ptr<CSelfRegistered> object(CreateObjectAs<CSelfRegistered>(CSelfRegistered::ClassId));
    EXPECT_NE(object, nullptr);
}

TEST_F(CObjectsFactoryTest, DuplicateKeyKeepsTheFirstFactory)
{
    // The key must be absent at the start, or the registration below would be refused as a
    // duplicate.
    EXPECT_FALSE(IsClassRegistered(CSquare::ClassId, IShape::InterfaceId));
    EXPECT_TRUE(RegisterClass(CSquare::ClassId, IShape::InterfaceId, &SquareAsShape::GetInstance()));
    // Another factory under the same key is refused; the first one stays in use.
    EXPECT_FALSE(RegisterClass(CSquare::ClassId, IShape::InterfaceId, &SquareAsNamed::GetInstance()));
    EXPECT_EQ(GetClassFactory(CSquare::ClassId, IShape::InterfaceId), &SquareAsShape::GetInstance());

    // CreateObject returns void*, so the cast must name exactly the interface whose identifier was
    // passed. CreateObjectAs ties the two together.
    std::unique_ptr<IShape> a(static_cast<IShape*>(CreateObject(CSquare::ClassId, IShape::InterfaceId)));
    std::unique_ptr<IShape> b(CreateObjectAs<IShape>(CSquare::ClassId));
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a.get(), b.get()); // a new object each call
    EXPECT_EQ(a->Corners(), 4);
    EXPECT_EQ(g_liveShapes, 2);
}

TEST_F(CObjectsFactoryTest, OneClassUnderTwoInterfacesHasIndependentKeys)
{
    ASSERT_TRUE(RegisterClass(CSquare::ClassId, IShape::InterfaceId, &SquareAsShape::GetInstance()));
    ASSERT_TRUE(RegisterClass(CSquare::ClassId, INamed::InterfaceId, &SquareAsNamed::GetInstance()));

    // The pointer is already converted to the interface asked for.
    std::unique_ptr<INamed> named(static_cast<INamed*>(CreateObject(CSquare::ClassId, INamed::InterfaceId)));
    ASSERT_NE(named, nullptr);
    EXPECT_STREQ(named->Name(), "square");

    // Removes one of two keys that share a class identifier. The INamed key must survive, which
    // shows that the pair is the key and not the class alone.
    UnregisterClass(CSquare::ClassId, IShape::InterfaceId);
    EXPECT_FALSE(IsClassRegistered(CSquare::ClassId, IShape::InterfaceId));
    EXPECT_TRUE(IsClassRegistered(CSquare::ClassId, INamed::InterfaceId));
    EXPECT_EQ(CreateObject(CSquare::ClassId, IShape::InterfaceId), nullptr);
    UnregisterClass(CSquare::ClassId, IShape::InterfaceId); // absent: nothing happens
    EXPECT_TRUE(IsClassRegistered(CSquare::ClassId, INamed::InterfaceId));
}

TEST_F(CObjectsFactoryTest, IdentifiersAreCaseSensitive)
{
    ASSERT_TRUE(RegisterClass(CSquare::ClassId, IShape::InterfaceId, &SquareAsShape::GetInstance()));
    // The same digits as CSquare::ClassId with the letters b and a in upper case, so only a
    // case-sensitive comparison tells the two apart.
    const char* upperClass = "{5C0A1E00-0000-4BBB-A000-00000000000A}";
    EXPECT_FALSE(IsClassRegistered(upperClass, IShape::InterfaceId));
    EXPECT_EQ(CreateObject(upperClass, IShape::InterfaceId), nullptr);

    // Registered under the other spelling, the key exists but the factory itself refuses.
    ASSERT_TRUE(RegisterClass(upperClass, IShape::InterfaceId, &SquareAsShape::GetInstance()));
    EXPECT_EQ(CreateObject(upperClass, IShape::InterfaceId), nullptr);
    // Asks the factory directly, without the registry: it compares the class identifier itself.
    // The next line does the same for the interface identifier.
    EXPECT_EQ(SquareAsShape::GetInstance().Create(upperClass, IShape::InterfaceId), nullptr);
    EXPECT_EQ(SquareAsShape::GetInstance().Create(CSquare::ClassId, "{0A1B2C3D-0000-4AAA-B000-000000000001}"), nullptr);
    // TearDown removes only keys with the original spelling, so this one would otherwise stay in
    // the registry for later tests.
    UnregisterClass(upperClass, IShape::InterfaceId);
}

TEST_F(CObjectsFactoryTest, UnknownPairsAndNullIdentifiers)
{
    EXPECT_EQ(CreateObject("{00000000-0000-0000-0000-000000000000}", IShape::InterfaceId), nullptr);
    EXPECT_EQ(GetClassFactory("{00000000-0000-0000-0000-000000000000}", IShape::InterfaceId), nullptr);
    EXPECT_EQ(CreateObject(nullptr, nullptr), nullptr);
    EXPECT_EQ(SquareAsShape::GetInstance().Create(nullptr, IShape::InterfaceId), nullptr);
}

TEST_F(CObjectsFactoryTest, DestroyChecksOnlyTheInterfaceIdentifier)
{
    SquareAsShape& factory = SquareAsShape::GetInstance();
    // A raw pointer with no owner: the successful Destroy at the end is what frees it. It already
    // points to the IShape part, which is the type Destroy expects for this factory.
    void* made = factory.Create(CSquare::ClassId, IShape::InterfaceId);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(g_liveShapes, 1);
    EXPECT_FALSE(factory.Destroy(CSquare::ClassId, made)); // class identifier: refused, object alive
    EXPECT_FALSE(factory.Destroy("{anything}", made));
    EXPECT_EQ(g_liveShapes, 1);
    // The result tells whether the identifier matched, not whether something was deleted.
    EXPECT_TRUE(factory.Destroy(IShape::InterfaceId, nullptr)); // matches, deletes nothing
    EXPECT_EQ(g_liveShapes, 1);
    EXPECT_TRUE(factory.Destroy(IShape::InterfaceId, made));
    EXPECT_EQ(g_liveShapes, 0);
}

TEST_F(CObjectsFactoryTest, PlainValueTypesWithSpecialisedIdentifiers)
{
    const char* doubleId = TClassIdentifier<double>::Get();
    using DoubleFactory = TObjectFactory<double, double>;
    ASSERT_TRUE(RegisterClass(doubleId, doubleId, &DoubleFactory::GetInstance()));
    std::unique_ptr<double> value(static_cast<double*>(CreateObject(doubleId, doubleId)));
    ASSERT_NE(value, nullptr);
    // Zero shows that the factory value-initialises the object; a plain new double would leave it
    // indeterminate.
    EXPECT_EQ(*value, 0.0);
    // Destroy takes over the new double because the identifier matches; with a refusal it would
    // leak.
    EXPECT_TRUE(DoubleFactory::GetInstance().Destroy(doubleId, new double(1.0)));
    UnregisterClass(doubleId, doubleId);
}

// Preset loading reads the registry on several threads while plug-in factories register and
// unregister: look-ups must see a consistent map throughout (run under ASan/TSan).
TEST_F(CObjectsFactoryTest, LookUpsConcurrentWithRegistrations)
{
    // Registered before any thread starts and kept until TearDown, so a reader that fails to find
    // this key has seen a damaged map.
    ASSERT_TRUE(RegisterClass(CSquare::ClassId, IShape::InterfaceId, &SquareAsShape::GetInstance()));

    constexpr int readers = 4;
    constexpr int rounds = 2000;
    // The writer waits until all four readers have counted themselves in, so its registrations
    // overlap with look-ups.
    std::atomic<int> readersStarted{0};
    std::atomic<bool> writerDone{false};
    // The threads only count failures here; the main thread asserts on the total after the joins.
    std::atomic<int> failures{0};

    std::vector<std::thread> threads;
    for (int r = 0; r < readers; ++r) {
        threads.emplace_back([&] {
            ++readersStarted;
            int iterations = 0;
            // Keep reading until the writer is done, and at least a few times.
            while (!writerDone.load() || iterations < 100) {
                IShape* shape = CreateObjectAs<IShape>(CSquare::ClassId);
                if (shape == nullptr || shape->Corners() != 4)
                    ++failures;
                delete shape;
                if (GetClassFactory(CSquare::ClassId, IShape::InterfaceId) != &SquareAsShape::GetInstance())
                    ++failures;
                ++iterations;
            }
        });
    }
    threads.emplace_back([&] {
        while (readersStarted.load() < readers)
            std::this_thread::yield();
        for (int i = 0; i < rounds; ++i) {
            const std::string classId = "{PLUGIN-" + std::to_string(i) + "}";
            // A factory for another interface does no harm here: these keys are only looked up,
            // never used to create an object.
            if (!RegisterClass(classId.c_str(), IShape::InterfaceId, &SquareAsNamed::GetInstance()))
                ++failures;
            // Even numbers go at once and odd ones stay, so the map both grows and shrinks under
            // the readers. After 2000 rounds 1000 keys are left.
            if (i % 2 == 0)
                UnregisterClass(classId.c_str(), IShape::InterfaceId);
        }
        // Set after the last registration, as it lets the readers stop once they have done 100
        // iterations.
        writerDone = true;
    });
    // The threads use locals of this function by reference, so they have to be joined before it
    // returns.
    for (std::thread& t : threads)
        t.join();

    EXPECT_EQ(failures.load(), 0);
    for (int i = 0; i < rounds; ++i) {
        const std::string classId = "{PLUGIN-" + std::to_string(i) + "}";
        // Key 0 must be gone and key 1 present. The call below then clears the remaining keys and
        // is harmless for the even ones.
        EXPECT_EQ(IsClassRegistered(classId.c_str(), IShape::InterfaceId), i % 2 == 1);
        UnregisterClass(classId.c_str(), IShape::InterfaceId);
    }
}
