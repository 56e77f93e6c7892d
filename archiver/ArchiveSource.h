#pragma once
// Bytes of an archive at any position: the file being added to, or memory,
// so that the readers of what others wrote run without the system too.

#include "archiver/Status.h"

#include <cstdint>
#include <cstring>
#include <string>

class ArchiveSource {
public:
    virtual ~ArchiveSource() = default;
    virtual uint64_t Size() = 0;
    // Exactly size bytes from position, or a reason.
    virtual Status ReadAt(uint64_t position, void* data, size_t size) = 0;
};

class MemorySource : public ArchiveSource {
public:
    explicit MemorySource(std::string bytes) : m_bytes(std::move(bytes)) {}
    uint64_t Size() override { return m_bytes.size(); }
    Status ReadAt(uint64_t position, void* data, size_t size) override
    {
        if (position > m_bytes.size() || size > m_bytes.size() - position)
            return Status::Fail("read past the end");
        if (size) std::memcpy(data, m_bytes.data() + position, size);
        return Status();
    }

private:
    std::string m_bytes;
};
