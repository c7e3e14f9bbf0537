#include "audio/dsp/functions/CWaveShapingFunction.h"

#include <algorithm>
#include <utility>

#include "framework/core/serialization/IReadDataStream.h"
#include "framework/core/serialization/IWriteDataStream.h"

namespace Vesk::Audio::DSP::Functions {

CWaveShapingFunction::CWaveShapingFunction()
{
    ComputeKneeCoefficients();
}

void CWaveShapingFunction::ComputeKneeCoefficients()
{
    m_Cu1 = (m_UpRatio - m_MidRatio) * 0.25;
    m_Cu2 = (m_UpRatio + m_MidRatio) * 0.5;
    m_Cd1 = (m_MidRatio - m_DownRatio) * 0.25;
    m_Cd2 = (m_MidRatio + m_DownRatio) * 0.5;
}

double CWaveShapingFunction::Evaluate(double x) const
{
    const double d = x - m_XUp;
    if (d >= m_UpKnee)
        return m_YUp + d * m_UpRatio;
    if (d >= -m_UpKnee)
        return m_YUp + d * m_Cu2 + (d * d / m_UpKnee + m_UpKnee) * m_Cu1;
    const double e = x - m_XDown;
    if (e >= m_DownKnee)
        return m_YDown + e * m_MidRatio;
    if (e >= -m_DownKnee)
        return m_YDown + e * m_Cd2 + (e * e / m_DownKnee + m_DownKnee) * m_Cd1;
    return x * m_DownRatio;
}

void CWaveShapingFunction::SetShape(double xd, double yd, double xu, double yu, double knee, double drive, double y1)
{
    // Points on the diagonal stay where they are; the others follow the drive.
    if (xd != yd)
        xd *= drive;
    if (xu != yu)
        xu *= drive;
    if (xd > xu) {
        std::swap(xd, xu);
        std::swap(yd, yu);
    }
    m_XDown = xd;
    m_YDown = yd;
    m_XUp = xu;
    m_YUp = yu;
    m_DownRatio = xd == 0.0 ? 1.0 : yd / xd;
    m_MidRatio = xu == xd ? 1.0 : (yu - yd) / (xu - xd);
    m_UpRatio = xu == 1.0 ? m_MidRatio : (y1 - yu) / (1.0 - xu);
    const double halfGap = (xu - xd) * 0.5;
    m_UpKnee = std::min(halfGap, (1.0 - xu) * knee);
    m_DownKnee = std::min(halfGap, xd * knee);
    ComputeKneeCoefficients();
}

bool CWaveShapingFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    bool ok = stream.WriteDouble("upKnee", m_UpKnee);
    ok = stream.WriteDouble("downKnee", m_DownKnee) && ok;
    ok = stream.WriteDouble("xUp", m_XUp) && ok;
    ok = stream.WriteDouble("yUp", m_YUp) && ok;
    ok = stream.WriteDouble("upRatio", m_UpRatio) && ok;
    ok = stream.WriteDouble("midRatio", m_MidRatio) && ok;
    ok = stream.WriteDouble("xDown", m_XDown) && ok;
    ok = stream.WriteDouble("yDown", m_YDown) && ok;
    ok = stream.WriteDouble("downRatio", m_DownRatio) && ok;
    return ok;
}

bool CWaveShapingFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Every key is attempted; a missing one leaves its field as it was.
    bool ok = stream.ReadDouble("upKnee", m_UpKnee);
    ok = stream.ReadDouble("downKnee", m_DownKnee) && ok;
    ok = stream.ReadDouble("xUp", m_XUp) && ok;
    ok = stream.ReadDouble("yUp", m_YUp) && ok;
    ok = stream.ReadDouble("upRatio", m_UpRatio) && ok;
    ok = stream.ReadDouble("midRatio", m_MidRatio) && ok;
    ok = stream.ReadDouble("xDown", m_XDown) && ok;
    ok = stream.ReadDouble("yDown", m_YDown) && ok;
    ok = stream.ReadDouble("downRatio", m_DownRatio) && ok;
    ComputeKneeCoefficients();
    return ok;
}

} // namespace Vesk::Audio::DSP::Functions
