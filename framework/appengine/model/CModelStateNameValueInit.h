#pragma once
// The element initialiser of the group and metadata lists of a model state: each nested state that
// reading appends sits one level below its parent and, when the parent has an init factory, gets
// that factory. Used on the thread that owns the model state.
#include "framework/appengine/model/CModelState.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

class CModelStateNameValueInit : public Core::TIArgCommand<CModelState::CStateEntry&> {
public:
    // The factory is not owned and may be null; depth is the nesting depth of the new states.
    CModelStateNameValueInit(DataModel::Objects::ICustomPropertyInitFactory* initFactory, int depth);
    ~CModelStateNameValueInit() override;

    void Execute(CModelState::CStateEntry& entry) override;

private:
    DataModel::Objects::ICustomPropertyInitFactory* m_initFactory;
    int m_depth;
};

} // namespace Vesk::AppEngine
