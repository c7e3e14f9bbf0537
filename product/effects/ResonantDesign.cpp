/*
 * Computes second-order filter coefficients for four responses from an angular frequency. SetPoles
 * writes the feedback pair and returns the common factor u, with which each design then scales its
 * own feedforward terms. The designs take w as given, so it has to go through ClampOmega
 * beforehand.
 */
#include "product/effects/ResonantDesign.h"

#include <cmath>

#include "audio/dsp/filters/FilterParamInfos.h"

namespace Vesk::Audio::DSP::Filters::ResonantDesign {

namespace {

// The poles every design shares: d1 = 2 cos w u, d2 = (alpha - 1) u, with u = 1
// / (1 + alpha).
double SetPoles(double cosW, double alpha, Coefficients& c)
{
    const double u = 1.0 / (1.0 + alpha);
    c.f1 = 2.0 * cosW * u;
    c.f2 = (alpha - 1.0) * u;
    return u;
}

} // namespace

double ClampOmega(double w)
{
    return ClampedOmega(w, kMaxCutoffFraction);
}

void DesignLowPass(double w, double g, Coefficients& c)
{
    const double cosW = std::cos(w);
    // With w = pi/2 and g = 1, alpha is 0.5 and u is 2/3, giving b0 = 1/3, b1 = 2/3 and a gain of
    // 1 at 0 Hz.
    const double u = SetPoles(cosW, std::sin(w) / (2.0 * g), c);
    c.b0 = u * (1.0 - cosW) * 0.5;
    c.b1 = u * (1.0 - cosW);
    c.b2 = c.b0;
}

void DesignHighPass(double w, double g, Coefficients& c)
{
    const double cosW = std::cos(w);
    const double u = SetPoles(cosW, std::sin(w) / (2.0 * g), c);
    c.b0 = u * (1.0 + cosW) * 0.5;
    c.b1 = -u * (1.0 + cosW);
    c.b2 = c.b0;
}

void DesignBandPass(double w, double k, Coefficients& c)
{
    const double alpha = std::sin(w) * k;
    const double u = SetPoles(std::cos(w), alpha, c);
    c.b0 = alpha * u;
    c.b1 = 0.0;
    c.b2 = -alpha * u;
}

void DesignNotch(double w, double k, Coefficients& c)
{
    const double cosW = std::cos(w);
    const double u = SetPoles(cosW, std::sin(w) * k, c);
    c.b0 = u;
    c.b1 = -2.0 * cosW * u;
    c.b2 = u;
}

} // namespace Vesk::Audio::DSP::Filters::ResonantDesign
