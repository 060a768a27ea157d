// Text as Jet 4 stores it: UTF-16LE, or the compressed form (FF FE, then runs of one
// byte per Latin-1 character, a 0x00 byte switching between one- and two-byte runs).
// Decoded to UTF-8; an unpaired surrogate is kept as its 3-byte form (as WTF-8 does) so
// that nothing is lost.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace jet {

std::string DecodeText(std::span<const uint8_t> stored);

// Appends code point `cp` (surrogates included) in UTF-8 form.
void AppendUtf8(uint32_t cp, std::string& out);

}  // namespace jet
