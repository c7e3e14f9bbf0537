#pragma once

#include "framework/core/events/TCommand.h"
#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/IFont.h"

namespace Vesk::Graphics {

// A font that owns its native font and rebuilds it lazily after its description changed.
// Used by one thread at a time.
class CFont : public virtual IFont {
public:
    explicit CFont(const IFontDescription& description);
    // Takes over the reference.
    explicit CFont(NativeFontRef font);
    ~CFont() override;
    CFont(const CFont&) = delete;
    CFont& operator=(const CFont&) = delete;

    IFontDescription& GetDescription() override { return m_description; }
    const IFontDescription& GetConstDescription() const override { return m_description; }
    double GetSizeIn(void* context) override;
    IFont* Clone() const override;
    NativeFontRef GetNativeFont() override;
    NativeFontRef GetNativeFont() const override;
    void CopyFrom(const IFont& other) override { m_description.CopyFrom(other.GetConstDescription()); }
    // Takes over the reference, describes it into the description (or resets it for null).
    void SetNativeFont(NativeFontRef font);
    // The native font, built if needed, handed to the caller (who releases it).
    [[nodiscard]] NativeFontRef DetachNativeFont();

private:
    void OnDescriptionChanged() { m_rebuild = true; }

    mutable NativeFontRef m_font = nullptr;
    mutable bool m_rebuild = true;
    Core::TCommand<CFont> m_listener{this, &CFont::OnDescriptionChanged};
    CFontDescription m_description;
};

// A new native font for the description (the caller releases it), or null.
[[nodiscard]] NativeFontRef CreateNativeFont(const IFontDescription& description);
// Family, rounded size in points, italic and bold, quality 2 ("cleartype").
void DescribeNativeFont(NativeFontRef font, IFontDescription& description);

} // namespace Vesk::Graphics
