#pragma once

#include "framework/core/events/TCommand.h"
#include "framework/graphics/CFontDescription.h"
#include "framework/graphics/IFont.h"

namespace Vesk::Graphics {

class CFontManager;

// A font that borrows its native font from a font manager: lazily, and gives it back when its
// description changes (at the next use) and when it is destroyed. Used by one thread at a time.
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
    void OnDescriptionChanged() { m_rebuild = true; }
    void GiveBack() const;

    CFontDescription m_description;
    CFontManager& m_manager;
    mutable NativeFontRef m_font = nullptr;
    mutable bool m_rebuild = true;
    mutable bool m_borrowed = false;
    Core::TCommand<CSharedFont> m_listener{this, &CSharedFont::OnDescriptionChanged};
    mutable CFontDescription m_borrowedKey;
};

} // namespace Vesk::Graphics
