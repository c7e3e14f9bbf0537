#pragma once
// The element initialiser of the custom-property list of a model state: each entry that reading
// appends gets, when the state has an init factory, a new initializer as its post-create command,
// so that the property value read next is prepared for its property. Used on the thread that owns
// the model state.
#include "framework/appengine/model/CModelState.h"
#include "framework/core/events/ICommand.h"

namespace Vesk::AppEngine {

class CPropNameValueInit : public Core::TIArgCommand<CModelState::CPropertyEntry&> {
public:
    // The factory is not owned and may be null (then entries are left alone).
    explicit CPropNameValueInit(DataModel::Objects::ICustomPropertyInitFactory* initFactory);
    ~CPropNameValueInit() override;

    void Execute(CModelState::CPropertyEntry& entry) override;

private:
    DataModel::Objects::ICustomPropertyInitFactory* m_initFactory;
};

} // namespace Vesk::AppEngine
