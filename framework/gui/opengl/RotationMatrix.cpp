#include "framework/gui/opengl/RotationMatrix.h"
#include <cmath>

namespace Vesk::GUI::OpenGL {

namespace {
constexpr float kQuarterTurn = 1.5707963267948966F;
}

void BuildRotationMatrix(float rx, float ry, float rz, float matrix[16])
{
    // Rx (a) * Ry (b) * Rz (c) with a = -rx, b = -ry, c = -rz.
    const float ca = std::cos(-rx);
    const float sa = std::sin(-rx);
    const float cb = std::cos(-ry);
    const float sb = std::sin(-ry);
    const float cc = std::cos(-rz);
    const float sc = std::sin(-rz);
    const float rows[3][3] = {
        {cb * cc, -cb * sc, sb},
        {ca * sc + sa * sb * cc, ca * cc - sa * sb * sc, -sa * cb},
        {sa * sc - ca * sb * cc, sa * cc + ca * sb * sc, ca * cb},
    };
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 4; ++row)
            matrix[column * 4 + row] = (row < 3 && column < 3) ? rows[row][column] : (row == column ? 1.0F : 0.0F);
    }
}

void RotationAnglesFromMatrix(const float matrix[16], float& rx, float& ry, float& rz)
{
    // matrix[8] is row 0, column 2: sin (-ry).
    const float s = matrix[8];
    if (s != -1.0F && s != 1.0F) {
        ry = -std::asin(s);
        rx = std::atan2(matrix[9], matrix[10]);
        rz = std::atan2(matrix[4], matrix[0]);
        return;
    }
    // A quarter turn about y: with rz = 0, row 1 column 1 is cos (rx) and row 2 column 1 is
    // -sin (rx).
    rz = 0.0F;
    ry = -s * kQuarterTurn;
    rx = std::atan2(-matrix[6], matrix[5]);
}

} // namespace Vesk::GUI::OpenGL
