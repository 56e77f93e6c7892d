#pragma once
// The program's version, kept here only: the version record and the about box
// are filled from it, and scripts/package names the release after it.
#define TARNEL_VERSION_MAJOR 1
#define TARNEL_VERSION_MINOR 6
#define TARNEL_VERSION_PATCH 1
#define TARNEL_VERSION_BUILD 0

#define TARNEL_VERSION_STR2(x) #x
#define TARNEL_VERSION_STR(x) TARNEL_VERSION_STR2(x)
// "1.6.1"
#define TARNEL_VERSION_TEXT TARNEL_VERSION_STR(TARNEL_VERSION_MAJOR) "." TARNEL_VERSION_STR(TARNEL_VERSION_MINOR) "." TARNEL_VERSION_STR(TARNEL_VERSION_PATCH)
// "1, 6, 1, 0", as the version record's texts show it
#define TARNEL_VERSION_RECORD_TEXT                                                               \
    TARNEL_VERSION_STR(TARNEL_VERSION_MAJOR) ", " TARNEL_VERSION_STR(TARNEL_VERSION_MINOR) ", " \
    TARNEL_VERSION_STR(TARNEL_VERSION_PATCH) ", " TARNEL_VERSION_STR(TARNEL_VERSION_BUILD)
