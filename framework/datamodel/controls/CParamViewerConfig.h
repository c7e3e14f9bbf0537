#pragma once

#include <cstdint>

#include "framework/core/core/IDisconnect.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/core/events/TCommand.h"
#include "framework/datamodel/controls/IParamViewerConfig.h"

namespace Vesk::DataModel::Controls {

// The configuration of one axis, attached to a parameter record (not owned) whose range it caches
// and whose changes it follows. Every change that can move positions fires mapping-changed.
// GUI thread only, no lock.
class CParamViewerConfig : public virtual IParamViewerConfig, public virtual Core::IDisconnect {
public:
    explicit CParamViewerConfig(const Objects::IConstParamInfo* info = nullptr);
    CParamViewerConfig(const CParamViewerConfig&) = delete;
    CParamViewerConfig& operator=(const CParamViewerConfig&) = delete;
    ~CParamViewerConfig() override;

    void SetReverse(bool reverse) override;
    bool IsReverse() override { return m_reverse; }
    Core::IEventProvider& GetReverseChangedEvent() override { return m_reverseChanged; }

    const Objects::IConstParamInfo* GetParamInfo() const override { return m_info; }
    void SetResponseCurve(int kind) override;
    void SetResponseFunctions(const Math::IFunction* positionToValue, const Math::IFunction* valueToPosition) override;
    void SetLogScale(bool logScale) override;
    void SetUseParameterCurve(bool use) override;
    void SetZoom(double zoom) override;
    double GetZoom() const override { return m_zoom; }
    void SetOffset(double offset) override;
    double GetOffset() const override { return m_offset; }
    void EnablePositionsZoom(bool enable) override;
    bool IsPositionsZoomEnabled() const override { return m_positionsZoomEnabled; }
    void SetPositionsZoomBaseFactor(int factor) override;
    void SetMaxPositionsZoom(int maximum) override;
    void SetPositionsCount(int count) override;
    int GetPositionsCount() const override { return m_positionsCount; }
    int GetActualPositionsCount() const override;
    double GetVisiblePositionsCount() const override;
    void ResetPositionsCount() override;
    double GetDefaultPosition(bool clamp) const override;
    double GetRangeStartPosition(bool clamp) const override;
    double GetRangeEndPosition(bool clamp) const override;
    double ValueToPosition(bool clamp, double value) const override;
    double PositionToValue(double position) const override;
    Core::IEventProvider& GetMappingChangedEvent() override { return m_mappingChanged; }
    Core::IEventProvider& GetZoomChangedEvent() override { return m_zoomChanged; }
    Core::IEventProvider& GetOffsetChangedEvent() override { return m_offsetChanged; }
    Core::IEventProvider& GetParamInfoChangedEvent() override { return m_paramInfoChanged; }

    // Detaches the record, keeping every setting; no event.
    void Disconnect() override;
    // The stored count without an event: capped to the record's natural count for discrete records.
    virtual void ApplyPositionsCount(int count);

    void SetParamInfo(const Objects::IConstParamInfo& info);
    // As SetParamInfo; null only detaches (no recomputation, no event).
    void ConnectParamInfo(const Objects::IConstParamInfo* info);
    void RecomputeFromParamInfo();

private:
    int NaturalPositionsCount() const;
    double PositionsZoomMultiplier() const;
    void Detach();

    std::int32_t m_positionsCount = -1;
    bool m_reverse = false;
    bool m_logScale = false;
    const Objects::IConstParamInfo* m_info = nullptr;
    Core::CEventProvider m_reverseChanged;
    Core::CEventProvider m_zoomChanged;
    Core::CEventProvider m_offsetChanged;
    Core::CEventProvider m_mappingChanged;
    Core::CEventProvider m_paramInfoChanged;
    const Math::IFunction* m_positionToValue = nullptr;
    const Math::IFunction* m_valueToPosition = nullptr;
    double m_zoom = 1.0;
    double m_offset = 0.0;
    double m_positionsZoomBaseFactor = 1.0;
    double m_maxPositionsZoom = -1.0;
    double m_min = 0.0;
    double m_max = 0.0;
    double m_inverseSpan = 0.0;
    double m_inverseLog = 0.0;
    double m_ratio = 0.0;
    double m_zoomShift = 0.0;
    Core::TCommand<CParamViewerConfig> m_infoListener;
    bool m_positionsZoomEnabled = false;
    bool m_useParameterCurve = true;
};

} // namespace Vesk::DataModel::Controls
