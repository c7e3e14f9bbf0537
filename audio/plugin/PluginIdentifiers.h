#pragma once

// The identifiers Lumbra's hosts and Lumbra's own plug-ins share. Each was chosen once and never
// changes: hosts store the class identifier and the product code in their projects, and both
// sides of the private extension must agree on its identifiers.

#include <cstdint>

namespace Vesk::Audio::Plugin::Identifiers {

// The private extension interface of the VST3 plug-in, as the four 32-bit words of its
// interface identifier.
inline constexpr uint32_t kExtensionInterfaceWords[4] = {0x5441524E, 0x5749434B, 0x56535433, 0x45585431};
// The private extension's identifier where a format carries it as one number (the vendor-specific
// call of VST 2).
inline constexpr int32_t kExtensionsId = 0x54776B58; // 'TwkX'
// The product's VST3 class identifier, as four 32-bit words.
inline constexpr uint32_t kVST3ClassWords[4] = {0x4C756D62, 0x72615653, 0x54334D69, 0x78657231};
// The private extension of Audio Units: a handshake property that answers its own id, then six
// consecutive properties (global scope, element 0).
inline constexpr uint32_t kAUExtensionsProperty = 64100;
inline constexpr uint32_t kAUExtensionBase = 64101;
inline constexpr uint32_t kAUExtensionCount = 6;
// The product's four-character code.
inline constexpr int32_t kProductCode = 0x51564C6D;

} // namespace Vesk::Audio::Plugin::Identifiers
