#pragma once
// Makes an axis configuration follow the description of the parameter it is connected to (the
// "param_info_id" of rulers, colour scales, grids and the axes of 3D grids); the skin's
// disconnect detaches it again before the model and so the description go. Owned by the skin model. Main thread.
#include "framework/core/core/IDisconnect.h"
#include "framework/core/core/TIConnect.h"
#include "framework/datamodel/CaptureObjectTypeInfo.h"
#include "framework/datamodel/controls/CParamViewerConfig.h"

namespace Vesk::AppEngine {

class CParamInfoConnector : public Core::TIConnect<const DataModel::IConstCaptureParam>, public Core::IDisconnect {
public:
    // config outlives every connection the skin makes.
    explicit CParamInfoConnector(DataModel::Controls::CParamViewerConfig& config) : m_config(config) {}
    void Connect(const DataModel::IConstCaptureParam& parameter) override { m_config.ConnectParamInfo(&parameter.GetInfo()); }
    void Disconnect() override { m_config.Disconnect(); }

private:
    DataModel::Controls::CParamViewerConfig& m_config;
};

} // namespace Vesk::AppEngine
