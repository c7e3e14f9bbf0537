#pragma once
// The drawer of a curve over time: at every timer tick the whole curve is sampled into the newest
// time cell of a history picture (one cell stands for duration / time cells milliseconds), the
// cells skipped since the last tick are interpolated between the previous and the new samples,
// and the picture is drawn as a ring, the newest cells at the right edge (the bottom when
// vertical). After a stall at most one duration of cells is written in one tick. Time comes
// from a host clock (the platform's unless one is injected). Main thread.
#include <array>
#include <cstdint>
#include <vector>

#include "framework/appengine/widgets/CColorCellBitmap.h"
#include "framework/appengine/widgets/CColorGradient.h"
#include "framework/appengine/widgets/CListenerSet.h"
#include "framework/core/events/CEventProvider.h"
#include "framework/datamodel/IHostClock.h"
#include "framework/datamodel/controls/IFunctionViewers.h"
#include "framework/graphics/C2DGraphicsBase.h"

namespace Vesk::DataModel::GUIWidgets {

class CGUICurveOverTimeColorMapDrawer : public Graphics::C2DGraphicsBase {
public:
    // Time and curve cells are each capped here, whatever the size and sample rate ask.
    static constexpr int kMaxCells = 16384;

    // clock (not owned) may be null for the platform's host clock.
    explicit CGUICurveOverTimeColorMapDrawer(Controls::ICurveViewer& viewer, const IHostClock* clock = nullptr);
    ~CGUICurveOverTimeColorMapDrawer() override;

    void Draw(Graphics::IDrawSurface& surface) override;
    bool HitTest(const Core::C2DPoint& /*point*/) override { return true; }
    bool SetOpacity(double opacity) override;
    // Opaque while it paints its whole area: once it holds samples, at full opacity (an empty
    // map must not leave the picture it showed before on screen).
    bool IsTransparent() override { return m_writeIndex < 0 || m_opacity < 1.0; }

    // Each notifies the settings-changed event when the value changes.
    void SetLowColor(const Core::CColor& color);
    void SetHighColor(const Core::CColor& color);
    void SetSampleRate(float rate);
    void SetAntiAlias(bool on);
    // Each clears the history when the value changes.
    void SetVertical(bool vertical);
    void SetDuration(std::int32_t milliseconds);
    // Pausing freezes the picture; resuming starts an empty one.
    void SetPaused(bool paused);
    [[nodiscard]] bool IsPaused() const { return !m_running; }
    // For the model exposure: 1 while paused.
    [[nodiscard]] std::int32_t GetPausedValue() const { return m_running ? 0 : 1; }
    void SetPausedValue(std::int32_t paused) { SetPaused(paused != 0); }
    [[nodiscard]] Core::IEventProvider& GetPausedChangedEvent() { return m_pausedChanged; }
    [[nodiscard]] bool GetAntiAlias() const { return m_antiAlias; }
    [[nodiscard]] bool IsVertical() const { return m_orientation != 0; }
    [[nodiscard]] std::int32_t GetDuration() const { return m_duration; }
    [[nodiscard]] Core::IEventProvider& GetSettingsChangedEvent() { return m_settingsChanged; }

    // One timer tick: the size check, the advance of the history and a redraw.
    void Tick();

    // What tests and the widget read of the history.
    [[nodiscard]] int GetWriteIndex() const { return m_writeIndex; }
    [[nodiscard]] int GetTimeCells() const { return m_timeCells; }
    [[nodiscard]] int GetCurveCells() const { return m_curveCells; }
    // The colour word of a cell (time, curve) of the history; 0 for an empty one.
    [[nodiscard]] std::uint32_t GetHistoryCell(int time, int curve) const;
    // Cells written since construction (each time cell of one curve cell counts once).
    [[nodiscard]] std::int64_t GetWrittenCellCount() const { return m_writtenCells; }

    [[nodiscard]] std::int32_t GetXExtraPixels() const;
    [[nodiscard]] std::int32_t GetYExtraPixels() const;
    [[nodiscard]] Core::IEventProvider& GetExtraPixelsEvent() { return m_extraPixels; }

private:
    void Reset();
    void CheckSize();
    void ResampleSamples(int count);
    void Advance();
    [[nodiscard]] double ElapsedMilliseconds() const;
    void WriteCell(int time, int curve, double position);

    Controls::ICurveViewer& m_viewer;
    Core::CColor m_low{0, 0, 0};
    Core::CColor m_high{255, 255, 255};
    Core::CEventProvider m_settingsChanged;
    Core::CEventProvider m_extraPixels;
    Core::CEventProvider m_pausedChanged;
    float m_sampleRate = 1.0f;
    bool m_antiAlias = false;
    double m_opacity = 1.0;
    CColorGradient m_gradient;
    int m_orientation = 0;
    std::int32_t m_duration = 5000;
    bool m_running = true;
    const IHostClock& m_clock;
    std::uint64_t m_startTick = 0;
    double m_accounted = 0.0;
    int m_writeIndex = -1;
    CColorCellBitmap m_history;
    int m_timeCells = 0;
    int m_curveCells = 0;
    int m_slot = 0;
    std::vector<std::array<double, 2>> m_samples;
    std::int64_t m_writtenCells = 0;
    CListenerSet m_listeners;
};

} // namespace Vesk::DataModel::GUIWidgets
