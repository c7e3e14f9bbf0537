// The camera rotation's matrix and the angles read back from it, quarter turns about y included.
#include "framework/gui/opengl/RotationMatrix.h"
#include <cmath>
#include <gtest/gtest.h>

using namespace Vesk::GUI::OpenGL;

namespace {

constexpr float kRadians = 0.017453292519943295F;

TEST(RotationMatrixTest, AnglesReadBackRebuildTheSameMatrix)
{
    struct Case {
        float rx, ry, rz; // degrees
    };
    const Case cases[] = {{0, 0, 0}, {30, -20, 45}, {-170, 60, 120}, {10, 90, 0}, {10, -90, 0}, {-40, 90, 25}, {75, -90, -30}};
    for (const Case& c : cases) {
        float matrix[16];
        BuildRotationMatrix(c.rx * kRadians, c.ry * kRadians, c.rz * kRadians, matrix);
        if (std::fabs(c.ry) == 90.0F) {
            // At a quarter turn about y the x and z turns share one axis, so the read-back needs
            // its own branch; {10, 90, 0} is there to enter it.
            ASSERT_EQ(std::fabs(matrix[8]), 1.0F) << "the quarter-turn branch is what this case checks";
        }
        float rx = 0;
        float ry = 0;
        float rz = 0;
        RotationAnglesFromMatrix(matrix, rx, ry, rz);
        float rebuilt[16];
        BuildRotationMatrix(rx, ry, rz, rebuilt);
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(rebuilt[i], matrix[i], 1e-5F) << c.rx << " " << c.ry << " " << c.rz << " at " << i;
        // Only y is compared as an angle. In a quarter turn several x and z pairs give one matrix,
        // and y itself reads back because the table keeps it within -90 to 90.
        EXPECT_NEAR(ry, c.ry * kRadians, 1e-5F);
    }
}

} // namespace
