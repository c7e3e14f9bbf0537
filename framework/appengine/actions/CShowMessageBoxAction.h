#pragma once
// "DisplayMessageBox": shows a modal message with up to four buttons, stores the index of the
// pressed button (or of the "close_button" when the box closed otherwise, such as by its timeout)
// and triggers the action bound to that button. Main thread.

#include <array>
#include <string>

#include "framework/appengine/actions/CBaseCustomAction.h"
#include "framework/appengine/actions/CBaseCustomActionFactory.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/objects/IAction.h"

namespace Vesk::AppEngine::GUIActions {

class CShowMessageBoxAction : public CBaseCustomAction {
public:
    static constexpr int kMaxButtons = 4;

    explicit CShowMessageBoxAction(const Containers::IConstNamedAttributes& attributes);

    void Execute() override;
    bool Connect(IAppModelConnect& model) override;
    void Disconnect() override;

    [[nodiscard]] int GetButtonCount() const { return m_buttonCount; }

private:
    std::array<std::string, kMaxButtons> m_buttonTitles;
    std::array<std::string, kMaxButtons> m_buttonActionIds;
    int m_buttonCount = 0;
    int m_closeButton = -1;
    int m_style;
    int m_timeout;
    std::string m_resultParamId;
    std::array<DataModel::Objects::IConstAction*, kMaxButtons> m_buttonActions{};
    DataModel::ICaptureParam* m_resultParam = nullptr;
    std::string m_title;
    std::string m_message;
};

class CShowMessageBoxActionFactory : public TCustomActionFactory<CShowMessageBoxActionFactory, CShowMessageBoxAction> {};

} // namespace Vesk::AppEngine::GUIActions
