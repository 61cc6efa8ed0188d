// Message boxes: a modal dialog laid out from the text and the type.
#include "platform/ui/message_box.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <future>
#include <vector>

#include "dispatch.h"
#include "platform/base/last_error.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/input_source.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/styles.h"
#include "platform/ui/window.h"
#include "recording_canvas.h"
#include "system_texts.h"
#include "window_model.h"

namespace platform::ui {
namespace {

constexpr int kMargin = 12;
constexpr int kIconSize = 32;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kButtonGap = 6;
constexpr int kMaxTextWidth = 420;
constexpr int kTextId = 0xFFFF;
constexpr int kIconId = 0x14;
constexpr int kLineGap = 4;

struct Button {
  int id;
  const char16_t* text;
};

// The buttons of a box of `type`, in the system's user-interface language.
std::vector<Button> ButtonsOf(unsigned type) {
  const detail::SystemTexts& t = detail::CurrentSystemTexts();
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {{IDOK, t.ok}, {IDCANCEL, t.cancel}};
    case MB_ABORTRETRYIGNORE: return {{IDABORT, t.abort}, {IDRETRY, t.retry}, {IDIGNORE, t.ignore}};
    case MB_YESNOCANCEL: return {{IDYES, t.yes}, {IDNO, t.no}, {IDCANCEL, t.cancel}};
    case MB_YESNO: return {{IDYES, t.yes}, {IDNO, t.no}};
    case MB_RETRYCANCEL: return {{IDRETRY, t.retry}, {IDCANCEL, t.cancel}};
    default: return {{IDOK, t.ok}};
  }
}

// What closing the box (Esc, the close box) answers; 0 when it cannot be closed so.
int CloseAnswer(unsigned type) {
  switch (type & MB_TYPEMASK) {
    case MB_OK: return IDOK;
    case MB_OKCANCEL:
    case MB_YESNOCANCEL:
    case MB_RETRYCANCEL: return IDCANCEL;
    default: return 0;
  }
}

std::optional<SystemIcon> IconOf(unsigned type) {
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR: return SystemIcon::Error;
    case MB_ICONQUESTION: return SystemIcon::Question;
    case MB_ICONWARNING: return SystemIcon::Warning;
    case MB_ICONINFORMATION: return SystemIcon::Information;
    default: return std::nullopt;
  }
}

// Breaks the text into the lines it is shown in: at "\n", and between words
// where a line grows wider than the box allows.
std::u16string Wrap(const Font& font, std::u16string_view text) {
  std::u16string out;
  std::u16string line;
  auto width = [&](std::u16string_view s) { return detail::EstimateTextExtent(font, s).cx; };
  std::size_t i = 0;
  while (i <= text.size()) {
    const std::size_t end = std::min(text.find(u'\n', i), text.size());
    std::u16string_view paragraph = text.substr(i, end - i);
    line.clear();
    std::size_t start = 0;
    while (start <= paragraph.size()) {
      std::size_t space = paragraph.find(u' ', start);
      if (space == std::u16string_view::npos) space = paragraph.size();
      const std::u16string_view word = paragraph.substr(start, space - start);
      const std::u16string candidate = line.empty() ? std::u16string(word) : line + u" " + std::u16string(word);
      if (!line.empty() && width(candidate) > kMaxTextWidth) {
        out += line + u"\n";
        line = std::u16string(word);
      } else {
        line = candidate;
      }
      start = space + 1;
    }
    out += line;
    if (end < text.size()) out += u"\n";
    i = end + 1;
  }
  return out;
}

struct BoxState {
  MessageBoxInfo info;
};

std::intptr_t BoxProc(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtr(hwnd, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG: {
      state = reinterpret_cast<BoxState*>(lParam);
      SetWindowLongPtr(hwnd, DWLP_USER, lParam);
      state->info.box = hwnd;
      const unsigned type = state->info.type;
      const Font font;
      const FontHandle fontHandle{static_cast<std::uint32_t>(SendMessage(hwnd, WM_GETFONT))};
      const std::u16string shown = Wrap(font, state->info.text);
      // Lines a little apart, so that every script's glyphs fit on the screen.
      const Size estimate = detail::EstimateTextExtent(font, shown);
      const int lines = static_cast<int>(std::count(shown.begin(), shown.end(), u'\n')) + 1;
      const Size text{estimate.cx, lines * (DialogBaseUnits(font).cy + kLineGap)};
      const auto icon = IconOf(type);
      const int textLeft = icon ? kMargin + kIconSize + kMargin : kMargin;
      const int textTop = kMargin + (icon && text.cy < kIconSize ? (kIconSize - text.cy) / 2 : 0);
      const std::vector<Button> buttons = ButtonsOf(type);
      const int n = static_cast<int>(buttons.size());
      const int row = n * kButtonWidth + (n - 1) * kButtonGap;
      const int width = std::max({textLeft + text.cx + kMargin, row + 2 * kMargin, 180});
      const int contentBottom = std::max(textTop + text.cy, icon ? kMargin + kIconSize : 0);
      const int buttonsTop = contentBottom + kMargin + 4;
      const int height = buttonsTop + kButtonHeight + kMargin;
      const Rect frame = GetWindowRect(hwnd);
      const Rect client = GetClientRect(hwnd);
      SetWindowPos(hwnd, kHwndTop, 0, 0, width + frame.width() - client.width(), height + frame.height() - client.height(),
                   SWP_NOMOVE | SWP_NOZORDER);
      if (icon) {
        const Hwnd picture = CreateWindowEx(0, kStaticClass, u"", WS_CHILD | WS_VISIBLE | SS_ICON,
                                            Rect{kMargin, kMargin, kMargin + kIconSize, kMargin + kIconSize}, hwnd, kIconId);
        SendMessage(picture, STM_SETICON, LoadSystemIcon(*icon).value);
      }
      const Hwnd label = CreateWindowEx(0, kStaticClass, shown, WS_CHILD | WS_VISIBLE | SS_LEFT | SS_NOPREFIX,
                                        Rect{textLeft, textTop, textLeft + text.cx + 2, textTop + text.cy}, hwnd, kTextId);
      SendMessage(label, WM_SETFONT, fontHandle.value);
      const int defaultIndex = std::min(n - 1, static_cast<int>((type & MB_DEFMASK) >> 8));
      int x = (width - row) / 2;
      Hwnd focus;
      for (int i = 0; i < n; ++i) {
        const std::uint32_t style = WS_CHILD | WS_VISIBLE | WS_TABSTOP | (i == defaultIndex ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
        const Hwnd b = CreateWindowEx(0, kButtonClass, buttons[static_cast<std::size_t>(i)].text, style,
                                      Rect{x, buttonsTop, x + kButtonWidth, buttonsTop + kButtonHeight}, hwnd,
                                      buttons[static_cast<std::size_t>(i)].id);
        SendMessage(b, WM_SETFONT, fontHandle.value);
        if (i == defaultIndex) focus = b;
        x += kButtonWidth + kButtonGap;
      }
      if (type & (MB_SYSTEMMODAL | MB_TOPMOST))
        SetWindowPos(hwnd, kHwndTopmost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
      CenterWindow(hwnd);
      SetFocus(focus);
      if (InputSource* input = CurrentInputSource()) input->MessageBoxShown(state->info);
      return 0;
    }
    case WM_COMMAND: {
      if (!state) return 0;
      const int id = static_cast<int>(LoWord(wParam));
      for (const Button& b : ButtonsOf(state->info.type))
        if (b.id == id) {
          EndDialog(hwnd, id);
          return 1;
        }
      if (id == IDCANCEL && CloseAnswer(state->info.type)) EndDialog(hwnd, CloseAnswer(state->info.type));
      return 1;
    }
    default:
      (void)lParam;
      return 0;
  }
}

}  // namespace

namespace {

std::atomic<unsigned> gTakeTimeoutMs{5000};

// A box asked for on another thread than the window layer's, which shows it.
struct BoxRequest {
  Hwnd owner;
  std::u16string_view text;
  std::u16string_view caption;
  unsigned type = 0;
  std::promise<int> answer;
};

// The box on the window layer's thread: the model and the input source
// (the user, or a test's script) live there.
int ShowOnThisThread(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
  BoxState state;
  state.info.owner = owner;
  state.info.text = std::u16string(text);
  state.info.caption = caption.empty() ? std::u16string(detail::CurrentSystemTexts().error) : std::u16string(caption);
  state.info.type = type;
  DialogTemplate tmpl;
  tmpl.caption = state.info.caption;
  tmpl.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | WS_VISIBLE;
  const std::intptr_t result = DialogBoxParam(tmpl, owner, &BoxProc, reinterpret_cast<LParam>(&state));
  if (result <= 0) {
    const int close = CloseAnswer(type);
    return close ? close : ButtonsOf(type).back().id;
  }
  return static_cast<int>(result);
}

}  // namespace

namespace detail {

void ShowRequestedMessageBox(LParam request) {
  auto* r = reinterpret_cast<BoxRequest*>(request);
  int answer = 0;
  try {
    answer = ShowOnThisThread(r->owner, r->text, r->caption, r->type);
  } catch (...) {
    // The asking thread gets the failure answer rather than waiting on.
  }
  r->answer.set_value(answer);
}

void DropMessageBoxRequest(LParam request) { reinterpret_cast<BoxRequest*>(request)->answer.set_value(0); }

}  // namespace detail

int MessageBox(Hwnd owner, std::u16string_view text, std::u16string_view caption, unsigned type) {
  if (detail::OnUiThread()) return ShowOnThisThread(owner, text, caption, type);
  // Another thread: the window layer's thread shows the box at its next
  // loop step, and this one waits for the answer. A layer's thread that
  // takes no message (it waits for this thread, say) would leave it waiting
  // for ever: past the time-out the request is taken back and fails.
  BoxRequest request{owner, text, caption, type, {}};
  std::future<int> answer = request.answer.get_future();
  const LParam lParam = reinterpret_cast<LParam>(&request);
  if (!detail::Enqueue({Hwnd{}, detail::kMessageBoxRequest, 0, lParam})) return 0;
  detail::CurrentBackend().Posted();
  const auto timeout = std::chrono::milliseconds(gTakeTimeoutMs.load());
  if (answer.wait_for(timeout) == std::future_status::ready || !detail::Withdraw(detail::kMessageBoxRequest, lParam))
    return answer.get();  // taken: the user answers in their own time
  std::fprintf(stderr, "window layer: a message box asked for on another thread was not shown: the window "
                       "layer's thread took no message for %u ms\n",
               static_cast<unsigned>(timeout.count()));
  SetLastError(WAIT_TIMEOUT);
  return 0;
}

void SetMessageBoxTakeTimeoutMs(unsigned ms) { gTakeTimeoutMs = ms; }

}  // namespace platform::ui
