#include "audio/midi/SortEventsByTime.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>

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
    // First position in range whose record is not less than value.
    std::size_t BinaryFirst(const Event& value, Range range) const
    {
        std::size_t start = range.start;
        std::size_t end = range.end - 1;
        if (range.start >= range.end)
            return range.start;
        while (start < end) {
            const std::size_t mid = start + (end - start) / 2;
            if (less(a[mid], value))
                start = mid + 1;
            else
                end = mid;
        }
        if (start == range.end - 1 && less(a[start], value))
            ++start;
        return start;
    }

    // First position in range whose record is greater than value.
    std::size_t BinaryLast(const Event& value, Range range) const
    {
        std::size_t start = range.start;
        std::size_t end = range.end - 1;
        if (range.start >= range.end)
            return range.end;
        while (start < end) {
            const std::size_t mid = start + (end - start) / 2;
            if (!less(value, a[mid]))
                start = mid + 1;
            else
                end = mid;
        }
        if (start == range.end - 1 && !less(value, a[start]))
            ++start;
        return start;
    }

    // Galloping searches, expecting about `unique` distinct values in the range.
    std::size_t FindFirstForward(const Event& value, Range range, std::size_t unique) const
    {
        if (range.length() == 0)
            return range.start;
        const std::size_t skip = std::max<std::size_t>(range.length() / unique, 1);
        std::size_t index;
        for (index = range.start + skip; less(a[index - 1], value); index += skip)
            if (index >= range.end - skip)
                return BinaryFirst(value, Range(index, range.end));
        return BinaryFirst(value, Range(index - skip, index));
    }

    std::size_t FindLastForward(const Event& value, Range range, std::size_t unique) const
    {
        if (range.length() == 0)
            return range.start;
        const std::size_t skip = std::max<std::size_t>(range.length() / unique, 1);
        std::size_t index;
        for (index = range.start + skip; !less(value, a[index - 1]); index += skip)
            if (index >= range.end - skip)
                return BinaryLast(value, Range(index, range.end));
        return BinaryLast(value, Range(index - skip, index));
    }

    std::size_t FindFirstBackward(const Event& value, Range range, std::size_t unique) const
    {
        if (range.length() == 0)
            return range.start;
        const std::size_t skip = std::max<std::size_t>(range.length() / unique, 1);
        std::size_t index;
        for (index = range.end - skip; index > range.start && !less(a[index - 1], value); index -= skip)
            if (index < range.start + skip)
                return BinaryFirst(value, Range(range.start, index));
        return BinaryFirst(value, Range(index, index + skip));
    }

    std::size_t FindLastBackward(const Event& value, Range range, std::size_t unique) const
    {
        if (range.length() == 0)
            return range.start;
        const std::size_t skip = std::max<std::size_t>(range.length() / unique, 1);
        std::size_t index;
        for (index = range.end - skip; index > range.start && less(value, a[index - 1]); index -= skip)
            if (index < range.start + skip)
                return BinaryLast(value, Range(range.start, index));
        return BinaryLast(value, Range(index, index + skip));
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

    void SortNetworks(LevelIterator& iterator);
    void MergeLevelThroughCache(LevelIterator& iterator, std::size_t size);
    void MergeLevelInPlace(LevelIterator& iterator);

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
            swapIf(0, 1); swapIf(2, 3); swapIf(4, 5); swapIf(6, 7);
            swapIf(0, 2); swapIf(1, 3); swapIf(4, 6); swapIf(5, 7);
            swapIf(1, 2); swapIf(5, 6); swapIf(0, 4); swapIf(3, 7);
            swapIf(1, 5); swapIf(2, 6);
            swapIf(1, 4); swapIf(3, 6);
            swapIf(2, 4); swapIf(3, 5);
            swapIf(3, 4);
            break;
        case 7:
            swapIf(1, 2); swapIf(3, 4); swapIf(5, 6);
            swapIf(0, 2); swapIf(3, 5); swapIf(4, 6);
            swapIf(0, 1); swapIf(4, 5); swapIf(2, 6);
            swapIf(0, 4); swapIf(1, 5);
            swapIf(0, 3); swapIf(2, 5);
            swapIf(1, 3); swapIf(2, 4);
            swapIf(2, 3);
            break;
        case 6:
            swapIf(1, 2); swapIf(4, 5);
            swapIf(0, 2); swapIf(3, 5);
            swapIf(0, 1); swapIf(3, 4); swapIf(2, 5);
            swapIf(0, 3); swapIf(1, 4);
            swapIf(2, 4); swapIf(1, 3);
            swapIf(2, 3);
            break;
        case 5:
            swapIf(0, 1); swapIf(3, 4);
            swapIf(2, 4);
            swapIf(2, 3); swapIf(1, 4);
            swapIf(0, 3);
            swapIf(0, 2); swapIf(1, 3);
            swapIf(1, 2);
            break;
        case 4:
            swapIf(0, 1); swapIf(2, 3);
            swapIf(0, 2); swapIf(1, 3);
            swapIf(1, 2);
            break;
        default:
            break;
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
                std::merge(m_cache + A3.start, m_cache + A3.end, m_cache + B3.start, m_cache + B3.end, a + A1.start,
                           less);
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

void WikiSorter::MergeLevelInPlace(LevelIterator& iterator)
{
    // 1. Pull out two internal buffers of about sqrt(length) unique values each (one when
    //    the A blocks fit the cache). 2. For every A+B pair: split A into blocks, tag them
    //    with buffer values, roll them through B and merge each locally. 3. Sort the second
    //    buffer and redistribute both buffers.
    std::size_t blockSize = static_cast<std::size_t>(std::sqrt(static_cast<double>(iterator.length())));
    std::size_t bufferSize = iterator.length() / blockSize + 1;

    std::size_t index = 0;
    std::size_t last = 0;
    std::size_t count = 0;
    std::size_t pullIndex = 0;
    Range buffer1(0, 0);
    Range buffer2(0, 0);
    Range A, B;
    Pull pull[2];

    std::size_t find = bufferSize + bufferSize;
    bool findSeparately = false;
    if (blockSize <= m_cacheSize)
        find = bufferSize;
    else if (find > iterator.length()) {
        find = bufferSize;
        findSeparately = true;
    }

    auto notePull = [&](std::size_t to) {
        pull[pullIndex].range = Range(A.start, B.end);
        pull[pullIndex].count = count;
        pull[pullIndex].from = index;
        pull[pullIndex].to = to;
    };

    iterator.begin();
    while (!iterator.finished()) {
        A = iterator.nextRange();
        B = iterator.nextRange();

        // Unique values at the start of A.
        for (last = A.start, count = 1; count < find; last = index, ++count) {
            index = FindLastForward(a[last], Range(last + 1, A.end), find - count);
            if (index == A.end)
                break;
        }
        index = last;

        if (count >= bufferSize) {
            notePull(A.start);
            pullIndex = 1;
            if (count == bufferSize + bufferSize) {
                buffer1 = Range(A.start, A.start + bufferSize);
                buffer2 = Range(A.start + bufferSize, A.start + count);
                break;
            } else if (find == bufferSize + bufferSize) {
                buffer1 = Range(A.start, A.start + count);
                find = bufferSize;
            } else if (blockSize <= m_cacheSize) {
                buffer1 = Range(A.start, A.start + count);
                break;
            } else if (findSeparately) {
                buffer1 = Range(A.start, A.start + count);
                findSeparately = false;
            } else {
                buffer2 = Range(A.start, A.start + count);
                break;
            }
        } else if (pullIndex == 0 && count > buffer1.length()) {
            buffer1 = Range(A.start, A.start + count);
            notePull(A.start);
        }

        // Unique values at the end of B.
        for (last = B.end - 1, count = 1; count < find; last = index - 1, ++count) {
            index = FindFirstBackward(a[last], Range(B.start, last), find - count);
            if (index == B.start)
                break;
        }
        index = last;

        if (count >= bufferSize) {
            notePull(B.end);
            pullIndex = 1;
            if (count == bufferSize + bufferSize) {
                buffer1 = Range(B.end - count, B.end - bufferSize);
                buffer2 = Range(B.end - bufferSize, B.end);
                break;
            } else if (find == bufferSize + bufferSize) {
                buffer1 = Range(B.end - count, B.end);
                find = bufferSize;
            } else if (blockSize <= m_cacheSize) {
                buffer1 = Range(B.end - count, B.end);
                break;
            } else if (findSeparately) {
                buffer1 = Range(B.end - count, B.end);
                findSeparately = false;
            } else {
                // buffer2 comes from this B: the A buffer of the same pair must stop short of it.
                if (pull[0].range.start == A.start)
                    pull[0].range.end -= pull[1].count;
                buffer2 = Range(B.end - count, B.end);
                break;
            }
        } else if (pullIndex == 0 && count > buffer1.length()) {
            buffer1 = Range(B.end - count, B.end);
            notePull(B.end);
        }
    }

    // Pull the buffers out.
    for (pullIndex = 0; pullIndex < 2; ++pullIndex) {
        const std::size_t length = pull[pullIndex].count;
        if (pull[pullIndex].to < pull[pullIndex].from) {
            index = pull[pullIndex].from;
            for (count = 1; count < length; ++count) {
                index = FindFirstBackward(a[index - 1], Range(pull[pullIndex].to, pull[pullIndex].from - (count - 1)),
                                          length - count);
                const Range range(index + 1, pull[pullIndex].from + 1);
                Rotate(range.length() - count, range, true);
                pull[pullIndex].from = index + count;
            }
        } else if (pull[pullIndex].to > pull[pullIndex].from) {
            index = pull[pullIndex].from + 1;
            for (count = 1; count < length; ++count) {
                index = FindLastForward(a[index], Range(index, pull[pullIndex].to), length - count);
                const Range range(pull[pullIndex].from, index - 1);
                Rotate(count, range, true);
                pull[pullIndex].from = index - 1 - count;
            }
        }
    }

    bufferSize = buffer1.length();
    blockSize = iterator.length() / bufferSize + 1;

    iterator.begin();
    while (!iterator.finished()) {
        A = iterator.nextRange();
        B = iterator.nextRange();

        // Leave out the parts of A or B that hold the buffers.
        const std::size_t start = A.start;
        bool empty = false;
        for (int p = 0; p < 2 && !empty; ++p) {
            if (start != pull[p].range.start)
                continue;
            if (pull[p].from > pull[p].to) {
                A.start += pull[p].count;
                empty = A.length() == 0;
            } else if (pull[p].from < pull[p].to) {
                B.end -= pull[p].count;
                empty = B.length() == 0;
            }
        }
        if (empty)
            continue;

        if (less(a[B.end - 1], a[A.start])) {
            Rotate(A.length(), Range(A.start, B.end), true);
        } else if (less(a[A.end], a[A.end - 1])) {
            Range blockA(A.start, A.end);
            const Range firstA(A.start, A.start + blockA.length() % blockSize);

            // Tag each A block with a value of buffer1.
            std::size_t indexA = firstA.end;
            for (index = 0; indexA < blockA.end; ++index, indexA += blockSize)
                std::swap(a[buffer1.start + index], a[indexA]);

            Range lastA = firstA;
            Range lastB(0, 0);
            Range blockB(B.start, B.start + std::min(blockSize, B.length()));
            blockA.start += firstA.length();
            indexA = buffer1.start;

            if (lastA.length() <= m_cacheSize)
                std::copy(a + lastA.start, a + lastA.end, m_cache);
            else if (buffer2.length() > 0)
                BlockSwap(lastA.start, buffer2.start, lastA.length());

            if (blockA.length() > 0) {
                while (true) {
                    if ((lastB.length() > 0 && !less(a[lastB.end - 1], a[indexA])) || blockB.length() == 0) {
                        // Drop the smallest A block behind, splitting the previous B block.
                        const std::size_t splitB = BinaryFirst(a[indexA], lastB);
                        const std::size_t remainingB = lastB.end - splitB;

                        std::size_t minA = blockA.start;
                        for (std::size_t findA = minA + blockSize; findA < blockA.end; findA += blockSize)
                            if (less(a[findA], a[minA]))
                                minA = findA;
                        BlockSwap(blockA.start, minA, blockSize);

                        // Restore the tagged first value of the block.
                        std::swap(a[blockA.start], a[indexA]);
                        ++indexA;

                        if (lastA.length() <= m_cacheSize)
                            MergeExternal(lastA, Range(lastA.end, splitB));
                        else if (buffer2.length() > 0)
                            MergeInternal(lastA, Range(lastA.end, splitB), buffer2);
                        else
                            MergeInPlace(lastA, Range(lastA.end, splitB));

                        if (buffer2.length() > 0 || blockSize <= m_cacheSize) {
                            if (blockSize <= m_cacheSize)
                                std::copy(a + blockA.start, a + blockA.start + blockSize, m_cache);
                            else
                                BlockSwap(blockA.start, buffer2.start, blockSize);
                            // The A block's area holds values kept elsewhere now, so a block
                            // swap does the rotation's work.
                            BlockSwap(splitB, blockA.start + blockSize - remainingB, remainingB);
                        } else {
                            Rotate(blockA.start - splitB, Range(splitB, blockA.start + blockSize), true);
                        }

                        lastA = Range(blockA.start - remainingB, blockA.start - remainingB + blockSize);
                        lastB = Range(lastA.end, lastA.end + remainingB);

                        blockA.start += blockSize;
                        if (blockA.length() == 0)
                            break;
                    } else if (blockB.length() < blockSize) {
                        // The uneven last B block goes before the remaining A blocks; the cache
                        // may hold the previous A block, so it is not used here.
                        Rotate(blockB.start - blockA.start, Range(blockA.start, blockB.end), false);
                        lastB = Range(blockA.start, blockA.start + blockB.length());
                        blockA.start += blockB.length();
                        blockA.end += blockB.length();
                        blockB.end = blockB.start;
                    } else {
                        // Roll the leftmost A block to the end past the next B block.
                        BlockSwap(blockA.start, blockB.start, blockSize);
                        lastB = Range(blockA.start, blockA.start + blockSize);
                        blockA.start += blockSize;
                        blockA.end += blockSize;
                        blockB.start += blockSize;
                        if (blockB.end > B.end - blockSize)
                            blockB.end = B.end;
                        else
                            blockB.end += blockSize;
                    }
                }
            }

            if (lastA.length() <= m_cacheSize)
                MergeExternal(lastA, Range(lastA.end, B.end));
            else if (buffer2.length() > 0)
                MergeInternal(lastA, Range(lastA.end, B.end), buffer2);
            else
                MergeInPlace(lastA, Range(lastA.end, B.end));
        }
    }

    InsertionSort(buffer2);

    // Redistribute the buffers where their values belong.
    for (pullIndex = 0; pullIndex < 2; ++pullIndex) {
        std::size_t unique = pull[pullIndex].count * 2;
        if (pull[pullIndex].from > pull[pullIndex].to) {
            Range buffer(pull[pullIndex].range.start, pull[pullIndex].range.start + pull[pullIndex].count);
            while (buffer.length() > 0) {
                index = FindFirstForward(a[buffer.start], Range(buffer.end, pull[pullIndex].range.end), unique);
                const std::size_t amount = index - buffer.end;
                Rotate(buffer.length(), Range(buffer.start, index), true);
                buffer.start += amount + 1;
                buffer.end += amount;
                unique -= 2;
            }
        } else if (pull[pullIndex].from < pull[pullIndex].to) {
            Range buffer(pull[pullIndex].range.end - pull[pullIndex].count, pull[pullIndex].range.end);
            while (buffer.length() > 0) {
                index = FindLastBackward(a[buffer.end - 1], Range(pull[pullIndex].range.start, buffer.start), unique);
                const std::size_t amount = buffer.start - index;
                Rotate(amount, Range(index, buffer.end), true);
                buffer.start -= amount;
                buffer.end -= amount + 1;
                unique -= 2;
            }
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
