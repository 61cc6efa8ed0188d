// Choosing between headless and window mode, loading the screen backend,
// the input source, and starting the model afresh.
#include "platform/ui/ui_mode.h"

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "dropped_files_store.h"
#include "headless_backend.h"
#include "message_queue.h"
#include "platform/ui/input_source.h"
#include "platform/ui/window.h"
#include "window_model.h"

namespace platform::ui {
namespace {

// Holds the two possible screen backends and decides which one the window layer talks to. The
// choice falls at the first call of CurrentBackend, from the environment, or earlier through
// SetUiMode; both record it in the one Layer that L() builds on first use. The headless backend
// exists from the start and is the fallback when the window backend, a library loaded at run time,
// cannot start. Switching needs a model without windows besides the desktop, and ResetUi brings
// the model back to that state.
struct Layer {
  std::unique_ptr<Backend> headless = detail::MakeHeadlessBackend();
  std::unique_ptr<Backend> window;
  Backend* active = nullptr;
  bool chosen = false;

  ~Layer() {
    // The toolkit is not torn down while the program's statics die: the
    // backend and its library stay until the process ends.
    (void)window.release();
  }
};

Layer& L() {
  static Layer layer;
  return layer;
}

// Does nothing when called; its address lets dladdr tell which module this code was loaded from.
void MarkerOfThisModule() {}

// The folders where the backend library may lie: beside the module that
// holds the model, then beside the program.
std::vector<std::filesystem::path> BackendFolders() {
  std::vector<std::filesystem::path> folders;
  std::error_code ec;
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&MarkerOfThisModule), &info) && info.dli_fname) {
    const auto self = std::filesystem::weakly_canonical(info.dli_fname, ec);
    if (!ec) folders.push_back(self.parent_path());
  }
  const auto program = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) folders.push_back(program.parent_path());
  return folders;
}

std::unique_ptr<Backend> LoadWindowBackend(std::string* whyNot) {
  auto fail = [&](std::string why) -> std::unique_ptr<Backend> {
    if (whyNot) *whyNot = std::move(why);
    return nullptr;
  };
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  // An empty variable counts as unset, and one of the two displays is enough.
  if ((!display || !*display) && (!wayland || !*wayland)) return fail("no display: DISPLAY is not set");
  std::filesystem::path library;
  for (const auto& folder : BackendFolders()) {
    std::error_code ec;
    if (std::filesystem::exists(folder / kWindowBackendLibrary, ec)) {
      library = folder / kWindowBackendLibrary;
      break;
    }
  }
  if (library.empty()) return fail(std::string("the window backend ") + kWindowBackendLibrary + " is not beside the program");
  // RTLD_NOW resolves the symbols at once, so a missing one fails here with a message and not
  // later in the middle of a backend call.
  void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) return fail(std::string("the window backend cannot be loaded: ") + dlerror());
  auto factory = reinterpret_cast<BackendFactory>(dlsym(handle, kBackendEntry));
  if (!factory) return fail(std::string("the window backend has no entry ") + kBackendEntry);
  std::string error;
  Backend* backend = factory(kBackendInterfaceVersion, &detail::ModelHost(), &error);
  if (!backend) return fail("the window backend did not start: " + error);
  return std::unique_ptr<Backend>(backend);
}

void ChooseAtFirstUse() {
  Layer& layer = L();
  // The choice is recorded and headless made active before loading starts, so a call to
  // CurrentBackend during the load gets the headless backend and does not begin a second choice.
  layer.chosen = true;
  layer.active = layer.headless.get();
  const char* wanted = std::getenv(kUiModeVariable);
  const std::string_view mode = wanted ? wanted : "";
  if (mode == "headless") return;
  std::string why;
  layer.window = LoadWindowBackend(&why);
  // Without a mode in the variable a failed load quietly leaves the headless backend; the reason
  // is printed when window mode was asked for by name.
  if (layer.window) {
    layer.active = layer.window.get();
  } else if (mode == "window") {
    std::fprintf(stderr, "%s=window: %s; the windows are not shown.\n", kUiModeVariable, why.c_str());
  }
}

bool OnlyTheDesktopExists() {
  for (const auto& [value, w] : detail::M().windows) {
    (void)value;
    if (w->hwnd != detail::M().desktop) return false;
  }
  return true;
}

}  // namespace

namespace detail {

Backend& CurrentBackend() {
  Layer& layer = L();
  if (!layer.chosen) ChooseAtFirstUse();
  return *layer.active;
}

}  // namespace detail

UiMode CurrentUiMode() {
  return detail::CurrentBackend().ShowsWindows() ? UiMode::Window : UiMode::Headless;
}

bool SetUiMode(UiMode mode, std::string* whyNot) {
  Layer& layer = L();
  // An explicit call counts as the choice, so the environment variable is no longer read
  // afterwards, even if the switch below fails.
  if (!layer.chosen) {
    layer.chosen = true;
    layer.active = layer.headless.get();
  }
  if (!OnlyTheDesktopExists()) {
    if (whyNot) *whyNot = "windows exist";
    return false;
  }
  if (mode == UiMode::Headless) {
    layer.active = layer.headless.get();
    return true;
  }
  // A window backend loaded earlier is kept through a spell of headless mode and used again here
  // without a second load.
  if (!layer.window) layer.window = LoadWindowBackend(whyNot);
  if (!layer.window) return false;
  layer.active = layer.window.get();
  return true;
}

void ResetUi() {
  auto& m = detail::M();
  // Destroying a window runs window procedures and changes the map, so the search starts over
  // after each one. Windows already being destroyed are passed over, because DestroyWindow refuses
  // them and the loop would not end.
  for (;;) {
    Hwnd top;
    for (const auto& [value, w] : m.windows) {
      (void)value;
      if (!w->IsChild() && w->hwnd != m.desktop && !w->destroying) {
        top = w->hwnd;
        break;
      }
    }
    if (!top) break;
    DestroyWindow(top);
  }
  // The queue is emptied after the windows are gone, since their procedures may still post
  // messages while they are destroyed.
  detail::ClearQueue();
  detail::ForgetDrops();
  m.timers.clear();
  m.keys = {};
  m.modalStack.clear();
  m.topLevels.clear();
  m.focus = {};
  m.foreground = {};
  m.paint = {};
  m.quit = false;
  m.quitCode = 0;
  m.uiThread = std::thread::id{};
  detail::NoteUiThread();
}

bool SaveWindowScreenshot(Hwnd window, const std::string& path) {
  if (!IsWindow(window)) return false;
  return detail::CurrentBackend().SaveScreenshot(window, path);
}

// The previous source is returned so that a caller can put it back later.
InputSource* SetInputSource(InputSource* source) { return std::exchange(detail::M().input, source); }
InputSource* CurrentInputSource() { return detail::M().input; }

}  // namespace platform::ui
