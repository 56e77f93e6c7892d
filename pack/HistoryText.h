#pragma once
// The password history file's bytes as entries, in memory: no file, no
// system call, so it builds anywhere (the fuzz targets build it natively).

#include <string>
#include <vector>

// One entry per line, top first: a line ends at LF and a CR right before it
// is dropped; a last line without its LF still counts. Every other byte is
// kept as it is.
std::vector<std::string> SplitHistory(const std::string& bytes);
