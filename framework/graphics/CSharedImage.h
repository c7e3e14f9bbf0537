#pragma once

#include "framework/graphics/CImage.h"
#include "framework/graphics/ISharedImage.h"

namespace Vesk::Graphics {

// A shareable image. Shares may be taken and deleted on any thread.
class CSharedImage : public CImage, public virtual ISharedImage {
public:
    // Makes a new holder owning the image (which may be null).
    explicit CSharedImage(CNativeImage* image) : CImage(new CSharedCGObject<CNativeImage>(image)) {}
    ISharedImage* Share() override;
    ISharedImage* Share() const override;
    int GetRefCount() const override { return GetHolder()->GetCount(); }

private:
    explicit CSharedImage(CSharedCGObject<CNativeImage>* holder) : CImage(holder) {}
};

} // namespace Vesk::Graphics
