/*
 * Evaluates a surface at the point given by two parameters, computing on each read and keeping no
 * result. Each input has a fixed slot in the base, which handles its listeners, while the typed
 * pointers here serve the reads. Until all three are set, the value is the record's default.
 */
#include "framework/datamodel/objects/CCaptureSurfaceValueParam.h"

#include "framework/math/IBinaryFunction.h"

namespace Vesk::DataModel::Objects {

namespace {
constexpr std::size_t kSurface = 0;
constexpr std::size_t kX = 1;
constexpr std::size_t kY = 2;

template <class I>
Core::IValueChangedEventProvider* ValuesOf(const I* object)
{
    // Attaching listeners needs a non-const provider, so constness is dropped; a null object stays
    // null.
    return const_cast<I*>(object);
}
} // namespace

CCaptureSurfaceValueParam::CCaptureSurfaceValueParam(const IConstCaptureSurface* surface, const IConstCaptureParam* x,
                                                     const IConstCaptureParam* y)
    : CCaptureValueParamBase(3)
{
    SetSurface(surface);
    SetXPositionParam(x);
    SetYPositionParam(y);
}

CCaptureSurfaceValueParam::~CCaptureSurfaceValueParam()
{
    RemoveInputs(false);
}

void CCaptureSurfaceValueParam::SetSurface(const IConstCaptureSurface* surface)
{
    // Cleared first, so that a viewer told of a release during the detach reads the default and
    // not the old surface.
    m_surface = nullptr;
    SetInput(kSurface, nullptr, nullptr, nullptr);
    // Must be set before SetInput, which calls CopyAxisInfo and so reads this pointer.
    m_surface = surface;
    if (surface != nullptr)
        SetInput(kSurface, surface, ValuesOf(surface), &surface->GetInfo());
}

void CCaptureSurfaceValueParam::SetXPositionParam(const IConstCaptureParam* x)
{
    m_x = x;
    SetInput(kX, x, ValuesOf(x), nullptr);
}

void CCaptureSurfaceValueParam::SetYPositionParam(const IConstCaptureParam* y)
{
    m_y = y;
    SetInput(kY, y, ValuesOf(y), nullptr);
}

double CCaptureSurfaceValueParam::GetValue() const
{
    if (m_surface == nullptr || m_x == nullptr || m_y == nullptr)
        return m_info.GetDefault();
    return m_surface->GetValue().Evaluate(m_x->GetValue(), m_y->GetValue());
}

void CCaptureSurfaceValueParam::Disconnect()
{
    SetSurface(nullptr);
    SetXPositionParam(nullptr);
    SetYPositionParam(nullptr);
}

void CCaptureSurfaceValueParam::CopyAxisInfo()
{
    if (m_surface != nullptr)
        m_info.CopyFrom(m_surface->GetInfo().GetZInfo());
}

} // namespace Vesk::DataModel::Objects
