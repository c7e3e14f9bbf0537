#pragma once
// What the tests of the actions that skins create by name share: a skin model to publish objects
// in, the model view that actions connect to, attributes built from pairs, and the error texts of
// the log.
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/appengine/model/CLinkAppModel.h"
#include "framework/appengine/model/ICustomAction.h"
#include "framework/core/containers/CNamedAttributes.h"
#include "framework/datamodel/objects/CCaptureParam.h"
#include "framework/datamodel/objects/CCaptureString.h"
#include "tests/support/appengine/SkinModelTestKit.h"

namespace Vesk::AppEngine::Testing {

// The model is a trusted skin's: its actions keep to their root folders (the rule of a skin
// without trust has tests of its own).
template <class Invoker>
struct TCustomActionFixture : TModelFixture<Invoker> {
    TCustomActionFixture()
    {
        Graphics::CSkinFileAccess access;
        access.SetTrusted(true);
        this->model->SetFileAccess(access);
    }
    ~TCustomActionFixture() { this->model.reset(); }

    static Containers::CNamedAttributes Attributes(std::initializer_list<std::pair<const char*, std::string>> pairs)
    {
        Containers::CNamedAttributes attributes;
        for (const auto& [name, value] : pairs)
            attributes.SetValue(name, value.c_str());
        return attributes;
    }

    // Connects with the fixture's log set on the action, and restores the action's previous log,
    // as the skin model does.
    bool Connect(ICustomAction& action)
    {
        Core::IMessageLog* previous = action.SetMessageLog(&this->log);
        const bool result = action.Connect(link);
        (void)action.SetMessageLog(previous);
        return result;
    }

    DataModel::Objects::CCaptureString& PublishString(const char* id, const char* value = "")
    {
        auto* string = new DataModel::Objects::CCaptureString;
        string->SetValue(value);
        (void)this->model->AddString(id, string, nullptr, 1);
        return *string;
    }
    DataModel::Objects::CCaptureParam& PublishParam(const char* id, double value, double min = -1000.0, double max = 1000.0)
    {
        auto* param = new DataModel::Objects::CCaptureParam;
        param->GetInfoRecord().SetMin(min);
        param->GetInfoRecord().SetMax(max);
        param->SetValue(value);
        (void)this->model->AddParam(id, param, nullptr, 1);
        return *param;
    }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> texts;
        for (int32_t index = 0; index < this->log.CountMessages(); ++index) {
            if (this->log.GetMessageType(index) == 0)
                texts.emplace_back(this->log.GetMessageText(index));
        }
        return texts;
    }

    CLinkAppModel link{this->model->GetObjects(), *this->model};
};

using SCustomActionFixture = TCustomActionFixture<TestSupport::CQueueInvoker>;

} // namespace Vesk::AppEngine::Testing
