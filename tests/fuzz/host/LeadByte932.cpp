// Lead bytes of code page 932, standing in for the system's answer when the
// readers are built natively.
#include "archiver/AnsiText.h"

namespace ansi {

bool IsLeadByte(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }

} // namespace ansi
