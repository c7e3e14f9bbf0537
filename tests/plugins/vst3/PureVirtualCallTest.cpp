// The plug-in modules' own handler of pure-virtual calls (plugins/module/PureVirtualCall.cpp), which
// this test program is linked with as the modules are: a call through a pure slot ends the process
// with the handler's line on standard error.
#include <gtest/gtest.h>

// In a named namespace: the optimiser takes the hierarchy of an unnamed one as closed, and would
// turn a call whose only other target is pure into a call of the overrider.
namespace PureVirtualCallTest {

// Its constructor calls its pure method while the object is still only this base.
class CCallsItsPureMethodWhileBuilt {
public:
    CCallsItsPureMethodWhileBuilt()
    {
        // Hidden from the optimiser, which would otherwise drop a call it knows to be undefined.
        CCallsItsPureMethodWhileBuilt* self = this;
        asm volatile("" : "+r"(self) : : "memory");
        self->Run();
    }
    virtual ~CCallsItsPureMethodWhileBuilt() = default;
    virtual void Run() = 0;
};

class CRunner final : public CCallsItsPureMethodWhileBuilt {
public:
    void Run() override {}
};

} // namespace PureVirtualCallTest

TEST(PureVirtualCallDeathTest, ACallThroughAPureSlotEndsTheProcessWithTheHandlersLine)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH({ PureVirtualCallTest::CRunner runner; }, "^pure virtual function called\n");
}
