#pragma once
// The few calls of the macOS class runtime that the framework makes, over a
// process-wide table of our own: a class is allocated as a pair, registered
// under its name, found by name and disposed of.
namespace Vesk::Platform::ObjC {

struct ObjCClass;
using Class = ObjCClass*;

// A new class named name below superclass (may be null); null for a null or
// empty name or when a class of that name is registered already.
Class AllocateClassPair(Class superclass, const char* name);
// Makes an allocated class known by its name. Nothing for null or a class
// registered already.
void RegisterClassPair(Class cls);
// The registered class of that name, or null.
Class GetClass(const char* name);
// Removes the class from the table (when registered) and frees it.
void DisposeClassPair(Class cls);
const char* GetClassName(Class cls);
Class GetSuperclass(Class cls);

} // namespace Vesk::Platform::ObjC
