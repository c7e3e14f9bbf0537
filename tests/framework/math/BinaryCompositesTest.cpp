/*
 * Checks the functions that are made of other functions: surfaces that forward to, combine or
 * transform others, and a curve proxy whose clones share one function by reference count. Most
 * checks build an object, evaluate it at a point worked out by hand, then read it from a stream
 * and evaluate again. Two kinds of stream matter throughout: in an incremental one a missing
 * record leaves the member as it was, while in a complete one it resets the member to its default
 * and the read returns false. The sharing checks count destructions to show when the common
 * function is freed.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "framework/math/CBinaryFunctionComposition.h"
#include "framework/math/CBinaryFunctionProxy.h"
#include "framework/math/CBinaryFunctionsCombination.h"
#include "framework/math/CConstantFunction.h"
#include "framework/math/CFunctionMTRefCountProxy.h"
#include "framework/math/TBinaryFunction.h"
#include "framework/math/TFunction.h"

#include "tests/support/math/MathTestSupport.h"

namespace Vesk::Math {
namespace {

using MathTest::CCountingFunction;
using MathTest::CIncrementalView;
using Serialization::CMemDataObject;
using Serialization::IWriteDataStream;
using CSquare = TFunction<&FunctionsLibrary::Square>;
using CSum = TBinaryFunction<&FunctionsLibrary::Sum>;
using CDifference = TBinaryFunction<&FunctionsLibrary::Difference>;
using CX = TBinaryFunction<&FunctionsLibrary::X>;
using CY = TBinaryFunction<&FunctionsLibrary::Y>;

// The default is the average, (2 + 4) / 2 = 3; with the difference set it becomes 2 - 4 = -2.
TEST(BinaryFunctionProxyTest, StandsInForTheAverageUntilGivenASurface)
{
    CBinaryFunctionProxy proxy;
    EXPECT_EQ(proxy.Evaluate(2.0, 4.0), 3.0);
    // The true hands the new object to the holder, which then owns it.
    proxy.GetHolder().Set(new CDifference(), true);
    EXPECT_EQ(proxy.Evaluate(2.0, 4.0), -2.0);
    std::unique_ptr<IBinaryFunction> read = MathTest::RoundTrip<IBinaryFunction>(proxy);
    EXPECT_EQ(read->Evaluate(2.0, 4.0), -2.0);

    CMemDataObject empty;
    // Nothing in the stream and incremental: the difference stays and the read succeeds.
    EXPECT_TRUE(proxy.DeSerialize(CIncrementalView(empty)));
    EXPECT_EQ(proxy.Evaluate(2.0, 4.0), -2.0);
    EXPECT_FALSE(proxy.DeSerialize(empty));
    EXPECT_EQ(proxy.Evaluate(2.0, 4.0), 3.0);
    EXPECT_EQ(proxy.GetHolder().Get(), CAverageFunction::GetInstance());
    // The fallback is a shared instance, so the holder must not own it, or it would delete an
    // object that others use.
    EXPECT_FALSE(proxy.GetHolder().IsOwned());
}

TEST(BinaryFunctionsCombinationTest, CombinesTwoSurfaces)
{
    // The third function joins the results of the first two: X gives 5, Y gives 2, and their
    // difference is 3. The true passes all three to the combination.
    CBinaryFunctionsCombination difference(new CX(), new CY(), new CDifference(), true);
    EXPECT_EQ(difference.Evaluate(5.0, 2.0), 3.0);
    CBinaryFunctionsCombination fresh;
    // Without arguments the result is the average of both inputs, (5 + 2) / 2 = 3.5.
    EXPECT_EQ(fresh.Evaluate(5.0, 2.0), 3.5);
    std::unique_ptr<IBinaryFunction> read = MathTest::RoundTrip<IBinaryFunction>(difference);
    EXPECT_EQ(read->Evaluate(5.0, 2.0), 3.0);
}

TEST(BinaryFunctionCompositionTest, AppliesTheCurveToTheSurface)
{
    CBinaryFunctionComposition composition(new CSquare(), new CSum(), true);
    // The surface runs first and the curve takes its result: 1 + 2 = 3, squared 9.
    EXPECT_EQ(composition.Evaluate(1.0, 2.0), 9.0);

    CMemDataObject incremental;
    // Only the curve is in this stream. The sum has to survive the update for the result to stay
    // 9.
    MathTest::WriteRecord(incremental, "function", CSquare::GetInstance());
    EXPECT_TRUE(composition.DeSerialize(CIncrementalView(incremental)));
    EXPECT_EQ(composition.Evaluate(1.0, 2.0), 9.0);

    // A complete stream without "function": the identity over the sum.
    CMemDataObject complete;
    CSum sum;
    MathTest::WriteRecord(complete, "binaryFunction", &sum);
    EXPECT_FALSE(composition.DeSerialize(complete));
    EXPECT_EQ(composition.Evaluate(1.0, 2.0), 3.0);
}

TEST(FunctionMTRefCountProxyTest, ClonesShareOneFunction)
{
    int destroyed = 0;
    // The function evaluates to 4 and raises the counter when it is destroyed, which makes the
    // moment of freeing visible.
    auto* first = new CFunctionMTRefCountProxy(new CCountingFunction(4.0, nullptr, &destroyed));
    std::unique_ptr<IFunction> second(first->Clone());
    auto* secondProxy = dynamic_cast<CFunctionMTRefCountProxy*>(second.get());
    ASSERT_NE(secondProxy, nullptr);
    EXPECT_EQ(secondProxy->GetFunction(), first->GetFunction());
    EXPECT_EQ(first->GetShareCount(), 2);
    // The proxy that created the share goes first, to show that the function belongs to all its
    // holders and not to the first one.
    delete first;
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(second->Evaluate(1.0), 4.0);
    second.reset();
    EXPECT_EQ(destroyed, 1);
}

// Reading puts a new function into one proxy and leaves the shared one alone: the first now gives
// 5, the second still gives 3 squared = 9, and the first is the sole holder of what it read.
TEST(FunctionMTRefCountProxyTest, ReadingDetachesOnlyThatProxy)
{
    CFunctionMTRefCountProxy first(new CSquare());
    std::unique_ptr<IFunction> second(first.Clone());
    CMemDataObject store;
    CConstantFunction five(5.0);
    MathTest::WriteRecord(store, "value", &five);
    EXPECT_TRUE(first.DeSerialize(store));
    EXPECT_EQ(first.Evaluate(3.0), 5.0);
    EXPECT_EQ(second->Evaluate(3.0), 9.0);
    EXPECT_EQ(first.GetShareCount(), 1);
    std::unique_ptr<IFunction> read = MathTest::RoundTrip<IFunction>(first);
    EXPECT_EQ(read->Evaluate(3.0), 5.0);
}

TEST(FunctionMTRefCountProxyTest, EmptyProxyWritesNullAndEvaluatesToZero)
{
    CFunctionMTRefCountProxy empty;
    EXPECT_EQ(empty.Evaluate(3.0), 0.0);
    CMemDataObject store;
    EXPECT_TRUE(empty.Serialize(store));
    bool isNull = false;
    CMemDataObject nested;
    // Reads the raw record to see how an empty proxy is stored: a true "isNull" and no "type".
    struct CNullProbe : Serialization::IDeSerialize {
        bool* isNull;
        bool hasType = true;
        bool DeSerialize(const Serialization::IReadDataStream& s) override
        {
            // The string that is read belongs to the caller. It starts as null, so the delete is
            // harmless if there is no "type".
            char* type = nullptr;
            hasType = s.ReadString("type", type);
            delete[] type;
            return s.ReadBool("isNull", *isNull);
        }
    } nullProbe;
    nullProbe.isNull = &isNull;
    EXPECT_TRUE(store.ReadObject("value", nullProbe));
    EXPECT_TRUE(isNull);
    EXPECT_FALSE(nullProbe.hasType);

    CFunctionMTRefCountProxy full(new CSquare());
    // A stored null counts as a successful read, so it returns true and still empties the proxy.
    EXPECT_TRUE(full.DeSerialize(store));
    EXPECT_EQ(full.GetFunction(), nullptr);
    EXPECT_EQ(full.Evaluate(3.0), 0.0);

    // A complete stream without the record empties the proxy as well and reports it.
    CFunctionMTRefCountProxy other(new CSquare());
    EXPECT_FALSE(other.DeSerialize(nested));
    EXPECT_EQ(other.Evaluate(3.0), 0.0);
}

TEST(FunctionMTRefCountProxyTest, IncrementalUpdateChangesACopy)
{
    CFunctionMTRefCountProxy first(new CConstantFunction(2.0));
    std::unique_ptr<IFunction> second(first.Clone());
    CMemDataObject store;
    // Updates the content of the constant in place, from 2 to 7. The proxy must copy the shared
    // function before it applies this, or the clone would change as well.
    MathTest::WriteContentOnly(store, "value", CConstantFunction::ClassId,
                               [](IWriteDataStream& s) { return s.WriteDouble("value", 7.0); });
    EXPECT_TRUE(first.DeSerialize(CIncrementalView(store)));
    EXPECT_EQ(first.Evaluate(0.0), 7.0);
    EXPECT_EQ(second->Evaluate(0.0), 2.0);

    // An incremental stream without the record keeps the shared function.
    CMemDataObject empty;
    // Cloned after the update, so both proxies hold the function that gives 7, and the pointers
    // must still match after the empty read.
    std::unique_ptr<IFunction> third(first.Clone());
    EXPECT_TRUE(first.DeSerialize(CIncrementalView(empty)));
    EXPECT_EQ(first.GetFunction(), dynamic_cast<CFunctionMTRefCountProxy&>(*third).GetFunction());
}

// Proxies sharing one item are cloned, evaluated and destroyed on several threads at once; the
// function is freed exactly once (run under the thread sanitizer).
TEST(FunctionMTRefCountProxyTest, ClonesAndReleasesAcrossThreads)
{
    int destroyed = 0;
    auto* origin = new CFunctionMTRefCountProxy(new CCountingFunction(1.5, nullptr, &destroyed));
    constexpr int kThreads = 8;
    std::vector<std::unique_ptr<IFunction>> seeds;
    for (int i = 0; i < kThreads; ++i)
        seeds.emplace_back(origin->Clone());
    // From here the seeds are the only holders, so the last release happens on one of the threads.
    delete origin;
    std::atomic<int> ready{0};
    std::atomic<double> total{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < kThreads; ++i) {
        // Each thread owns its seed; the lambda is mutable so that it can reset it.
        threads.emplace_back([&, seed = std::move(seeds[static_cast<std::size_t>(i)])]() mutable {
            ready.fetch_add(1);
            // Spins until all eight threads have arrived, so that their cloning overlaps.
            while (ready.load() < kThreads) {
            }
            double sum = 0;
            for (int round = 0; round < 2000; ++round) {
                std::unique_ptr<IFunction> clone(seed->Clone());
                sum += clone->Evaluate(0.0);
            }
            double expected = total.load();
            // A failed exchange loads the current total into expected, so the next try adds the
            // sum to a fresh value and no thread's share is lost.
            while (!total.compare_exchange_weak(expected, expected + sum)) {
            }
            seed.reset();
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    // The counter is a plain int; reading it is sound because every thread has been joined.
    EXPECT_EQ(destroyed, 1);
    // 1.5 * 2000 * 8 = 24000. All partial sums are multiples of 1.5 that a double holds exactly,
    // so the order of the threads can't change the total.
    EXPECT_EQ(total.load(), 1.5 * 2000 * kThreads);
}

} // namespace
} // namespace Vesk::Math
