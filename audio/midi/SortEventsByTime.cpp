#include "audio/midi/SortEventsByTime.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

#include "framework/core/core/VeskAssert.h"

// A stable, in-place block merge sort (WikiSort): sorting networks for runs of 4 to 8
// records, then levels of merges that go through a small cache on the stack while the runs
// fit it and otherwise use ratio-based in-place block merging with internal buffers of
// unique values pulled out of the array. No heap memory is used at any point.

namespace Vesk::Audio::MIDI {

namespace {

using Event = CMIDIEvent;

// Earlier time first. NaN compares equal to NaN and after every number, which keeps the
// ordering strict and weak (the merges rely on that) without changing any order of numbers.
struct TimeLess {
    bool operator()(const Event& a, const Event& b) const
    {
        const double x = a.GetTime();
        const double y = b.GetTime();
        return x < y || (std::isnan(y) && !std::isnan(x));
    }
};

struct Range {
    std::size_t start = 0;
    std::size_t end = 0;
    Range() = default;
    Range(std::size_t s, std::size_t e) : start(s), end(e) {}
    std::size_t length() const { return end - start; }
};

struct Pull {
    std::size_t from = 0;
    std::size_t to = 0;
    std::size_t count = 0;
    Range range;
    void reset() { *this = Pull(); }
};

std::size_t FloorPowerOfTwo(std::size_t value)
{
    std::size_t x = value;
    x = x | (x >> 1);
    x = x | (x >> 2);
    x = x | (x >> 4);
    x = x | (x >> 8);
    x = x | (x >> 16);
    x = x | (x >> 32);
    return x - (x >> 1);
}

// Walks the ranges of one merge level with exact fractional steps, so that range lengths
// differ by at most one.
class LevelIterator {
public:
    LevelIterator(std::size_t size, std::size_t minLevel) : m_size(size)
    {
        m_denominator = FloorPowerOfTwo(size) / minLevel;
        m_numeratorStep = size % m_denominator;
        m_decimalStep = size / m_denominator;
        begin();
    }
    void begin() { m_numerator = m_decimal = 0; }
    Range nextRange()
    {
        const std::size_t start = m_decimal;
        m_decimal += m_decimalStep;
        m_numerator += m_numeratorStep;
        if (m_numerator >= m_denominator) {
            m_numerator -= m_denominator;
            ++m_decimal;
        }
        return Range(start, m_decimal);
    }
    bool finished() const { return m_decimal >= m_size; }
    bool nextLevel()
    {
        m_decimalStep += m_decimalStep;
        m_numeratorStep += m_numeratorStep;
        if (m_numeratorStep >= m_denominator) {
            m_numeratorStep -= m_denominator;
            ++m_decimalStep;
        }
        return m_decimalStep < m_size;
    }
    std::size_t length() const { return m_decimalStep; }

private:
    std::size_t m_size;
    std::size_t m_decimal = 0;
    std::size_t m_numerator = 0;
    std::size_t m_denominator = 1;
    std::size_t m_decimalStep = 0;
    std::size_t m_numeratorStep = 0;
};

class WikiSorter {
public:
    WikiSorter(Event* array, Event* cache, std::size_t cacheSize) : a(array), m_cache(cache), m_cacheSize(cacheSize) {}

    void Sort(std::size_t size);

private:
    // First position in range whose record does not pass `before`; the records that pass
    // come first in the range.
    template <class Before>
    std::size_t PartitionPoint(Range range, Before before) const
    {
        if (range.start >= range.end)
            return range.start;
        std::size_t start = range.start;
        std::size_t end = range.end - 1;
        while (start < end) {
            const std::size_t mid = start + (end - start) / 2;
            if (before(a[mid]))
                start = mid + 1;
            else
                end = mid;
        }
        if (start == range.end - 1 && before(a[start]))
            ++start;
        return start;
    }

    // Galloping searches for the partition point, expecting about `unique` distinct values in
    // the range: steps of length / unique from the start (or the end), then a binary search
    // within the last step.
    template <class Before>
    std::size_t GallopForward(Range range, std::size_t unique, Before before) const
    {
        if (range.length() == 0)
            return range.start;
        const std::size_t skip = std::max<std::size_t>(range.length() / unique, 1);
        std::size_t index;
        for (index = range.start + skip; before(a[index - 1]); index += skip)
            if (index >= range.end - skip)
                return PartitionPoint(Range(index, range.end), before);
        return PartitionPoint(Range(index - skip, index), before);
    }

    template <class Before>
    std::size_t GallopBackward(Range range, std::size_t unique, Before before) const
    {
        if (range.length() == 0)
            return range.start;
        const std::size_t skip = std::max<std::size_t>(range.length() / unique, 1);
        std::size_t index;
        for (index = range.end - skip; index > range.start && !before(a[index - 1]); index -= skip)
            if (index < range.start + skip)
                return PartitionPoint(Range(range.start, index), before);
        return PartitionPoint(Range(index, index + skip), before);
    }

    // Records earlier than value pass BeforeFirst; records not later than value pass BeforeLast.
    auto BeforeFirst(const Event& value) const
    {
        return [this, &value](const Event& record) { return less(record, value); };
    }
    auto BeforeLast(const Event& value) const
    {
        return [this, &value](const Event& record) { return !less(value, record); };
    }

    // First position in range whose record is not less than value.
    std::size_t BinaryFirst(const Event& value, Range range) const { return PartitionPoint(range, BeforeFirst(value)); }
    // First position in range whose record is greater than value.
    std::size_t BinaryLast(const Event& value, Range range) const { return PartitionPoint(range, BeforeLast(value)); }
    std::size_t FindFirstForward(const Event& value, Range range, std::size_t unique) const
    {
        return GallopForward(range, unique, BeforeFirst(value));
    }
    std::size_t FindLastForward(const Event& value, Range range, std::size_t unique) const
    {
        return GallopForward(range, unique, BeforeLast(value));
    }
    std::size_t FindFirstBackward(const Event& value, Range range, std::size_t unique) const
    {
        return GallopBackward(range, unique, BeforeFirst(value));
    }
    std::size_t FindLastBackward(const Event& value, Range range, std::size_t unique) const
    {
        return GallopBackward(range, unique, BeforeLast(value));
    }

    void InsertionSort(Range range)
    {
        for (std::size_t j, i = range.start + 1; i < range.end; ++i) {
            const Event temp = a[i];
            for (j = i; j > range.start && less(temp, a[j - 1]); --j)
                a[j] = a[j - 1];
            a[j] = temp;
        }
    }

    void Reverse(Range range) { std::reverse(a + range.start, a + range.end); }

    void BlockSwap(std::size_t start1, std::size_t start2, std::size_t blockSize)
    {
        std::swap_ranges(a + start1, a + start1 + blockSize, a + start2);
    }

    // Rotates range left by amount: through the cache when the smaller side fits (and the
    // cache may be used), else by three reversals.
    void Rotate(std::size_t amount, Range range, bool useCache)
    {
        VESK_ASSERT(amount <= range.length());
        if (range.length() == 0)
            return;
        const std::size_t split = range.start + amount;
        const Range range1(range.start, split);
        const Range range2(split, range.end);
        if (useCache) {
            if (range1.length() <= range2.length()) {
                if (range1.length() <= m_cacheSize) {
                    std::copy(a + range1.start, a + range1.end, m_cache);
                    std::copy(a + range2.start, a + range2.end, a + range1.start);
                    std::copy(m_cache, m_cache + range1.length(), a + range1.start + range2.length());
                    return;
                }
            } else if (range2.length() <= m_cacheSize) {
                std::copy(a + range2.start, a + range2.end, m_cache);
                std::copy_backward(a + range1.start, a + range1.end, a + range2.end);
                std::copy(m_cache, m_cache + range2.length(), a + range1.start);
                return;
            }
        }
        Reverse(range1);
        Reverse(range2);
        Reverse(range);
    }

    // Merges A (already copied to the cache) with B into the array from A.start on.
    void MergeExternal(Range A, Range B)
    {
        std::size_t indexA = 0;
        std::size_t indexB = B.start;
        std::size_t insert = A.start;
        const std::size_t lastA = A.length();
        const std::size_t lastB = B.end;
        if (B.length() > 0 && A.length() > 0) {
            while (true) {
                if (!less(a[indexB], m_cache[indexA])) {
                    a[insert++] = m_cache[indexA++];
                    if (indexA == lastA)
                        break;
                } else {
                    a[insert++] = a[indexB++];
                    if (indexB == lastB)
                        break;
                }
            }
        }
        std::copy(m_cache + indexA, m_cache + lastA, a + insert);
    }

    // Merges A (block-swapped into buffer) with B by swaps, leaving the buffer's values behind.
    void MergeInternal(Range A, Range B, Range buffer)
    {
        std::size_t countA = 0;
        std::size_t countB = 0;
        std::size_t insert = 0;
        if (B.length() > 0 && A.length() > 0) {
            while (true) {
                if (!less(a[B.start + countB], a[buffer.start + countA])) {
                    std::swap(a[A.start + insert], a[buffer.start + countA]);
                    ++countA;
                    ++insert;
                    if (countA >= A.length())
                        break;
                } else {
                    std::swap(a[A.start + insert], a[B.start + countB]);
                    ++countB;
                    ++insert;
                    if (countB >= B.length())
                        break;
                }
            }
        }
        BlockSwap(buffer.start + countA, A.start + insert, A.length() - countA);
    }

    // Strictly in-place merge by binary searches and rotations (used when no buffer exists).
    void MergeInPlace(Range A, Range B)
    {
        if (A.length() == 0 || B.length() == 0)
            return;
        while (true) {
            const std::size_t mid = BinaryFirst(a[A.start], B);
            const std::size_t amount = mid - A.end;
            Rotate(A.length(), Range(A.start, mid), true);
            if (B.end == mid)
                break;
            B.start = mid;
            A = Range(A.start + amount, B.start);
            A.start = BinaryLast(a[A.start], A);
            if (A.length() == 0)
                break;
        }
    }

    // The internal buffers of one level: unique values pulled out of the array, and where
    // each came from.
    struct LevelBuffers {
        Range buffer1;
        Range buffer2;
        Pull pull[2];
    };

    // The state of the search for a level's buffers.
    struct BufferSearch {
        std::size_t blockSize = 0;
        std::size_t bufferSize = 0;
        std::size_t find = 0;
        bool findSeparately = false;
        std::size_t pullIndex = 0;
        LevelBuffers buffers;
    };

    // The A blocks of one pair on their way through B.
    struct BlockRoll {
        Range B;
        Range blockA;
        Range blockB;
        Range lastA;
        Range lastB;
        std::size_t indexA = 0;
    };

    void SortNetworks(LevelIterator& iterator);
    void MergeLevelThroughCache(LevelIterator& iterator, std::size_t size);
    void MergeLevelInPlace(LevelIterator& iterator);
    LevelBuffers FindBuffers(LevelIterator& iterator, std::size_t blockSize, std::size_t bufferSize) const;
    std::size_t CountUniqueAtStart(Range A, std::size_t find, std::size_t& last) const;
    std::size_t CountUniqueAtEnd(Range B, std::size_t find, std::size_t& last) const;
    bool TakeBuffer(BufferSearch& search, Range pair, Range values, std::size_t from, std::size_t to, bool atEndOfB) const;
    void PullOut(Pull& pull);
    static bool LeaveOutBuffers(const LevelBuffers& buffers, Range& A, Range& B);
    void MergePair(Range A, Range B, const LevelBuffers& buffers, std::size_t blockSize);
    void TagABlocks(Range blocks, Range buffer1, std::size_t blockSize);
    void RollABlocks(BlockRoll& roll, Range buffer2, std::size_t blockSize);
    void DropSmallestABlock(BlockRoll& roll, Range buffer2, std::size_t blockSize);
    void MergeLocally(Range lastA, Range B, Range buffer2);
    void Redistribute(const Pull& pull);

    Event* a;
    Event* m_cache;
    std::size_t m_cacheSize;
    TimeLess less;
};

void WikiSorter::SortNetworks(LevelIterator& iterator)
{
    iterator.begin();
    while (!iterator.finished()) {
        std::uint8_t order[] = {0, 1, 2, 3, 4, 5, 6, 7};
        const Range range = iterator.nextRange();
        Event* r = a + range.start;
        // Exchanges x and y when y is earlier, or when both are equal but out of their input
        // order: the tracked positions make the network stable.
        auto swapIf = [&](int x, int y) {
            if (less(r[y], r[x]) || (order[x] > order[y] && !less(r[x], r[y]))) {
                std::swap(r[x], r[y]);
                std::swap(order[x], order[y]);
            }
        };
        switch (range.length()) {
        case 8:
            swapIf(0, 1);
            swapIf(2, 3);
            swapIf(4, 5);
            swapIf(6, 7);
            swapIf(0, 2);
            swapIf(1, 3);
            swapIf(4, 6);
            swapIf(5, 7);
            swapIf(1, 2);
            swapIf(5, 6);
            swapIf(0, 4);
            swapIf(3, 7);
            swapIf(1, 5);
            swapIf(2, 6);
            swapIf(1, 4);
            swapIf(3, 6);
            swapIf(2, 4);
            swapIf(3, 5);
            swapIf(3, 4);
            break;
        case 7:
            swapIf(1, 2);
            swapIf(3, 4);
            swapIf(5, 6);
            swapIf(0, 2);
            swapIf(3, 5);
            swapIf(4, 6);
            swapIf(0, 1);
            swapIf(4, 5);
            swapIf(2, 6);
            swapIf(0, 4);
            swapIf(1, 5);
            swapIf(0, 3);
            swapIf(2, 5);
            swapIf(1, 3);
            swapIf(2, 4);
            swapIf(2, 3);
            break;
        case 6:
            swapIf(1, 2);
            swapIf(4, 5);
            swapIf(0, 2);
            swapIf(3, 5);
            swapIf(0, 1);
            swapIf(3, 4);
            swapIf(2, 5);
            swapIf(0, 3);
            swapIf(1, 4);
            swapIf(2, 4);
            swapIf(1, 3);
            swapIf(2, 3);
            break;
        case 5:
            swapIf(0, 1);
            swapIf(3, 4);
            swapIf(2, 4);
            swapIf(2, 3);
            swapIf(1, 4);
            swapIf(0, 3);
            swapIf(0, 2);
            swapIf(1, 3);
            swapIf(1, 2);
            break;
        case 4:
            swapIf(0, 1);
            swapIf(2, 3);
            swapIf(0, 2);
            swapIf(1, 3);
            swapIf(1, 2);
            break;
        default: break;
        }
    }
}

void WikiSorter::MergeLevelThroughCache(LevelIterator& iterator, std::size_t size)
{
    if ((iterator.length() + 1) * 4 <= m_cacheSize && iterator.length() * 4 <= size) {
        // Four runs fit the cache: merge both pairs into it, then the two results back.
        iterator.begin();
        while (!iterator.finished()) {
            Range A1 = iterator.nextRange();
            Range B1 = iterator.nextRange();
            Range A2 = iterator.nextRange();
            Range B2 = iterator.nextRange();

            if (less(a[B1.end - 1], a[A1.start])) {
                std::copy(a + A1.start, a + A1.end, m_cache + B1.length());
                std::copy(a + B1.start, a + B1.end, m_cache);
            } else if (less(a[B1.start], a[A1.end - 1])) {
                std::merge(a + A1.start, a + A1.end, a + B1.start, a + B1.end, m_cache, less);
            } else {
                if (!less(a[B2.start], a[A2.end - 1]) && !less(a[A2.start], a[B1.end - 1]))
                    continue;
                std::copy(a + A1.start, a + A1.end, m_cache);
                std::copy(a + B1.start, a + B1.end, m_cache + A1.length());
            }
            A1 = Range(A1.start, B1.end);

            if (less(a[B2.end - 1], a[A2.start])) {
                std::copy(a + A2.start, a + A2.end, m_cache + A1.length() + B2.length());
                std::copy(a + B2.start, a + B2.end, m_cache + A1.length());
            } else if (less(a[B2.start], a[A2.end - 1])) {
                std::merge(a + A2.start, a + A2.end, a + B2.start, a + B2.end, m_cache + A1.length(), less);
            } else {
                std::copy(a + A2.start, a + A2.end, m_cache + A1.length());
                std::copy(a + B2.start, a + B2.end, m_cache + A1.length() + A2.length());
            }
            A2 = Range(A2.start, B2.end);

            const Range A3(0, A1.length());
            const Range B3(A1.length(), A1.length() + A2.length());
            if (less(m_cache[B3.end - 1], m_cache[A3.start])) {
                std::copy(m_cache + A3.start, m_cache + A3.end, a + A1.start + A2.length());
                std::copy(m_cache + B3.start, m_cache + B3.end, a + A1.start);
            } else if (less(m_cache[B3.start], m_cache[A3.end - 1])) {
                std::merge(m_cache + A3.start, m_cache + A3.end, m_cache + B3.start, m_cache + B3.end, a + A1.start, less);
            } else {
                std::copy(m_cache + A3.start, m_cache + A3.end, a + A1.start);
                std::copy(m_cache + B3.start, m_cache + B3.end, a + A1.start + A1.length());
            }
        }
        // Two levels were merged at once.
        iterator.nextLevel();
    } else {
        iterator.begin();
        while (!iterator.finished()) {
            const Range A = iterator.nextRange();
            const Range B = iterator.nextRange();
            if (less(a[B.end - 1], a[A.start])) {
                Rotate(A.length(), Range(A.start, B.end), true);
            } else if (less(a[B.start], a[A.end - 1])) {
                std::copy(a + A.start, a + A.end, m_cache);
                MergeExternal(A, B);
            }
        }
    }
}

// Merges every A+B pair of a level whose runs outgrow the cache, by blocks of about
// sqrt(length): two internal buffers of unique values are pulled out of the array (one when
// the A blocks fit the cache), every pair is merged with their help, and the buffers are put
// back where their values belong.
void WikiSorter::MergeLevelInPlace(LevelIterator& iterator)
{
    const std::size_t blockSize = static_cast<std::size_t>(std::sqrt(static_cast<double>(iterator.length())));
    LevelBuffers buffers = FindBuffers(iterator, blockSize, iterator.length() / blockSize + 1);
    for (Pull& pull : buffers.pull)
        PullOut(pull);

    const std::size_t mergeBlockSize = iterator.length() / buffers.buffer1.length() + 1;
    iterator.begin();
    while (!iterator.finished()) {
        Range A = iterator.nextRange();
        Range B = iterator.nextRange();
        if (LeaveOutBuffers(buffers, A, B))
            MergePair(A, B, buffers, mergeBlockSize);
    }

    InsertionSort(buffers.buffer2);
    for (const Pull& pull : buffers.pull)
        Redistribute(pull);
}

// Looks for buffers at the start of every A run and at the end of every B run, until both
// are found or the level is done.
WikiSorter::LevelBuffers WikiSorter::FindBuffers(LevelIterator& iterator, std::size_t blockSize, std::size_t bufferSize) const
{
    BufferSearch search;
    search.blockSize = blockSize;
    search.bufferSize = bufferSize;
    search.find = bufferSize + bufferSize;
    if (blockSize <= m_cacheSize)
        search.find = bufferSize;
    else if (search.find > iterator.length()) {
        search.find = bufferSize;
        search.findSeparately = true;
    }

    iterator.begin();
    while (!iterator.finished()) {
        const Range A = iterator.nextRange();
        const Range B = iterator.nextRange();
        const Range pair(A.start, B.end);

        std::size_t last = 0;
        std::size_t count = CountUniqueAtStart(A, search.find, last);
        if (TakeBuffer(search, pair, Range(A.start, A.start + count), last, A.start, false))
            break;

        count = CountUniqueAtEnd(B, search.find, last);
        if (TakeBuffer(search, pair, Range(B.end - count, B.end), last, B.end, true))
            break;
    }
    return search.buffers;
}

// Counts up to `find` distinct values from the start of A; `last` ends on the last of them.
std::size_t WikiSorter::CountUniqueAtStart(Range A, std::size_t find, std::size_t& last) const
{
    std::size_t count = 1;
    for (last = A.start; count < find; ++count) {
        const std::size_t index = FindLastForward(a[last], Range(last + 1, A.end), find - count);
        if (index == A.end)
            break;
        last = index;
    }
    return count;
}

// Counts up to `find` distinct values from the end of B; `last` ends on the first of them.
std::size_t WikiSorter::CountUniqueAtEnd(Range B, std::size_t find, std::size_t& last) const
{
    std::size_t count = 1;
    for (last = B.end - 1; count < find; ++count) {
        const std::size_t index = FindFirstBackward(a[last], Range(B.start, last), find - count);
        if (index == B.start)
            break;
        last = index - 1;
    }
    return count;
}

// Keeps the unique values found as a buffer when they are enough, or as the best first
// buffer so far. Returns true when the search is over.
bool WikiSorter::TakeBuffer(BufferSearch& search, Range pair, Range values, std::size_t from, std::size_t to, bool atEndOfB) const
{
    LevelBuffers& buffers = search.buffers;
    const std::size_t count = values.length();
    const auto notePull = [&] {
        Pull& pull = buffers.pull[search.pullIndex];
        pull.range = pair;
        pull.count = count;
        pull.from = from;
        pull.to = to;
    };
    if (count < search.bufferSize) {
        if (search.pullIndex == 0 && count > buffers.buffer1.length()) {
            buffers.buffer1 = values;
            notePull();
        }
        return false;
    }
    notePull();
    search.pullIndex = 1;
    if (count == search.bufferSize + search.bufferSize) {
        buffers.buffer1 = Range(values.start, values.start + search.bufferSize);
        buffers.buffer2 = Range(values.start + search.bufferSize, values.end);
        return true;
    }
    if (search.find == search.bufferSize + search.bufferSize) {
        buffers.buffer1 = values;
        search.find = search.bufferSize;
        return false;
    }
    if (search.blockSize <= m_cacheSize) {
        buffers.buffer1 = values;
        return true;
    }
    if (search.findSeparately) {
        buffers.buffer1 = values;
        search.findSeparately = false;
        return false;
    }
    // buffer2 comes from this B: the A buffer of the same pair must stop short of it.
    if (atEndOfB && buffers.pull[0].range.start == pair.start)
        buffers.pull[0].range.end -= buffers.pull[1].count;
    buffers.buffer2 = values;
    return true;
}

// Moves the unique values of one buffer together, at the start of A or the end of B.
void WikiSorter::PullOut(Pull& pull)
{
    const std::size_t length = pull.count;
    if (pull.to < pull.from) {
        std::size_t index = pull.from;
        for (std::size_t count = 1; count < length; ++count) {
            index = FindFirstBackward(a[index - 1], Range(pull.to, pull.from - (count - 1)), length - count);
            const Range range(index + 1, pull.from + 1);
            Rotate(range.length() - count, range, true);
            pull.from = index + count;
        }
    } else if (pull.to > pull.from) {
        std::size_t index = pull.from + 1;
        for (std::size_t count = 1; count < length; ++count) {
            index = FindLastForward(a[index], Range(index, pull.to), length - count);
            const Range range(pull.from, index - 1);
            Rotate(count, range, true);
            pull.from = index - 1 - count;
        }
    }
}

// Leaves out the parts of A or B that hold the buffers. Returns false when nothing is left
// to merge.
bool WikiSorter::LeaveOutBuffers(const LevelBuffers& buffers, Range& A, Range& B)
{
    const std::size_t start = A.start;
    for (const Pull& pull : buffers.pull) {
        if (start != pull.range.start)
            continue;
        if (pull.from > pull.to) {
            A.start += pull.count;
            if (A.length() == 0)
                return false;
        } else if (pull.from < pull.to) {
            B.end -= pull.count;
            if (B.length() == 0)
                return false;
        }
    }
    return true;
}

// Merges one A+B pair: a rotation when B belongs wholly before A, else the block merge.
void WikiSorter::MergePair(Range A, Range B, const LevelBuffers& buffers, std::size_t blockSize)
{
    if (less(a[B.end - 1], a[A.start])) {
        Rotate(A.length(), Range(A.start, B.end), true);
        return;
    }
    if (!less(a[A.end], a[A.end - 1]))
        return;

    BlockRoll roll;
    roll.B = B;
    roll.blockA = A;
    const Range firstA(A.start, A.start + roll.blockA.length() % blockSize);
    TagABlocks(Range(firstA.end, A.end), buffers.buffer1, blockSize);

    roll.lastA = firstA;
    roll.blockB = Range(B.start, B.start + std::min(blockSize, B.length()));
    roll.blockA.start += firstA.length();
    roll.indexA = buffers.buffer1.start;

    if (roll.lastA.length() <= m_cacheSize)
        std::copy(a + roll.lastA.start, a + roll.lastA.end, m_cache);
    else if (buffers.buffer2.length() > 0)
        BlockSwap(roll.lastA.start, buffers.buffer2.start, roll.lastA.length());

    if (roll.blockA.length() > 0)
        RollABlocks(roll, buffers.buffer2, blockSize);
    MergeLocally(roll.lastA, Range(roll.lastA.end, B.end), buffers.buffer2);
}

// Tags each A block with a value of buffer1, so that the blocks can be told apart once rolled.
void WikiSorter::TagABlocks(Range blocks, Range buffer1, std::size_t blockSize)
{
    std::size_t index = 0;
    for (std::size_t indexA = blocks.start; indexA < blocks.end; ++index, indexA += blockSize)
        std::swap(a[buffer1.start + index], a[indexA]);
}

// Rolls the A blocks through B, dropping each behind where it belongs and merging it there.
void WikiSorter::RollABlocks(BlockRoll& roll, Range buffer2, std::size_t blockSize)
{
    while (true) {
        if ((roll.lastB.length() > 0 && !less(a[roll.lastB.end - 1], a[roll.indexA])) || roll.blockB.length() == 0) {
            DropSmallestABlock(roll, buffer2, blockSize);
            if (roll.blockA.length() == 0)
                return;
        } else if (roll.blockB.length() < blockSize) {
            // The uneven last B block goes before the remaining A blocks; the cache may hold
            // the previous A block, so it is not used here.
            Rotate(roll.blockB.start - roll.blockA.start, Range(roll.blockA.start, roll.blockB.end), false);
            roll.lastB = Range(roll.blockA.start, roll.blockA.start + roll.blockB.length());
            roll.blockA.start += roll.blockB.length();
            roll.blockA.end += roll.blockB.length();
            roll.blockB.end = roll.blockB.start;
        } else {
            // Roll the leftmost A block to the end past the next B block.
            BlockSwap(roll.blockA.start, roll.blockB.start, blockSize);
            roll.lastB = Range(roll.blockA.start, roll.blockA.start + blockSize);
            roll.blockA.start += blockSize;
            roll.blockA.end += blockSize;
            roll.blockB.start += blockSize;
            if (roll.blockB.end > roll.B.end - blockSize)
                roll.blockB.end = roll.B.end;
            else
                roll.blockB.end += blockSize;
        }
    }
}

// Drops the smallest A block behind, splitting the previous B block, and merges the
// previous A block with what of B precedes it.
void WikiSorter::DropSmallestABlock(BlockRoll& roll, Range buffer2, std::size_t blockSize)
{
    Range& blockA = roll.blockA;
    const std::size_t splitB = BinaryFirst(a[roll.indexA], roll.lastB);
    const std::size_t remainingB = roll.lastB.end - splitB;

    std::size_t minA = blockA.start;
    for (std::size_t findA = minA + blockSize; findA < blockA.end; findA += blockSize)
        if (less(a[findA], a[minA]))
            minA = findA;
    BlockSwap(blockA.start, minA, blockSize);

    // Restore the tagged first value of the block.
    std::swap(a[blockA.start], a[roll.indexA]);
    ++roll.indexA;

    MergeLocally(roll.lastA, Range(roll.lastA.end, splitB), buffer2);

    if (buffer2.length() > 0 || blockSize <= m_cacheSize) {
        if (blockSize <= m_cacheSize)
            std::copy(a + blockA.start, a + blockA.start + blockSize, m_cache);
        else
            BlockSwap(blockA.start, buffer2.start, blockSize);
        // The A block's area holds values kept elsewhere now, so a block swap does the
        // rotation's work.
        BlockSwap(splitB, blockA.start + blockSize - remainingB, remainingB);
    } else {
        Rotate(blockA.start - splitB, Range(splitB, blockA.start + blockSize), true);
    }

    roll.lastA = Range(blockA.start - remainingB, blockA.start - remainingB + blockSize);
    roll.lastB = Range(roll.lastA.end, roll.lastA.end + remainingB);
    blockA.start += blockSize;
}

// Merges an A block with the B values after it: through the cache when the block is held
// there, through the second buffer when there is one, else strictly in place.
void WikiSorter::MergeLocally(Range lastA, Range B, Range buffer2)
{
    if (lastA.length() <= m_cacheSize)
        MergeExternal(lastA, B);
    else if (buffer2.length() > 0)
        MergeInternal(lastA, B, buffer2);
    else
        MergeInPlace(lastA, B);
}

// Puts the values of one buffer back where they belong.
void WikiSorter::Redistribute(const Pull& pull)
{
    std::size_t unique = pull.count * 2;
    if (pull.from > pull.to) {
        Range buffer(pull.range.start, pull.range.start + pull.count);
        while (buffer.length() > 0) {
            const std::size_t index = FindFirstForward(a[buffer.start], Range(buffer.end, pull.range.end), unique);
            const std::size_t amount = index - buffer.end;
            Rotate(buffer.length(), Range(buffer.start, index), true);
            buffer.start += amount + 1;
            buffer.end += amount;
            unique -= 2;
        }
    } else if (pull.from < pull.to) {
        Range buffer(pull.range.end - pull.count, pull.range.end);
        while (buffer.length() > 0) {
            const std::size_t index = FindLastBackward(a[buffer.end - 1], Range(pull.range.start, buffer.start), unique);
            const std::size_t amount = buffer.start - index;
            Rotate(amount, Range(index, buffer.end), true);
            buffer.start -= amount;
            buffer.end -= amount + 1;
            unique -= 2;
        }
    }
}

void WikiSorter::Sort(std::size_t size)
{
    LevelIterator iterator(size, 4);
    SortNetworks(iterator);
    if (size < 8)
        return;
    while (true) {
        if (iterator.length() < m_cacheSize)
            MergeLevelThroughCache(iterator, size);
        else
            MergeLevelInPlace(iterator);
        if (!iterator.nextLevel())
            break;
    }
}

template <std::size_t CacheSize>
void SortWithCache(Event* events, std::size_t count)
{
    Event cache[CacheSize];
    WikiSorter(events, cache, CacheSize).Sort(count);
}

} // namespace

void SortEventsByTime(CMIDIEvent* events, int count)
{
    if (events == nullptr || count < 2)
        return;
    const TimeLess less;
    if (count == 2) {
        if (less(events[1], events[0]))
            std::swap(events[0], events[1]);
        return;
    }
    if (count == 3) {
        if (less(events[1], events[0]))
            std::swap(events[0], events[1]);
        if (less(events[2], events[1])) {
            std::swap(events[1], events[2]);
            if (less(events[1], events[0]))
                std::swap(events[0], events[1]);
        }
        return;
    }
    const std::size_t size = static_cast<std::size_t>(count);
    if (count < 8) {
        // Only the sorting network runs: no cache is needed.
        WikiSorter(events, nullptr, 0).Sort(size);
    } else if (count < 64) {
        SortWithCache<64>(events, size);
    } else if (count < 256) {
        SortWithCache<256>(events, size);
    } else {
        SortWithCache<512>(events, size);
    }
}

} // namespace Vesk::Audio::MIDI
