/*
 * Checks the OpenGL functions and constants that RegisterScriptOpenGLAPI adds to a script engine,
 * running the parameterized tests once for each calling mode. The fixture makes a context current,
 * counts the globals the engine already has, and only then registers. Script bodies go through
 * RunBody, which gives an empty string on success and otherwise "build failed" or the exception
 * text. Their effects are read back with direct gl calls from C++ against the same current
 * context.
 */
#include "framework/scripting/ScriptOpenGLAPI.h"
#include "CBareScriptEngine.h"
#include "framework/gui/native/CNativeGLContext.h"

#include <GL/gl.h>
#include <angelscript/scripthandle.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Vesk::AngelScriptEngine {
namespace {

using GUI::Native::CNativeGLContext;
using TestSupport::CBareScriptEngine;

// Scripts run with a surfaceless OpenGL context current, as in a 3-D viewer's drawing.
class ScriptOpenGLAPITest : public ::testing::TestWithParam<EScriptCallingMode> {
protected:
    void SetUp() override
    {
        // GTEST_SKIP returns from SetUp, so nothing is registered and the test body does not run,
        // while TearDown still does.
        m_gl = CNativeGLContext::Create();
        if (!m_gl || !m_gl->MakeCurrent())
            GTEST_SKIP() << "no OpenGL context";
        // Taken before registration so that a test can subtract whatever globals the bare engine
        // starts with.
        m_functionsBefore = m_script.Get().GetGlobalFunctionCount();
        m_propertiesBefore = m_script.Get().GetGlobalPropertyCount();
        RegisterScriptOpenGLAPI(m_script.Get(), GetParam());
    }

    // Runs before the fixture's members are destroyed, so the context is no longer current by the
    // time m_gl lets go of it.
    void TearDown() override { CNativeGLContext::ClearCurrent(); }

    // The newline after the body keeps a trailing line comment in it from swallowing the closing
    // brace.
    std::string RunBody(const std::string& body) { return m_script.Run("void main() {\n" + body + "\n}"); }

    // The lighting and material values the array functions may change.
    static std::vector<float> LightingState()
    {
        // Four slots of four floats. The spot direction fills only three of its slot and the
        // shininess one; the rest stay zero, so two snapshots differ only when OpenGL state does.
        std::vector<float> state(16);
        glGetLightfv(GL_LIGHT0, GL_POSITION, &state[0]);
        glGetLightfv(GL_LIGHT0, GL_SPOT_DIRECTION, &state[4]);
        glGetMaterialfv(GL_FRONT, GL_AMBIENT, &state[8]);
        glGetMaterialfv(GL_FRONT, GL_SHININESS, &state[12]);
        return state;
    }

    CBareScriptEngine m_script;
    std::unique_ptr<CNativeGLContext> m_gl;
    asUINT m_functionsBefore = 0;
    asUINT m_propertiesBefore = 0;
};

TEST_P(ScriptOpenGLAPITest, RegistersEveryDeclarationOfItsMode)
{
    const bool native = GetParam() == EScriptCallingMode::kNative;
    EXPECT_EQ(m_script.GetMessages(), "");
    // Native mode has three functions more than generic mode, while the constants are the same in
    // both.
    EXPECT_EQ(m_script.Get().GetGlobalFunctionCount() - m_functionsBefore, native ? 187u : 184u);
    EXPECT_EQ(m_script.Get().GetGlobalPropertyCount() - m_propertiesBefore, 572u);
    // This eight-argument call builds only in native mode. The glGetError() after it discards any
    // error the copy leaves, as only building and finishing count here.
    EXPECT_EQ(RunBody("glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 1, 1, 0); glGetError();"), native ? "" : "build failed");
}

TEST_P(ScriptOpenGLAPITest, ConstantsHoldTheStandardValues)
{
    // Covers zero, one, full bit masks and pairs of names that share a value, such as GL_LOGIC_OP
    // and GL_INDEX_LOGIC_OP at 0x0BF1.
    struct Constant {
        const char* name;
        std::uint32_t value;
    } const constants[] = {
        {"GL_VERSION_1_1", 1},
        {"GL_ACCUM", 0x0100},
        {"GL_TRUE", 1},
        {"GL_FALSE", 0},
        {"GL_LOGIC_OP", 0x0BF1},
        {"GL_INDEX_LOGIC_OP", 0x0BF1},
        {"GL_TEXTURE_COMPONENTS", 0x1003},
        {"GL_TEXTURE_INTERNAL_FORMAT", 0x1003},
        {"GL_ALL_ATTRIB_BITS", 0x000FFFFF},
        {"GL_CLIENT_ALL_ATTRIB_BITS", 0xFFFFFFFF},
        {"GL_SCISSOR_BIT", 0x00080000},
        {"GL_T4F_C4F_N3F_V4F", 0x2A2D},
        {"GL_EXT_paletted_texture", 1},
        {"GL_VERTEX_ARRAY_COUNT_EXT", 0x807D},
        {"GL_EDGE_FLAG_ARRAY_POINTER_EXT", 0x8093},
        {"GL_BGRA_EXT", 0x80E1},
        {"GL_COLOR_INDEX16_EXT", 0x80E7},
    };
    for (const Constant& constant : constants) {
        // An unknown name gives a negative index, so the assertion has to end the test before the
        // cast to unsigned.
        const int index = m_script.Get().GetGlobalPropertyIndexByName(constant.name);
        ASSERT_GE(index, 0) << constant.name;
        void* address = nullptr;
        bool isConst = false;
        m_script.Get().GetGlobalPropertyByIndex(static_cast<asUINT>(index), nullptr, nullptr, nullptr, &isConst, nullptr,
                                                &address);
        EXPECT_TRUE(isConst) << constant.name;
        // The engine hands back the address of the registered value, read here as 32 unsigned bits
        // so that 0xFFFFFFFF compares without a sign.
        EXPECT_EQ(*static_cast<const std::uint32_t*>(address), constant.value) << constant.name;
    }
    // Assigning to a constant is refused at compile time, so the script never starts.
    EXPECT_EQ(RunBody("GL_TRUE = 2;"), "build failed");
}

// Numbers of every width reach OpenGL and come back, in both modes.
TEST_P(ScriptOpenGLAPITest, CallsReachTheCurrentContext)
{
    // Each throw carries its own text, which RunBody returns, so a failure names its step.
    // GL_COMPILE records the glColor4ub without executing it, and the zero-sized glRectd covers no
    // pixel, which leaves the blue clear intact for the read below.
    ASSERT_EQ(RunBody(R"(
        glClearColor(0, 0, 1, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        glPushAttrib(GL_ALL_ATTRIB_BITS);
        glEnable(GL_LIGHTING);
        if (glIsEnabled(GL_LIGHTING) != GL_TRUE) throw("not enabled");
        glPopAttrib();
        if (glIsEnabled(GL_LIGHTING) != GL_FALSE) throw("not restored");
        GLuint list = glGenLists(1);
        glNewList(list, GL_COMPILE); glColor4ub(255, 0, 0, 255); glEndList();
        if (glIsList(list) != GL_TRUE) throw("no list");
        glDeleteLists(list, 1);
        glColor3s(1, 2, 3); glNormal3b(1, 2, 3); glEdgeFlag(GL_TRUE); glRectd(0, 0, 0, 0);
        if (glGetError() != GL_NO_ERROR) throw("error");)"),
              "")
        << m_script.GetMessages();
    // The clear colour (0, 0, 1, 1) comes back as the bytes 0, 0, 255, 255.
    std::array<std::uint8_t, 4> pixel{};
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel.data());
    EXPECT_EQ(pixel, (std::array<std::uint8_t, 4>{0, 0, 255, 255}));
}

TEST_P(ScriptOpenGLAPITest, ArrayFunctionsSetTheValuesInOrder)
{
    // OpenGL transforms a light position by the modelview matrix when it is set; that matrix is
    // still the identity here, so 1, 2, 3, 4 reads back unchanged. The colour indexes are checked
    // only through glGetError below.
    ASSERT_EQ(RunBody(R"(
        array<GLfloat> position = {1, 2, 3, 4};
        glLightfv(GL_LIGHT0, GL_POSITION, position);
        array<GLint> cutoff = {45};
        glLightiv(GL_LIGHT1, GL_SPOT_CUTOFF, cutoff);
        array<GLint> indexes = {1, 2, 3};
        glMaterialiv(GL_FRONT, GL_COLOR_INDEXES, indexes);)"),
              "")
        << m_script.GetMessages();
    std::array<float, 4> position{};
    glGetLightfv(GL_LIGHT0, GL_POSITION, position.data());
    EXPECT_EQ(position, (std::array<float, 4>{1, 2, 3, 4}));
    float cutoff = 0;
    glGetLightfv(GL_LIGHT1, GL_SPOT_CUTOFF, &cutoff);
    EXPECT_EQ(cutoff, 45);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

// A short array raises and makes no call: the state stays, and an unknown name raises no OpenGL
// error either.
TEST_P(ScriptOpenGLAPITest, ShortArraysRaiseWithoutCallingOpenGL)
{
    // Each array is too short for its name: a position or ambient colour needs four values, a spot
    // direction three and a shininess one. The last call pairs three values with an unknown name.
    const char* const calls[] = {
        "array<GLfloat> v; glLightfv(GL_LIGHT0, GL_POSITION, v);",
        "array<GLfloat> v = {9, 9, 9}; glLightfv(GL_LIGHT0, GL_POSITION, v);",
        "array<GLint> v = {9, 9}; glLightiv(GL_LIGHT0, GL_SPOT_DIRECTION, v);",
        "array<GLfloat> v; glMaterialfv(GL_FRONT, GL_SHININESS, v);",
        "array<GLint> v = {9, 9, 9}; glMaterialiv(GL_FRONT, GL_AMBIENT, v);",
        "array<GLfloat> v = {9, 9, 9}; glLightfv(GL_LIGHT0, 0x1234, v);",
    };
    const std::vector<float> before = LightingState();
    for (const char* call : calls) {
        EXPECT_EQ(RunBody(call), "Index out of bounds") << call << m_script.GetMessages();
        // Had the call with 0x1234 reached OpenGL, it would have left GL_INVALID_ENUM. Asking
        // after each script also ties an error to the call that caused it.
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << call;
    }
    EXPECT_EQ(LightingState(), before);
}

TEST_P(ScriptOpenGLAPITest, CallsWithoutACurrentContextDoNothing)
{
    // Undoes what SetUp made current; the script checks no values, only that it runs to its end.
    CNativeGLContext::ClearCurrent();
    EXPECT_EQ(RunBody("glClearColor(1, 0, 0, 1); glClear(GL_COLOR_BUFFER_BIT); glGetError(); glFinish();"), "");
}

// The declarations must also hold in an engine that has the generic handle type "ref" (a parameter
// of glAlphaFunc has that name).
TEST(ScriptOpenGLAPIRegistration, DeclarationsHoldBesideTheGenericHandleType)
{
    CBareScriptEngine script;
    // Registered first, so that "ref" is already a type name when the OpenGL declarations are
    // parsed.
    RegisterScriptHandle(&script.Get());
    RegisterScriptOpenGLAPI(script.Get());
    EXPECT_EQ(script.GetMessages(), "");
    EXPECT_EQ(script.Run("void main() { glAlphaFunc(GL_GREATER, 0.5f); }"), "") << script.GetMessages();
}

// The returned text ends each test's name, as in
// CallingModes/ScriptOpenGLAPITest.CallsReachTheCurrentContext/Native, and must be unique among
// the parameters.
INSTANTIATE_TEST_SUITE_P(CallingModes, ScriptOpenGLAPITest,
                         ::testing::Values(EScriptCallingMode::kNative, EScriptCallingMode::kGeneric),
                         [](const ::testing::TestParamInfo<EScriptCallingMode>& info) {
                             return info.param == EScriptCallingMode::kNative ? "Native" : "Generic";
                         });

} // namespace
} // namespace Vesk::AngelScriptEngine
