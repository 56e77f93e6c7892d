#pragma once
// The two dialogs the program can start with; each runs modally and returns
// when it closes.

class CWinApp;

// Main window (empty command line); it becomes the application's main window.
void RunMainDialog(CWinApp& app);
// Command-line dialog over the paths of the process's command line.
void RunCommandDialog(CWinApp& app);
// The same over the paths of commandLine (program path first). A command
// line that gives nothing to pack, or a start-up status that stops the
// dialog, gets its message instead of the dialog.
void RunCommandDialog(CWinApp& app, const wchar_t* commandLine);

// Start-up status 2: the system gave no full path for an item.
constexpr int kStatusNoItemInfo = 2;

// The command-line dialog's start-up status, found before it is shown:
// CCmdDlg::kStatusNoDesktop (1) when the settings in profile send the
// archives to the desktop and its folder cannot be found, -1 when finding
// out failed unexpectedly, else 0.
int CommandDialogStartStatus(const char* profile);

// The message for a start-up status of the command-line dialog that stops
// it: -1, 1 and 2; nullptr for any other status.
const char* CommandDialogStatusMessage(int status);
