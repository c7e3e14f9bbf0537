/*
 * Walks a cairo rectangle list by index and converts one rectangle at a time to the framework's
 * type.
 */
#pragma once

#include "framework/core/containers/IConstIterator.h"
#include "framework/graphics/Rectangle.h"

#include <cairo.h>

namespace Vesk::Graphics {

// Iterates a cairo rectangle list, which it owns.
class CairoRectanglesIterator : public virtual Containers::IConstIterator<Geometry::Rectangle<double>> {
public:
    explicit CairoRectanglesIterator(cairo_rectangle_list_t* list) : m_list(list) {}
    ~CairoRectanglesIterator() override { cairo_rectangle_list_destroy(m_list); }
    CairoRectanglesIterator(const CairoRectanglesIterator&) = delete;
    CairoRectanglesIterator& operator=(const CairoRectanglesIterator&) = delete;

    // True before First as well, because the index starts at -1; a null list is at its end too.
    bool IsEnd() const override { return !m_list || m_index < 0 || m_index >= m_list->num_rectangles; }
    void Reset() override { m_index = -1; }
    void First() override { m_index = 0; }
    void Next() override
    {
        // Before First this does nothing, so Next alone cannot start the walk.
        if (m_index >= 0)
            ++m_index;
    }
    // Valid only while IsEnd is false. The reference is to one member, which the next call
    // overwrites.
    const Geometry::Rectangle<double>& GetValue() const override
    {
        const cairo_rectangle_t& r = m_list->rectangles[m_index];
        m_current = {r.x, r.y, r.width, r.height};
        return m_current;
    }

private:
    cairo_rectangle_list_t* m_list;
    int m_index = -1;
    mutable Geometry::Rectangle<double> m_current;
};

} // namespace Vesk::Graphics
