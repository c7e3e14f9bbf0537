/*
 * Evaluates a curve of three lines and two knees from precomputed break points, slopes and knee
 * half-widths. SetShape derives these from the user's points, while DeSerialize reads them
 * directly. Both end in ComputeKneeCoefficients, which has to follow any change of a slope because
 * Evaluate uses the cached results.
 */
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
    // The first factor is a quarter of the slope change and the second the mean slope. At d =
    // +knee the quadratic gives yUp + knee * upRatio and at d = -knee yUp - knee * midRatio, so it
    // meets both lines.
    m_cu1 = (m_upRatio - m_midRatio) * 0.25;
    m_cu2 = (m_upRatio + m_midRatio) * 0.5;
    m_cd1 = (m_midRatio - m_downRatio) * 0.25;
    m_cd2 = (m_midRatio + m_downRatio) * 0.5;
}

double CWaveShapingFunction::Evaluate(double x) const
{
    const double d = x - m_xUp;
    if (d >= m_upKnee)
        return m_yUp + d * m_upRatio;
    // With a knee of 0 the test above has already taken d >= 0, so this division by the knee is
    // not reached.
    if (d >= -m_upKnee)
        return m_yUp + d * m_cu2 + (d * d / m_upKnee + m_upKnee) * m_cu1;
    const double e = x - m_xDown;
    if (e >= m_downKnee)
        return m_yDown + e * m_midRatio;
    if (e >= -m_downKnee)
        return m_yDown + e * m_cd2 + (e * e / m_downKnee + m_downKnee) * m_cd1;
    // This line runs through the origin and meets the lower break point because SetShape takes yd
    // / xd as its slope.
    return x * m_downRatio;
}

void CWaveShapingFunction::SetShape(double xd, double yd, double xu, double yu, double knee, double drive, double y1)
{
    // Points on the diagonal stay where they are; the others follow the drive.
    if (xd != yd)
        xd *= drive;
    if (xu != yu)
        xu *= drive;
    // Scaling can reverse the order of the points, and Evaluate tests from the upper one down.
    if (xd > xu) {
        std::swap(xd, xu);
        std::swap(yd, yu);
    }
    m_xDown = xd;
    m_yDown = yd;
    m_xUp = xu;
    m_yUp = yu;
    m_downRatio = xd == 0.0 ? 1.0 : yd / xd;
    m_midRatio = xu == xd ? 1.0 : (yu - yd) / (xu - xd);
    m_upRatio = xu == 1.0 ? m_midRatio : (y1 - yu) / (1.0 - xu);
    // Half the gap caps both knees so they cannot overlap: xd = 0.4, xu = 0.6 and knee 0.5 ask for
    // 0.2 each but get 0.1, meeting at 0.5.
    const double halfGap = (xu - xd) * 0.5;
    m_upKnee = std::min(halfGap, (1.0 - xu) * knee);
    m_downKnee = std::min(halfGap, xd * knee);
    ComputeKneeCoefficients();
}

// Self is const when writing and mutable when reading, so one list of keys serves both.
template <class Self, class Visit>
bool CWaveShapingFunction::VisitSerializedFields(Self& self, Visit visit)
{
    bool ok = visit("upKnee", self.m_upKnee);
    ok = visit("downKnee", self.m_downKnee) && ok;
    ok = visit("xUp", self.m_xUp) && ok;
    ok = visit("yUp", self.m_yUp) && ok;
    ok = visit("upRatio", self.m_upRatio) && ok;
    ok = visit("midRatio", self.m_midRatio) && ok;
    ok = visit("xDown", self.m_xDown) && ok;
    ok = visit("yDown", self.m_yDown) && ok;
    ok = visit("downRatio", self.m_downRatio) && ok;
    return ok;
}

bool CWaveShapingFunction::Serialize(Serialization::IWriteDataStream& stream) const
{
    return VisitSerializedFields(*this,
                                 [&stream](const char* name, const double& value) { return stream.WriteDouble(name, value); });
}

bool CWaveShapingFunction::DeSerialize(const Serialization::IReadDataStream& stream)
{
    // Every key is attempted; a missing one leaves its field as it was.
    const bool ok =
        VisitSerializedFields(*this, [&stream](const char* name, double& value) { return stream.ReadDouble(name, value); });
    // The knee factors are not stored, and a partly failed read may still have changed a slope.
    ComputeKneeCoefficients();
    return ok;
}

} // namespace Vesk::Audio::DSP::Functions
