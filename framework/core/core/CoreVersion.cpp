// Anchor of the core library; the library always has at least this unit.
namespace Vesk::Core {
const char* GetFrameworkName()
{
    return "Vesk";
}
} // namespace Vesk::Core
