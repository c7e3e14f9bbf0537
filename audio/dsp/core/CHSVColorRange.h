#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

// Maps a position from 0 to 1 onto a colour between a start and an end colour, interpolating
// hue, saturation and value (hue in sixths of the circle, 0 to 6; value 0 to 255). The hue runs
// straight from start to end, never the short way round. Starts as black to white.
class CHSVColorRange {
public:
    void SetStartColor(uint8_t r, uint8_t g, uint8_t b);
    void SetEndColor(uint8_t r, uint8_t g, uint8_t b);
    // Each component truncated toward zero to a byte.
    void GetColor(double t, uint8_t rgb[3]) const;
    // Each component from 0 to 1.
    void GetColorComponents(double t, double rgb[3]) const;

    double startHue = 0.0;
    double startSaturation = 0.0;
    double startValue = 0.0;
    double endHue = 0.0;
    double endSaturation = 0.0;
    double endValue = 255.0;

    static void RGBToHSV(uint8_t r, uint8_t g, uint8_t b, double& h, double& s, double& v);
    // Positions outside 0..1 can carry the hue outside the circle: it is wrapped into [0, 6).
    static void HSVToRGB(double h, double s, double v, double rgb[3]);

private:
    void Interpolate(double t, double& h, double& s, double& v) const;
};

} // namespace Vesk::Audio::DSP
