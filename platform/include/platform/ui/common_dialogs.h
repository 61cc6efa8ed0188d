// The common dialogs: open and save a file, pick a folder, choose a colour.
//
// Each runs modally and answers the chosen path or colour, or nothing when
// the user cancelled or the dialog failed (CommDlgExtendedError tells which:
// 0 after a cancel). On the screen they are the toolkit's own dialogs;
// headless the input source answers them (input_source.h). Paths are
// Windows paths of the system root where they lie inside it ("C:\Users\...").
//
// A file dialog's hook, and a folder dialog's callback, get a window that
// stands for the dialog: the hook's window is a child of it and gets
// WM_INITDIALOG (lParam: the request) before the dialog is shown; what the
// hook does to its parent (moving it, making it topmost) is kept.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/ui/messages.h"
#include "platform/ui/ui_types.h"

namespace platform::ui {

// File dialogs.
inline constexpr std::uint32_t OFN_READONLY = 0x00000001;
inline constexpr std::uint32_t OFN_OVERWRITEPROMPT = 0x00000002;
inline constexpr std::uint32_t OFN_HIDEREADONLY = 0x00000004;
inline constexpr std::uint32_t OFN_NOCHANGEDIR = 0x00000008;
inline constexpr std::uint32_t OFN_ENABLEHOOK = 0x00000020;
inline constexpr std::uint32_t OFN_PATHMUSTEXIST = 0x00000800;
inline constexpr std::uint32_t OFN_FILEMUSTEXIST = 0x00001000;
inline constexpr std::uint32_t OFN_EXPLORER = 0x00080000;
// Errors of CommDlgExtendedError.
inline constexpr std::uint32_t CDERR_GENERALCODES = 0x0000;
inline constexpr std::uint32_t CDERR_INITIALIZATION = 0x0002;
inline constexpr std::uint32_t CDERR_MEMALLOCFAILURE = 0x0009;
inline constexpr std::uint32_t FNERR_SUBCLASSFAILURE = 0x3001;
inline constexpr std::uint32_t FNERR_INVALIDFILENAME = 0x3002;
inline constexpr std::uint32_t FNERR_BUFFERTOOSMALL = 0x3003;

using FileDialogHook = std::uintptr_t (*)(Hwnd hookWindow, unsigned message, WParam wParam, LParam lParam);

struct FileFilter {
  std::u16string description;  // "PX Print File (*.vlp)"
  std::u16string pattern;      // "*.vlp" (several separated by ';')
};

struct FileDialogRequest {
  Hwnd owner;
  std::vector<FileFilter> filters;
  int filterIndex = 1;          // 1-based
  std::u16string fileName;      // the proposed name; the chosen path on success
  std::size_t fileNameCapacity = 260;  // units with the NUL; a longer answer fails (FNERR_BUFFERTOOSMALL)
  std::u16string initialDir;
  std::u16string title;
  std::u16string defaultExt;    // appended (with a dot) to a chosen name without extension
  std::uint32_t flags = OFN_EXPLORER;
  FileDialogHook hook = nullptr;  // with OFN_ENABLEHOOK
  LParam custData = 0;
};

// The filters of a framework filter string ("Text (*.txt)|*.txt|All (*.*)|*.*||").
std::vector<FileFilter> ParseFilterString(std::u16string_view filters);

// True with request.fileName set to the chosen path; false when cancelled or failed.
bool GetOpenFileName(FileDialogRequest& request);
bool GetSaveFileName(FileDialogRequest& request);
// The error of the last common dialog on this thread; 0 when it was cancelled or succeeded.
std::uint32_t CommDlgExtendedError();

// The folder picker.
inline constexpr std::uint32_t BIF_RETURNONLYFSDIRS = 0x0001;
inline constexpr std::uint32_t BIF_NEWDIALOGSTYLE = 0x0040;
inline constexpr unsigned BFFM_INITIALIZED = 1;    // to the callback
inline constexpr unsigned BFFM_SELCHANGED = 2;
inline constexpr unsigned BFFM_SETSELECTIONA = WM_USER + 102;  // to the dialog; wParam true, lParam const char* (ANSI code page)
inline constexpr unsigned BFFM_SETSELECTIONW = WM_USER + 103;  // lParam const char16_t*

using BrowseCallback = int (*)(Hwnd dialog, unsigned message, LParam lParam, LParam data);

struct FolderRequest {
  Hwnd owner;
  std::u16string title;
  std::uint32_t flags = BIF_RETURNONLYFSDIRS;
  BrowseCallback callback = nullptr;
  LParam callbackData = 0;
};

// The chosen folder; nothing when cancelled.
std::optional<std::u16string> BrowseForFolder(const FolderRequest& request);
// The selection set through BFFM_SETSELECTION on the dialog `dialog` while it runs.
std::u16string BrowseSelection(Hwnd dialog);

// The colour dialog.
inline constexpr std::uint32_t CC_RGBINIT = 0x0001;
inline constexpr std::uint32_t CC_FULLOPEN = 0x0002;
inline constexpr std::uint32_t CC_ANYCOLOR = 0x0100;

struct ColorRequest {
  Hwnd owner;
  ColorRef initial = 0;
  std::uint32_t flags = 0;
};

// The chosen colour; nothing when cancelled.
std::optional<ColorRef> ChooseColor(const ColorRequest& request);

}  // namespace platform::ui
