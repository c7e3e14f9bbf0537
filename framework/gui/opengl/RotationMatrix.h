#pragma once
// The camera rotation of an OpenGL widget as a matrix and back. The matrix (column-major, as
// OpenGL takes it) equals glRotatef (-rx, 1, 0, 0), then glRotatef (-ry, 0, 1, 0), then
// glRotatef (-rz, 0, 0, 1) multiplied in that order; the angles are in radians. Any thread.

namespace Vesk::GUI::OpenGL {

void BuildRotationMatrix(float rx, float ry, float rz, float matrix[16]);

// Angles whose matrix is the given rotation matrix; ry stays within -pi/2 to pi/2. When ry is a
// quarter turn (the x and z turns act about one axis) rz is 0 and rx carries the whole turn.
void RotationAnglesFromMatrix(const float matrix[16], float& rx, float& ry, float& rz);

} // namespace Vesk::GUI::OpenGL
