// The exports built so far, by their exact UTF-8 names. Every one must be
// found by name in the built library, and the library must export nothing
// else. The list grows as the module grows.
#pragma once

#define TX_U8(s) reinterpret_cast<const char*>(u8##s)

inline const char* const kBuiltExports[] = {
    // core library
    TX_U8("ΔΔ反转f44一为f44二"),
    TX_U8("卩泄漏"),
    // context cache
    TX_U8("SetMain"),
    TX_U8("iDiffMain"),
    TX_U8("iDiffScene"),
    TX_U8("b凷rv3d"),
    TX_U8("UnlinkO"),
};
