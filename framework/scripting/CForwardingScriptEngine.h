/*
 * Implements the asIScriptEngine interface by passing arguments and results unchanged through one
 * reference to the target engine. A derived class overrides the calls it wants to change and
 * reaches the target through m_engine. What is registered through the wrapper belongs to the
 * target and stays there after the wrapper is gone. Modules, contexts and types that come back are
 * the target's too: they name the target as their engine, so calls made through them bypass a
 * derived class's overrides.
 */
#pragma once
// An engine that hands every call to another one: the base for an engine that changes what a few
// calls do, e.g. the registrations one add-on makes (BoundedStringAddOn.cpp). It owns nothing and
// must not outlive the engine it forwards to. Whatever thread the forwarded call allows.
#include "framework/scripting/ScriptLibrary.h"

namespace Vesk::AngelScriptEngine {

// The interface's methods are pure virtual, so one that the library adds must be forwarded here
// before this class can be instantiated. The overrides declare no default arguments: a caller that
// wants the library's defaults must call through asIScriptEngine, while a call through this type
// has to pass every argument.
class CForwardingScriptEngine : public asIScriptEngine {
public:
    // Takes no reference on the engine, so holding a wrapper does not keep the target alive.
    explicit CForwardingScriptEngine(asIScriptEngine& engine) : m_engine(engine) {}
    ~CForwardingScriptEngine() override = default;
    // A copy made through this base type would lose the overrides of the derived class and forward
    // those calls unchanged.
    CForwardingScriptEngine(const CForwardingScriptEngine&) = delete;
    CForwardingScriptEngine& operator=(const CForwardingScriptEngine&) = delete;

    // The count is the target's. It says nothing about the wrapper's lifetime, which is up to
    // whoever created the wrapper.
    int AddRef() const override { return m_engine.AddRef(); }
    int Release() const override { return m_engine.Release(); }
    // If this drops the last reference, the target is destroyed and m_engine dangles; no
    // forwarding method may be called after that.
    int ShutDownAndRelease() override { return m_engine.ShutDownAndRelease(); }
    int SetEngineProperty(asEEngineProp property, asPWORD value) override { return m_engine.SetEngineProperty(property, value); }
    asPWORD GetEngineProperty(asEEngineProp property) const override { return m_engine.GetEngineProperty(property); }
    // The target calls the callback directly, so messages from a build or a failed registration do
    // not pass through the wrapper.
    int SetMessageCallback(const asSFuncPtr& callback, void* obj, asDWORD callConv) override
    {
        return m_engine.SetMessageCallback(callback, obj, callConv);
    }
    int ClearMessageCallback() override { return m_engine.ClearMessageCallback(); }
    int WriteMessage(const char* section, int row, int col, asEMsgType type, const char* message) override
    {
        return m_engine.WriteMessage(section, row, col, type, message);
    }
    int SetJITCompiler(asIJITCompiler* compiler) override { return m_engine.SetJITCompiler(compiler); }
    asIJITCompiler* GetJITCompiler() const override { return m_engine.GetJITCompiler(); }
    asUINT GetGlobalFunctionCount() const override { return m_engine.GetGlobalFunctionCount(); }
    asIScriptFunction* GetGlobalFunctionByIndex(asUINT index) const override { return m_engine.GetGlobalFunctionByIndex(index); }
    asIScriptFunction* GetGlobalFunctionByDecl(const char* declaration) const override
    {
        return m_engine.GetGlobalFunctionByDecl(declaration);
    }
    // The engine keeps the address and not the value, so the variable must live as long as scripts
    // can reach it.
    int RegisterGlobalProperty(const char* declaration, void* pointer) override
    {
        return m_engine.RegisterGlobalProperty(declaration, pointer);
    }
    asUINT GetGlobalPropertyCount() const override { return m_engine.GetGlobalPropertyCount(); }
    // The out pointers go on as they came, null included; the target alone decides which of them
    // to fill.
    int GetGlobalPropertyByIndex(asUINT index, const char** name, const char** nameSpace, int* typeId, bool* isConst,
                                 const char** configGroup, void** pointer, asDWORD* accessMask) const override
    {
        return m_engine.GetGlobalPropertyByIndex(index, name, nameSpace, typeId, isConst, configGroup, pointer, accessMask);
    }
    int GetGlobalPropertyIndexByName(const char* name) const override { return m_engine.GetGlobalPropertyIndexByName(name); }
    int GetGlobalPropertyIndexByDecl(const char* decl) const override { return m_engine.GetGlobalPropertyIndexByDecl(decl); }
    // A reference type passes size 0, as CASProxyBase::Register does with asOBJ_REF; a value type
    // needs its real size.
    int RegisterObjectType(const char* obj, int byteSize, asDWORD flags) override
    {
        return m_engine.RegisterObjectType(obj, byteSize, flags);
    }
    // The composite arguments lead to a member of a contained object. With compositeOffset 8,
    // isCompositeIndirect true and byteOffset 4, the target reads the pointer stored 8 bytes into
    // the object and finds the property 4 bytes past where it points.
    int RegisterObjectProperty(const char* obj, const char* declaration, int byteOffset, int compositeOffset,
                               bool isCompositeIndirect) override
    {
        return m_engine.RegisterObjectProperty(obj, declaration, byteOffset, compositeOffset, isCompositeIndirect);
    }
    // The target stores the function and later calls it without coming back here. An override can
    // therefore change what gets registered, but does not see the calls that scripts make.
    int RegisterObjectBehaviour(const char* obj, asEBehaviours behaviour, const char* declaration, const asSFuncPtr& funcPointer,
                                asDWORD callConv, void* auxiliary, int compositeOffset, bool isCompositeIndirect) override
    {
        return m_engine.RegisterObjectBehaviour(obj, behaviour, declaration, funcPointer, callConv, auxiliary, compositeOffset,
                                                isCompositeIndirect);
    }
    int RegisterInterface(const char* name) override { return m_engine.RegisterInterface(name); }
    int RegisterInterfaceMethod(const char* intf, const char* declaration) override
    {
        return m_engine.RegisterInterfaceMethod(intf, declaration);
    }
    asUINT GetObjectTypeCount() const override { return m_engine.GetObjectTypeCount(); }
    asITypeInfo* GetObjectTypeByIndex(asUINT index) const override { return m_engine.GetObjectTypeByIndex(index); }
    // The engine keeps the factory pointer and uses it for string constants, so the factory must
    // outlive the modules that hold such constants.
    int RegisterStringFactory(const char* datatype, asIStringFactory* factory) override
    {
        return m_engine.RegisterStringFactory(datatype, factory);
    }
    int GetStringFactoryReturnTypeId(asDWORD* flags) const override { return m_engine.GetStringFactoryReturnTypeId(flags); }
    int RegisterDefaultArrayType(const char* type) override { return m_engine.RegisterDefaultArrayType(type); }
    int GetDefaultArrayTypeId() const override { return m_engine.GetDefaultArrayTypeId(); }
    int RegisterEnum(const char* type) override { return m_engine.RegisterEnum(type); }
    int RegisterEnumValue(const char* type, const char* name, int value) override
    {
        return m_engine.RegisterEnumValue(type, name, value);
    }
    asUINT GetEnumCount() const override { return m_engine.GetEnumCount(); }
    asITypeInfo* GetEnumByIndex(asUINT index) const override { return m_engine.GetEnumByIndex(index); }
    int RegisterFuncdef(const char* decl) override { return m_engine.RegisterFuncdef(decl); }
    asUINT GetFuncdefCount() const override { return m_engine.GetFuncdefCount(); }
    asITypeInfo* GetFuncdefByIndex(asUINT index) const override { return m_engine.GetFuncdefByIndex(index); }
    int RegisterTypedef(const char* type, const char* decl) override { return m_engine.RegisterTypedef(type, decl); }
    asUINT GetTypedefCount() const override { return m_engine.GetTypedefCount(); }
    asITypeInfo* GetTypedefByIndex(asUINT index) const override { return m_engine.GetTypedefByIndex(index); }
    // The open group is state of the target: until EndConfigGroup, registrations made directly on
    // the target fall into the group as well.
    int BeginConfigGroup(const char* groupName) override { return m_engine.BeginConfigGroup(groupName); }
    int EndConfigGroup() override { return m_engine.EndConfigGroup(); }
    // Fails with a negative code while something still uses the group, so the result needs
    // checking.
    int RemoveConfigGroup(const char* groupName) override { return m_engine.RemoveConfigGroup(groupName); }
    // Returns the previous mask. The new one stays in the target after the wrapper goes, so a
    // temporary change has to be set back by its caller.
    asDWORD SetDefaultAccessMask(asDWORD defaultMask) override { return m_engine.SetDefaultAccessMask(defaultMask); }
    // Also state of the target: registrations made on either object use the new namespace until it
    // is changed again.
    int SetDefaultNamespace(const char* nameSpace) override { return m_engine.SetDefaultNamespace(nameSpace); }
    const char* GetDefaultNamespace() const override { return m_engine.GetDefaultNamespace(); }
    // With asGM_ALWAYS_CREATE an existing module of that name is discarded first, and pointers to
    // it become stale.
    asIScriptModule* GetModule(const char* module, asEGMFlags flag) override { return m_engine.GetModule(module, flag); }
    // A CScriptObjectCensus taken of the module has to be cleared before this call.
    int DiscardModule(const char* module) override { return m_engine.DiscardModule(module); }
    asUINT GetModuleCount() const override { return m_engine.GetModuleCount(); }
    asIScriptModule* GetModuleByIndex(asUINT index) const override { return m_engine.GetModuleByIndex(index); }
    asIScriptFunction* GetFunctionById(int funcId) const override { return m_engine.GetFunctionById(funcId); }
    int GetTypeIdByDecl(const char* decl) const override { return m_engine.GetTypeIdByDecl(decl); }
    // The text lies in a buffer that the library reuses; copy it before the next call that returns
    // a declaration.
    const char* GetTypeDeclaration(int typeId, bool includeNamespace) const override
    {
        return m_engine.GetTypeDeclaration(typeId, includeNamespace);
    }
    int GetSizeOfPrimitiveType(int typeId) const override { return m_engine.GetSizeOfPrimitiveType(typeId); }
    asITypeInfo* GetTypeInfoById(int typeId) const override { return m_engine.GetTypeInfoById(typeId); }
    asITypeInfo* GetTypeInfoByName(const char* name) const override { return m_engine.GetTypeInfoByName(name); }
    asITypeInfo* GetTypeInfoByDecl(const char* decl) const override { return m_engine.GetTypeInfoByDecl(decl); }
    // The caller owns one reference to the new context and must release it.
    asIScriptContext* CreateContext() override { return m_engine.CreateContext(); }
    void* CreateScriptObject(const asITypeInfo* type) override { return m_engine.CreateScriptObject(type); }
    void* CreateScriptObjectCopy(void* obj, const asITypeInfo* type) override
    {
        return m_engine.CreateScriptObjectCopy(obj, type);
    }
    // No constructor runs, so the members must be filled in before a script uses the object.
    void* CreateUninitializedScriptObject(const asITypeInfo* type) override
    {
        return m_engine.CreateUninitializedScriptObject(type);
    }
    asIScriptFunction* CreateDelegate(asIScriptFunction* func, void* obj) override { return m_engine.CreateDelegate(func, obj); }
    int AssignScriptObject(void* dstObj, void* srcObj, const asITypeInfo* type) override
    {
        return m_engine.AssignScriptObject(dstObj, srcObj, type);
    }
    void ReleaseScriptObject(void* obj, const asITypeInfo* type) override { m_engine.ReleaseScriptObject(obj, type); }
    void AddRefScriptObject(void* obj, const asITypeInfo* type) override { m_engine.AddRefScriptObject(obj, type); }
    // An impossible cast still returns success and leaves null in newPtr, so callers must test the
    // pointer and not just the result. A non-null pointer carries a reference that the caller
    // releases.
    int RefCastObject(void* obj, asITypeInfo* fromType, asITypeInfo* toType, void** newPtr, bool useOnlyImplicitCast) override
    {
        return m_engine.RefCastObject(obj, fromType, toType, newPtr, useOnlyImplicitCast);
    }
    asILockableSharedBool* GetWeakRefFlagOfScriptObject(void* obj, const asITypeInfo* type) const override
    {
        return m_engine.GetWeakRefFlagOfScriptObject(obj, type);
    }
    // A context obtained here goes back through ReturnContext, so that the callbacks set by
    // SetContextCallbacks can reuse it.
    asIScriptContext* RequestContext() override { return m_engine.RequestContext(); }
    void ReturnContext(asIScriptContext* ctx) override { m_engine.ReturnContext(ctx); }
    // The target calls both callbacks with its own address, so they do not see the wrapper.
    int SetContextCallbacks(asREQUESTCONTEXTFUNC_t requestCtx, asRETURNCONTEXTFUNC_t returnCtx, void* param) override
    {
        return m_engine.SetContextCallbacks(requestCtx, returnCtx, param);
    }
    asETokenClass ParseToken(const char* string, size_t stringLength, asUINT* tokenLength) const override
    {
        return m_engine.ParseToken(string, stringLength, tokenLength);
    }
    int GarbageCollect(asDWORD flags, asUINT numIterations) override { return m_engine.GarbageCollect(flags, numIterations); }
    // CScriptObjectCensus::CountCollected asks for the first number only; the interface's defaults
    // make the other pointers null.
    void GetGCStatistics(asUINT* currentSize, asUINT* totalDestroyed, asUINT* totalDetected, asUINT* newObjects,
                         asUINT* totalNewDestroyed) const override
    {
        m_engine.GetGCStatistics(currentSize, totalDestroyed, totalDetected, newObjects, totalNewDestroyed);
    }
    int NotifyGarbageCollectorOfNewObject(void* obj, asITypeInfo* type) override
    {
        return m_engine.NotifyGarbageCollectorOfNewObject(obj, type);
    }
    int GetObjectInGC(asUINT idx, asUINT* seqNbr, void** obj, asITypeInfo** type) override
    {
        return m_engine.GetObjectInGC(idx, seqNbr, obj, type);
    }
    // A collected native type reports each handle it holds through this call while the collector
    // enumerates references. A handle left out can keep a cycle from being recognised as garbage.
    void GCEnumCallback(void* reference) override { m_engine.GCEnumCallback(reference); }
    void ForwardGCEnumReferences(void* ref, asITypeInfo* type) override { m_engine.ForwardGCEnumReferences(ref, type); }
    void ForwardGCReleaseReferences(void* ref, asITypeInfo* type) override { m_engine.ForwardGCReleaseReferences(ref, type); }
    void SetCircularRefDetectedCallback(asCIRCULARREFFUNC_t callback, void* param) override
    {
        m_engine.SetCircularRefDetectedCallback(callback, param);
    }
    // Returns the data stored before under the same type key. The slot is the target's, so two
    // users of one key overwrite each other even if one of them goes through a wrapper.
    void* SetUserData(void* data, asPWORD type) override { return m_engine.SetUserData(data, type); }
    void* GetUserData(asPWORD type) const override { return m_engine.GetUserData(type); }
    // The callback runs when the target is destroyed and receives the target. The wrapper may be
    // gone by then, so the callback must not rely on it.
    void SetEngineUserDataCleanupCallback(asCLEANENGINEFUNC_t callback, asPWORD type) override
    {
        m_engine.SetEngineUserDataCleanupCallback(callback, type);
    }
    void SetModuleUserDataCleanupCallback(asCLEANMODULEFUNC_t callback, asPWORD type) override
    {
        m_engine.SetModuleUserDataCleanupCallback(callback, type);
    }
    void SetContextUserDataCleanupCallback(asCLEANCONTEXTFUNC_t callback, asPWORD type) override
    {
        m_engine.SetContextUserDataCleanupCallback(callback, type);
    }
    void SetFunctionUserDataCleanupCallback(asCLEANFUNCTIONFUNC_t callback, asPWORD type) override
    {
        m_engine.SetFunctionUserDataCleanupCallback(callback, type);
    }
    void SetTypeInfoUserDataCleanupCallback(asCLEANTYPEINFOFUNC_t callback, asPWORD type) override
    {
        m_engine.SetTypeInfoUserDataCleanupCallback(callback, type);
    }
    void SetScriptObjectUserDataCleanupCallback(asCLEANSCRIPTOBJECTFUNC_t callback, asPWORD type) override
    {
        m_engine.SetScriptObjectUserDataCleanupCallback(callback, type);
    }
    int SetTranslateAppExceptionCallback(asSFuncPtr callback, void* param, int callConv) override
    {
        return m_engine.SetTranslateAppExceptionCallback(callback, param, callConv);
    }
    int RegisterGlobalFunction(const char* declaration, const asSFuncPtr& funcPointer, asDWORD callConv, void* auxiliary) override
    {
        return m_engine.RegisterGlobalFunction(declaration, funcPointer, callConv, auxiliary);
    }
    // An override that swaps funcPointer must keep it in step with callConv and the declaration,
    // because the target calls the function exactly as those two describe.
    int RegisterObjectMethod(const char* obj, const char* declaration, const asSFuncPtr& funcPointer, asDWORD callConv,
                             void* auxiliary, int compositeOffset, bool isCompositeIndirect) override
    {
        return m_engine.RegisterObjectMethod(obj, declaration, funcPointer, callConv, auxiliary, compositeOffset,
                                             isCompositeIndirect);
    }

protected:
    // Calls made through this reference skip the derived class's own overrides, which lets an
    // override pass on its changed call without recursing.
    asIScriptEngine& m_engine;
};

} // namespace Vesk::AngelScriptEngine
