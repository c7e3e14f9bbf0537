#pragma once

// The binary interface of VST3 modules as hosts see it on Linux: basic types, the reference
// counted base, byte streams and the plug-in factory. Written from the published ABI facts
// (identifiers, vtable orders, struct layouts); every interface is a pure virtual class whose
// method order is the vtable order.

#include <cstdint>
#include <cstring>

namespace Steinberg {

using int8 = std::int8_t;
using uint8 = std::uint8_t;
using int16 = std::int16_t;
using uint16 = std::uint16_t;
using int32 = std::int32_t;
using uint32 = std::uint32_t;
using int64 = std::int64_t;
using uint64 = std::uint64_t;
using TBool = uint8;
using char16 = char16_t;
using tresult = int32;
using FIDString = const char*;
using TUID = char[16];

// Result codes of the Linux ABI (not COM-compatible).
enum : tresult {
    kNoInterface = -1,
    kResultOk = 0,
    kResultTrue = 0,
    kResultFalse = 1,
    kInvalidArgument = 2,
    kNotImplemented = 3,
    kInternalError = 4,
    kNotInitialized = 5,
    kOutOfMemory = 6,
};

// An interface identifier: four 32-bit words stored most significant byte first.
struct Vst3Iid {
    TUID bytes;
};

constexpr Vst3Iid MakeIid(uint32 l1, uint32 l2, uint32 l3, uint32 l4)
{
    const uint32 words[4] = {l1, l2, l3, l4};
    Vst3Iid iid{};
    for (int w = 0; w < 4; ++w) {
        for (int b = 0; b < 4; ++b) {
            iid.bytes[w * 4 + b] = static_cast<char>((words[w] >> (24 - 8 * b)) & 0xff);
        }
    }
    return iid;
}

inline bool IidEquals(const char* a, const char* b)
{
    return std::memcmp(a, b, sizeof(TUID)) == 0;
}

class FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x00000000, 0x00000000, 0xC0000000, 0x00000046);
    virtual tresult queryInterface(const TUID iidWanted, void** obj) = 0;
    virtual uint32 addRef() = 0;
    virtual uint32 release() = 0;

protected:
    ~FUnknown() = default;
};

enum : int32 { kIBSeekSet = 0, kIBSeekCur = 1, kIBSeekEnd = 2 };

class IBStream : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0xC3BF6EA2, 0x30994752, 0x9B6BF990, 0x1EE33E9B);
    virtual tresult read(void* buffer, int32 numBytes, int32* numBytesRead) = 0;
    virtual tresult write(void* buffer, int32 numBytes, int32* numBytesWritten) = 0;
    virtual tresult seek(int64 pos, int32 mode, int64* result) = 0;
    virtual tresult tell(int64* pos) = 0;

protected:
    ~IBStream() = default;
};

class IPluginBase : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x22888DDB, 0x156E45AE, 0x8358B348, 0x08190625);
    virtual tresult initialize(FUnknown* context) = 0;
    virtual tresult terminate() = 0;

protected:
    ~IPluginBase() = default;
};

struct PFactoryInfo {
    char vendor[64];
    char url[256];
    char email[128];
    int32 flags;
};

struct PClassInfo {
    TUID cid;
    int32 cardinality;
    char category[32];
    char name[64];
};

struct PClassInfo2 {
    TUID cid;
    int32 cardinality;
    char category[32];
    char name[64];
    uint32 classFlags;
    char subCategories[128];
    char vendor[64];
    char version[64];
    char sdkVersion[64];
};

static_assert(sizeof(PFactoryInfo) == 452);
static_assert(sizeof(PClassInfo) == 116);
static_assert(sizeof(PClassInfo2) == 440);

class IPluginFactory : public FUnknown {
public:
    static constexpr Vst3Iid iid = MakeIid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);
    virtual tresult getFactoryInfo(PFactoryInfo* info) = 0;
    virtual int32 countClasses() = 0;
    virtual tresult getClassInfo(int32 index, PClassInfo* info) = 0;
    virtual tresult createInstance(FIDString cid, FIDString iidWanted, void** obj) = 0;

protected:
    ~IPluginFactory() = default;
};

class IPluginFactory2 : public IPluginFactory {
public:
    static constexpr Vst3Iid iid = MakeIid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);
    virtual tresult getClassInfo2(int32 index, PClassInfo2* info) = 0;

protected:
    ~IPluginFactory2() = default;
};

// Category texts of factory classes.
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr const char* kVstComponentControllerClass = "Component Controller Class";

// The exported entry points of a Linux module.
using ModuleEntryFunc = bool (*)(void*);
using ModuleExitFunc = bool (*)();
using GetFactoryProc = IPluginFactory* (*)();

} // namespace Steinberg
