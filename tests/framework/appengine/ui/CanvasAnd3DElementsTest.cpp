// CANVAS, VIEW_3D and the 3D object elements through string skins: a canvas or a script object
// without an engine or script builds nothing and leaves its siblings where they belong, the render
// command the engine is asked for and what it draws with, "this" standing for the id in a real
// engine, the drawing order of sibling objects, misplaced objects and viewers, script objects
// after the skin unloads, and the exposure ranges of the viewer and the colour surface.
#include "framework/appengine/model/GetTypedObject.h"
#include "framework/appengine/ui/CSkinUIElementsHandler.h"
#include "framework/appengine/widgets/C3DColorSurface.h"
#include "framework/appengine/widgets/C3DGLScriptObject.h"
#include "framework/appengine/widgets/C3DGrid.h"
#include "framework/appengine/widgets/C3DXYZCurves.h"
#include "framework/appengine/widgets/CScriptCanvasGraphics.h"
#include "framework/graphics/CurrentDrawSurface.h"
#include "framework/graphics/opengl/C3DObjectBase.h"
#include "framework/gui/light/CGraphicsLightWidget.h"
#include "framework/scripting/CASAppScriptEngineFactory.h"
#include "framework/scripting/IAppScriptEngine.h"
#include "framework/scripting/IAppScriptEngineFactory.h"
#include "tests/support/CFunctionCommand.h"
#include "tests/support/appengine/CRecordingImmediateGL.h"
#include "tests/support/appengine/SSkinUIFixture.h"
#include "tests/support/graphics/CPixelSurface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

using namespace Vesk;
using DataModel::GUIWidgets::CScriptCanvasGraphics;
using TestSupport::SSkinUIFixture;

namespace {

// An engine that records what it is asked for and makes commands that run the test's render
// function.
class CFakeEngine : public AppEngine::IAppScriptEngine {
public:
    // The texts are copied into strings, so a test can read them after the load, whatever became
    // of the buffers the pointers came from.
    struct SCommand {
        std::string code, thisName, section;
        int line;
    };
    void Disconnect() override {}
    bool AddScriptFile(const char*, Core::IMessageLog*) override { return true; }
    bool AddScriptSection(const char*, const char*, Core::IMessageLog*, int) override { return true; }
    bool UseNamespace(const char* name) override
    {
        namespaces.emplace_back(name);
        return true;
    }
    // The request is recorded when the command is made, not when it runs. The command keeps a
    // pointer to this engine and looks up the render function at each run, so a test can set or
    // replace that function after the skin has loaded, and the engine must outlive any run.
    Core::ICommand* CreateScriptCommand(const char* code, const char* thisName, const char* section, int line) override
    {
        commands.push_back({code, thisName, section, line});
        return new TestSupport::CFunctionCommand([this] {
            // The run is counted before the render function is checked, so a test that sets none
            // can still see whether the command was executed.
            ++runs;
            if (render)
                render();
        });
    }
    bool Build(Core::IMessageLog*) override { return true; }
    bool DeclareClass(const char*, const char*) override { return true; }
    bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }
    bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary&, Core::IMessageLog*) override { return true; }

    std::vector<std::string> namespaces;
    std::vector<SCommand> commands;
    std::function<void()> render;
    int runs = 0;
};

// Hands out one engine that the test keeps (the model deletes what it is given: a forwarder).
class CFakeEngineFactory : public AppEngine::IAppScriptEngineFactory {
public:
    class CForwarder : public AppEngine::IAppScriptEngine {
    public:
        // The forwarder only refers to the engine. Deleting the forwarder leaves the recorded
        // commands and namespaces readable.
        explicit CForwarder(CFakeEngine& engine) : m_engine(engine) {}
        void Disconnect() override { m_engine.Disconnect(); }
        bool AddScriptFile(const char* p, Core::IMessageLog* l) override { return m_engine.AddScriptFile(p, l); }
        bool AddScriptSection(const char* n, const char* c, Core::IMessageLog* l, int o) override
        {
            return m_engine.AddScriptSection(n, c, l, o);
        }
        bool UseNamespace(const char* name) override { return m_engine.UseNamespace(name); }
        Core::ICommand* CreateScriptCommand(const char* c, const char* t, const char* s, int l) override
        {
            return m_engine.CreateScriptCommand(c, t, s, l);
        }
        bool Build(Core::IMessageLog* log) override { return m_engine.Build(log); }
        bool DeclareClass(const char* p, const char* c) override { return m_engine.DeclareClass(p, c); }
        bool RegisterObjectTypes(const Runtime::IConstDynamicObjectsDictionary& o, Core::IMessageLog* l) override
        {
            return m_engine.RegisterObjectTypes(o, l);
        }
        bool CreateScriptObjects(const Runtime::IConstDynamicObjectsDictionary& o, Core::IMessageLog* l) override
        {
            return m_engine.CreateScriptObjects(o, l);
        }

    private:
        CFakeEngine& m_engine;
    };
    // Each call makes a new forwarder onto the same engine, so the records of all of them would
    // add up in one place. The caller owns the returned object.
    AppEngine::IAppScriptEngine* CreateScriptEngine(const AppEngine::SAppScriptEngineOptions*) override
    {
        return new CForwarder(engine);
    }
    // The engine lives inside the factory, so tests declare the factory before the fixture: locals
    // are destroyed in reverse order, and the fixture with its forwarder goes first.
    CFakeEngine engine;
};

// A skin model without a script engine.
class CNoEngineFactory : public AppEngine::IAppScriptEngineFactory {
public:
    AppEngine::IAppScriptEngine* CreateScriptEngine(const AppEngine::SAppScriptEngineOptions*) override { return nullptr; }
};
// One shared object with static lifetime, because the fixture passes its address to the model and
// it has to outlive every fixture that uses it.
CNoEngineFactory g_noEngines;

struct S3DFixture;
// The PROBE handler is a static function without a fixture argument, so it finds the fixture
// through this pointer. That allows one live fixture at a time; a second one would take over the
// probes of the first.
S3DFixture* g_fixture = nullptr;

// A skin UI fixture whose PROBE element records the open 3D parent where it stands; without
// engines, the skin has no script engine.
struct S3DFixture : SSkinUIFixture {
    // The pointer and the PROBE handler are set up here, before any Load can parse a PROBE. A null
    // factory is replaced by the one that returns no engine, which is how a test gets a skin
    // without scripts.
    explicit S3DFixture(AppEngine::IAppScriptEngineFactory* engines = nullptr)
    {
        g_fixture = this;
        Model().GetElementTable().SetParseHandlers("PROBE", &S3DFixture::Probe);
        (void)Model().SetScriptEngineFactory(engines != nullptr ? engines : &g_noEngines);
    }
    ~S3DFixture() { g_fixture = nullptr; }
    // Adds one entry per PROBE, in document order, and a null parent is recorded too. The index in
    // the list therefore matches the position of the PROBE in the skin text, and reporting success
    // keeps the probe from failing the load.
    static bool Probe(AppEngine::CSkinModelFactory&, const Containers::IConstNamedAttributes&)
    {
        g_fixture->parents.push_back(g_fixture->factory.GetElementsHandler().GetCurrent3DParent());
        return true;
    }
    // The whole message has to match, not a part of it, so a change in the wording of a logged
    // error fails the tests that look for it.
    bool Logged(const std::string& text) const
    {
        const std::vector<std::string> all = Messages(0);
        return std::find(all.begin(), all.end(), text) != all.end();
    }
    DataModel::ICaptureParam* Param(const char* id)
    {
        return AppEngine::GetTypedObject<DataModel::ICaptureParam>(Model().GetObjectsDictionary(), id, true);
    }
    // The children of a probed 3D parent, in drawing order.
    static std::vector<GUI::OpenGL::I3DObject*> Objects(GUI::OpenGL::I3DObject* parent)
    {
        std::vector<GUI::OpenGL::I3DObject*> children;
        // A null parent, or one that is not a C3DObjectBase, gives a null pointer here and so an
        // empty list. Tests therefore check the parent or the list size before they index into it.
        auto* base = dynamic_cast<GUI::OpenGL::C3DObjectBase*>(parent);
        for (int i = 0; base != nullptr && i < base->GetChildCount(); ++i)
            children.push_back(base->GetChild(i));
        return children;
    }
    CScriptCanvasGraphics* Canvas(GUI::ILightWidget* widget)
    {
        // The cast is done on the address, so graphics of another type give null; a cast of the
        // reference would throw. A null widget gives null as well.
        return widget != nullptr ? dynamic_cast<CScriptCanvasGraphics*>(&widget->GetGraphics()) : nullptr;
    }

    // These pointers are borrowed from the loaded skin and serve only for comparison and
    // inspection; the fixture deletes none of them.
    std::vector<GUI::OpenGL::I3DObject*> parents;
};

// Two containers: what follows an element that built nothing stays in the first one.
constexpr const char* kSiblings = R"(<SKIN><WIDGET>%s<WIDGET width="7"/></WIDGET><WIDGET/></SKIN>)";

std::string WithSiblings(const std::string& element)
{
    std::string text = kSiblings;
    // Only the first placeholder is replaced, over its two characters. With <CANVAS/> the first
    // container holds the canvas followed by the WIDGET of width 7, and an empty second container
    // comes after it.
    return text.replace(text.find("%s"), 2, element);
}

} // namespace

TEST(CanvasElement, WithoutAnEngineOrAScriptNothingIsBuiltAndSiblingsStayInTheirParent)
{
    struct SCase {
        bool engine;
        const char* canvas;
        const char* message;
        // The factory's result: an element without an engine still reports success.
        bool loads;
    };
    // A missing engine is logged but lets the load succeed, while an empty or absent script makes
    // it fail. The absent attribute gives the same message as the empty one.
    const SCase cases[] = {
        {false, R"(<CANVAS render_script="draw();"/>)", "No script engine available, cannot use script canvas.", true},
        {true, R"(<CANVAS render_script=""/>)", "render_script attribute is empty", false},
        {true, R"(<CANVAS/>)", "render_script attribute is empty", false},
    };
    for (const SCase& test : cases) {
        CFakeEngineFactory engines;
        // Both objects are new for every case, so messages and commands from one case cannot
        // satisfy the checks of the next.
        S3DFixture fixture(test.engine ? &engines : nullptr);
        EXPECT_EQ(fixture.Load(WithSiblings(test.canvas)), test.loads) << test.canvas;
        EXPECT_TRUE(fixture.Logged(test.message)) << test.canvas;
        const auto top = fixture.RootChildren();
        // If the end of the unbuilt canvas closed the surrounding WIDGET, the one of width 7 would
        // land at the top: three widgets here and none in the first container.
        ASSERT_EQ(top.size(), 2U) << test.canvas;
        const auto inner = SSkinUIFixture::Children(*top[0]);
        ASSERT_EQ(inner.size(), 1U) << test.canvas << ": only the following WIDGET";
        EXPECT_EQ(fixture.Canvas(inner[0]), nullptr);
        // In the two cases with an engine this shows that the script is checked before a command
        // is asked for. In the case without one the list is empty anyway, since the factory is not
        // used.
        EXPECT_TRUE(engines.engine.commands.empty());
    }
}

TEST(CanvasElement, TheRenderScriptDrawsScaledInTheTextColourUntilTheSkinUnloads)
{
    CFakeEngineFactory engines;
    S3DFixture fixture(&engines);
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p"/>
        <CANVAS id="c" scaling="2" text_color="#FF0000" width="20" height="10" requires="p" mouse_sensitive="true"
                transparent="false" render_script="this.draw();"/>
        <REQUIRED_OBJECTS object_ids="c.Invalidate;c.text_color;c.text_color.g"/></SKIN>)"))
        << fixture.log.GetMessageText(0);
    // One canvas gives exactly one command, already made during the load and before any drawing.
    ASSERT_EQ(engines.engine.commands.size(), 1U);
    const CFakeEngine::SCommand& command = engines.engine.commands[0];
    EXPECT_EQ(command.code, "this.draw();") << "the engine rewrites this";
    EXPECT_EQ(command.thisName, "c");
    EXPECT_EQ(engines.engine.namespaces, std::vector<std::string>{"Vs::Graphics"});

    const auto top = fixture.RootChildren();
    ASSERT_EQ(top.size(), 1U);
    CScriptCanvasGraphics* canvas = fixture.Canvas(top[0]);
    ASSERT_NE(canvas, nullptr);
    // The scaling applies to the size as well as to the drawing: 20 x 10 in the skin becomes 40 x
    // 20.
    EXPECT_EQ(canvas->GetSize().width, 40);
    EXPECT_EQ(canvas->GetSize().height, 20);
    EXPECT_TRUE(canvas->HitTest({1, 1}));
    EXPECT_FALSE(canvas->IsTransparent());

    // The script fills 5 x 5 skin units with the source it finds: 10 x 10 pixels of red.
    TestSupport::CPixelSurface pixels(40, 20, 1.0);
    Graphics::IDrawSurface* current = nullptr;
    // Set after the load, which works because the command looks the function up when it runs. The
    // surface is noted so that the test can compare it with the one handed to Draw. No colour is
    // chosen here, so the fill shows the source that the canvas prepared.
    engines.engine.render = [&current] {
        current = Graphics::GetCurrentDrawSurface();
        current->GetPath().Rectangle(0, 0, 5, 5);
        current->FillPath();
    };
    canvas->Draw(pixels.Surface());
    // The current surface is set only for the length of the draw: it is the canvas's target while
    // the script runs and null again afterwards.
    EXPECT_EQ(current, &pixels.Surface());
    EXPECT_EQ(Graphics::GetCurrentDrawSurface(), nullptr);
    // Pixel values read as alpha, red, green, blue. Five units at scale 2 cover pixels 0 to 9, so
    // (9, 9) is the last red one and (10, 10) is still untouched.
    EXPECT_EQ(pixels.Pixel(9, 9), 0xFFFF0000u);
    EXPECT_EQ(pixels.Pixel(10, 10), 0u);

    // ".text_color" changes the next draw's source.
    DataModel::ICaptureParam* green = fixture.Param("c.text_color.g");
    ASSERT_NE(green, nullptr);
    // Full green added to the red that is already there gives yellow, 0xFFFFFF00. That shows one
    // channel can be changed while the others keep their values.
    green->SetValue(1.0);
    canvas->Draw(pixels.Surface());
    EXPECT_EQ(pixels.Pixel(2, 2), 0xFFFFFF00u);
    EXPECT_NE(fixture.Find("c.Invalidate"), nullptr);

    // The canvas widget is still there after the skin data is disconnected and can still be asked
    // to draw. The unchanged count shows that it no longer reaches the script.
    fixture.widget.m_skinData.Disconnect();
    const int runs = engines.engine.runs;
    canvas->Draw(pixels.Surface());
    EXPECT_EQ(engines.engine.runs, runs);
}

TEST(CanvasElement, InTheSkinsEngineThisStandsForTheIdAndTheScriptDrawsOnTheCanvas)
{
    // This uses the AngelScript engine and not the recording one, so the script is really compiled
    // and the rewriting of "this" is tested by its effect.
    AppEngineAngelScript::CASAppScriptEngineFactory engines;
    S3DFixture fixture(&engines);
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="knob1.x" min="0" max="1" default="0"/>
        <CANVAS id="knob1" requires="knob1.x" scaling="2" text_color="#00FF00" render_script="this.x = 0.5;
            Vs::Graphics::Context@ c = Vs::Graphics::GetCurrentContext(); c.path.Rectangle(0, 0, 2, 2); c.FillPath();"/>
        </SKIN>)"))
        << fixture.log.GetMessageText(0);
    const auto top = fixture.RootChildren();
    ASSERT_EQ(top.size(), 1U);
    CScriptCanvasGraphics* canvas = fixture.Canvas(top[0]);
    ASSERT_NE(canvas, nullptr);
    TestSupport::CPixelSurface pixels(10, 10, 1.0);
    // The draw has to come before the parameter is read. The script in it writes this.x, which
    // with the id knob1 means knob1.x, and moves it from its default 0 to 0.5.
    canvas->Draw(pixels.Surface());
    DataModel::ICaptureParam* x = fixture.Param("knob1.x");
    ASSERT_NE(x, nullptr);
    EXPECT_DOUBLE_EQ(x->GetValue(), 0.5);
    // The script's 2 x 2 units at scale 2, in the text colour it finds as the source.
    EXPECT_EQ(pixels.Pixel(3, 3), 0xFF00FF00u);
    EXPECT_EQ(pixels.Pixel(4, 4), 0u);
}

TEST(CanvasElement, AnIdThatIsNoPlainIdentifierMakesNoRenderCommand)
{
    AppEngineAngelScript::CASAppScriptEngineFactory engines;
    S3DFixture fixture(&engines);
    (void)fixture.Load(R"(<SKIN><CANVAS id="k;x" render_script="this = 1;"/></SKIN>)");
    const auto top = fixture.RootChildren();
    ASSERT_EQ(top.size(), 1U);
    // The canvas is still built although its command was refused, unlike a canvas with an empty
    // script, which is not built at all.
    CScriptCanvasGraphics* canvas = fixture.Canvas(top[0]);
    ASSERT_NE(canvas, nullptr);
    EXPECT_FALSE(canvas->HasCommand()) << "the engine refuses it";
    TestSupport::CPixelSurface pixels(4, 4, 1.0);
    // There is no check after this draw; the point is that drawing a canvas without a command
    // returns normally.
    canvas->Draw(pixels.Surface());
}

TEST(View3DElements, SiblingObjectsDrawInReverseOrderAndNestedOnesGoIntoTheirParent)
{
    S3DFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><VIEW_3D width="50" height="40"><PROBE/>
        <GRID_3D x_position="1"/><GRID_3D x_position="2"><COLOR_SURFACE_3D/><PROBE/></GRID_3D><PROBE/>
        </VIEW_3D><PROBE/></SKIN>)"))
        << fixture.log.GetMessageText(0);
    // The four probes stand at the start of the viewer, inside the second grid, after that grid,
    // and behind the viewer. Together they show the current parent going down one level and coming
    // back up.
    ASSERT_EQ(fixture.parents.size(), 4U);
    GUI::OpenGL::I3DObject* root = fixture.parents[0];
    ASSERT_NE(root, nullptr);
    const auto grids = S3DFixture::Objects(root);
    ASSERT_EQ(grids.size(), 2U);
    // Index 0 holds the grid written last, because the children come in drawing order and later
    // siblings draw first.
    auto* second = dynamic_cast<DataModel::GUIWidgets::C3DGrid*>(grids[0]);
    auto* first = dynamic_cast<DataModel::GUIWidgets::C3DGrid*>(grids[1]);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetPositionX(), 2.0F) << "the later sibling draws first";
    EXPECT_EQ(first->GetPositionX(), 1.0F);
    EXPECT_EQ(fixture.parents[1], second);
    // The surface belongs to the second grid and is not a child of the viewer's root, which is why
    // the root above counts two objects and not three.
    ASSERT_EQ(S3DFixture::Objects(second).size(), 1U);
    EXPECT_NE(dynamic_cast<DataModel::GUIWidgets::C3DColorSurface*>(S3DFixture::Objects(second)[0]), nullptr);
    EXPECT_EQ(fixture.parents[2], root);
    EXPECT_EQ(fixture.parents[3], nullptr) << "the viewer's end closes it";
}

TEST(View3DElements, MisplacedViewersAndObjectsAreReportedAndLeaveTheStackAsItWas)
{
    S3DFixture fixture;
    // The load reports failure, yet parsing goes on to the end: all four probes are reached and
    // the last grid is still built. One skin can therefore test several errors at once.
    EXPECT_FALSE(fixture.Load(R"(<SKIN><GRID_3D><PROBE/></GRID_3D>
        <VIEW_3D><VIEW_3D><PROBE/></VIEW_3D><GL_OBJECT_3D render_script="x"><PROBE/></GL_OBJECT_3D><PROBE/>
        <GRID_3D/></VIEW_3D></SKIN>)"));
    EXPECT_TRUE(fixture.Logged("Cannot create 3D Object outside of a 3D Viewer"));
    EXPECT_TRUE(fixture.Logged("Cannot instantiate a 3D viewer within another"));
    EXPECT_TRUE(fixture.Logged("no script engine available, cannot use script."));
    ASSERT_EQ(fixture.parents.size(), 4U);
    // The refused grid outside a viewer does not become a parent for its own contents, so the
    // probe in it sees null.
    EXPECT_EQ(fixture.parents[0], nullptr);
    GUI::OpenGL::I3DObject* root = fixture.parents[1];
    ASSERT_NE(root, nullptr) << "the refused viewer keeps the open one";
    EXPECT_EQ(fixture.parents[2], root) << "a script object without an engine builds nothing";
    // After both refused elements have closed, the parent is still the root. An end tag that took
    // away a level which was never added would leave null or a wrong parent here.
    EXPECT_EQ(fixture.parents[3], root);
    EXPECT_EQ(S3DFixture::Objects(root).size(), 1U) << "only the last GRID_3D";
    EXPECT_EQ(fixture.RootChildren().size(), 0U);
}

TEST(View3DElements, AScriptObjectRunsItsCommandUntilTheSkinUnloads)
{
    CFakeEngineFactory engines;
    S3DFixture fixture(&engines);
    EXPECT_FALSE(fixture.Load(R"(<SKIN><VIEW_3D><GL_OBJECT_3D render_script=""/>
        <GL_OBJECT_3D id="s" render_script="glBegin(GL_LINES);" requires="p"/><PROBE/></VIEW_3D>
        <REQUIRED_OBJECTS object_ids="s.Invalidate;s.opacity"/></SKIN>)"));
    EXPECT_TRUE(fixture.Logged("render_script attribute is empty"));
    // Two script objects stand in the skin but only one command is asked for: the one with the
    // empty script is refused before it gets to the engine, and the one after it is still built.
    ASSERT_EQ(engines.engine.commands.size(), 1U);
    EXPECT_EQ(engines.engine.commands[0].thisName, "s");
    EXPECT_EQ(engines.engine.namespaces, std::vector<std::string>{"OpenGL"});
    ASSERT_EQ(fixture.parents.size(), 1U);
    const auto objects = S3DFixture::Objects(fixture.parents[0]);
    ASSERT_EQ(objects.size(), 1U);
    auto* script = dynamic_cast<DataModel::GUIWidgets::C3DGLScriptObject*>(objects[0]);
    ASSERT_NE(script, nullptr);
    // Called directly and without a GL context. That works because the recording engine never runs
    // the GL script text; it only counts the run.
    script->DrawObject();
    EXPECT_EQ(engines.engine.runs, 1);
    DataModel::ICaptureParam* opacity = fixture.Param("s.opacity");
    ASSERT_NE(opacity, nullptr);
    opacity->SetValue(0.25);
    // The value 0.25 is exact in both float and double, so a plain comparison is enough after the
    // conversion.
    EXPECT_EQ(script->GetOpacity(), 0.25F);
    EXPECT_NE(fixture.Find("s.Invalidate"), nullptr);

    // The object still exists after the skin data is disconnected, but its second draw must not
    // run the command, so the count stays at 1.
    fixture.widget.m_skinData.Disconnect();
    script->DrawObject();
    EXPECT_EQ(engines.engine.runs, 1);
}

TEST(View3DElements, ExposureRangesHoldEveryValueTheAttributesSet)
{
    S3DFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><VIEW_3D id="v" x_ratio="2.5" transform.rx="270" transform.tz="-30"
            transform.tz.min="-50"><COLOR_SURFACE_3D id="s" draw_style="points"/></VIEW_3D>
        <REQUIRED_OBJECTS object_ids="v.x_ratio;v.transform.rx;v.transform.tz;s.draw_style;v.vendor;v.renderer;v.version"/></SKIN>)"))
        << fixture.log.GetMessageText(0);
    struct SCase {
        const char* id;
        double value, min, max;
    };
    // A range gives way to a value outside it: rx at 270 lifts the maximum to 270 while the
    // minimum is -180. For tz the stated minimum of -50 stands, because -30 already lies inside
    // it.
    for (const SCase& test : {SCase{"v.x_ratio", 2.5, 0, 2.5}, SCase{"v.transform.rx", 270, -180, 270},
                              SCase{"v.transform.tz", -30, -50, 0}, SCase{"s.draw_style", 0, 0, 2}}) {
        DataModel::ICaptureParam* param = fixture.Param(test.id);
        ASSERT_NE(param, nullptr) << test.id;
        // The value gets a small tolerance, while both ends of the range must match as doubles.
        EXPECT_NEAR(param->GetValue(), test.value, 1e-4) << test.id;
        EXPECT_DOUBLE_EQ(param->GetInfo().GetMin(), test.min) << test.id;
        EXPECT_DOUBLE_EQ(param->GetInfo().GetMax(), test.max) << test.id;
    }
    for (const char* text : {"v.vendor", "v.renderer", "v.version"}) {
        auto* string =
            AppEngine::GetTypedObject<DataModel::IConstCaptureString>(fixture.Model().GetObjectsDictionary(), text, true);
        ASSERT_NE(string, nullptr) << text;
        EXPECT_STREQ(string->GetValue(), "") << text << ": empty before the view is made";
    }
    DataModel::ICaptureParam* style = fixture.Param("s.draw_style");
    // The style is already 0 at the start, so setting 0 alone would prove nothing. Going to 2
    // first makes the return to 0 a real change.
    style->SetValue(2);
    style->SetValue(0);
    EXPECT_DOUBLE_EQ(style->GetValue(), 0) << "points can be set back";
}

TEST(CanvasElement, APixelScaleOfZeroOrLessDrawsAtScaleOne)
{
    // Zero and a negative number are tried apart, since a check for zero alone would let -2
    // through.
    for (const char* scaling : {"0", "-2"}) {
        CFakeEngineFactory engines;
        S3DFixture fixture(&engines);
        ASSERT_TRUE(fixture.Load(std::string(R"(<SKIN><CANVAS render_script="x" scaling=")") + scaling + R"("/></SKIN>)"));
        const auto top = fixture.RootChildren();
        ASSERT_EQ(top.size(), 1U) << scaling;
        CScriptCanvasGraphics* canvas = fixture.Canvas(top[0]);
        ASSERT_NE(canvas, nullptr);
        EXPECT_EQ(canvas->GetScale(), 1.0) << scaling;
        // The script's unit square covers one pixel.
        TestSupport::CPixelSurface pixels(4, 4, 1.0);
        // The script sets its own white source, so the result does not depend on a text colour,
        // which this skin does not set.
        engines.engine.render = [] {
            Graphics::IDrawSurface* surface = Graphics::GetCurrentDrawSurface();
            surface->GetSource().SetRGB(1, 1, 1);
            surface->GetPath().Rectangle(0, 0, 1, 1);
            surface->FillPath();
        };
        canvas->Draw(pixels.Surface());
        // At scale 1 the unit square fills pixel (0, 0) alone. At scale 2 it would also cover (1,
        // 1), so the second check catches a wrong scale.
        EXPECT_EQ(pixels.Pixel(0, 0), 0xFFFFFFFFu) << scaling;
        EXPECT_EQ(pixels.Pixel(1, 1), 0u) << scaling;
    }
}

TEST(View3DElements, XYCurvesTakeTheInheritedTextColourAndPublishTheirCount)
{
    S3DFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN text_color="#336699"><VIEW_3D><XY_CURVES_3D id="c" positions_count="4" opacity="0.5"
            x_curve.y_zoom="2"/><PROBE/></VIEW_3D>
        <REQUIRED_OBJECTS object_ids="c.positions_count;c.x_curve.y_zoom;c.visible"/></SKIN>)"))
        << fixture.log.GetMessageText(0);
    ASSERT_EQ(fixture.parents.size(), 1U);
    const auto objects = S3DFixture::Objects(fixture.parents[0]);
    ASSERT_EQ(objects.size(), 1U);
    auto* curves = dynamic_cast<DataModel::GUIWidgets::C3DXYZCurves*>(objects[0]);
    ASSERT_NE(curves, nullptr);
    EXPECT_EQ(curves->GetPositionsCount(), 4);
    EXPECT_DOUBLE_EQ(curves->GetXCurveViewer().GetYViewerConfig().GetZoom(), 2.0);
    TestSupport::CRecordingGL gl;
    // The recorder must be in place before the draw: the GL calls then go to it, and the colours
    // can be read without a context.
    curves->SetImmediateGL(&gl);
    curves->DrawObject();
    ASSERT_FALSE(gl.colors.empty());
    // The colour is written on the SKIN element and not on the curves, so finding it here shows
    // the inheritance. The fourth number is the opacity of the curves, 0.5, used as alpha.
    EXPECT_EQ(gl.colors[0], (std::array<float, 4>{0x33 / 255.0F, 0x66 / 255.0F, 0x99 / 255.0F, 0.5F}));

    DataModel::ICaptureParam* count = fixture.Param("c.positions_count");
    ASSERT_NE(count, nullptr);
    // The count was 4 from the attribute, so reading 9 from the object shows that the published
    // parameter writes through to it.
    count->SetValue(9);
    EXPECT_EQ(curves->GetPositionsCount(), 9);
    DataModel::ICaptureParam* visible = fixture.Param("c.visible");
    ASSERT_NE(visible, nullptr);
    visible->SetValue(0);
    EXPECT_FALSE(curves->IsVisible());
    EXPECT_NE(fixture.Find("c.x_curve.y_zoom"), nullptr);
}

TEST(View3DElements, APersistentViewpointPutsItsSixTransformsInTheSavedObjects)
{
    const char* transforms[] = {"v.transform.tx", "v.transform.ty", "v.transform.tz",
                                "v.transform.rx", "v.transform.ry", "v.transform.rz"};
    // The false round matters as much as the true one. This skin lists no required objects, so
    // without persistence the transforms are neither saved nor published as parameters.
    for (const bool persistent : {true, false}) {
        S3DFixture fixture;
        ASSERT_TRUE(fixture.Load(std::string(R"(<SKIN><VIEW_3D id="v" persistent_viewpoint=")") +
                                 (persistent ? "true" : "false") + R"("/></SKIN>)"));
        for (const char* name : transforms) {
            // The result of the lookup is compared with the flag itself, so one line expects the
            // object in one round and its absence in the other.
            EXPECT_EQ(fixture.Model().GetSkinModel().GetPersistentObjects().Find(name) != nullptr, persistent) << name;
            EXPECT_EQ(fixture.Param(name) != nullptr, persistent) << name;
        }
    }
}

TEST(View3DElements, GridAxesFollowTheirParameterAndSurfacesReadTheirColoursAndStyle)
{
    S3DFixture fixture;
    ASSERT_TRUE(fixture.Load(R"(<SKIN><PARAM id="p" min="-2" max="6" default="1"/><VIEW_3D>
        <GRID_3D y_param_info_id="p" y_positions_count="5" z_zoom="3"/>
        <COLOR_SURFACE_3D draw_style="wireframe" low_color="#000080" x_positions_count="4"/><PROBE/></VIEW_3D></SKIN>)"))
        << fixture.log.GetMessageText(0);
    ASSERT_EQ(fixture.parents.size(), 1U);
    const auto objects = S3DFixture::Objects(fixture.parents[0]);
    ASSERT_EQ(objects.size(), 2U);
    // The surface is written after the grid and so comes first in drawing order.
    auto* surface = dynamic_cast<DataModel::GUIWidgets::C3DColorSurface*>(objects[0]);
    auto* grid = dynamic_cast<DataModel::GUIWidgets::C3DGrid*>(objects[1]);
    ASSERT_NE(surface, nullptr);
    ASSERT_NE(grid, nullptr);

    // The grid names its parameter only by id. The pointer is there after the load, and it is the
    // Y axis alone that has one; X stays null below.
    const DataModel::Objects::IConstParamInfo* info = grid->GetYConfig().GetParamInfo();
    ASSERT_NE(info, nullptr) << "connected when the model is linked";
    EXPECT_DOUBLE_EQ(info->GetMax(), 6);
    // 1 lies 3/8 of the way along the range, on the nearest of five positions.
    EXPECT_DOUBLE_EQ(grid->GetYConfig().GetDefaultPosition(false), 0.5);
    // Five positions make four steps. The default is (1 + 2) / 8 = 0.375 of the range, or 1.5
    // steps, halfway between two positions; it goes up to step 2, and 2 / 4 gives the 0.5 above.
    EXPECT_EQ(grid->GetYConfig().GetPositionsCount(), 5);
    EXPECT_EQ(grid->GetXConfig().GetParamInfo(), nullptr);
    EXPECT_DOUBLE_EQ(grid->GetZConfig().GetZoom(), 3);

    EXPECT_EQ(surface->GetDrawStyle(), DataModel::GUIWidgets::k3DDrawWireframe);
    EXPECT_EQ(surface->GetSurfaceViewer().GetXViewerConfig().GetPositionsCount(), 4);
    TestSupport::CRecordingGL gl;
    surface->SetImmediateGL(&gl);
    surface->DrawObject();
    // The check for an empty list comes first because the next line reads element 0.
    ASSERT_FALSE(gl.vertexColors.empty());
    // The first vertex carries the low colour from the attribute: #000080 has no red or green, and
    // 0x80 is 128 of 255 in blue, fully opaque.
    EXPECT_EQ(gl.vertexColors[0], (std::array<float, 4>{0, 0, 128 / 255.0F, 1}));
}
