/*
 * Multiplies the gains of an optional first-order section and a list of biquad stages, and saves
 * and reloads both. Two local adapters give the stage vector the serialization interfaces, so that
 * it can be stored as one nested object. On reading, the count sizes the vector first and the
 * stages are then filled in place. SetSampleRate reaches only the stages present at the call, so
 * stages added later need it again.
 */
#include "audio/dsp/functions/CFilterCascadeGainResponse.h"

#include <cstdio>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/ISerializable.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Functions {

namespace {

// "filter" followed by the index in decimal.
struct CStageKey {
    explicit CStageKey(int index) { std::snprintf(text, sizeof(text), "filter%d", index); }
    char text[24];
};

class CBiquadsWriter : public Serialization::ISerialize {
public:
    explicit CBiquadsWriter(const CFilterCascadeGainResponse::Biquads& biquads) : m_biquads(biquads) {}
    bool Serialize(Serialization::IWriteDataStream& stream) const override
    {
        const std::int32_t count = m_biquads.GetCount();
        bool ok = stream.WriteInt("filterCount", count);
        // The write stands before && ok, so a failed stage does not keep the later ones from being
        // written.
        for (int i = 0; i < count; ++i)
            ok = stream.WriteObject(CStageKey(i).text, m_biquads[i]) && ok;
        return ok;
    }

private:
    const CFilterCascadeGainResponse::Biquads& m_biquads;
};

class CBiquadsReader : public Serialization::IDeSerialize {
public:
    explicit CBiquadsReader(CFilterCascadeGainResponse& response) : m_response(response) {}
    bool DeSerialize(const Serialization::IReadDataStream& stream) override
    {
        std::int32_t count = 0;
        const bool counted = stream.ReadInt("filterCount", count);
        if (counted) {
            // Checked before resizing, so a count of -1 or 65537 fails with the current stages
            // untouched.
            if (count < 0 || count > CFilterCascadeGainResponse::kMaxStages)
                return false;
            m_response.SetStagesCount(count);
        } else if (!stream.IsIncremental()) {
            return false;
        }
        // An incremental stream without a count still updates the stages already present, but the
        // result is then false.
        bool all = counted;
        for (int i = 0; i < m_response.biquads.GetCount(); ++i)
            all = stream.ReadObject(CStageKey(i).text, m_response.biquads[i]) && all;
        return all;
    }

private:
    CFilterCascadeGainResponse& m_response;
};

} // namespace

void CFilterCascadeGainResponse::SetSampleRate(double sampleRate)
{
    const double inverse = sampleRate != 0.0 ? 1.0 / sampleRate : 0.0;
    oddFilter.SetCoefficients(oddFilter.GetInputCoeff0(), oddFilter.GetInputCoeff1(), oddFilter.GetOutputCoeff1(), inverse);
    for (CBiquadGain& stage : biquads)
        stage.invSampleRate = inverse;
}

void CFilterCascadeGainResponse::SetStagesCount(int count)
{
    const int old = biquads.GetCount();
    biquads.SetCount(count, false);
    // Going from 2 to 4 stages resets stages 2 and 3, so nothing from an earlier, longer cascade
    // shows through.
    for (int i = old; i < biquads.GetCount(); ++i)
        biquads[i] = CBiquadGain();
}

void CFilterCascadeGainResponse::ReserveStages(int count)
{
    const int used = biquads.GetCount();
    if (count > biquads.GetCapacity()) {
        // Growing and then returning to the used count leaves the larger capacity behind.
        biquads.SetCount(count, false);
        biquads.SetCount(used, false);
    }
}

double CFilterCascadeGainResponse::Evaluate(double f) const
{
    // Starting from 1 makes a cascade with no sections flat.
    double gain = useOddStage ? oddFilter.Evaluate(f) : 1.0;
    for (const CBiquadGain& stage : biquads)
        gain *= stage.Evaluate(f);
    return gain;
}

bool CFilterCascadeGainResponse::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteObject("biquads", CBiquadsWriter(biquads));
    ok = stream.WriteBool("useOddStage", useOddStage) && ok;
    ok = stream.WriteObject("oddFilter", oddFilter) && ok;
    return ok;
}

bool CFilterCascadeGainResponse::DeSerialize(const Serialization::IReadDataStream& stream)
{
    CBiquadsReader reader(*this);
    bool all = stream.ReadObject("biquads", reader);
    // Read into a local, so the member changes only after a successful read.
    bool odd = useOddStage;
    if (stream.ReadBool("useOddStage", odd)) {
        useOddStage = odd;
    } else {
        if (!stream.IsIncremental())
            useOddStage = false;
        all = false;
    }
    all = stream.ReadObject("oddFilter", oddFilter) && all;
    return all || stream.IsIncremental();
}

} // namespace Vesk::Audio::DSP::Functions
