// Coordinate flips, colour packing and the small platform functions.
#include "framework/gui/native/GUIUtilities.h"
#include "framework/gui/native/CActionTarget.h"
#include "framework/gui/native/Coordinates.h"
#include "tests/support/CFunctionCommand.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace Vesk::GUI;

TEST(GUIUtilities, YFlipsBetweenTopLeftAndBottomLeftSpaces)
{
    struct Case {
        double y;
        double rectHeight;
        double spaceHeight;
        double flipped;
        double rectFlipped;
    } const cases[] = {
        {0, 1, 100, 99, 99}, {99, 1, 100, 0, 0}, {10, 20, 100, 89, 70},
        {7, 0, 1, -7, -7},   {7, 0, 0, -7, -7},  {0, 100, 100, 99, 0},
    };
    for (auto const& c : cases) {
        EXPECT_EQ(Native::FlipY(c.y, c.spaceHeight), c.flipped) << c.y << " in " << c.spaceHeight;
        EXPECT_EQ(Native::FlipY(Native::FlipY(c.y, c.spaceHeight), c.spaceHeight), c.y);
        EXPECT_EQ(Native::FlipRectY(c.y, c.rectHeight, c.spaceHeight), c.rectFlipped);
    }
    EXPECT_EQ(Native::RoundSize(99.5), 100);
    EXPECT_EQ(Native::RoundSize(99.49), 99);
}

TEST(GUIUtilities, ColoursPackRedIntoTheLowByte)
{
    EXPECT_EQ(PackColor(Vesk::Core::CColor(255, 0, 0)), 255u);
    EXPECT_EQ(PackColorComponents(1, 0, 0), 255u);
    EXPECT_EQ(PackColorComponents(0, 0, 1), 255u * 65536u);
    EXPECT_EQ(PackColorComponents(2, -1, 0.5), 255u | (128u << 16));
    EXPECT_EQ(GetSystemColor(0), 0u);
    EXPECT_EQ(GetSystemColor(1), 0xFFFFFFu);
    EXPECT_EQ(GetSystemColor(4), 0u);
    EXPECT_EQ(ScaleHorizontalSize(450), 450);
    EXPECT_EQ(ScaleVerticalSize(300), 300);
}

TEST(GUIUtilities, ModuleClassNamesCarryTheModuleSuffixAndAreBuiltOnce)
{
    char* name = MakeModuleClassName("COSXActionTarget");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name).rfind("COSXActionTarget_0x", 0), 0u);
    EXPECT_EQ(MakeModuleClassName(nullptr), nullptr);
    Native::RuntimeClass const built = GetModuleClass("COSXActionTarget", nullptr);
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(GetModuleClass("COSXActionTarget", nullptr), built);
    EXPECT_EQ(FindClass(name), built);
    EXPECT_EQ(AllocateClass(name, nullptr), nullptr); // the name is taken
    delete[] name;
    EXPECT_EQ(FindClass(nullptr), nullptr);
    EXPECT_FALSE(IsModifierKeyDown(2)); // no back end
    EXPECT_FALSE(IsMouseButtonDown(0));
}

TEST(GUIUtilities, AnActionTargetIsAnInstanceOfTheModuleClassAndRunsItsCommand)
{
    int runs = 0;
    Vesk::TestSupport::CFunctionCommand command([&] { ++runs; });
    std::unique_ptr<Native::CActionTarget> target(Native::CActionTarget::Create(&command));
    ASSERT_NE(target, nullptr);
    char* name = MakeModuleClassName("COSXActionTarget");
    EXPECT_EQ(target->GetClass(), FindClass(name));
    delete[] name;
    target->OnAction(nullptr);
    target->SetCommand(nullptr);
    target->OnAction(nullptr);
    EXPECT_EQ(runs, 1);
}
