#pragma once

#include "framework/graphics/CImageCatalog.h"

namespace Vesk::Graphics {

// A catalogue whose number of slots can change. Main thread.
class CDynamicImageCatalog : public CImageCatalog {
public:
    explicit CDynamicImageCatalog(int count = 0) : CImageCatalog(count) {}
    // Elements at count and beyond are deleted; new slots are empty.
    void SetCount(int count) { m_elements.resize(static_cast<std::size_t>(count > 0 ? count : 0)); }
};

} // namespace Vesk::Graphics
