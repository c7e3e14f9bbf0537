/*
 * Binds the OpenGL 1.1 functions that take and return plain numbers, so that scripts call them
 * under their own names. RegisterPlainGLFunctions is one long list, and each entry passes through
 * RegisterGLFunction, which drops those with too many parameters for the generic calling mode and
 * hands the rest to the registrar. Nothing is wrapped with checks here: arguments go on to OpenGL
 * as the script gave them, and the state they set stays in the context after the script returns.
 * The GL type names in the declarations must already be known to the engine.
 */
#include "framework/scripting/ScriptOpenGLFunctions.h"

#include <GL/gl.h>

namespace Vesk::AngelScriptEngine {

namespace {

// The generic adapters of the script library this binding was written for take at most six
// parameters; the generic mode keeps to that.
constexpr std::size_t kMaxGenericParameters = 6;

// F is the C function itself as a template argument, so its parameter count is known at compile
// time and need not be repeated in the list.
template <auto F>
void RegisterGLFunction(CScriptRegistrar& registrar, const char* declaration)
{
    // A count of exactly six still passes. A dropped function is simply unknown to the engine, so
    // a script that names it does not compile in generic mode, while the other modes register the
    // whole list.
    if (registrar.GetMode() == EScriptCallingMode::kGeneric && ScriptCall::Adapter<F>::kParameterCount > kMaxGenericParameters)
        return;
    registrar.Function<F>(declaration);
}

} // namespace

// Each entry pairs a C function with its script signature. The two must agree in parameter order,
// width and signedness, because the signature decides what the script side passes; the parameter
// names carry no such weight.
void RegisterPlainGLFunctions(CScriptRegistrar& registrar)
{
// The macro uses the registrar of the enclosing function and is undefined after the list, so it
// does not reach code further down.
#define VESK_GL_FUNCTION(function, declaration) RegisterGLFunction<&function>(registrar, declaration)
    VESK_GL_FUNCTION(glAccum, "void glAccum (GLenum op, GLfloat value) ");
    VESK_GL_FUNCTION(glAlphaFunc, "void glAlphaFunc (GLenum func, GLclampf ref) ");
    // The list has no function that sets an array pointer, so glArrayElement and glDrawArrays read
    // arrays that were set up outside the script. glEnableClientState and glDisableClientState
    // only choose which of them take part.
    VESK_GL_FUNCTION(glArrayElement, "void glArrayElement (GLint i) ");
    // Scripts must close this with glEnd themselves; the binding does not track the pair. Between
    // the two OpenGL accepts little more than vertex data, evaluator and display list calls, and
    // most others raise an error.
    VESK_GL_FUNCTION(glBegin, "void glBegin (GLenum mode) ");
    // glGenTextures takes a pointer and is not in the list, so the script brings the texture name
    // as a plain number. In OpenGL 1.1 binding an unused nonzero name creates that texture.
    VESK_GL_FUNCTION(glBindTexture, "void glBindTexture (GLenum target, GLuint texture) ");
    VESK_GL_FUNCTION(glBlendFunc, "void glBlendFunc (GLenum sfactor, GLenum dfactor) ");
    VESK_GL_FUNCTION(glCallList, "void glCallList (GLuint list) ");
    // The mask bits are registered as GLbitfield constants, an alias of uint like this parameter,
    // so a script can join them with the | operator.
    VESK_GL_FUNCTION(glClear, "void glClear (GLbitfield mask) ");
    VESK_GL_FUNCTION(glClearAccum, "void glClearAccum (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) ");
    // GLclampf is a plain float to scripts, so nothing on the script side holds values to 0 to 1;
    // OpenGL 1.1 does the clamping, and 2.0 becomes 1.0.
    VESK_GL_FUNCTION(glClearColor, "void glClearColor (GLclampf red, GLclampf green, GLclampf blue, GLclampf alpha) ");
    VESK_GL_FUNCTION(glClearDepth, "void glClearDepth (GLclampd depth) ");
    VESK_GL_FUNCTION(glClearIndex, "void glClearIndex (GLfloat c) ");
    VESK_GL_FUNCTION(glClearStencil, "void glClearStencil (GLint s) ");
    // The integer colour forms scale by the range of their type. 255 means full intensity in
    // glColor3ub but almost black in glColor3i, where full intensity is 2147483647.
    VESK_GL_FUNCTION(glColor3b, "void glColor3b (GLbyte red, GLbyte green, GLbyte blue) ");
    VESK_GL_FUNCTION(glColor3d, "void glColor3d (GLdouble red, GLdouble green, GLdouble blue) ");
    VESK_GL_FUNCTION(glColor3f, "void glColor3f (GLfloat red, GLfloat green, GLfloat blue) ");
    VESK_GL_FUNCTION(glColor3i, "void glColor3i (GLint red, GLint green, GLint blue) ");
    VESK_GL_FUNCTION(glColor3s, "void glColor3s (GLshort red, GLshort green, GLshort blue) ");
    VESK_GL_FUNCTION(glColor3ub, "void glColor3ub (GLubyte red, GLubyte green, GLubyte blue) ");
    VESK_GL_FUNCTION(glColor3ui, "void glColor3ui (GLuint red, GLuint green, GLuint blue) ");
    VESK_GL_FUNCTION(glColor3us, "void glColor3us (GLushort red, GLushort green, GLushort blue) ");
    VESK_GL_FUNCTION(glColor4b, "void glColor4b (GLbyte red, GLbyte green, GLbyte blue, GLbyte alpha) ");
    VESK_GL_FUNCTION(glColor4d, "void glColor4d (GLdouble red, GLdouble green, GLdouble blue, GLdouble alpha) ");
    VESK_GL_FUNCTION(glColor4f, "void glColor4f (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha) ");
    VESK_GL_FUNCTION(glColor4i, "void glColor4i (GLint red, GLint green, GLint blue, GLint alpha) ");
    VESK_GL_FUNCTION(glColor4s, "void glColor4s (GLshort red, GLshort green, GLshort blue, GLshort alpha) ");
    VESK_GL_FUNCTION(glColor4ub, "void glColor4ub (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha) ");
    VESK_GL_FUNCTION(glColor4ui, "void glColor4ui (GLuint red, GLuint green, GLuint blue, GLuint alpha) ");
    VESK_GL_FUNCTION(glColor4us, "void glColor4us (GLushort red, GLushort green, GLushort blue, GLushort alpha) ");
    // GLboolean is an alias of uint8 and not the script's bool, which AngelScript does not convert
    // to a number by itself, so scripts pass 0 or 1 here.
    VESK_GL_FUNCTION(glColorMask, "void glColorMask (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha) ");
    VESK_GL_FUNCTION(glColorMaterial, "void glColorMaterial (GLenum face, GLenum mode) ");
    VESK_GL_FUNCTION(glCopyPixels, "void glCopyPixels (GLint x, GLint y, GLsizei width, GLsizei height, GLenum type) ");
    // Seven parameters, so generic mode leaves it out.
    VESK_GL_FUNCTION(glCopyTexImage1D, "void glCopyTexImage1D (GLenum target, GLint level, GLenum internalformat, GLint x, GLint "
                                       "y, GLsizei width, GLint border) ");
    VESK_GL_FUNCTION(glCopyTexImage2D, "void glCopyTexImage2D (GLenum target, GLint level, GLenum internalformat, GLint x, GLint "
                                       "y, GLsizei width, GLsizei height, GLint border) ");
    // Exactly six parameters, so this one is kept in generic mode although its 2D counterpart is
    // not.
    VESK_GL_FUNCTION(glCopyTexSubImage1D,
                     "void glCopyTexSubImage1D (GLenum target, GLint level, GLint xoffset, GLint x, GLint y, GLsizei width) ");
    // Eight parameters. With glCopyTexImage1D and glCopyTexImage2D it completes the three entries
    // that generic mode drops.
    VESK_GL_FUNCTION(glCopyTexSubImage2D, "void glCopyTexSubImage2D (GLenum target, GLint level, GLint xoffset, GLint yoffset, "
                                          "GLint x, GLint y, GLsizei width, GLsizei height) ");
    VESK_GL_FUNCTION(glCullFace, "void glCullFace (GLenum mode) ");
    VESK_GL_FUNCTION(glDeleteLists, "void glDeleteLists (GLuint list, GLsizei range) ");
    VESK_GL_FUNCTION(glDepthFunc, "void glDepthFunc (GLenum func) ");
    VESK_GL_FUNCTION(glDepthMask, "void glDepthMask (GLboolean flag) ");
    VESK_GL_FUNCTION(glDepthRange, "void glDepthRange (GLclampd near_val, GLclampd far_val) ");
    VESK_GL_FUNCTION(glDisable, "void glDisable (GLenum cap) ");
    VESK_GL_FUNCTION(glDisableClientState, "void glDisableClientState (GLenum cap) ");
    VESK_GL_FUNCTION(glDrawArrays, "void glDrawArrays (GLenum mode, GLint first, GLsizei count) ");
    VESK_GL_FUNCTION(glDrawBuffer, "void glDrawBuffer (GLenum mode) ");
    VESK_GL_FUNCTION(glEdgeFlag, "void glEdgeFlag (GLboolean flag) ");
    VESK_GL_FUNCTION(glEnable, "void glEnable (GLenum cap) ");
    VESK_GL_FUNCTION(glEnableClientState, "void glEnableClientState (GLenum cap) ");
    // The word void in the brackets stands for an empty parameter list, in script declarations as
    // in C.
    VESK_GL_FUNCTION(glEnd, "void glEnd (void) ");
    VESK_GL_FUNCTION(glEndList, "void glEndList (void) ");
    // The evaluators work on control points set by glMap1 and glMap2, which take pointers and are
    // not in the list, so the maps have to come from outside the script.
    VESK_GL_FUNCTION(glEvalCoord1d, "void glEvalCoord1d (GLdouble u) ");
    VESK_GL_FUNCTION(glEvalCoord1f, "void glEvalCoord1f (GLfloat u) ");
    VESK_GL_FUNCTION(glEvalCoord2d, "void glEvalCoord2d (GLdouble u, GLdouble v) ");
    VESK_GL_FUNCTION(glEvalCoord2f, "void glEvalCoord2f (GLfloat u, GLfloat v) ");
    VESK_GL_FUNCTION(glEvalMesh1, "void glEvalMesh1 (GLenum mode, GLint i1, GLint i2) ");
    VESK_GL_FUNCTION(glEvalMesh2, "void glEvalMesh2 (GLenum mode, GLint i1, GLint i2, GLint j1, GLint j2) ");
    VESK_GL_FUNCTION(glEvalPoint1, "void glEvalPoint1 (GLint i) ");
    VESK_GL_FUNCTION(glEvalPoint2, "void glEvalPoint2 (GLint i, GLint j) ");
    // Blocks the thread that runs the script until OpenGL has finished all earlier commands;
    // glFlush only sends them on.
    VESK_GL_FUNCTION(glFinish, "void glFinish (void) ");
    VESK_GL_FUNCTION(glFlush, "void glFlush (void) ");
    // The scalar forms accept only parameters with a single value. The fog colour needs the vector
    // form, which scripts do not get; the same holds for the ambient colour of glLightModelf.
    VESK_GL_FUNCTION(glFogf, "void glFogf (GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glFogi, "void glFogi (GLenum pname, GLint param) ");
    VESK_GL_FUNCTION(glFrontFace, "void glFrontFace (GLenum mode) ");
    // Six parameters, as in glOrtho, which is the most that generic mode takes. It multiplies the
    // current matrix, so scripts normally select the projection stack and load the identity first.
    VESK_GL_FUNCTION(
        glFrustum,
        "void glFrustum (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val) ");
    // Returns the first of a run of free list names, or 0 on failure. If glGenLists(3) returns 5,
    // the names 5, 6 and 7 are reserved and glDeleteLists(5, 3) releases them.
    VESK_GL_FUNCTION(glGenLists, "GLuint glGenLists (GLsizei range) ");
    // No entry of the list checks for errors by itself, so an error flag stays set until someone
    // reads it here. It may therefore stem from a much earlier call, even one made outside the
    // script.
    VESK_GL_FUNCTION(glGetError, "GLenum glGetError (void) ");
    VESK_GL_FUNCTION(glHint, "void glHint (GLenum target, GLenum mode) ");
    VESK_GL_FUNCTION(glIndexMask, "void glIndexMask (GLuint mask) ");
    VESK_GL_FUNCTION(glIndexd, "void glIndexd (GLdouble c) ");
    VESK_GL_FUNCTION(glIndexf, "void glIndexf (GLfloat c) ");
    VESK_GL_FUNCTION(glIndexi, "void glIndexi (GLint c) ");
    VESK_GL_FUNCTION(glIndexs, "void glIndexs (GLshort c) ");
    VESK_GL_FUNCTION(glIndexub, "void glIndexub (GLubyte c) ");
    VESK_GL_FUNCTION(glInitNames, "void glInitNames (void) ");
    // The result is a uint8, and script conditions want a bool, so scripts compare it with 0.
    VESK_GL_FUNCTION(glIsEnabled, "GLboolean glIsEnabled (GLenum cap) ");
    VESK_GL_FUNCTION(glIsList, "GLboolean glIsList (GLuint list) ");
    VESK_GL_FUNCTION(glIsTexture, "GLboolean glIsTexture (GLuint texture) ");
    VESK_GL_FUNCTION(glLightModelf, "void glLightModelf (GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glLightModeli, "void glLightModeli (GLenum pname, GLint param) ");
    // Serves the single-valued light parameters, such as the attenuation factors. Colours,
    // positions and directions go through the array functions that RegisterGLArrayFunctions binds.
    VESK_GL_FUNCTION(glLightf, "void glLightf (GLenum light, GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glLighti, "void glLighti (GLenum light, GLenum pname, GLint param) ");
    VESK_GL_FUNCTION(glLineStipple, "void glLineStipple (GLint factor, GLushort pattern) ");
    VESK_GL_FUNCTION(glLineWidth, "void glLineWidth (GLfloat width) ");
    // Shifts the names used by glCallLists, which takes a pointer and is not in the list;
    // glCallList ignores the base.
    VESK_GL_FUNCTION(glListBase, "void glListBase (GLuint base) ");
    VESK_GL_FUNCTION(glLoadIdentity, "void glLoadIdentity (void) ");
    VESK_GL_FUNCTION(glLoadName, "void glLoadName (GLuint name) ");
    VESK_GL_FUNCTION(glLogicOp, "void glLogicOp (GLenum opcode) ");
    // Sets the grid that glEvalMesh1 and glEvalPoint1 step through. After glMapGrid1d(10, 0, 1)
    // the call glEvalPoint1(5) evaluates at 0.5.
    VESK_GL_FUNCTION(glMapGrid1d, "void glMapGrid1d (GLint un, GLdouble u1, GLdouble u2) ");
    VESK_GL_FUNCTION(glMapGrid1f, "void glMapGrid1f (GLint un, GLfloat u1, GLfloat u2) ");
    VESK_GL_FUNCTION(glMapGrid2d, "void glMapGrid2d (GLint un, GLdouble u1, GLdouble u2, GLint vn, GLdouble v1, GLdouble v2) ");
    VESK_GL_FUNCTION(glMapGrid2f, "void glMapGrid2f (GLint un, GLfloat u1, GLfloat u2, GLint vn, GLfloat v1, GLfloat v2) ");
    VESK_GL_FUNCTION(glMaterialf, "void glMaterialf (GLenum face, GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glMateriali, "void glMateriali (GLenum face, GLenum pname, GLint param) ");
    // Decides which stack the matrix calls in this list work on, from glLoadIdentity to
    // glTranslatef. The choice outlives the script, so later drawing code sees it too.
    VESK_GL_FUNCTION(glMatrixMode, "void glMatrixMode (GLenum mode) ");
    // Calls up to glEndList are recorded in the list. A second glNewList before that is an error,
    // and calls that return a value, such as glIsEnabled, run at once and are not recorded.
    VESK_GL_FUNCTION(glNewList, "void glNewList (GLuint list, GLenum mode) ");
    VESK_GL_FUNCTION(glNormal3b, "void glNormal3b (GLbyte nx, GLbyte ny, GLbyte nz) ");
    VESK_GL_FUNCTION(glNormal3d, "void glNormal3d (GLdouble nx, GLdouble ny, GLdouble nz) ");
    VESK_GL_FUNCTION(glNormal3f, "void glNormal3f (GLfloat nx, GLfloat ny, GLfloat nz) ");
    VESK_GL_FUNCTION(glNormal3i, "void glNormal3i (GLint nx, GLint ny, GLint nz) ");
    VESK_GL_FUNCTION(glNormal3s, "void glNormal3s (GLshort nx, GLshort ny, GLshort nz) ");
    VESK_GL_FUNCTION(
        glOrtho,
        "void glOrtho (GLdouble left, GLdouble right, GLdouble bottom, GLdouble top, GLdouble near_val, GLdouble far_val) ");
    VESK_GL_FUNCTION(glPassThrough, "void glPassThrough (GLfloat token) ");
    // Changes how later calls read and write pixel memory, including texture uploads made outside
    // the script. glPushClientAttrib and glPopClientAttrib can bracket such a change.
    VESK_GL_FUNCTION(glPixelStoref, "void glPixelStoref (GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glPixelStorei, "void glPixelStorei (GLenum pname, GLint param) ");
    VESK_GL_FUNCTION(glPixelTransferf, "void glPixelTransferf (GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glPixelTransferi, "void glPixelTransferi (GLenum pname, GLint param) ");
    VESK_GL_FUNCTION(glPixelZoom, "void glPixelZoom (GLfloat xfactor, GLfloat yfactor) ");
    VESK_GL_FUNCTION(glPointSize, "void glPointSize (GLfloat size) ");
    VESK_GL_FUNCTION(glPolygonMode, "void glPolygonMode (GLenum face, GLenum mode) ");
    VESK_GL_FUNCTION(glPolygonOffset, "void glPolygonOffset (GLfloat factor, GLfloat units) ");
    VESK_GL_FUNCTION(glPopAttrib, "void glPopAttrib (void) ");
    VESK_GL_FUNCTION(glPopClientAttrib, "void glPopClientAttrib (void) ");
    VESK_GL_FUNCTION(glPopMatrix, "void glPopMatrix (void) ");
    VESK_GL_FUNCTION(glPopName, "void glPopName (void) ");
    // Every push needs its pop, because the stacks belong to the context and not to the script. An
    // unbalanced script leaves entries behind each time it runs until the stack overflows; this
    // goes for the matrix stack as well.
    VESK_GL_FUNCTION(glPushAttrib, "void glPushAttrib (GLbitfield mask) ");
    VESK_GL_FUNCTION(glPushClientAttrib, "void glPushClientAttrib (GLbitfield mask) ");
    VESK_GL_FUNCTION(glPushMatrix, "void glPushMatrix (void) ");
    VESK_GL_FUNCTION(glPushName, "void glPushName (GLuint name) ");
    // The position passes through the current matrices like a vertex. If it is clipped, the raster
    // position becomes invalid and glCopyPixels draws nothing.
    VESK_GL_FUNCTION(glRasterPos2d, "void glRasterPos2d (GLdouble x, GLdouble y) ");
    VESK_GL_FUNCTION(glRasterPos2f, "void glRasterPos2f (GLfloat x, GLfloat y) ");
    VESK_GL_FUNCTION(glRasterPos2i, "void glRasterPos2i (GLint x, GLint y) ");
    VESK_GL_FUNCTION(glRasterPos2s, "void glRasterPos2s (GLshort x, GLshort y) ");
    VESK_GL_FUNCTION(glRasterPos3d, "void glRasterPos3d (GLdouble x, GLdouble y, GLdouble z) ");
    VESK_GL_FUNCTION(glRasterPos3f, "void glRasterPos3f (GLfloat x, GLfloat y, GLfloat z) ");
    VESK_GL_FUNCTION(glRasterPos3i, "void glRasterPos3i (GLint x, GLint y, GLint z) ");
    VESK_GL_FUNCTION(glRasterPos3s, "void glRasterPos3s (GLshort x, GLshort y, GLshort z) ");
    VESK_GL_FUNCTION(glRasterPos4d, "void glRasterPos4d (GLdouble x, GLdouble y, GLdouble z, GLdouble w) ");
    VESK_GL_FUNCTION(glRasterPos4f, "void glRasterPos4f (GLfloat x, GLfloat y, GLfloat z, GLfloat w) ");
    VESK_GL_FUNCTION(glRasterPos4i, "void glRasterPos4i (GLint x, GLint y, GLint z, GLint w) ");
    VESK_GL_FUNCTION(glRasterPos4s, "void glRasterPos4s (GLshort x, GLshort y, GLshort z, GLshort w) ");
    VESK_GL_FUNCTION(glReadBuffer, "void glReadBuffer (GLenum mode) ");
    VESK_GL_FUNCTION(glRectd, "void glRectd (GLdouble x1, GLdouble y1, GLdouble x2, GLdouble y2) ");
    VESK_GL_FUNCTION(glRectf, "void glRectf (GLfloat x1, GLfloat y1, GLfloat x2, GLfloat y2) ");
    VESK_GL_FUNCTION(glRecti, "void glRecti (GLint x1, GLint y1, GLint x2, GLint y2) ");
    VESK_GL_FUNCTION(glRects, "void glRects (GLshort x1, GLshort y1, GLshort x2, GLshort y2) ");
    // The result describes the mode being left, for instance the number of hits after GL_SELECT.
    // Entering GL_SELECT or GL_FEEDBACK needs a buffer whose setter takes a pointer and is not in
    // the list.
    VESK_GL_FUNCTION(glRenderMode, "GLint glRenderMode (GLenum mode) ");
    // The angle is in degrees. The rotation multiplies the current matrix from the right, so of
    // several transforms the one issued last acts on the vertices first.
    VESK_GL_FUNCTION(glRotated, "void glRotated (GLdouble angle, GLdouble x, GLdouble y, GLdouble z) ");
    VESK_GL_FUNCTION(glRotatef, "void glRotatef (GLfloat angle, GLfloat x, GLfloat y, GLfloat z) ");
    VESK_GL_FUNCTION(glScaled, "void glScaled (GLdouble x, GLdouble y, GLdouble z) ");
    VESK_GL_FUNCTION(glScalef, "void glScalef (GLfloat x, GLfloat y, GLfloat z) ");
    // The origin is the lower left corner of the window, as for glViewport, so scripts that think
    // in top-down coordinates have to flip y. A negative width or height is an error.
    VESK_GL_FUNCTION(glScissor, "void glScissor (GLint x, GLint y, GLsizei width, GLsizei height) ");
    VESK_GL_FUNCTION(glShadeModel, "void glShadeModel (GLenum mode) ");
    VESK_GL_FUNCTION(glStencilFunc, "void glStencilFunc (GLenum func, GLint ref, GLuint mask) ");
    VESK_GL_FUNCTION(glStencilMask, "void glStencilMask (GLuint mask) ");
    VESK_GL_FUNCTION(glStencilOp, "void glStencilOp (GLenum fail, GLenum zfail, GLenum zpass) ");
    // Coordinates left out default to 0 for t and r and to 1 for q.
    VESK_GL_FUNCTION(glTexCoord1d, "void glTexCoord1d (GLdouble s) ");
    VESK_GL_FUNCTION(glTexCoord1f, "void glTexCoord1f (GLfloat s) ");
    VESK_GL_FUNCTION(glTexCoord1i, "void glTexCoord1i (GLint s) ");
    VESK_GL_FUNCTION(glTexCoord1s, "void glTexCoord1s (GLshort s) ");
    VESK_GL_FUNCTION(glTexCoord2d, "void glTexCoord2d (GLdouble s, GLdouble t) ");
    VESK_GL_FUNCTION(glTexCoord2f, "void glTexCoord2f (GLfloat s, GLfloat t) ");
    VESK_GL_FUNCTION(glTexCoord2i, "void glTexCoord2i (GLint s, GLint t) ");
    VESK_GL_FUNCTION(glTexCoord2s, "void glTexCoord2s (GLshort s, GLshort t) ");
    VESK_GL_FUNCTION(glTexCoord3d, "void glTexCoord3d (GLdouble s, GLdouble t, GLdouble r) ");
    VESK_GL_FUNCTION(glTexCoord3f, "void glTexCoord3f (GLfloat s, GLfloat t, GLfloat r) ");
    VESK_GL_FUNCTION(glTexCoord3i, "void glTexCoord3i (GLint s, GLint t, GLint r) ");
    VESK_GL_FUNCTION(glTexCoord3s, "void glTexCoord3s (GLshort s, GLshort t, GLshort r) ");
    VESK_GL_FUNCTION(glTexCoord4d, "void glTexCoord4d (GLdouble s, GLdouble t, GLdouble r, GLdouble q) ");
    VESK_GL_FUNCTION(glTexCoord4f, "void glTexCoord4f (GLfloat s, GLfloat t, GLfloat r, GLfloat q) ");
    VESK_GL_FUNCTION(glTexCoord4i, "void glTexCoord4i (GLint s, GLint t, GLint r, GLint q) ");
    VESK_GL_FUNCTION(glTexCoord4s, "void glTexCoord4s (GLshort s, GLshort t, GLshort r, GLshort q) ");
    VESK_GL_FUNCTION(glTexEnvf, "void glTexEnvf (GLenum target, GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glTexEnvi, "void glTexEnvi (GLenum target, GLenum pname, GLint param) ");
    // In scalar form only the generation mode can be set; the plane equations need the vector
    // form, which is not in the list.
    VESK_GL_FUNCTION(glTexGend, "void glTexGend (GLenum coord, GLenum pname, GLdouble param) ");
    VESK_GL_FUNCTION(glTexGenf, "void glTexGenf (GLenum coord, GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glTexGeni, "void glTexGeni (GLenum coord, GLenum pname, GLint param) ");
    VESK_GL_FUNCTION(glTexParameterf, "void glTexParameterf (GLenum target, GLenum pname, GLfloat param) ");
    VESK_GL_FUNCTION(glTexParameteri, "void glTexParameteri (GLenum target, GLenum pname, GLint param) ");
    VESK_GL_FUNCTION(glTranslated, "void glTranslated (GLdouble x, GLdouble y, GLdouble z) ");
    VESK_GL_FUNCTION(glTranslatef, "void glTranslatef (GLfloat x, GLfloat y, GLfloat z) ");
    // The two-coordinate forms draw at z 0 with w 1.
    VESK_GL_FUNCTION(glVertex2d, "void glVertex2d (GLdouble x, GLdouble y) ");
    VESK_GL_FUNCTION(glVertex2f, "void glVertex2f (GLfloat x, GLfloat y) ");
    VESK_GL_FUNCTION(glVertex2i, "void glVertex2i (GLint x, GLint y) ");
    VESK_GL_FUNCTION(glVertex2s, "void glVertex2s (GLshort x, GLshort y) ");
    VESK_GL_FUNCTION(glVertex3d, "void glVertex3d (GLdouble x, GLdouble y, GLdouble z) ");
    VESK_GL_FUNCTION(glVertex3f, "void glVertex3f (GLfloat x, GLfloat y, GLfloat z) ");
    VESK_GL_FUNCTION(glVertex3i, "void glVertex3i (GLint x, GLint y, GLint z) ");
    VESK_GL_FUNCTION(glVertex3s, "void glVertex3s (GLshort x, GLshort y, GLshort z) ");
    // The fourth coordinate divides the others after projection: 2, 4, 6, 2 names the same point
    // as 1, 2, 3.
    VESK_GL_FUNCTION(glVertex4d, "void glVertex4d (GLdouble x, GLdouble y, GLdouble z, GLdouble w) ");
    VESK_GL_FUNCTION(glVertex4f, "void glVertex4f (GLfloat x, GLfloat y, GLfloat z, GLfloat w) ");
    VESK_GL_FUNCTION(glVertex4i, "void glVertex4i (GLint x, GLint y, GLint z, GLint w) ");
    VESK_GL_FUNCTION(glVertex4s, "void glVertex4s (GLshort x, GLshort y, GLshort z, GLshort w) ");
    VESK_GL_FUNCTION(glViewport, "void glViewport (GLint x, GLint y, GLsizei width, GLsizei height) ");
#undef VESK_GL_FUNCTION
}

} // namespace Vesk::AngelScriptEngine
