// Two shared objects built from the toolkit, loaded into one process, register their run-time
// classes under distinct names and dispose of them when they are unloaded.
#include "framework/gui/native/GUIUtilities.h"
#include "platform/objcruntime/ObjCRuntime.h"
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <string>

namespace {

using RegisterFunction = const char* (*)();

// Returns a copy, so the name can still be looked up after the module is unloaded. A missing
// symbol or a null name gives an empty string, which then fails the prefix check in the test.
std::string RegisterIn(void* module)
{
    auto function = reinterpret_cast<RegisterFunction>(dlsym(module, "LumbraGuiModuleRegister"));
    if (!function)
        return {};
    const char* name = function();
    return name ? name : "";
}

bool IsRegistered(const std::string& name)
{
    return Vesk::Platform::ObjC::GetClass(name.c_str()) != nullptr;
}

} // namespace

TEST(ModuleClassRegistry, TwoModulesKeepDistinctRegistrationsAndReleaseThemAtUnload)
{
    // RTLD_LOCAL keeps each module's symbols from being used to resolve the other's, and dlsym on
    // the handle finds that module's own function.
    void* a = dlopen(LUMBRA_GUI_MODULE_A, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(a, nullptr) << dlerror();
    void* b = dlopen(LUMBRA_GUI_MODULE_B, RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(b, nullptr) << dlerror();
    std::string const nameA = RegisterIn(a);
    std::string const nameB = RegisterIn(b);
    std::string const base = "COSXThreadInvoker_ObjCCallback_0x";
    ASSERT_EQ(nameA.rfind(base, 0), 0u) << nameA;
    ASSERT_EQ(nameB.rfind(base, 0), 0u) << nameB;
    EXPECT_NE(nameA, nameB);
    // The test program makes a third name from the same base, which must differ from both modules'
    // names. The caller owns the array.
    char* own = Vesk::GUI::MakeModuleClassName("COSXThreadInvoker_ObjCCallback");
    EXPECT_NE(nameA, own);
    EXPECT_NE(nameB, own);
    delete[] own;
    EXPECT_TRUE(IsRegistered(nameA));
    EXPECT_TRUE(IsRegistered(nameB));

    // Unloading the first module must remove its own class and leave the second's registered.
    ASSERT_EQ(dlclose(a), 0);
    EXPECT_FALSE(IsRegistered(nameA));
    EXPECT_TRUE(IsRegistered(nameB));
    ASSERT_EQ(dlclose(b), 0);
    EXPECT_FALSE(IsRegistered(nameB));
}
