#pragma once
// The encryption stage of one entry's data: bytes before the data, the data
// encrypted in archive order, bytes after it. Either form keys every entry
// afresh from the password.

#include "archiver/EntryRecord.h"
#include "archiver/Status.h"

#include <cstddef>
#include <memory>
#include <string>

class EntryCipher {
public:
    virtual ~EntryCipher() = default;

    // The entry's key material, made ahead on any thread (several at once):
    // the costly part of Begin. "" when the form needs none.
    virtual Status Prepare(std::string& keys) const
    {
        keys.clear();
        return Status();
    }
    // Starts an entry whose header fields are set (flags, method, CRC, time),
    // with keys from Prepare, or "" to make them now. Wipes keys.
    virtual Status Begin(const EntryRecord& r, std::string& keys, std::string& header) = 0;
    virtual Status Encrypt(char* data, size_t size) = 0;
    // Ends the entry: what follows the data (may be nothing).
    virtual Status End(std::string& trailer) = 0;

    virtual size_t HeaderSize() const = 0;
    virtual size_t TrailerSize() const = 0;
    size_t Overhead() const { return HeaderSize() + TrailerSize(); }

    // Checking an entry once written, for a form whose trailer authenticates
    // the data: what the entry begun last needs for it ("" when the form
    // keeps nothing: its data is checked by the CRC alone).
    virtual std::string CheckKey() const { return std::string(); }
    // With a CheckKey: the header the entry was given, then the data as
    // written, in order, then the trailer it must end with.
    virtual Status CheckStart(const std::string& checkKey, std::string& header);
    virtual Status CheckData(const char* data, size_t size);
    virtual Status CheckEnd(std::string& trailer);
};

enum class Encryption { None, Traditional, Aes256 };

// The cipher for a form; null for None. key is the password's bytes for
// that form (see ZipJob).
Status MakeEntryCipher(Encryption form, const std::string& key, std::unique_ptr<EntryCipher>& cipher);
