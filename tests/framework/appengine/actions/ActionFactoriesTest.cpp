/*
 * Checks that action names used in skins lead to the right factories and, from there, to working
 * actions. Each test builds its own fixture, whose model factory holds the entries by name; the
 * GUI actions must be registered on it before they are looked up or a skin is parsed. The tests go
 * from the lookup of a name, through creating actions and cloning factories directly, to a parsed
 * skin whose action is executed.
 */
#include <gtest/gtest.h>

#include <typeinfo>

#include "framework/appengine/actions/CCopyObjectAction.h"
#include "framework/appengine/actions/CLaunchColorDialogAction.h"
#include "framework/appengine/actions/CLaunchFileDialogAction.h"
#include "framework/appengine/actions/CLaunchFolderSelectDialogAction.h"
#include "framework/appengine/actions/CLaunchObjectLoadDialogAction.h"
#include "framework/appengine/actions/CLaunchObjectSaveDialogAction.h"
#include "framework/appengine/actions/CLoadObjectAction.h"
#include "framework/appengine/actions/COpenDirectoryAction.h"
#include "framework/appengine/actions/COpenURLAction.h"
#include "framework/appengine/actions/CPasteObjectAction.h"
#include "framework/appengine/actions/CRemoveDirectoryAction.h"
#include "framework/appengine/actions/CSaveObjectAction.h"
#include "framework/appengine/actions/CScanDirectoryAction.h"
#include "framework/appengine/actions/CSequenceAction.h"
#include "framework/appengine/actions/CShowMessageBoxAction.h"
#include "framework/appengine/actions/GUIActionFactories.h"
#include "framework/appengine/model/CSkinModelFactory.h"
#include "framework/appengine/parser/CSkinParser.h"
#include "tests/support/appengine/SActionModelFixture.h"

namespace Vesk::AppEngine {
namespace {

using Testing::SActionModelFixture;

// True when the entry exists and its factory is a Factory or derives from it. A null entry, as for
// an unknown name, gives false instead of a crash, so a failed lookup shows up as an ordinary
// failed expectation.
template <class Factory>
bool IsA(const SActionFactoryEntry* entry)
{
    return entry != nullptr && dynamic_cast<Factory*>(entry->factory.Get()) != nullptr;
}

// Pairs each name with its factory type by hand, so two names swapped at registration would be
// caught. The loop then goes through the shared name list to check the log.
TEST(GUIActionFactoriesTest, TheFourteenNamesGetTheirFactoriesWithTheSkinsLog)
{
    using namespace GUIActions;
    SActionModelFixture f;
    RegisterGUIActionFactories(*f.factory);
    const CSkinModelFactory& factory = *f.factory;
    EXPECT_TRUE(IsA<CLaunchColorDialogActionFactory>(factory.FindActionFactory("DisplayColorDialog")));
    EXPECT_TRUE(IsA<CLaunchFileOpenDialogActionFactory>(factory.FindActionFactory("DisplayFileOpenDialog")));
    EXPECT_TRUE(IsA<CLaunchFileSaveDialogActionFactory>(factory.FindActionFactory("DisplayFileSaveDialog")));
    EXPECT_TRUE(IsA<CLaunchFolderSelectDialogActionFactory>(factory.FindActionFactory("DisplayFolderSelectDialog")));
    EXPECT_TRUE(IsA<CShowMessageBoxActionFactory>(factory.FindActionFactory("DisplayMessageBox")));
    EXPECT_TRUE(IsA<COpenURLActionFactory>(factory.FindActionFactory("OpenUrl")));
    EXPECT_TRUE(IsA<COpenDirectoryActionFactory>(factory.FindActionFactory("OpenDirectory")));
    EXPECT_TRUE(IsA<CRemoveDirectoryActionFactory>(factory.FindActionFactory("RemoveDirectory")));
    EXPECT_TRUE(IsA<CLaunchObjectLoadDialogActionFactory>(factory.FindActionFactory("DisplayObjectLoadDialog")));
    EXPECT_TRUE(IsA<CLaunchObjectSaveDialogActionFactory>(factory.FindActionFactory("DisplayObjectSaveDialog")));
    EXPECT_TRUE(IsA<CCopyObjectActionFactory>(factory.FindActionFactory("CopyObject")));
    EXPECT_TRUE(IsA<CPasteObjectActionFactory>(factory.FindActionFactory("PasteObject")));
    EXPECT_TRUE(IsA<CLoadObjectActionFactory>(factory.FindActionFactory("LoadObject")));
    EXPECT_TRUE(IsA<CSaveObjectActionFactory>(factory.FindActionFactory("SaveObject")));
    for (const char* name : kGUIActionNames) {
        const auto* base = dynamic_cast<CBaseCustomActionFactory*>(factory.FindActionFactory(name)->factory.Get());
        ASSERT_NE(base, nullptr) << name;
        // Compares addresses: the factory must refer to the fixture's own log object, not to
        // another log with equal content.
        EXPECT_EQ(base->GetMessageLog(), &f.log) << name;
    }
}

// Uses an empty attribute set, so every factory has to produce an action even when the skin gives
// no attributes. The factory pointer is borrowed from its entry, while the action and the clone
// belong to the test and are freed in each round.
TEST(GUIActionFactoriesTest, EachFactoryMakesItsActionAndAClonePerName)
{
    SActionModelFixture f;
    RegisterGUIActionFactories(*f.factory);
    const Containers::CNamedAttributes attributes;
    for (const char* name : kGUIActionNames) {
        ICustomActionFactory* factory = f.factory->FindActionFactory(name)->factory.Get();
        std::unique_ptr<ICustomAction> action(factory->CreateAction(attributes));
        EXPECT_NE(action, nullptr) << name;
        std::unique_ptr<ICustomActionFactory> clone(factory->Clone());
        const ICustomActionFactory& cloned = *clone;
        const ICustomActionFactory& original = *factory;
        // Applied to references of a polymorphic type, typeid gives the type of the actual object,
        // so a clone that came back as a base class would fail here.
        EXPECT_EQ(typeid(cloned), typeid(original)) << name;
    }
}

// RegisterGUIActionFactories is deliberately absent: these two names have to be found in the
// fixture's model factory without it.
TEST(ModelActionFactoriesTest, TheModelFactoryOffersScanDirectoryAndSequence)
{
    SActionModelFixture f;
    EXPECT_TRUE(IsA<ModelActions::CScanDirectoryActionFactory>(f.factory->FindActionFactory("ScanDirectory")));
    EXPECT_TRUE(IsA<ModelActions::CSequenceActionFactory>(f.factory->FindActionFactory("Sequence")));
}

// The whole road: a skin's ACTION element of a registered name becomes a model action.
TEST(GUIActionFactoriesTest, ASkinCreatesARegisteredActionByName)
{
    SActionModelFixture f;
    RegisterGUIActionFactories(*f.factory);
    // Makes an action available under the id "count" before parsing, so that the Sequence element
    // below has something to refer to.
    f.PublishCountingAction("count");
    ASSERT_TRUE(f.Parse(R"X(<STRING id="where" default="https://example.com/"/>)X"
                        R"X(<ACTION type="Sequence" id="both" action_ids="count;count"/>)X"
                        R"X(<ACTION type="OpenUrl" id="web" url_string_id="where"/>)X"))
        << ::testing::PrintToString(f.Errors());
    // The OpenUrl action is checked for existence but not executed, so the test opens no address.
    ASSERT_NE(f.Action("web"), nullptr);
    ASSERT_NE(f.Action("both"), nullptr);
    f.Action("both")->Execute();
    // The id list "count;count" names the same action twice, and a repeated id is not merged: one
    // Execute of the sequence runs it two times.
    EXPECT_EQ(f.hostActionRuns, 2);
}

} // namespace
} // namespace Vesk::AppEngine
