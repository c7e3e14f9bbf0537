#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>

#include "audio/dsp/algorithm/BiquadFiltersCascadeProc.h"
#include "audio/dsp/core/DenormalGuard.h"

namespace Vesk::Audio::DSP::Algorithm {

// Memory of one second-order section: the last two inputs and outputs.
template <class T>
struct TBiquadState {
    T x1 = 0;
    T x2 = 0;
    T y1 = 0;
    T y2 = 0;
};

// One section step with the denormal flush of the recursive filters.
template <class T>
inline T RunBiquad(const TBiquadCoefficients<T>& c, TBiquadState<T>& s, T x)
{
    T y = (c.b0 * x + c.b2 * s.x2) + (c.b1 * s.x1 + c.f1 * s.y1) + c.f2 * s.y2;
    y = Filters::FlushTinyDouble(y);
    s.x2 = s.x1;
    s.x1 = x;
    s.y2 = s.y1;
    s.y1 = y;
    return y;
}

// A Butterworth cascade with the memory of every channel. Storage is reserved at set-up for the
// maximum order; designs afterwards only move counts within it, so they may run per sample on
// the audio thread.
template <class T>
class ButterworthFilterProc : public BiquadFiltersCascadeProc<T> {
    using Base = BiquadFiltersCascadeProc<T>;

public:
    using Stage = typename Base::Stage;
    using State = TBiquadState<T>;

    class Channel {
    public:
        Channel() = default;
        Channel(const Channel& other) : i1(other.i1), o1(other.o1), m_order(other.m_order)
        {
            Detail::CopyArrayItems(m_states, other.m_states);
        }
        Channel& operator=(const Channel& other)
        {
            if (this != &other) {
                Detail::CopyArrayItems(m_states, other.m_states);
                i1 = other.i1;
                o1 = other.o1;
                m_order = other.m_order;
            }
            return *this;
        }

        // Sizes the stage memories to order / 2 with fitted storage and clears all memory.
        void SetOrder(int order)
        {
            const int count = order > 0 ? order / 2 : 0;
            m_states.Resize(count);
            m_states.SetCapacity(count);
            m_order = order;
            Clear();
        }
        // Like the cascade's stage count: kept memories stay, added ones are zero.
        void ResizeStates(int count) { Detail::ResizeZeroed(m_states, count); }
        void Clear()
        {
            for (State& state : m_states)
                state = State();
            i1 = 0;
            o1 = 0;
        }

        int GetOrder() const { return m_order; }
        void SetRecordedOrder(int order) { m_order = order; }
        int GetStatesCount() const { return m_states.GetCount(); }
        int GetStatesCapacity() const { return m_states.GetAllocated(); }
        State& GetState(int index) { return m_states[index]; }
        const State& GetState(int index) const { return m_states[index]; }

        // First-order memory: last weighted input and last output.
        T i1 = 0;
        T o1 = 0;

    private:
        Core::Array<State> m_states;
        int m_order = 0;
    };

    ButterworthFilterProc(int channels = 0, int order = 0, Core::IArrayAllocator* allocator = nullptr) : Base(order, allocator)
    {
        m_channels.Resize(channels > 0 ? channels : 0);
        for (Channel& channel : m_channels)
            channel.SetOrder(order);
    }
    ButterworthFilterProc(const ButterworthFilterProc& other) : Base(other)
    {
        Detail::CopyArrayItems(m_channels, other.m_channels);
    }
    ~ButterworthFilterProc() override = default;

    int GetChannelsCount() const { return m_channels.GetCount(); }
    // Kept records stay; new ones are empty (no memories, order 0).
    void SetChannelsCount(int count)
    {
        const int old = m_channels.GetCount();
        m_channels.Resize(count > 0 ? count : 0);
        for (int i = old; i < m_channels.GetCount(); ++i)
            m_channels[i] = Channel();
    }
    void TrimChannels() { m_channels.SetCapacity(m_channels.GetCount()); }
    Channel& GetChannel(int index) { return m_channels[index]; }
    const Channel& GetChannel(int index) const { return m_channels[index]; }

    // Zeroes every channel's memories; coefficients stay.
    void ClearStates()
    {
        for (Channel& channel : m_channels)
            channel.Clear();
    }

    // The order-dependent part of every design: stage count, odd flag, mixes, angle step and the
    // channel memories (kept for continuing stages, zero for added ones). Returns ceil(order).
    int PrepareOrder(T order)
    {
        const int c = order > 0 ? static_cast<int>(std::ceil(order)) : 0;
        const int stages = c / 2;
        const bool odd = (c & 1) != 0;
        const T formerFirstOrderMix = this->m_m1;
        Base::SetStagesCount(stages);
        this->m_odd = odd;
        this->m_m2 = 0;
        this->m_angleStep = std::numbers::pi_v<T> / order;
        if (odd) {
            this->m_m1 = order - T(c) + T(1);
        } else {
            const T d = T(c) - order;
            this->m_m2 = T(1) - d;
            this->m_m1 = d;
        }
        // A first-order section that starts running must not replay memory from an earlier run.
        const bool firstOrderStarts = formerFirstOrderMix == T(0) && this->m_m1 != T(0);
        for (Channel& channel : m_channels) {
            channel.ResizeStates(stages);
            if ((odd && channel.GetOrder() < c) || firstOrderStarts) {
                channel.i1 = 0;
                channel.o1 = 0;
            }
            channel.SetRecordedOrder(c);
        }
        return c;
    }

    // A full design for angular frequency omega and real order N. Numerators supplies the
    // type's feed-forward terms: Stage(cosw, w, stage) for each section (its denominator is the
    // Butterworth one, w = 1 / (1 + alpha)) and FirstOrder(sinw, cosw, g0, g1) over the
    // denominator 1 + sin w + cos w. The first-order section is computed whenever it is heard
    // (odd ceil(N), or a fractional even N during a glide), so a glide never fades towards a
    // stale or empty section.
    template <class Numerators>
    void Design(T omega, T order)
    {
        PrepareOrder(order);
        const T s = std::sin(omega);
        const T co = std::cos(omega);
        const int stages = this->m_stages.GetCount();
        for (int k = 0; k < stages; ++k) {
            const T alpha = s * std::sin(this->m_angleStep * (T(k) + T(0.5)));
            const T w = T(1) / (T(1) + alpha);
            Stage& stage = this->m_stages[k];
            stage.f1 = T(2) * co * w;
            stage.f2 = (alpha - T(1)) * w;
            Numerators::Stage(co, alpha, w, stage);
        }
        if (this->m_odd || this->m_m1 != T(0)) {
            const T denominator = T(1) + s + co;
            this->h1 = (T(1) + co - s) / denominator;
            Numerators::FirstOrder(s, co, denominator, this->g0, this->g1);
        }
    }

    // One sample of one channel, in place.
    void ProcessSample(Channel& channel, T& sample) const
    {
        const int stages = this->m_stages.GetCount();
        const T m2 = this->m_m2;
        const int full = m2 != T(0) ? stages - 1 : stages; // NaN counts as non-zero
        T x = sample;
        for (int k = 0; k < full; ++k)
            x = RunBiquad(this->m_stages[k], channel.GetState(k), x);
        if (m2 != T(0) && stages > 0) {
            const T y = RunBiquad(this->m_stages[stages - 1], channel.GetState(stages - 1), m2 * x);
            x = y + (T(1) - m2) * x;
        }
        const T m1 = this->m_m1;
        if (m1 != T(0)) {
            const T u = m1 * x;
            const T y = Filters::FlushTinyDouble(this->g0 * u + this->g1 * channel.i1 + this->h1 * channel.o1);
            channel.i1 = u;
            channel.o1 = y;
            x = y + (T(1) - m1) * x;
        }
        sample = x;
    }

private:
    Core::Array<Channel> m_channels;
};

// Feed-forward terms of the Butterworth types.
struct ButterworthHighPassNumerators {
    static void Stage(double co, double, double w, TBiquadCoefficients<double>& stage)
    {
        stage.b0 = (1.0 + co) * 0.5 * w;
        stage.b1 = -(1.0 + co) * w;
        stage.b2 = stage.b0;
    }
    static void FirstOrder(double, double co, double denominator, double& g0, double& g1)
    {
        g0 = (1.0 + co) / denominator;
        g1 = -g0;
    }
};

struct ButterworthLowPassNumerators {
    static void Stage(double co, double, double w, TBiquadCoefficients<double>& stage)
    {
        stage.b0 = w * (1.0 - co) * 0.5;
        stage.b1 = w * (1.0 - co);
        stage.b2 = stage.b0;
    }
    static void FirstOrder(double s, double, double denominator, double& g0, double& g1)
    {
        g0 = s / denominator;
        g1 = g0;
    }
};

struct ButterworthAllPassNumerators {
    static void Stage(double co, double alpha, double w, TBiquadCoefficients<double>& stage)
    {
        stage.b0 = (1.0 - alpha) * w;
        stage.b1 = -2.0 * co * w;
        stage.b2 = (1.0 + alpha) * w;
    }
    static void FirstOrder(double s, double co, double denominator, double& g0, double& g1)
    {
        g0 = (s - (1.0 + co)) / denominator;
        g1 = 1.0;
    }
};

} // namespace Vesk::Audio::DSP::Algorithm
