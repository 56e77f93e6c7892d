#pragma once
// The text of an INI file, read and changed in memory: no file, no system
// call, so it builds anywhere (the fuzz targets build it natively).
// Section and key names compare without regard to ASCII letter case.

#include <string>

namespace ini {

// The value of key in section of text; false when missing. A value written
// in quotes comes back without them; blanks around it are dropped.
bool FindValue(const std::string& text, const char* section, const char* key, std::string& value);

// text with key in section set to value (added when missing, the section
// too), every other line kept as it was; value == nullptr removes the key.
// Lines end in CR LF.
std::string SetValue(const std::string& text, const char* section, const char* key, const char* value);

// The decimal integer at the start of text (blanks and a sign allowed);
// false when there is none or it does not fit an int.
bool ParseInt(const std::string& text, int& value);

} // namespace ini
