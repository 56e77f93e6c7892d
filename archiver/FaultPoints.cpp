/*
 * Holds the faults named in ZIP32J_FAULT in a list that Reset fills at each call and that Hit,
 * Take and WriteHit consult. Find skips a fault once it has fired, so each fault fires once.
 */
#include "archiver/FaultPoints.h"

#ifdef ZIP32J_FAULTS

#include "archiver/SlimLock.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace fault {
namespace {

struct Fault {
    std::string point;
    uint64_t count = 0;
    uint64_t seen = 0;
    bool fired = false;
};

std::vector<Fault> g_faults;
SRWLOCK g_lock = SRWLOCK_INIT;  // small files are read on the worker threads

Fault* Find(const char* point)
{
    // When the same point is given twice, the second becomes live only after the first fires, and
    // its count starts from there.
    for (Fault& f : g_faults)
        if (!f.fired && f.point == point) return &f;
    return nullptr;
}

} // namespace

void Reset()
{
    g_faults.clear();
    char value[256] = {};
    if (!GetEnvironmentVariableA("ZIP32J_FAULT", value, sizeof value)) return;
    for (char* spec = std::strtok(value, ","); spec; spec = std::strtok(nullptr, ",")) {
        const char* colon = std::strchr(spec, ':');
        if (!colon) continue;
        Fault f;
        f.point.assign(spec, size_t(colon - spec));
        f.count = std::strtoull(colon + 1, nullptr, 10);
        g_faults.push_back(f);
    }
}

bool Hit(const char* point)
{
    SlimLockGuard lock(g_lock);
    Fault* f = Find(point);
    // With read:3 the third call fires; a count of 0 fires on the first call, since seen is
    // already 1.
    const bool hit = f && ++f->seen >= f->count;
    if (hit) f->fired = true;
    return hit;
}

uint64_t Take(const char* point)
{
    SlimLockGuard lock(g_lock);
    Fault* f = Find(point);
    if (!f) return 0;
    f->fired = true;
    return f->count;
}

bool WriteHit(uint64_t bytes)
{
    Fault* f = Find("write");
    if (!f) return false;
    f->seen += bytes;
    // Counts bytes, not calls: with write:100, a first write of 60 passes and a second of 60
    // fails, as 120 exceeds 100.
    if (f->seen <= f->count) return false;
    f->fired = true;
    return true;
}

} // namespace fault

#endif
