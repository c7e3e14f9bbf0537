#pragma once

namespace Vesk::DataModel {

// A text an information record owns: null, or a copy of a text. Records are copied wherever a
// description is handed on (tens of thousands while a mixer is built), and most of their names
// are short, so a text of up to kInlineLength bytes is kept inside the object and a longer one on
// the heap. Not thread-safe: it belongs to its record.
class CRecordText {
public:
    static constexpr int kInlineLength = 22;

    CRecordText() = default;
    explicit CRecordText(const char* text) { Assign(text); }
    CRecordText(const CRecordText& other) { Assign(other.Get()); }
    CRecordText& operator=(const CRecordText& other)
    {
        Assign(other.Get());
        return *this;
    }
    ~CRecordText() { Release(); }

    // Null when no text is held; valid until the next Assign or the end of this object.
    const char* Get() const;
    // Copies text (null holds none). text may be this object's own text or a part of it.
    void Assign(const char* text);

private:
    enum : char { kNone = 0, kInline = 1, kHeap = 2 };

    char Kind() const { return m_room[kKindByte]; }
    void Release();

    // Up to kInlineLength bytes and their terminator, or the address of a heap block; the last
    // byte tells which (or that no text is held).
    static constexpr int kKindByte = kInlineLength + 1;
    alignas(char*) char m_room[kInlineLength + 2] = {};
};

} // namespace Vesk::DataModel
