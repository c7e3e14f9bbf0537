#pragma once

#include "framework/core/core/CCharString.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/TMultipleCaptureObjectLink.h"

namespace Vesk::DataModel::Objects {

// Joins the texts of its sources, in order, with a separator and writes the result into every
// target.
class CMultipleCaptureStringLink : public TMultipleCaptureObjectLink<IConstCaptureString, ICaptureString> {
public:
    CMultipleCaptureStringLink() = default;
    ~CMultipleCaptureStringLink() override = default;

    void Update(IConstCaptureString* changed) override;
    void SetSeparator(const char* separator);

private:
    Core::CCharString m_separator;
};

} // namespace Vesk::DataModel::Objects
