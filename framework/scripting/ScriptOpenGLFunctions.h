#pragma once

#include "framework/scripting/ScriptCallAdapters.h"

namespace Vesk::AngelScriptEngine {

// The OpenGL 1.1 functions whose parameters and result are plain numbers (183), in registration
// order, each declared with the prototype of the standard header. In the generic mode the three
// with more than six parameters (glCopyTexImage1D, glCopyTexImage2D, glCopyTexSubImage2D) are left
// out. Engine thread.
void RegisterPlainGLFunctions(CScriptRegistrar& registrar);

// Script arrays: glLightfv, glLightiv, glMaterialfv and glMaterialiv. Each checks that the array
// holds as many values as its parameter name makes OpenGL read (four when the name is unknown) and
// otherwise raises "Index out of bounds" without calling OpenGL. Engine thread.
void RegisterGLArrayFunctions(CScriptRegistrar& registrar);

} // namespace Vesk::AngelScriptEngine
