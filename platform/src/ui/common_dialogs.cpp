// The common dialogs: a window stands for each while it runs (its hook's or
// callback's window), and the input source or the screen gives the answer.
#include "platform/ui/common_dialogs.h"

#include <map>

#include "platform/machine/machine_facts.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/input_source.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "system_texts.h"
#include "window_model.h"

namespace platform::ui {
namespace {

thread_local std::uint32_t gLastError = 0;

std::map<std::uint32_t, std::u16string>& Selections() {
  static std::map<std::uint32_t, std::u16string> selections;
  return selections;
}

std::intptr_t StandInProc(Hwnd hwnd, unsigned message, WParam, LParam lParam) {
  if ((message == BFFM_SETSELECTIONW || message == BFFM_SETSELECTIONA) && lParam) {
    // Stores a copy of the text, so the sender's buffer is needed only during the message. The A
    // message carries ANSI text and is widened first.
    Selections()[hwnd.value] = message == BFFM_SETSELECTIONW
                                   ? std::u16string(reinterpret_cast<const char16_t*>(lParam))
                                   : SystemAnsiToWide(reinterpret_cast<const char*>(lParam));
    return 1;
  }
  // Drops the entry with its window, so a later window with the same handle value does not inherit
  // the selection.
  if (message == WM_NCDESTROY) Selections().erase(hwnd.value);
  return 0;
}

// The hidden window that stands for a common dialog while it runs: the size
// of the system's file dialog, centred on the screen.
Hwnd StandIn(Hwnd owner, std::u16string caption) {
  DialogTemplate tmpl;
  tmpl.caption = std::move(caption);
  tmpl.cx = 374;
  tmpl.cy = 234;
  // WS_VISIBLE is left out, which keeps the window off the screen.
  tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER;
  return CreateDialogParam(tmpl, owner, &StandInProc, 0);
}

void Report(const std::string& what) {
  if (InputSource* input = CurrentInputSource()) input->Unattended(what);
}

bool HasExtension(std::u16string_view path) {
  const std::size_t slash = path.find_last_of(u"\\/");
  const std::size_t dot = path.rfind(u'.');
  // The dot must come after the last slash: "dir.d\name" has no extension, while "name." counts as
  // having one.
  return dot != std::u16string_view::npos && (slash == std::u16string_view::npos || dot > slash);
}

bool RunFileDialog(FileDialogRequest& request, bool save) {
  // Cleared first, so that after a cancel CommDlgExtendedError gives 0 and the caller can tell it
  // from a failure.
  gLastError = 0;
  // Without a title of its own the dialog has the system's, on the screen too.
  const detail::SystemTexts& texts = detail::CurrentSystemTexts();
  const std::u16string title = !request.title.empty() ? request.title : save ? texts.saveAs : texts.open;
  const Hwnd dialog = StandIn(request.owner, title);
  if ((request.flags & OFN_ENABLEHOOK) && request.hook && dialog) {
    // The hook gets a child of the dialog, so it reaches the dialog itself as its parent. It also
    // gets the caller's request and can change it before the answer is sought, though the title is
    // already settled.
    const Hwnd hookWindow = CreateWindowEx(0, kDialogClass, u"", WS_CHILD | DS_CONTROL, Rect{}, dialog, 0);
    request.hook(hookWindow, WM_INITDIALOG, 0, reinterpret_cast<LParam>(&request));
  }
  FileAnswer answer;
  if (InputSource* input = CurrentInputSource()) {
    answer = input->AnswerFileDialog(FileDialogInfo{save, &request, dialog});
  } else if (detail::CurrentBackend().ShowsWindows()) {
    // Works on a copy, so the system's title does not appear in the caller's request.
    FileDialogRequest shown = request;
    shown.title = title;
    answer = detail::CurrentBackend().FileDialog(save, shown, GetWindowRect(dialog));
  } else {
    Report(save ? "a save dialog was cancelled: no input" : "an open dialog was cancelled: no input");
  }
  DestroyWindow(dialog);
  switch (answer.kind) {
    case AnswerKind::Chosen: {
      std::u16string path = answer.path;
      // With the default extension "txt", "notes" becomes "notes.txt" and "notes.md" stays as it
      // is.
      if (!request.defaultExt.empty() && !HasExtension(path)) path += u"." + request.defaultExt;
      // The extra one is for the terminating null, so 259 characters need a capacity of 260. When
      // the path does not fit, request.fileName is left untouched.
      if (path.size() + 1 > request.fileNameCapacity) {
        gLastError = FNERR_BUFFERTOOSMALL;
        return false;
      }
      request.fileName = path;
      return true;
    }
    case AnswerKind::Failed:
      // A failure without a code gets a general one, because 0 would look like a cancel.
      gLastError = answer.error ? answer.error : CDERR_INITIALIZATION;
      return false;
    case AnswerKind::Cancelled:
      return false;
  }
  return false;
}

}  // namespace

std::vector<FileFilter> ParseFilterString(std::u16string_view filters) {
  std::vector<FileFilter> out;
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  while (start < filters.size()) {
    std::size_t bar = filters.find(u'|', start);
    if (bar == std::u16string_view::npos) bar = filters.size();
    parts.emplace_back(filters.substr(start, bar - start));
    // Steps past the bar. After the last part start is beyond the end, and a trailing bar adds no
    // empty part.
    start = bar + 1;
  }
  // Parts go in pairs of name and pattern, so "Text|*.txt|All" gives one filter and the lone "All"
  // is dropped. An empty name ends the list.
  for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
    if (parts[i].empty()) break;
    out.push_back(FileFilter{parts[i], parts[i + 1]});
  }
  return out;
}

bool GetOpenFileName(FileDialogRequest& request) { return RunFileDialog(request, false); }
bool GetSaveFileName(FileDialogRequest& request) { return RunFileDialog(request, true); }
std::uint32_t CommDlgExtendedError() { return gLastError; }

std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) {
  const Hwnd dialog = StandIn(request.owner, detail::CurrentSystemTexts().browseForFolder);
  // Runs before the answer is sought, so the callback can send its selection to the window;
  // StandInProc stores it and BrowseSelection reads it below.
  if (request.callback && dialog) request.callback(dialog, BFFM_INITIALIZED, 0, request.callbackData);
  FolderAnswer answer;
  if (InputSource* input = CurrentInputSource()) {
    answer = input->AnswerFolderDialog(FolderDialogInfo{&request, dialog});
  } else if (detail::CurrentBackend().ShowsWindows()) {
    answer = detail::CurrentBackend().FolderDialog(request, BrowseSelection(dialog));
  } else {
    Report("a folder dialog was cancelled: no input");
  }
  // Must follow the answer, since destroying the window erases the stored selection.
  DestroyWindow(dialog);
  if (answer.kind != AnswerKind::Chosen) return std::nullopt;
  return answer.path;
}

std::u16string BrowseSelection(Hwnd dialog) {
  auto it = Selections().find(dialog.value);
  return it == Selections().end() ? std::u16string() : it->second;
}

std::optional<ColorRef> ChooseColor(const ColorRequest& request) {
  ColorAnswer answer;
  if (InputSource* input = CurrentInputSource()) {
    answer = input->AnswerColorDialog(request);
  } else if (detail::CurrentBackend().ShowsWindows()) {
    answer = detail::CurrentBackend().ColorDialog(request);
  } else {
    Report("a colour dialog was cancelled: no input");
  }
  if (answer.kind != AnswerKind::Chosen) return std::nullopt;
  // Keeps the three colour bytes and drops the top one: 0xFF102030 becomes 0x102030.
  return answer.color & 0xFFFFFF;
}

}  // namespace platform::ui
