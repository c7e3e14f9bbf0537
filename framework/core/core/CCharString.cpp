/*
 * Implements an owned, null-terminated char buffer with editing, search and number parsing, and
 * free functions that do similar work on plain char pointers. m_count includes the terminator, so
 * "ab" has count 3, and 0 means that no text is held; readers go through GetString, which then
 * gives a shared empty text. The editing calls test the result against kMaxCharStringLength before
 * they change the text, so a refused edit leaves it as it was. Buffers come from new[] and go with
 * delete[], which Attach and Detach rely on when they exchange ownership with a caller.
 */
#include "framework/core/core/CCharString.h"

#include <cctype>
#include <charconv>
#include <climits>
#include <clocale>
#include <cstdarg>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <memory>
#include <string>

#include "framework/core/core/CCharStringTokenizer.h"

namespace Vesk::Core {

namespace {

// Has static storage, so pointers to it stay valid; it must never reach delete[] or be stored in
// m_items.
const char kEmptyText[] = "";

// The bases strtol accepts: 0 (from the prefix) or 2 to 36. Any other base parses nothing.
bool IsIntegerBase(int base)
{
    return base == 0 || (base >= 2 && base <= 36);
}

// One "C" locale object per thread, created on first use and freed when the thread ends,
// so that number parsing never depends on the user's decimal separator.
class CThreadCLocale {
public:
    ~CThreadCLocale()
    {
        // Nothing to free when Get was not called on this thread or newlocale failed.
        if (m_locale != nullptr)
            freelocale(m_locale);
    }
    locale_t Get()
    {
        // A failed newlocale leaves null, so the next call tries again.
        if (m_locale == nullptr)
            m_locale = newlocale(LC_ALL_MASK, "C", nullptr);
        return m_locale;
    }

private:
    locale_t m_locale = nullptr;
};

thread_local CThreadCLocale t_cLocale;

// A plain decimal ([+-]digits[.digits], at most kExactDigits digits, no exponent, nothing after it
// that would continue a number) read without the library: the digits are an integer a double holds
// exactly, and so is the power of ten it is divided by, so the one correctly rounded division
// gives the value strtod gives. Numbers in skins are mostly of this kind. False for anything else
// (out untouched), which the library reads.
bool ParsePlainDecimal(const char* text, double& out, const char*& end)
{
    constexpr int kExactDigits = 15; // below 2^53
    static constexpr double kPowersOfTen[kExactDigits + 1] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    const char* p = text;
    const bool negative = *p == '-';
    if (*p == '-' || *p == '+')
        ++p;
    // Leading blanks, ".5", "inf" and "nan" do not start with a digit and go to the library, and
    // so does "0x10", which strtod reads as hexadecimal.
    if (*p < '0' || *p > '9' || (p[0] == '0' && (p[1] == 'x' || p[1] == 'X')))
        return false;
    std::uint64_t digits = 0;
    int count = 0;
    int fraction = 0;
    // A long run of digits can wrap this unsigned sum; the value is then discarded, because count
    // exceeds kExactDigits.
    for (; *p >= '0' && *p <= '9'; ++p, ++count)
        digits = digits * 10 + static_cast<unsigned>(*p - '0');
    // A point with no digits after it is still consumed, as strtod does: "3." reads two
    // characters.
    if (*p == '.') {
        for (++p; *p >= '0' && *p <= '9'; ++p, ++count, ++fraction)
            digits = digits * 10 + static_cast<unsigned>(*p - '0');
    }
    // Leading zeros count as digits too. Past this test fraction is at most 15, so it stays inside
    // the table.
    if (count > kExactDigits || *p == 'e' || *p == 'E')
        return false;
    // For "-12.50", digits is 1250 and fraction 2, so 1250 / 100 gives 12.5. The sign is applied
    // to the double, which lets "-0" become negative zero as with strtod.
    const double magnitude = static_cast<double>(digits) / kPowersOfTen[fraction];
    out = negative ? -magnitude : magnitude;
    end = p;
    return true;
}

double ParseCDouble(const char* text, char** end)
{
    if (locale_t c = t_cLocale.Get())
        return strtod_l(text, end, c);
    return std::strtod(text, end); // no locale object: the best we can do
}

// The bound is the capacity, not the count, so a pointer into the unused slots counts as inside as
// well.
bool IsInside(const char* p, const char* buffer, int capacity)
{
    return buffer != nullptr && p >= buffer && p < buffer + capacity;
}

// Only the upper end is clamped: callers pass an end minus its start, which is not negative.
int SaturatedCount(std::ptrdiff_t count)
{
    return count > INT_MAX ? INT_MAX : static_cast<int>(count);
}

// The length of a text when it is within the cap (reading at most one byte past it), else -1.
int CappedLength(const char* text)
{
    const size_t length = strnlen(text, static_cast<size_t>(kMaxCharStringLength) + 1);
    return length > static_cast<size_t>(kMaxCharStringLength) ? -1 : static_cast<int>(length);
}

// Whether a length plus an addition stays within the cap (neither is negative).
bool FitsCap(int length, size_t addition)
{
    // Subtracting from the cap avoids a sum that could overflow. length must itself be within the
    // cap, or the difference turns negative and converts to a huge size.
    return addition <= static_cast<size_t>(kMaxCharStringLength - length);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Construction and assignment

CCharString::CCharString(const char* text)
{
    SetString(text, true);
}

// With adopt the string takes over a new[] buffer, and the -1 makes Attach derive the capacity
// from the text. Without it the text is copied and the buffer stays the caller's.
CCharString::CCharString(char* buffer, bool adopt)
{
    if (adopt)
        Attach(buffer, -1);
    else
        SetString(buffer, true);
}

CCharString::CCharString(const CCharString& other) : Base()
{
    if (!other.IsEmpty())
        SetString(other.GetString(), true);
}

// Returns false, with the old text kept, when text is over the cap. Null is not an error: it
// leaves the string unset.
bool CCharString::SetString(const char* text, bool allowShrink)
{
    if (text == nullptr) {
        m_count = 0;
        // allowShrink plays no part here: null frees a buffer of two or more slots whatever it
        // says, while a single slot is kept.
        if (m_capacity >= 2) {
            delete[] m_items;
            m_items = nullptr;
            m_capacity = 0;
        }
        return true;
    }
    const int length = CappedLength(text);
    if (length < 0)
        return false;
    const int count = length + 1;
    int target = m_capacity;
    // True means that the text must move to a buffer of target slots. count includes the
    // terminator, so "abc" asks for 4.
    if (m_growth.ComputeCapacity(m_capacity, count, allowShrink, target)) {
        // The text may lie in our own buffer: copy it before the old buffer goes.
        std::unique_ptr<char[]> fresh(NewElements(target));
        std::memcpy(fresh.get(), text, static_cast<size_t>(count));
        delete[] m_items;
        m_items = fresh.release();
        m_capacity = target;
    } else {
        // The text may overlap the buffer, as when a string is set to its own tail, so memcpy
        // would not do.
        std::memmove(m_items, text, static_cast<size_t>(count));
    }
    m_count = count;
    return true;
}

bool CCharString::SetFromString(const CCharString& other, bool allowShrink)
{
    // An empty source gives an empty text with its terminator, not the unset state that null would
    // give.
    return SetString(other.IsEmpty() ? kEmptyText : other.GetString(), allowShrink);
}

CCharString& CCharString::AssignString(const CCharString& other)
{
    if (this != &other)
        SetFromString(other, true);
    return *this;
}

// A text over the cap leaves the old one in place; SetString is the call that reports this.
CCharString& CCharString::AssignText(const char* text)
{
    SetString(text, true);
    return *this;
}

// Takes ownership of a new[] buffer holding terminated text. capacity excludes the terminator; a
// value outside 0 .. kMaxCharStringLength means that the text's own size is used. Null unsets the
// string and succeeds. False means the text was over the cap, and the buffer has then been freed,
// so the caller must not touch it again.
bool CCharString::Attach(char* buffer, int capacity)
{
    // The buffer already held may be attached again, and must then survive to be measured below.
    if (buffer != m_items)
        delete[] m_items;
    m_items = buffer;
    const int length = buffer != nullptr ? CappedLength(buffer) : -1;
    if (length < 0) {
        delete[] m_items;
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
        return buffer == nullptr;
    }
    m_count = length + 1;
    // For the text "abc", a capacity of 10 gives 11 slots with a count of 4; -1 gives 4 for both.
    m_capacity = capacity >= 0 && capacity <= kMaxCharStringLength ? capacity + 1 : m_count;
    int target = m_capacity;
    // A target that is not larger is ignored, so the adopted buffer stays in use.
    if (m_growth.ComputeCapacity(m_capacity, m_count, false, target) && target > m_capacity)
        Reallocate(m_count, target);
    return true;
}

// The caller must free the result with delete[]; it is null when no buffer was held. The string is
// unset afterwards and can be used again.
char* CCharString::Detach()
{
    char* buffer = m_items;
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
    return buffer;
}

void CCharString::Reserve(int length, bool allowShrink)
{
    // length excludes the terminator, so 10 asks for 11 slots. The two tests below raise the
    // request until the present text, or at least a terminator, fits.
    int needed = (length < kMaxCharStringLength ? length : kMaxCharStringLength) + 1;
    if (needed < m_count)
        needed = m_count;
    if (needed < 1)
        needed = 1;
    int target = m_capacity;
    if (m_growth.ComputeCapacity(m_capacity, needed, allowShrink, target))
        Reallocate(m_count, target);
    // An unset string becomes an empty one, so the reserved buffer holds terminated text.
    if (m_count == 0) {
        m_items[0] = '\0';
        m_count = 1;
    }
}

// Without allowShrink only the count is reset: the buffer and its old bytes stay for reuse, which
// is why GetString goes by m_count rather than m_items.
void CCharString::Clear(bool allowShrink)
{
    m_count = 0;
    if (allowShrink && m_capacity >= 2) {
        delete[] m_items;
        m_items = nullptr;
        m_capacity = 0;
    }
}

void CCharString::Truncate(int length, bool allowShrink)
{
    if (length < 0)
        length = 0;
    if (GetLength() > length) {
        // The terminator goes in first so that it is part of the text if SetCount moves it.
        // Cutting "hello" to 2 writes index 2 and sets the count to 3.
        m_items[length] = '\0';
        SetCount(length + 1, allowShrink);
    }
}

// ---------------------------------------------------------------------------------------
// Access

const char* CCharString::GetString() const
{
    return m_count > 0 ? m_items : kEmptyText;
}

// An index equal to the length is valid and points at the terminator. The pointer leads into the
// buffer, so an edit that moves the buffer invalidates it.
const char* CCharString::GetTextFrom(int index) const
{
    if (index < 0 || index > GetLength())
        return kEmptyText;
    return GetString() + index;
}

// The caller owns the copy and frees it with delete[]. An unset string gives a buffer with just
// the terminator, whereas DuplicateText returns null for null.
char* CCharString::Duplicate() const
{
    const int length = GetLength();
    char* copy = new char[static_cast<size_t>(length) + 1];
    std::memcpy(copy, GetString(), static_cast<size_t>(length) + 1);
    return copy;
}

// ---------------------------------------------------------------------------------------
// Comparison

bool CCharString::Equals(const CCharString& other) const
{
    // Unset and empty strings are equal, as GetString gives an empty text for both.
    return std::strcmp(GetString(), other.GetString()) == 0;
}

// Null equals an empty string here, unlike in TextEquals, where null equals only null.
bool CCharString::EqualsText(const char* text) const
{
    return std::strcmp(GetString(), TextOrEmpty(text)) == 0;
}

bool CCharString::IsLess(const CCharString& other) const
{
    // Orders by byte value without regard to the locale, so "Z" comes before "a".
    return std::strcmp(GetString(), other.GetString()) < 0;
}

// ---------------------------------------------------------------------------------------
// Editing

bool CCharString::Append(const char* text, bool allowShrink)
{
    // Returns before SetCount is reached, so an unset string stays unset. AppendN with a count of
    // 0 would leave an empty, terminated text instead.
    if (IsEmptyText(text))
        return true;
    const int length = CappedLength(text);
    return length >= 0 && AppendN(text, length, allowShrink);
}

bool CCharString::AppendString(const CCharString& other, bool allowShrink)
{
    return AppendN(other.GetString(), other.GetLength(), allowShrink);
}

// bytes needs no terminator but must have count readable characters. Over the cap, or with a
// negative count, it returns false before anything changes.
bool CCharString::AppendN(const char* bytes, int count, bool allowShrink)
{
    if (count < 0 || !FitsCap(GetLength(), static_cast<size_t>(count)))
        return false;
    // Appending a piece of ourselves: keep a copy, the buffer may move.
    std::string own;
    if (IsInside(bytes, m_items, m_capacity)) {
        own.assign(bytes, static_cast<size_t>(count));
        bytes = own.data();
    }
    const int length = GetLength();
    // Appending "cd" to "ab" sets the count to 5, writes the bytes at 2 and 3 and the terminator
    // at 4.
    SetCount(length + count + 1, allowShrink);
    if (count > 0)
        std::memcpy(m_items + length, bytes, static_cast<size_t>(count));
    m_items[length + count] = '\0';
    return true;
}

// position may equal the length, which appends. A null text, a position out of range or a result
// over the cap returns false.
bool CCharString::Insert(const char* text, int position)
{
    const int length = GetLength();
    if (text == nullptr || position < 0 || position > length)
        return false;
    const int insertedLength = CappedLength(text);
    if (insertedLength < 0 || !FitsCap(length, static_cast<size_t>(insertedLength)))
        return false;
    // Both pieces are copied out first: text may point into this string, and SetCount may move the
    // buffer.
    const std::string inserted(text, static_cast<size_t>(insertedLength));
    const std::string tail(GetString() + position);
    const int newCount = length + static_cast<int>(inserted.size()) + 1;
    SetCount(newCount, false);
    // Inserting "XY" at 1 in "abc" gives a count of 6: "XY" lands at 1 and 2, then the tail "bc"
    // with its terminator at 3 to 5.
    std::memcpy(m_items + position, inserted.data(), inserted.size());
    std::memcpy(m_items + position + inserted.size(), tail.c_str(), tail.size() + 1);
    return true;
}

void CCharString::Left(const CCharString& source, int count, bool allowShrink)
{
    if (count <= 0) {
        SetString(nullptr, allowShrink);
        return;
    }
    const int length = source.GetLength() < count ? source.GetLength() : count;
    // Clearing would empty the source before it is read, so a string taken from itself is cut in
    // place.
    if (&source == this) {
        Truncate(length, allowShrink);
        return;
    }
    Clear(false);
    AppendN(source.GetString(), length, allowShrink);
}

// Both indexes are inclusive: 1 to 3 of "hello" is "ell". A negative from starts at 0, and out may
// be this string.
void CCharString::GetSubString(int from, int to, CCharString& out) const
{
    const int length = GetLength();
    if (from < 0)
        from = 0;
    if (from >= length) {
        out.SetString(nullptr, true);
        return;
    }
    // Only -1 stands for the end; another negative to lies below from and gives an empty result.
    if (to == -1 || to >= length)
        to = length - 1;
    if (to < from) {
        out.Clear(false);
        return;
    }
    // Clearing out first would empty the source here, so the piece is set aside.
    if (&out == this) {
        const std::string piece(GetString() + from, static_cast<size_t>(to - from + 1));
        out.SetString(piece.c_str(), true);
        return;
    }
    out.Clear(false);
    out.AppendN(GetString() + from, to - from + 1, true);
}

// Replaces matches from left to right and returns how many there were. The result is built aside,
// so the arguments may point into this string, and a result over the cap returns 0 with the text
// unchanged.
int CCharString::ReplaceAll(const char* pattern, const char* replacement)
{
    const int occurrences = CountOccurrences(pattern);
    if (occurrences == 0)
        return 0;
    const size_t patternLength = std::strlen(pattern);
    const char* source = GetString();
    std::string result;
    for (const char* p = source;;) {
        const char* hit = std::strstr(p, pattern);
        if (hit == nullptr) {
            result.append(p);
            break;
        }
        result.append(p, static_cast<size_t>(hit - p));
        result.append(TextOrEmpty(replacement));
        // Continues behind the match in the source, so replacement text is not searched again: "a"
        // replaced by "aa" in "aba" ends with "aabaa" and returns 2.
        p = hit + patternLength;
        // Tested after each match, so the build stops soon after passing the cap.
        if (result.size() > static_cast<size_t>(kMaxCharStringLength))
            return 0;
    }
    if (result.size() > static_cast<size_t>(kMaxCharStringLength))
        return 0;
    delete[] m_items;
    m_items = nullptr;
    m_count = 0;
    m_capacity = 0;
    // An empty result leaves the string unset; any other gets a buffer of exactly its size,
    // without asking the growth strategy.
    if (!result.empty()) {
        const int count = static_cast<int>(result.size()) + 1;
        m_items = new char[static_cast<size_t>(count)];
        std::memcpy(m_items, result.c_str(), static_cast<size_t>(count));
        m_count = count;
        m_capacity = count;
    }
    return occurrences;
}

void CCharString::ToLower()
{
    // The cast matters because tolower is undefined for negative values other than EOF. It works
    // byte by byte and follows the current C locale.
    for (int i = 0; i < GetLength(); ++i)
        m_items[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(m_items[i])));
}

bool CCharString::Format(const char* format, ...)
{
    // Format into a scratch buffer first: the arguments may point into our own text.
    char stackBuffer[512];
    va_list arguments;
    va_start(arguments, format);
    va_list again;
    // The first vsnprintf uses up its argument list, so a second pass needs a copy.
    va_copy(again, arguments);
    const int length = std::vsnprintf(stackBuffer, sizeof stackBuffer, format, arguments);
    va_end(arguments);
    if (length < 0 || length > kMaxCharStringLength) {
        va_end(again);
        return false;
    }
    std::unique_ptr<char[]> heapBuffer;
    const char* formatted = stackBuffer;
    // length excludes the terminator: 511 characters fit the stack buffer, while 512 are formatted
    // again on the heap.
    if (static_cast<size_t>(length) >= sizeof stackBuffer) {
        heapBuffer.reset(new char[static_cast<size_t>(length) + 1]);
        std::vsnprintf(heapBuffer.get(), static_cast<size_t>(length) + 1, format, again);
        formatted = heapBuffer.get();
    }
    va_end(again);
    SetCount(length + 1, false);
    std::memcpy(m_items, formatted, static_cast<size_t>(length) + 1);
    return true;
}

// ---------------------------------------------------------------------------------------
// Search

int CCharString::FindChar(char ch, int start) const
{
    return FindCharInText(GetString(), ch, start);
}

int CCharString::FindText(const char* pattern, int start) const
{
    return FindTextInText(GetString(), pattern, start);
}

int CCharString::FindLastChar(char ch, int start) const
{
    const int length = GetLength();
    // A start out of range means the end. A start of 0 looks at the first character only, whereas
    // FindLastCharInText takes 0 as the end.
    if (start < 0 || start > length)
        start = length;
    const char* text = GetString();
    for (int i = start; i >= 0; --i)
        if (text[i] == ch)
            return i;
    return -1;
}

int CCharString::CountOccurrences(const char* pattern) const
{
    return CountTextOccurrences(GetString(), pattern);
}

// ---------------------------------------------------------------------------------------
// Numbers

bool CCharString::ToInt(int& out, int base) const
{
    if (!IsIntegerBase(base)) {
        out = 0;
        return false;
    }
    const char* text = GetString();
    char* end = nullptr;
    const long value = std::strtol(text, &end, base);
    out = static_cast<int>(value);
    // Trailing text is accepted: "12px" gives 12 and true. Without digits end stays at text and
    // out is 0.
    return end != text;
}

bool CCharString::ToNumber(double& out) const
{
    out = 0.0;
    if (IsEmpty())
        return false;
    // A leading number is enough, as ParseDouble returns the characters it read. out is 0.0 when
    // this returns false.
    return ParseDouble(GetString(), out) > 0;
}

// ---------------------------------------------------------------------------------------
// Free functions

bool IsEmptyText(const char* text)
{
    return text == nullptr || text[0] == '\0';
}

int TextLength(const char* text)
{
    if (text == nullptr)
        return 0;
    const size_t length = std::strlen(text);
    return length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
}

const char* TextOrEmpty(const char* text)
{
    return text == nullptr ? kEmptyText : text;
}

bool TextEquals(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp(a, b) == 0;
}

bool TextEqualsN(const char* a, const char* b, int count)
{
    // Null is settled before count, so null against a text is false even for a count of 0.
    if (a == nullptr || b == nullptr)
        return a == b;
    if (count <= 0)
        return true;
    return std::strncmp(a, b, static_cast<size_t>(count)) == 0;
}

char* DuplicateText(const char* text)
{
    if (text == nullptr)
        return nullptr;
    const size_t size = std::strlen(text) + 1;
    char* copy = new char[size];
    std::memcpy(copy, text, size);
    return copy;
}

// holder must own a new[] text or be null. The copy is made before the old text goes, so text may
// point into it; a null text leaves holder null.
void ReplaceText(char*& holder, const char* text)
{
    if (text == holder)
        return;
    char* copy = DuplicateText(text);
    delete[] holder;
    holder = copy;
}

void CapitalizeFirst(char* text)
{
    if (text != nullptr && text[0] != '\0')
        text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
}

void ToUpperText(char* text)
{
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text)
        *text = static_cast<char>(std::toupper(static_cast<unsigned char>(*text)));
}

int CountChar(const char* text, char ch)
{
    if (text == nullptr || ch == '\0')
        return 0;
    int count = 0;
    for (; *text != '\0'; ++text)
        if (*text == ch)
            ++count;
    return count;
}

int CountTextOccurrences(const char* text, const char* pattern)
{
    if (text == nullptr || IsEmptyText(pattern))
        return 0;
    const size_t patternLength = std::strlen(pattern);
    int count = 0;
    // Skips the whole match, so matches do not overlap: "aa" occurs once in "aaa" and twice in
    // "aaaa". ReplaceAll steps the same way.
    for (const char* hit = std::strstr(text, pattern); hit != nullptr; hit = std::strstr(hit + patternLength, pattern))
        ++count;
    return count;
}

int FindCharInText(const char* text, char ch, int start)
{
    const int length = TextLength(text);
    if (text == nullptr || start < 0 || start > length)
        return -1;
    // The terminator is included, so searching for '\0' returns the length.
    for (int i = start; i <= length; ++i)
        if (text[i] == ch)
            return i;
    return -1;
}

int FindTextInText(const char* text, const char* pattern, int start)
{
    const int length = TextLength(text);
    // A null text has length 0 and is turned away here as well. An empty pattern is found at
    // start.
    if (start < 0 || start >= length || pattern == nullptr)
        return -1;
    const char* hit = std::strstr(text + start, pattern);
    return hit == nullptr ? -1 : static_cast<int>(hit - text);
}

// Returns the text's length when none of the characters follows, and -1 only when start is outside
// the text. In "a,b;c", looking for ",;" from 2 gives 3.
int FindAnyOf(const char* text, const char* characters, int start)
{
    const int length = TextLength(text);
    if (start < 0 || start >= length)
        return -1;
    return start + static_cast<int>(std::strcspn(text + start, TextOrEmpty(characters)));
}

int FindLastCharInText(const char* text, char ch, int start)
{
    if (text == nullptr)
        return -1;
    const int length = TextLength(text);
    if (start <= 0 || start > length)
        start = length;
    for (int i = start; i >= 0; --i)
        if (text[i] == ch)
            return i;
    return -1;
}

int CommonPrefixLength(const char* a, const char* b)
{
    if (a == nullptr || b == nullptr)
        return 0;
    int length = 0;
    // Needs no test for the end of b: where b ends first, its terminator differs from a's
    // character.
    while (a[length] != '\0' && a[length] == b[length])
        ++length;
    return length;
}

// Returns the characters read, leading blanks and sign included: " 12px" gives 3. Null or a bad
// base leaves out untouched, while a text without digits sets it to 0.
int ParseInt(const char* text, int& out, int base)
{
    if (text == nullptr || !IsIntegerBase(base))
        return 0;
    char* end = nullptr;
    const long value = std::strtol(text, &end, base);
    out = static_cast<int>(value);
    return SaturatedCount(end - text);
}

// Returns the characters read, 0 for none. "2.5px" takes the plain path and gives 3; "1.5e3" goes
// to the library, giving 1500 and 5. Null leaves out untouched.
int ParseDouble(const char* text, double& out)
{
    if (text == nullptr)
        return 0;
    const char* plainEnd = nullptr;
    if (ParsePlainDecimal(text, out, plainEnd))
        return SaturatedCount(plainEnd - text);
    char* end = nullptr;
    out = ParseCDouble(text, &end);
    return SaturatedCount(end - text);
}

bool HasWildcards(const char* text)
{
    return text != nullptr && std::strpbrk(text, "*?") != nullptr;
}

bool ContainsItem(const char* item, const char* list, char separator)
{
    if (IsEmptyText(item) || list == nullptr)
        return false;
    const size_t itemLength = std::strlen(item);
    if (std::strlen(list) < itemLength)
        return false;
    // Looking for "b" in "ab,b" with ',' rejects the hit at 1, which follows 'a', and accepts the
    // one at 3. Moving on by one character also finds hits that overlap a rejected one.
    for (const char* hit = std::strstr(list, item); hit != nullptr; hit = std::strstr(hit + 1, item)) {
        // Comparing with list first keeps hit[-1] from reading before the text.
        const bool startsEntry = hit == list || hit[-1] == separator;
        const char after = hit[itemLength];
        if (startsEntry && (after == '\0' || after == separator))
            return true;
    }
    return false;
}

// Text and pattern both end at '\0' or at terminator, so an entry inside a separated list can be
// matched in place. Ignoring case covers A to Z only.
bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive, char terminator)
{
    text = TextOrEmpty(text);
    pattern = TextOrEmpty(pattern);
    auto ended = [terminator](char c) { return c == '\0' || c == terminator; };
    auto fold = [caseSensitive](char c) {
        return (!caseSensitive && c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    };
    // Greedy match with one resume point after the latest star: on a mismatch the star
    // swallows one more byte. This is complete for '*' and '?' patterns.
    int t = 0;
    int p = 0;
    int starPattern = -1;
    int starText = -1;
    while (!ended(text[t])) {
        const char pc = pattern[p];
        if (!ended(pc) && pc == '*') {
            starPattern = ++p;
            starText = t;
            continue;
        }
        if (!ended(pc) && (pc == '?' || fold(pc) == fold(text[t]))) {
            ++p;
            ++t;
            continue;
        }
        if (starPattern < 0)
            return false;
        // Matching "abcb" with "a*b", the pattern first runs out at 'c'; the star then takes "b"
        // and next "bc", and the last 'b' matches.
        p = starPattern;
        t = ++starText;
    }
    // Stars left over match nothing; any other remaining pattern character means no match.
    while (!ended(pattern[p]) && pattern[p] == '*')
        ++p;
    return ended(pattern[p]);
}

// Finds the pattern's literal pieces in text in order and joins what lies between them with the
// replacement's pieces. With pattern pieces "foo_" and ".png" and replacement pieces "x" and "y",
// "foo_bar.png" gives "x", then "bar" from 4 to 7, then "y": "xbary".
CCharString RewriteWildcards(const char* text, const char* pattern, const char* replacement, char wildcard, bool oneCharForEmpty)
{
    CCharString result;
    const char* source = TextOrEmpty(text);
    const int sourceLength = TextLength(source);
    const CCharString patternString(pattern);
    const CCharString replacementString(replacement);
    CCharStringTokenizer patternPieces(patternString, wildcard);
    CCharStringTokenizer replacementPieces(replacementString, wildcard);
    patternPieces.First();
    replacementPieces.First();

    // Appends what a wildcard covered; positions outside the text (a text that does not
    // match the pattern) append nothing rather than read past it.
    auto appendCovered = [&](int from, int to) {
        if (to > sourceLength)
            to = sourceLength;
        if (from >= 0 && to >= 0 && to >= from)
            result.AppendN(source + from, to - from);
    };

    int position = -1;
    if (!patternPieces.IsEnd()) {
        const CCharString& piece = patternPieces.GetToken();
        // When the piece is found, this is the index just behind it, where the first wildcard
        // starts to cover text.
        position = FindTextInText(source, piece.GetString(), 0) + piece.GetLength();
        patternPieces.Next();
    }
    while (!patternPieces.IsEnd() && !replacementPieces.IsEnd()) {
        result.AppendString(replacementPieces.GetToken());
        int end;
        if (!patternPieces.GetToken().IsEmpty()) {
            end = FindTextInText(source, patternPieces.GetToken().GetString(), position > 0 ? position : 0);
        } else if (oneCharForEmpty) {
            // The wildcard before an empty piece covers exactly one character in this mode.
            end = position + 1;
        } else {
            patternPieces.Next();
            // An empty piece with another after it covers nothing: position stays, so a later
            // piece takes the whole stretch. As the last piece it covers the rest of the text.
            if (!patternPieces.IsEnd()) {
                replacementPieces.Next();
                continue;
            }
            end = sourceLength;
        }
        appendCovered(position, end);
        position = end + patternPieces.GetToken().GetLength();
        patternPieces.Next();
        replacementPieces.Next();
    }
    // Once the pattern has run out, the remaining replacement pieces follow with no text between
    // them; this also adds the piece behind the last wildcard.
    for (; !replacementPieces.IsEnd(); replacementPieces.Next())
        result.AppendString(replacementPieces.GetToken());
    return result;
}

void IntToString(int value, CCharString& out, bool allowShrink)
{
    // to_chars never uses the locale, so there is no thousands separator.
    char digits[16];
    // A 32-bit int needs at most 11 characters, as in "-2147483648". The range stops one short of
    // the buffer because to_chars writes no terminator.
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits - 1, value);
    if (error != std::errc())
        return;
    *end = '\0';
    out.SetString(digits, allowShrink);
}

} // namespace Vesk::Core
