#pragma once
// Which help a program opens: its classic help file when one lies beside it,
// else its help page, which any browser shows.

enum class HelpRoute { Classic, Page, None };

// classicPath and pagePath may be null; only an existing file (not a folder)
// counts.
HelpRoute ChooseHelpRoute(const char* classicPath, const char* pagePath);
