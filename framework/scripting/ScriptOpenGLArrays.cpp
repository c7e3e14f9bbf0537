/*
 * Lets scripts pass arrays to the OpenGL light and material calls that read their values through a
 * pointer. Each wrapper looks up how many values the parameter name needs, has GetValues check the
 * array against that count, and calls OpenGL only when it gets an address back.
 * RegisterGLArrayFunctions binds the four wrappers under the OpenGL names.
 */
#include "framework/scripting/ScriptOpenGLFunctions.h"

#include <GL/gl.h>
#include <angelscript/scriptarray.h>

namespace Vesk::AngelScriptEngine {

namespace {

// The array's own out-of-range text.
constexpr const char* kOutOfBoundsText = "Index out of bounds";
// What OpenGL may read for a parameter name it does not know.
constexpr asUINT kMostValues = 4;

asUINT GetLightValueCount(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_POSITION: return 4;
    case GL_SPOT_DIRECTION: return 3;
    case GL_SPOT_EXPONENT:
    case GL_SPOT_CUTOFF:
    case GL_CONSTANT_ATTENUATION:
    case GL_LINEAR_ATTENUATION:
    case GL_QUADRATIC_ATTENUATION: return 1;
    // Any other name asks for four values, the largest count in the table, before OpenGL gets to
    // judge it.
    default: return kMostValues;
    }
}

asUINT GetMaterialValueCount(GLenum pname)
{
    switch (pname) {
    case GL_AMBIENT:
    case GL_DIFFUSE:
    case GL_SPECULAR:
    case GL_EMISSION:
    case GL_AMBIENT_AND_DIFFUSE: return 4;
    case GL_COLOR_INDEXES: return 3;
    case GL_SHININESS: return 1;
    default: return kMostValues;
    }
}

// The address of the array's first value when it holds at least count values; otherwise raises the
// out-of-range exception in the calling script and gives null.
template <class T>
const T* GetValues(const CScriptArray& values, asUINT count)
{
    // Three values are too few for GL_DIFFUSE but enough for GL_SPOT_DIRECTION; surplus values
    // pass and are not read.
    if (values.GetSize() < count) {
        // No context is active when the call does not come from a script; null is then the only
        // sign of failure.
        if (asIScriptContext* context = asGetActiveContext())
            context->SetException(kOutOfBoundsText);
        return nullptr;
    }
    // Both count functions return at least 1, so element 0 exists here. T has to match the element
    // type in the script declaration, since the cast checks nothing.
    return static_cast<const T*>(values.At(0));
}

void ScriptLightfv(GLenum light, GLenum pname, const CScriptArray& values)
{
    if (const GLfloat* first = GetValues<GLfloat>(values, GetLightValueCount(pname)))
        glLightfv(light, pname, first);
}

void ScriptLightiv(GLenum light, GLenum pname, const CScriptArray& values)
{
    if (const GLint* first = GetValues<GLint>(values, GetLightValueCount(pname)))
        glLightiv(light, pname, first);
}

void ScriptMaterialfv(GLenum face, GLenum pname, const CScriptArray& values)
{
    if (const GLfloat* first = GetValues<GLfloat>(values, GetMaterialValueCount(pname)))
        glMaterialfv(face, pname, first);
}

void ScriptMaterialiv(GLenum face, GLenum pname, const CScriptArray& values)
{
    if (const GLint* first = GetValues<GLint>(values, GetMaterialValueCount(pname)))
        glMaterialiv(face, pname, first);
}

} // namespace

void RegisterGLArrayFunctions(CScriptRegistrar& registrar)
{
    // The fv wrappers pair with GLfloat arrays and the iv wrappers with GLint arrays; a mixed pair
    // would reinterpret the bits.
    registrar.Function<&ScriptLightfv>("void glLightfv(GLenum light, GLenum pname, const array<GLfloat>& ) ");
    registrar.Function<&ScriptLightiv>("void glLightiv(GLenum light, GLenum pname, const array<GLint>& ) ");
    registrar.Function<&ScriptMaterialfv>("void glMaterialfv(GLenum light, GLenum pname, const array<GLfloat>& ) ");
    registrar.Function<&ScriptMaterialiv>("void glMaterialiv(GLenum light, GLenum pname, const array<GLint>& ) ");
}

} // namespace Vesk::AngelScriptEngine
