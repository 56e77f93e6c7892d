/*
 * Builds the bytes of one entry's local header, central record and data descriptor from an
 * EntryRecord, and chooses how its name is stored. Both headers carry the same timestamp, Unicode
 * Path and AES extras. ZIP64 fields are added wherever a size or the offset does not fit in 32
 * bits. The name must be set before the headers are built, because the Unicode Path CRC covers the
 * stored name bytes.
 */
#include "archiver/EntryRecord.h"

#include "archiver/AnsiText.h"
#include "archiver/WideText.h"
#include "archiver/ZipFormat.h"

#include <zlib.h>

using namespace zipfmt;

namespace {

std::string Extra(uint16_t id, const std::string& body)
{
    std::string s;
    Put16(s, id);
    Put16(s, uint16_t(body.size()));
    return s + body;
}

std::string CommonExtras(const EntryRecord& e)
{
    std::string s;
    if (e.hasUnixTime) {
        // Flag 1 means only the modification time follows, as 32-bit Unix seconds.
        std::string body(1, '\x01');  // modification time only
        Put32(body, uint32_t(e.unixTime));
        s += Extra(kExtraTimestamp, body);
    }
    if (!e.unicodeName.empty()) {
        std::string body(1, '\x01');
        // The CRC of the stored name ties the field to this exact name; a reader ignores the field
        // if the name differs.
        Put32(body, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.name.data()), uInt(e.name.size()))));
        body += e.unicodeName;
        s += Extra(kExtraUnicodePath, body);
    }
    if (e.aes) {
        std::string body;
        // The AES field gives the AE-2 form, AES-256 strength and the real method, while
        // StoredMethod puts the AES marker in the header.
        Put16(body, kAesForm2);
        body += "AE";
        body += char(kAesStrength256);
        Put16(body, e.method);
        s += Extra(kExtraAes, body);
    }
    return s;
}

uint16_t StoredMethod(const EntryRecord& e) { return e.aes ? kMethodAes : e.method; }
// AES entries store CRC 0 in every header and the descriptor.
uint32_t StoredCrc(const EntryRecord& e) { return e.aes ? 0 : e.crc; }
uint16_t Needed(const EntryRecord& e, bool zip64)
{
    if (e.aes) return kVersionAes;
    return zip64 ? kVersionZip64 : kVersionDefault;
}

// large forces ZIP64 sizes even when both sizes would fit.
bool CentralNeedsSizes64(const EntryRecord& e) { return e.large || e.size >= kMax32 || e.compressedSize >= kMax32; }

} // namespace

bool SetEntryName(EntryRecord& e, const std::wstring& name, bool utf8)
{
    bool ascii = true;
    for (wchar_t c : name) ascii = ascii && c < 0x80;
    e.unicodeName.clear();
    e.flags &= ~kFlagUtf8;
    if (ascii) {
        // Every unit is below 0x80 here, so narrowing each one to a byte keeps the name exact.
        e.name.assign(name.begin(), name.end());
    } else if (!utf8 && ansi::FromWide(name, e.name)) {
        e.unicodeName = ansi::ToUtf8(name);
    } else {
        // Asked for, or no ANSI form: the exact name in UTF-8, flagged as such.
        if (!wide::IsWhole(name)) return false;
        e.name = ansi::ToUtf8(name);
        e.flags |= kFlagUtf8;
    }
    return true;
}

std::string LocalHeader(const EntryRecord& e)
{
    const bool descriptor = (e.flags & kFlagDescriptor) != 0;
    std::string extra;
    // With a descriptor the sizes are unknown when the header is written, so the ZIP64 body holds
    // zeros. The 32-bit fields are 0xFFFFFFFF whenever large is set.
    if (e.large) {
        std::string body;
        Put64(body, descriptor ? 0 : e.size);
        Put64(body, descriptor ? 0 : e.compressedSize);
        extra = Extra(kExtraZip64, body);
    }
    extra += CommonExtras(e);

    std::string s;
    Put32(s, kLocalSig);
    Put16(s, Needed(e, e.large));
    Put16(s, e.flags);
    Put16(s, StoredMethod(e));
    Put16(s, e.dosTime);
    Put16(s, e.dosDate);
    Put32(s, descriptor ? 0 : StoredCrc(e));
    Put32(s, e.large ? kMax32 : descriptor ? 0 : uint32_t(e.compressedSize));
    Put32(s, e.large ? kMax32 : descriptor ? 0 : uint32_t(e.size));
    Put16(s, uint16_t(e.name.size()));
    Put16(s, uint16_t(extra.size()));
    return s + e.name + extra;
}

std::string CentralRecord(const EntryRecord& e)
{
    const bool sizes64 = CentralNeedsSizes64(e);
    const bool offset64 = e.offset >= kMax32;
    std::string extra;
    if (sizes64 || offset64) {
        std::string body;
        // Sizes come before the offset, the order ReadCentralFields expects.
        if (sizes64) {
            Put64(body, e.size);
            Put64(body, e.compressedSize);
        }
        if (offset64) Put64(body, e.offset);
        extra = Extra(kExtraZip64, body);
    }
    extra += CommonExtras(e);

    const uint16_t needed = Needed(e, sizes64 || offset64);
    std::string s;
    Put32(s, kCentralSig);
    // The upper byte is the host system and the lower byte is the version that made the entry.
    Put16(s, uint16_t(kHostDos << 8 | kVersionZip64));
    Put16(s, needed);
    Put16(s, e.flags);
    Put16(s, StoredMethod(e));
    Put16(s, e.dosTime);
    Put16(s, e.dosDate);
    Put32(s, StoredCrc(e));
    Put32(s, sizes64 ? kMax32 : uint32_t(e.compressedSize));
    Put32(s, sizes64 ? kMax32 : uint32_t(e.size));
    Put16(s, uint16_t(e.name.size()));
    Put16(s, uint16_t(extra.size()));
    Put16(s, 0);  // comment
    Put16(s, 0);  // disk
    Put16(s, 0);  // internal attributes
    Put32(s, e.attributes);
    Put32(s, offset64 ? kMax32 : uint32_t(e.offset));
    return s + e.name + extra;
}

std::string DataDescriptor(const EntryRecord& e)
{
    std::string s;
    Put32(s, kDescriptorSig);
    Put32(s, StoredCrc(e));
    // A large entry's descriptor has 8-byte sizes, matching its local header's ZIP64 field.
    if (e.large) {
        Put64(s, e.compressedSize);
        Put64(s, e.size);
    } else {
        Put32(s, uint32_t(e.compressedSize));
        Put32(s, uint32_t(e.size));
    }
    return s;
}
