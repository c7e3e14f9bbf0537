#pragma once

#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/IFont.h"

#include <cstdint>

namespace Vesk::Graphics {

class CFontManager;

// A font that borrows its native font from a font manager: lazily, and gives it back when its
// description has changed (at the next use) and when it is destroyed. Used by one thread at a
// time. The description is its own: it asks the description's change count rather than listening,
// so that the many copies the skin widgets make register nothing.
class CSharedFont : public virtual IFont {
public:
    explicit CSharedFont(CFontManager& manager);
    CSharedFont(CFontManager& manager, const IFontDescription& description);
    CSharedFont(const CSharedFont& other);
    ~CSharedFont() override;
    CSharedFont& operator=(const CSharedFont&) = delete;

    IFontDescription& GetDescription() override { return m_description; }
    const IFontDescription& GetConstDescription() const override { return m_description; }
    double GetSizeIn(void* context) override;
    IFont* Clone() const override { return new CSharedFont(*this); }
    NativeFontRef GetNativeFont() override;
    NativeFontRef GetNativeFont() const override;
    void CopyFrom(const IFont& other) override { m_description.CopyFrom(other.GetConstDescription()); }
    void SetDescription(const IFontDescription& description) { m_description.CopyFrom(description); }

private:
    void GiveBack() const;

    CFontDescription m_description;
    CFontManager& m_manager;
    mutable NativeFontRef m_font = nullptr;
    mutable bool m_rebuild = true;
    mutable bool m_borrowed = false;
    // The description's change count when the font was borrowed.
    mutable std::uint64_t m_borrowedChanges = 0;
    mutable CFontDescription m_borrowedKey;
};

} // namespace Vesk::Graphics
