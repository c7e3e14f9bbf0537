#pragma once

#include "framework/datamodel/TBaseCaptureObjectLink.h"

namespace Vesk::DataModel {

// A link that copies the source's value into the target on every source change (no comparison
// with an earlier value; the target keeps its own copy).
template <class TConst, class T>
class TCaptureObjectLink : public TBaseCaptureObjectLink<TConst, T> {
public:
    TCaptureObjectLink(TConst* source = nullptr, T* target = nullptr) : TBaseCaptureObjectLink<TConst, T>(source, target) {}
    ~TCaptureObjectLink() override = default;

    void Update() override
    {
        if (this->m_source != nullptr && this->m_target != nullptr)
            this->m_target->SetValue(this->m_source->GetValue());
    }
};

} // namespace Vesk::DataModel
