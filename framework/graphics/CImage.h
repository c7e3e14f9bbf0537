#pragma once

#include "framework/graphics/CSharedCGObject.h"
#include "framework/graphics/IImage.h"

namespace Vesk::Graphics {

// An image over a shared holder; dropping the object drops one share.
class CImage : public virtual IImage {
public:
    const CNativeImage* GetNativeImage() const override { return m_holder->GetObject(); }
    CNativeImage* GetNativeImage() override { return m_holder->GetObject(); }
    Core::C2DSize GetSize() const override;
    int GetBitsPerPixel() const override;
    ~CImage() override { m_holder->Release(); }
    CImage(const CImage&) = delete;
    CImage& operator=(const CImage&) = delete;

protected:
    // Takes over one share of the holder.
    explicit CImage(CSharedCGObject<CNativeImage>* holder) : m_holder(holder) {}
    CSharedCGObject<CNativeImage>* GetHolder() const { return m_holder; }

private:
    CSharedCGObject<CNativeImage>* m_holder;
};

} // namespace Vesk::Graphics
