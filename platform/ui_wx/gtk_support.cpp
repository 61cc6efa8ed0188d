// A compact look for GTK's controls, the display flushed, and pictures of
// windows through GDK.
#include "gtk_support.h"

#include <gtk/gtk.h>

namespace platform::ui::wx {
namespace {

// The system's dialogs give a push button 23 pixels, an edit 20, a check box
// 13: GTK's default theme wants more, so its padding and minimum sizes are
// taken down to fit the sizes the templates give.
constexpr const char* kCompactCss = R"css(
button { padding: 0px 6px; min-height: 0px; min-width: 0px; }
entry { padding: 0px 4px; min-height: 0px; }
combobox button, combobox entry, combobox box button { padding: 0px 4px; min-height: 0px; }
combobox arrow { min-height: 12px; min-width: 12px; }
checkbutton, radiobutton { padding: 0px; min-height: 0px; }
check, radio { min-height: 13px; min-width: 13px; margin: 0px 4px 0px 0px; padding: 0px; }
scale { padding: 0px 6px; min-height: 0px; }
scale trough { min-height: 4px; }
scale slider { min-height: 14px; min-width: 10px; margin: -6px -4px; }
spinbutton button, button.up, button.down { padding: 0px; min-height: 0px; min-width: 10px; }
progressbar trough, progressbar progress { min-height: 10px; }
frame > border { border-color: #a0a0a0; }
list row { min-height: 0px; padding: 0px 2px; }
)css";

}  // namespace

void LoadCompactStyle() {
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, kCompactCss, -1, nullptr);
  if (GdkScreen* screen = gdk_screen_get_default())
    gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

void FlushDisplay() {
  if (GdkDisplay* display = gdk_display_get_default()) gdk_display_flush(display);
}

bool SaveWindowPicture(wxTopLevelWindow* window, const std::string& path, std::string* error) {
  GtkWidget* widget = static_cast<GtkWidget*>(window->GetHandle());
  GdkWindow* gdk = widget ? gtk_widget_get_window(widget) : nullptr;
  if (!gdk) {
    *error = "the window is not on the screen";
    return false;
  }
  gdk_display_sync(gdk_window_get_display(gdk));
  const int width = gdk_window_get_width(gdk);
  const int height = gdk_window_get_height(gdk);
  GdkPixbuf* picture = gdk_pixbuf_get_from_window(gdk, 0, 0, width, height);
  if (!picture) {
    *error = "the window's pixels could not be read";
    return false;
  }
  GError* failure = nullptr;
  const bool saved = gdk_pixbuf_save(picture, path.c_str(), "png", &failure, nullptr);
  if (!saved) *error = failure ? failure->message : "the picture could not be written";
  if (failure) g_error_free(failure);
  g_object_unref(picture);
  return saved;
}

}  // namespace platform::ui::wx
