// The script of the user's actions, played by the headless loops.
#include "platform/testing/ui_script.h"

#include <algorithm>

#include "platform/time/clock.h"
#include "platform/text/text_encoding.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/ui_mode.h"
#include "platform/ui/user_input.h"
#include "platform/ui/window.h"

namespace platform::testing {

namespace input = ui::input;

namespace {

// Plays the user's part in dialog tests. The builder methods queue steps, and the message loop
// pulls them through NextStep as the script's turn comes. Action steps drive the front window,
// while answer steps wait until a common dialog asks for one through TakeAnswer. Both draw from
// one queue, so the order of the script is the order of events. Whatever does not fit becomes a
// problem text instead of stopping the run, and dialogs shown are recorded for later checks.
ui::Hwnd InFront(int id) { return input::FindControl(input::FrontWindow(), id); }

// For step descriptions; text that does not convert shows as "?".
std::string Text(const std::u16string& s) { return Utf16ToUtf8(s).value_or("?"); }

}  // namespace

// Installs itself as the input source and remembers the one before.
UiScript::UiScript() : previous_(ui::SetInputSource(this)) {}

UiScript::~UiScript() {
  // Restores the earlier source unless another has been installed meanwhile, which must not be
  // displaced.
  if (ui::CurrentInputSource() == this) ui::SetInputSource(previous_);
}

// Empties the list as well, so a test that expects problems can take them before the fixture's
// TearDown fails on them.
std::vector<std::string> UiScript::TakeProblems() { return std::exchange(problems_, {}); }

// The action returns false when it could not be played; NextStep turns that into a problem naming
// `what`.
UiScript& UiScript::Add(std::string what, std::function<bool()> action) {
  Step step;
  step.what = std::move(what);
  step.action = std::move(action);
  steps_.push_back(std::move(step));
  return *this;
}

// An answer has no action. It carries the data of its kind, and the other fields keep the defaults
// passed in.
UiScript& UiScript::AddAnswer(Kind kind, std::string what, std::u16string path, ui::ColorRef color,
                              std::uint32_t error) {
  Step step;
  step.kind = kind;
  step.what = std::move(what);
  step.path = std::move(path);
  step.color = color;
  step.error = error;
  steps_.push_back(std::move(step));
  return *this;
}

UiScript& UiScript::Click(int id) {
  // The control is looked up when the step is played, not when the script is written, because its
  // dialog may not exist yet.
  return Add("click " + std::to_string(id), [id] { return input::Click(InFront(id)); });
}

// For a window already known when the script is written; it need not be in front.
UiScript& UiScript::Click(ui::Hwnd control) {
  return Add("click window " + std::to_string(control.value), [control] { return input::Click(control); });
}

UiScript& UiScript::Type(int id, std::u16string text) {
  return Add("type \"" + Text(text) + "\" into " + std::to_string(id),
             [id, text] { return input::TypeText(InFront(id), text); });
}

UiScript& UiScript::Select(int id, int index) {
  return Add("select item " + std::to_string(index) + " of " + std::to_string(id),
             [id, index] { return input::Select(InFront(id), index); });
}

UiScript& UiScript::Trackbar(int id, int position) {
  return Add("move trackbar " + std::to_string(id) + " to " + std::to_string(position),
             [id, position] { return input::MoveTrackbar(InFront(id), position); });
}

UiScript& UiScript::Spin(int id, int delta) {
  return Add("spin " + std::to_string(id) + " by " + std::to_string(delta),
             [id, delta] { return input::Spin(InFront(id), delta); });
}

UiScript& UiScript::Key(unsigned virtualKey) {
  return Add("key " + std::to_string(virtualKey), [virtualKey] { return input::PressKey(virtualKey); });
}

UiScript& UiScript::KeyDown(unsigned virtualKey) {
  return Add("hold key " + std::to_string(virtualKey), [virtualKey] {
    // The key stays down for the steps that follow, until KeyUp. Setting the state counts as
    // played in either case.
    input::SetKeyState(virtualKey, true);
    return true;
  });
}

UiScript& UiScript::KeyUp(unsigned virtualKey) {
  return Add("release key " + std::to_string(virtualKey), [virtualKey] {
    input::SetKeyState(virtualKey, false);
    return true;
  });
}

UiScript& UiScript::MouseMove(int x, int y) {
  return Add("mouse to " + std::to_string(x) + "," + std::to_string(y),
             [x, y] { return input::MouseMove(input::FrontWindow(), ui::Point{x, y}); });
}

UiScript& UiScript::MouseClick(int x, int y) {
  return Add("mouse click at " + std::to_string(x) + "," + std::to_string(y),
             [x, y] { return input::MouseClick(input::FrontWindow(), ui::Point{x, y}); });
}

UiScript& UiScript::DropFiles(std::vector<std::u16string> paths, int x, int y) {
  return Add("drop " + std::to_string(paths.size()) + " file(s)", [paths, x, y] {
    return input::DropFiles(input::FrontWindow(), paths, ui::Point{x, y});
  });
}

UiScript& UiScript::Close() {
  return Add("close box", [] { return input::CloseBox(input::FrontWindow()); });
}

UiScript& UiScript::Resize(int cx, int cy) {
  return Add("resize to " + std::to_string(cx) + "x" + std::to_string(cy),
             [cx, cy] { return input::Resize(input::FrontWindow(), ui::Size{cx, cy}); });
}

UiScript& UiScript::SystemCommand(unsigned command) {
  return Add("system command " + std::to_string(command),
             [command] { return input::SystemCommand(input::FrontWindow(), command); });
}

// Moves the clock from one timer to the next instead of in one jump, so each timer's messages are
// handled at its own time.
UiScript& UiScript::Advance(unsigned ms) {
  return Add("advance the clock " + std::to_string(ms) + " ms", [ms] {
    const std::uint64_t target = TickMs() + ms;
    for (;;) {
      const std::uint64_t now = TickMs();
      const auto due = ui::NextTimerDue();
      // With the clock at 1000, 100 ms to go and a timer due at 1030, the first round stops at
      // 1030 and the next looks again. An overdue timer gives `now`, so messages are pumped
      // without sleeping and the clock never goes back.
      const std::uint64_t to = due && *due < target ? std::max(*due, now) : target;
      if (to > now) SleepMs(static_cast<std::uint32_t>(to - now));
      ui::PumpMessages();
      // Checked after pumping, so messages due exactly at the target are still handled.
      if (to >= target) return true;
    }
  });
}

UiScript& UiScript::WaitForPost(unsigned ms) {
  return Add("wait for a posted message", [ms] { return ui::WaitMessage(ms); });
}

UiScript& UiScript::Answer(int buttonId) {
  return Add("answer the message box with " + std::to_string(buttonId), [this, buttonId] {
    const ui::Hwnd front = input::FrontWindow();
    // The front window must be the message box shown last. Without this, a dialog with a button of
    // the same id would be clicked and the missing box would go unnoticed.
    if (boxes_.empty() || boxes_.back().box != front) return false;
    return input::Click(input::FindControl(front, buttonId));
  });
}

UiScript& UiScript::ChooseFile(std::u16string path) {
  return AddAnswer(Kind::File, "choose file \"" + Text(path) + "\"", path);
}

UiScript& UiScript::ChooseFolder(std::u16string path) {
  return AddAnswer(Kind::Folder, "choose folder \"" + Text(path) + "\"", path);
}

UiScript& UiScript::ChooseColor(ui::ColorRef color) {
  return AddAnswer(Kind::Color, "choose colour " + std::to_string(color), {}, color);
}

// Fits file, folder and colour dialogs alike, as does Fail; see TakeAnswer.
UiScript& UiScript::Cancel() { return AddAnswer(Kind::Cancel, "cancel the dialog"); }

UiScript& UiScript::Fail(std::uint32_t error) {
  return AddAnswer(Kind::Fail, "fail the dialog with " + std::to_string(error), {}, 0, error);
}

// Runs a test's own checks between two steps. The step itself counts as played whatever the check
// finds, so failures must be reported by its own expectations.
UiScript& UiScript::Then(std::function<void()> check) {
  return Add("check", [check = std::move(check)] {
    check();
    return true;
  });
}

UiScript& UiScript::Screenshot(std::string path) {
  return Add("screenshot " + path, [path] {
    // Headless mode skips the picture and counts the step as played, so one script serves both
    // modes.
    if (ui::CurrentUiMode() == ui::UiMode::Headless) return true;
    return ui::SaveWindowScreenshot(input::FrontWindow(), path);
  });
}

// Plays one action and returns true, even if the action failed; false means the script is at its
// end. Numbers in problem texts count from 1 and include answers.
bool UiScript::NextStep() {
  while (!steps_.empty()) {
    // Taken off the queue before it runs: an action may open a dialog whose own loop calls
    // NextStep or TakeAnswer, and these must find the step after it.
    Step step = std::move(steps_.front());
    steps_.pop_front();
    ++played_;
    // An answer reached here has no dialog waiting for it. It is reported and dropped, and the
    // search goes on to the next action.
    if (step.kind != Kind::Action) {
      problems_.push_back("step " + std::to_string(played_) + " (" + step.what +
                          "): no common dialog asks for an answer");
      continue;
    }
    if (!step.action()) problems_.push_back("step " + std::to_string(played_) + " (" + step.what + ") could not be played");
    return true;
  }
  return false;
}

// Gives the next step to a dialog that has just opened. False means there is no fitting answer,
// and the callers then return a default answer, which the problem text calls cancelled.
bool UiScript::TakeAnswer(Kind wanted, const char* dialog, Step& out) {
  if (steps_.empty()) {
    problems_.push_back(std::string("a ") + dialog + " waited for an answer after the last step; cancelled");
    return false;
  }
  Step& next = steps_.front();
  // A file dialog takes File, Cancel or Fail, but not Color or a click.
  const bool fits = next.kind == wanted || next.kind == Kind::Cancel || next.kind == Kind::Fail;
  if (!fits) {
    problems_.push_back(std::string("a ") + dialog + " opened, but the next step is \"" + next.what +
                        "\"; cancelled");
    // The unfitting step stays queued, so the actions after the dialog can still be played.
    return false;
  }
  out = std::move(next);
  steps_.pop_front();
  ++played_;
  return true;
}

void UiScript::MessageBoxShown(const ui::MessageBoxInfo& info) { boxes_.push_back(info); }

ui::FileAnswer UiScript::AnswerFileDialog(const ui::FileDialogInfo& info) {
  // Recorded before an answer is sought, so a test sees the dialog even when the script has none
  // for it. The request is copied.
  files_.push_back(
      FileDialogShown{info.save, *info.request, ui::GetWindowRect(info.dialog), ui::GetWindowText(info.dialog)});
  Step step;
  if (!TakeAnswer(Kind::File, info.save ? "save dialog" : "open dialog", step)) return {};
  ui::FileAnswer answer;
  // Cancel matches neither line and leaves the default answer.
  if (step.kind == Kind::File) answer = {ui::AnswerKind::Chosen, step.path, 0};
  if (step.kind == Kind::Fail) answer = {ui::AnswerKind::Failed, {}, step.error};
  return answer;
}

ui::FolderAnswer UiScript::AnswerFolderDialog(const ui::FolderDialogInfo& info) {
  folders_.push_back(
      FolderDialogShown{info.request->title, ui::BrowseSelection(info.dialog), ui::GetWindowText(info.dialog)});
  Step step;
  if (!TakeAnswer(Kind::Folder, "folder dialog", step)) return {};
  if (step.kind == Kind::Folder) return {ui::AnswerKind::Chosen, step.path};
  return {};
}

ui::ColorAnswer UiScript::AnswerColorDialog(const ui::ColorRequest& request) {
  // Kept even if no answer follows, as with files and folders.
  colors_.push_back(request);
  Step step;
  if (!TakeAnswer(Kind::Color, "colour dialog", step)) return {};
  if (step.kind == Kind::Color) return {ui::AnswerKind::Chosen, step.color};
  return {};
}

// Takes reports from the UI layer into the same list, so they fail the test like the script's own
// problems.
void UiScript::Unattended(const std::string& what) { problems_.push_back(what); }

}  // namespace platform::testing
