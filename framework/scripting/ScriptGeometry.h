#pragma once

namespace Vesk::AngelScriptEngine {

// The plain value types of the drawing interface, laid out as scripts see them.

// "XYCoordinates": 16 bytes, x at offset 0, y at offset 8.
struct XYCoordinates {
    double x = 0;
    double y = 0;
};

// "Rectangle": 32 bytes, origin at offset 0, size at offset 16.
struct ScriptRectangle {
    XYCoordinates origin;
    XYCoordinates size;
};

static_assert(sizeof(XYCoordinates) == 16 && sizeof(ScriptRectangle) == 32);

} // namespace Vesk::AngelScriptEngine
