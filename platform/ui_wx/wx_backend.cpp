// The screen backend on wxWidgets (GTK 3): the toolkit started once, the
// loops of modal dialogs, timers, posted messages, screenshots and the
// toolkit's common dialogs. Built as a library of its own, loaded by the
// window layer at first use.
#include <wx/app.h>
#include <wx/colordlg.h>
#include <wx/dcclient.h>
#include <wx/dcmemory.h>
#include <wx/dirdlg.h>
#include <wx/evtloop.h>
#include <wx/filedlg.h>
#include <wx/image.h>
#include <wx/init.h>
#include <wx/log.h>
#include <wx/timer.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "gtk_support.h"
#include "platform/ui/backend.h"
#include "toolkit_language.h"
#include "window_mirror.h"
#include "wx_canvas.h"
#include "wx_convert.h"

namespace platform::ui::wx {
namespace {

// How often a loop looks at the model's queue and timers, and how long a
// script playing on the screen waits between steps so that each shows.
constexpr int kTickMs = 10;
// The pause is fifteen ticks long, so with no input step due a loop still serves the queue about
// every 10 ms.
constexpr int kStepPauseMs = 150;

// Uses the steady clock, so a change of the system time can neither hold back nor rush the input
// steps.
std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

class BackendApp final : public wxApp {
 public:
  // Replaces the toolkit's own OnInit, which would parse the command line. CallOnInit in the entry
  // function needs true here to go on.
  bool OnInit() override { return true; }
};

class WxBackend;

// Lives on the stack of Run. The backend's list and the loop's Ticker only point to it, so both
// must let go of it before Run returns.
struct LoopState {
  Hwnd dialog;  // null for the loop of RunLoop
  wxGUIEventLoop* loop = nullptr;
  // Steady-clock milliseconds before which Tick runs no input step.
  std::int64_t nextStep = 0;
};

// Each loop's own timer: a nested loop needs one of its own, as the timer of
// the loop around it is busy running the step that opened it.
class Ticker final : public wxTimer {
 public:
  Ticker(WxBackend& backend, LoopState& state) : backend_(backend), state_(state) {}
  // Defined after WxBackend, since its body needs the complete class.
  void Notify() override;

 private:
  WxBackend& backend_;
  LoopState& state_;
};

// Connects the host and the toolkit: window events go on to the mirror, while RunModal and RunLoop
// share Run, whose ticker calls Tick until Done holds. Loops nest, one per open modal call.
class WxBackend final : public Backend {
 public:
  // The host is kept by reference, here and in the mirror, so it must outlive the backend.
  explicit WxBackend(BackendHost& host) : host_(host), mirror_(host) {}
  // A library's window layer ends with the library: a wake-up still queued
  // in the toolkit must not reach its host any more.
  ~WxBackend() override { *alive_ = false; }

  bool ShowsWindows() const override { return true; }
  void WindowCreated(Hwnd hwnd) override { mirror_.Created(hwnd); }
  void WindowChanged(Hwnd hwnd) override { mirror_.Changed(hwnd); }
  void WindowDestroyed(Hwnd hwnd) override { mirror_.Destroyed(hwnd); }
  void Invalidated(Hwnd hwnd) override { mirror_.Refresh(hwnd); }
  void FocusSet(Hwnd hwnd) override { mirror_.Focus(hwnd); }
  // There is nothing to rearm: the ticker of a running loop calls ProcessQueued at its fixed
  // interval anyway.
  void TimersChanged() override {}
  void Posted() override {
    // Only the post that turns the flag from false to true queues a wake-up. Three posts before
    // the toolkit gets round to it cause one call of ProcessQueued, not three.
    if (!wake_.exchange(true))
      wxTheApp->CallAfter([this, alive = alive_] {
        // The lambda holds its own share of the flag, so this test works even after the backend is
        // gone. It must come before any use of a member.
        if (!*alive) return;
        // Cleared before the queue is processed, so that a message posted during processing queues
        // a new wake-up. Cleared afterwards, that post would find the flag still set and queue
        // none.
        wake_ = false;
        host_.ProcessQueued();
      });
  }

  void RunModal(Hwnd dialog) override { Run(dialog); }
  void ModalEnded(Hwnd dialog) override {
    // Searches every loop, not just the innermost, because the dialog that ended may have another
    // loop running inside its own.
    for (LoopState* state : loops_)
      if (state->dialog == dialog) state->loop->ScheduleExit();
  }
  void RunLoop() override { Run({}); }
  void Quit() override {
    // Ends the innermost loop only, and does nothing when none runs. A RunLoop further out tests
    // QuitRequested itself on its next tick.
    if (!loops_.empty()) loops_.back()->loop->ScheduleExit();
  }
  void Pump() override {
    // Yielding needs an active event loop. Outside Run there may be none, so a temporary one is
    // made active for the length of the call.
    if (wxEventLoopBase* active = wxEventLoopBase::GetActive()) {
      active->YieldFor(wxEVT_CATEGORY_ALL);
    } else {
      wxGUIEventLoop temporary;
      wxEventLoopActivator activate(&temporary);
      temporary.YieldFor(wxEVT_CATEGORY_ALL);
    }
    host_.ProcessQueued();
  }

  void ShowWaitCursor(bool shown) override {
    // The toolkit counts busy cursors, so each show needs its own hide. The wxIsBusy test lets a
    // surplus hide pass without effect.
    if (shown)
      wxBeginBusyCursor();
    else if (wxIsBusy())
      wxEndBusyCursor();
  }

  std::unique_ptr<Canvas> WindowCanvas(Hwnd hwnd) override {
    if (wxWindow* window = mirror_.WindowOf(hwnd)) {
      const wxSize size = window->GetClientSize();
      return std::make_unique<WxCanvas>(std::make_unique<wxClientDC>(window),
                                        Rect{0, 0, size.GetWidth(), size.GetHeight()});
    }
    // Without a toolkit window the caller still gets a canvas, never null. What it draws lands in
    // a one-pixel bitmap shared by such canvases and is not shown.
    static wxBitmap nowhere(1, 1);
    return std::make_unique<WxCanvas>(std::make_unique<wxMemoryDC>(nowhere), Rect{0, 0, 1, 1});
  }

  bool SaveScreenshot(Hwnd topLevel, const std::string& path) override {
    wxTopLevelWindow* window = mirror_.TopLevelOf(topLevel);
    if (!window || !window->IsShown()) return false;
    window->Raise();
    // Raising and painting take several trips through the event queue. Four rounds of events,
    // repaint and 40 ms of sleep give them at least 160 ms.
    for (int round = 0; round < 4; ++round) {
      Pump();
      window->Update();
      wxMilliSleep(40);
    }
    // Written beside the target and renamed at the end, so a failed capture leaves an earlier
    // picture at `path` as it was.
    const std::string temporary = path + ".part";
    std::string error;
    if (!SaveWindowPicture(window, temporary, &error)) {
      std::fprintf(stderr, "screenshot %s: %s\n", path.c_str(), error.c_str());
      std::remove(temporary.c_str());
      return false;
    }
    return std::rename(temporary.c_str(), path.c_str()) == 0;
  }

  FileAnswer FileDialog(bool save, const FileDialogRequest& request, const Rect& placement) override {
    // The toolkit wants descriptions and patterns in turn, all parted by bars: two filters become
    // "Text|*.txt|All|*.*".
    wxString wildcard;
    for (const FileFilter& filter : request.filters) {
      if (!wildcard.empty()) wildcard += "|";
      wildcard += ToWx(filter.description) + "|" + ToWx(filter.pattern);
    }
    // Either kind of slash ends the folder part, so "C:\data\a.txt" suggests "a.txt". The starting
    // folder comes from initialDir alone.
    const std::size_t slash = request.fileName.find_last_of(u"\\/");
    const std::u16string name = slash == std::u16string::npos ? request.fileName : request.fileName.substr(slash + 1);
    const wxString folder = request.initialDir.empty() ? wxString() : wxString::FromUTF8(host_.HostPathOf(request.initialDir));
    long style = save ? wxFD_SAVE : wxFD_OPEN;
    if (save && (request.flags & OFN_OVERWRITEPROMPT)) style |= wxFD_OVERWRITE_PROMPT;
    if (!save && (request.flags & OFN_FILEMUSTEXIST)) style |= wxFD_FILE_MUST_EXIST;
    const wxString title = !request.title.empty() ? ToWx(request.title) : wxString(save ? "Save As" : "Open");
    // A named local, so that it lasts until the method returns and covers both the building and
    // the showing of the dialog.
    const ToolkitLanguage language(host_.SystemUiLanguage());
    wxFileDialog dialog(mirror_.TopLevelOf(request.owner), title, folder, ToWx(name), wildcard, style,
                        wxPoint(placement.left, placement.top));
    // The request counts filters from 1, the toolkit from 0. A request of 0 leaves the toolkit's
    // default selected.
    if (request.filterIndex >= 1) dialog.SetFilterIndex(request.filterIndex - 1);
    if (dialog.ShowModal() != wxID_OK) return {};
    return FileAnswer{AnswerKind::Chosen, host_.WindowsPathOf(dialog.GetPath().utf8_string()), 0};
  }

  FolderAnswer FolderDialog(const FolderRequest& request, const std::u16string& selection) override {
    const wxString start = selection.empty() ? wxString() : wxString::FromUTF8(host_.HostPathOf(selection));
    const ToolkitLanguage language(host_.SystemUiLanguage());
    wxDirDialog dialog(mirror_.TopLevelOf(request.owner), ToWx(request.title), start);
    if (dialog.ShowModal() != wxID_OK) return {};
    return FolderAnswer{AnswerKind::Chosen, host_.WindowsPathOf(dialog.GetPath().utf8_string())};
  }

  ColorAnswer ColorDialog(const ColorRequest& request) override {
    wxColourData data;
    data.SetChooseFull((request.flags & CC_FULLOPEN) != 0);
    data.SetColour(ToWx(request.initial));
    const ToolkitLanguage language(host_.SystemUiLanguage());
    wxColourDialog dialog(mirror_.TopLevelOf(request.owner), &data);
    if (dialog.ShowModal() != wxID_OK) return {};
    return ColorAnswer{AnswerKind::Chosen, FromWx(dialog.GetColourData().GetColour())};
  }

  Size ScreenSize() override {
    const wxSize size = wxGetDisplaySize();
    return Size{size.GetWidth(), size.GetHeight()};
  }

  // One turn of a loop: queued work first, then at most one input step. The end is tested after
  // each, because either can end the dialog or ask to quit.
  void Tick(LoopState& state) {
    host_.ProcessQueued();
    if (Done(state)) {
      state.loop->ScheduleExit();
      return;
    }
    if (!host_.HasInputSource()) return;
    const std::int64_t now = NowMs();
    if (now < state.nextStep) return;
    // Counted from now and not from the missed time, so a late tick is not followed by a burst. A
    // step at 1000 allows the next at 1150. It is set before the step runs, as the step may open a
    // nested loop and return much later.
    state.nextStep = now + kStepPauseMs;
    if (!host_.RunInputStep()) {
      // With the input used up, a dialog's loop leaves it to the host to deal with the dialog,
      // while the main loop simply ends.
      if (state.dialog)
        host_.InputExhausted(state.dialog);
      else
        state.loop->ScheduleExit();
    }
    if (Done(state)) state.loop->ScheduleExit();
  }

 private:
  bool Done(const LoopState& state) {
    return state.dialog ? host_.DialogEnded(state.dialog) : host_.QuitRequested();
  }

  void Run(Hwnd dialog) {
    wxGUIEventLoop loop;
    // The first input step waits a full pause too, so that the window can appear before it is
    // acted on.
    LoopState state{dialog, &loop, NowMs() + kStepPauseMs};
    loops_.push_back(&state);
    Ticker ticker(*this, state);
    ticker.Start(kTickMs);
    host_.ProcessQueued();
    // The work just processed may already have ended the dialog or asked to quit, in which case
    // the loop is not entered at all.
    if (!Done(state)) loop.Run();
    ticker.Stop();
    // Nested calls of Run return before this one, so the last entry is this loop's own.
    loops_.pop_back();
  }

  BackendHost& host_;
  Mirror mirror_;
  // The running loops, innermost last.
  std::vector<LoopState*> loops_;
  // True while a wake-up is queued and has not yet started.
  std::atomic<bool> wake_{false};
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

void Ticker::Notify() { backend_.Tick(state_); }

}  // namespace
}  // namespace platform::ui::wx

// The library's one export (kBackendEntry, a BackendFactory).
extern "C" __attribute__((visibility("default"))) platform::ui::Backend* PxUiCreateWindowBackend(
    int interfaceVersion, platform::ui::BackendHost* host, std::string* error);

extern "C" platform::ui::Backend* PxUiCreateWindowBackend(int interfaceVersion, platform::ui::BackendHost* host,
                                                          std::string* error) {
  using namespace platform::ui;
  // Tested before any call through `host`, since a host built against another interface could not
  // be called correctly.
  if (interfaceVersion != kBackendInterfaceVersion || !host) {
    if (error) *error = "the window layer and its backend were built apart";
    return nullptr;
  }
  // The toolkit starts once per process. Every copy of the window layer in
  // the process (a program's and a library's it loads, such as the viewer
  // library) gets a backend of its own on the same toolkit.
  static bool started = false;
  // Set only after a complete start, so a failed start is tried again on the next call.
  if (!started) {
    // Keeps GTK from loading its accessibility bridge, so it must precede the toolkit's start. The
    // final 0 leaves a value the user has set.
    setenv("NO_AT_BRIDGE", "1", 0);
    // Must come before wxEntryStart, which would otherwise look for an application object of its
    // own making.
    wxApp::SetInstance(new wx::BackendApp);
    // Static because the toolkit may keep pointers to the arguments after this call.
    static int argc = 1;
    static char name[] = "px315";
    static char* argv[] = {name, nullptr};
    if (!wxEntryStart(argc, argv) || !wxTheApp || !wxTheApp->CallOnInit()) {
      if (error) *error = "the toolkit could not open the display";
      return nullptr;
    }
    // SetActiveTarget hands back the former target, which is then the caller's to delete. Log
    // messages now go to standard error instead of into dialogs.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxInitAllImageHandlers();
    wx::LoadCompactStyle();
    started = true;
  }
  return new wx::WxBackend(*host);
}
