#pragma once
// Filling a slot of an image catalogue: the catalogue takes the image and its optional mouse
// mask; an index outside the catalogue deletes both, so a caller never leaks what it handed over.
#include "framework/graphics/CImageCatalog.h"

namespace Vesk::DataModel::GUIWidgets {

inline void SetCatalogImage(Graphics::CImageCatalog& catalog, int index, Graphics::ISharedImageResource* image,
                            Graphics::I2DDrawer* mask)
{
    if (index < 0 || index >= catalog.GetCount()) {
        delete image;
        delete mask;
        return;
    }
    catalog.SetImageElement(index, image, mask);
}

} // namespace Vesk::DataModel::GUIWidgets
