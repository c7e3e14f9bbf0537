#pragma once

#include "framework/core/events/CEventProvider.h"
#include "framework/graphics/IFontDescription.h"

#include <cstdint>
#include <string>

namespace Vesk::Graphics {

// The font record with its change provider. Used by one thread at a time.
class CFontDescription : public virtual IFontDescription {
public:
    CFontDescription() = default;
    explicit CFontDescription(const IFontDescription& other) { CopyFrom(other); }
    CFontDescription(const CFontDescription& other) : IFontDescription() { CopyFrom(other); }
    CFontDescription& operator=(const CFontDescription& other)
    {
        CopyFrom(other);
        return *this;
    }
    ~CFontDescription() override = default;

    void SetFaceName(const char* name) override;
    const char* GetFaceName() const override { return m_faceName.c_str(); }
    void SetSize(int size, int unit) override;
    int GetSize() const override { return m_size; }
    int GetSizeUnit() const override { return m_sizeUnit; }
    void SetQuality(int quality) override { SetMember(m_quality, quality); }
    int GetQuality() const override { return m_quality; }
    void SetWeight(int weight) override { SetMember(m_weight, weight); }
    int GetWeight() const override { return m_weight; }
    void SetItalic(bool italic) override { SetMember(m_italic, italic); }
    bool IsItalic() const override { return m_italic; }
    void SetUnderline(bool underline) override { SetMember(m_underline, underline); }
    bool IsUnderline() const override { return m_underline; }
    void SetStyleFlag(bool flag) override { SetMember(m_styleFlag, flag); }
    bool GetStyleFlag() const override { return m_styleFlag; }

    // Copies every member and notifies once, unless other is the same font by KeyEquals.
    void CopyFrom(const IFontDescription& other);
    // Copies a default description into this one.
    void Reset() { CopyFrom(CFontDescription()); }
    Core::CEventProvider& GetChangeEvent() { return m_changed; }
    // How many changes this record has notified: an owner that only needs to know whether it
    // changed since it looked compares this instead of listening.
    [[nodiscard]] std::uint64_t GetChangeCount() const { return m_changes; }

    // The key equality of the font manager: face names, point sizes, weights and italic flags equal.
    static bool KeyEquals(const IFontDescription& a, const IFontDescription& b);
    // 64-bit FNV-1a over the face name.
    static std::uint64_t KeyHash(const IFontDescription& description);

private:
    template <class T>
    void SetMember(T& member, T value)
    {
        if (member == value)
            return;
        member = value;
        NotifyChanged();
    }
    void NotifyChanged()
    {
        ++m_changes;
        m_changed.Notify();
    }

    // A string of its own, so that the usual short face names take no allocation in a copy.
    std::string m_faceName;
    int m_size = 0;
    int m_quality = kFontQualityAntiAlias;
    int m_weight = 400;
    bool m_italic = false;
    bool m_underline = false;
    bool m_styleFlag = false;
    int m_sizeUnit = kFontSizeInPoints;
    Core::CEventProvider m_changed;
    std::uint64_t m_changes = 0;
};

// ceil(cellSize x 0.75).
int ToPointSize(int cellSize);

} // namespace Vesk::Graphics
