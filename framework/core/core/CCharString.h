#pragma once
#include "framework/core/core/TDynamicVector.h"

namespace Vesk::Core {

// The framework's owned text: a byte vector with geometric growth that keeps its contents
// when it reallocates. The count includes the terminator; a count of 0 or 1 is the empty
// string, whose text is a shared empty literal (never the possibly stale buffer).
// Lengths and indexes count bytes; there is no multi-byte awareness.
//
// Lengths are ints and never wrap: a text is at most kMaxCharStringLength bytes. An operation that
// would make the string longer (setting, attaching, appending, inserting, replacing or formatting)
// fails, returns false and leaves the string as it was; a text handed over is read only up to one
// byte past the cap.
inline constexpr int kMaxCharStringLength = (1 << 30) - 1;

class CCharString : public TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier> {
    using Base = TDynamicVector<char, CExpGrowthStrategy, TMemoryCopier>;

public:
    CCharString() = default;
    CCharString(const char* text);
    // adopt: take ownership of an array-new buffer (as Attach (buffer, -1)); else copy it.
    CCharString(char* buffer, bool adopt);
    CCharString(const CCharString& other);
    CCharString(CCharString&& other) noexcept = default;
    CCharString& operator=(const CCharString& other) { return AssignString(other); }
    CCharString& operator=(CCharString&& other) noexcept = default;
    ~CCharString() override = default;

    // Construction and assignment.
    bool SetString(const char* text, bool allowShrink = true);
    bool SetFromString(const CCharString& other, bool allowShrink = true);
    CCharString& AssignString(const CCharString& other);
    CCharString& AssignText(const char* text);
    // A buffer holding a text longer than the cap is freed and the string left empty (false).
    bool Attach(char* buffer, int capacity = -1);
    char* Detach();
    // A length beyond the cap reserves the cap.
    void Reserve(int length, bool allowShrink = false);
    void Clear(bool allowShrink = true);
    void Truncate(int length, bool allowShrink = true);

    // Access.
    const char* GetString() const;
    char* GetBuffer() { return m_items; }
    const char* GetBuffer() const { return m_items; }
    int GetLength() const { return m_count > 0 ? m_count - 1 : 0; }
    int GetMaxLength() const { return m_capacity > 0 ? m_capacity - 1 : 0; }
    bool IsEmpty() const { return m_count == 0 || m_items[0] == '\0'; }
    const char* GetTextFrom(int index) const;
    char* Duplicate() const;

    // Comparison in strcmp byte order; empty strings and null texts compare as "".
    bool Equals(const CCharString& other) const;
    bool Differs(const CCharString& other) const { return !Equals(other); }
    bool EqualsText(const char* text) const;
    bool DiffersFromText(const char* text) const { return !EqualsText(text); }
    bool IsLess(const CCharString& other) const;

    // Editing. Appends default to keeping the capacity, so that a Reserve stays effective.
    bool Append(const char* text, bool allowShrink = false);
    bool AppendString(const CCharString& other, bool allowShrink = false);
    bool AppendN(const char* bytes, int count, bool allowShrink = false);
    bool Insert(const char* text, int position);
    void Left(const CCharString& source, int count, bool allowShrink = true);
    void GetSubString(int from, int to, CCharString& out) const;
    // The number of occurrences replaced; 0, the string unchanged, when the result would pass the cap.
    int ReplaceAll(const char* pattern, const char* replacement);
    void ToLower();
    bool Format(const char* format, ...) __attribute__((format(printf, 2, 3)));

    // Search; -1 when nothing is found.
    int FindChar(char ch, int start = 0) const;
    int FindText(const char* pattern, int start = 0) const;
    int FindLastChar(char ch, int start = -1) const;
    int CountOccurrences(const char* pattern) const;

    // Numbers (parsing is in the "C" locale whatever the process locale). A base other than 0 or 2..36
    // is refused: false, out 0.
    [[nodiscard]] bool ToInt(int& out, int base = 10) const;
    bool ToNumber(double& out) const;
};

// Free functions over NUL-terminated texts; null texts are accepted as stated per function.
bool IsEmptyText(const char* text);
// The length in bytes, saturated at INT_MAX (a longer text never gives a negative length).
int TextLength(const char* text);
const char* TextOrEmpty(const char* text);
bool TextEquals(const char* a, const char* b);
bool TextEqualsN(const char* a, const char* b, int count);
char* DuplicateText(const char* text);
void ReplaceText(char*& holder, const char* text);
void CapitalizeFirst(char* text);
void ToUpperText(char* text);
int CountChar(const char* text, char ch);
int CountTextOccurrences(const char* text, const char* pattern);
int FindCharInText(const char* text, char ch, int start = 0);
int FindTextInText(const char* text, const char* pattern, int start = 0);
int FindAnyOf(const char* text, const char* characters, int start = 0);
int FindLastCharInText(const char* text, char ch, int start = -1);
int CommonPrefixLength(const char* a, const char* b);
// The number of characters consumed; 0 (out untouched) for a null text or a base other than 0 or 2..36.
int ParseInt(const char* text, int& out, int base = 10);
int ParseDouble(const char* text, double& out);
bool HasWildcards(const char* text);
bool ContainsItem(const char* item, const char* list, char separator);
bool MatchWildcard(const char* text, const char* pattern, bool caseSensitive = true, char terminator = '\0');
CCharString RewriteWildcards(const char* text, const char* pattern, const char* replacement, char wildcard, bool oneCharForEmpty);
void IntToString(int value, CCharString& out, bool allowShrink = true);

} // namespace Vesk::Core
