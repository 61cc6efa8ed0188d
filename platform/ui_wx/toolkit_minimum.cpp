// Controls grown to GTK's least size. The screen's font is wider and taller
// than the one the dialog units were made for: a check box whose rectangle is
// narrower than its box and text makes GTK share out less than nothing between
// them (a critical message from gtk_box_gadget_distribute) and cut the text.
#include "toolkit_minimum.h"

#include <gtk/gtk.h>

#include <algorithm>

namespace platform::ui::wx {
namespace {

// The widget's own least size: a size request the toolkit left on it (the
// last size it was given) is set aside while measuring.
wxSize LeastSizeOf(GtkWidget* widget) {
  int requestedWidth = -1, requestedHeight = -1;
  gtk_widget_get_size_request(widget, &requestedWidth, &requestedHeight);
  const bool requested = requestedWidth >= 0 || requestedHeight >= 0;
  if (requested) gtk_widget_set_size_request(widget, -1, -1);
  GtkRequisition least{}, natural{};
  gtk_widget_get_preferred_size(widget, &least, &natural);
  if (requested) gtk_widget_set_size_request(widget, requestedWidth, requestedHeight);
  return wxSize(least.width, least.height);
}

GtkWidget* TextOf(GtkWidget* widget) { return GTK_IS_BIN(widget) ? gtk_bin_get_child(GTK_BIN(widget)) : nullptr; }

void StyleUpdated(GtkWidget*, gpointer window) { KeepToolkitMinimum(static_cast<wxWindow*>(window)); }

}  // namespace

void KeepToolkitMinimum(wxWindow* window) {
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  if (!widget || !gtk_widget_get_visible(widget)) return;
  const wxSize least = LeastSizeOf(widget);
  const wxRect now = window->GetRect();
  const int wider = std::max(0, least.GetWidth() - now.width);
  const int taller = std::max(0, least.GetHeight() - now.height);
  if (wider == 0 && taller == 0) return;
  const int left = GTK_IS_CHECK_BUTTON(widget) ? now.x : now.x - wider / 2;
  window->SetSize(left, now.y - taller / 2, now.width + wider, now.height + taller);
}

void KeepToolkitMinimumOnStyleChange(wxWindow* window) {
  auto* widget = static_cast<GtkWidget*>(window->GetHandle());
  if (!widget) return;
  g_signal_connect(widget, "style-updated", G_CALLBACK(StyleUpdated), window);
  // A button's text is a label inside it, which takes its new style (the
  // font) after the button.
  if (GtkWidget* text = TextOf(widget)) g_signal_connect(text, "style-updated", G_CALLBACK(StyleUpdated), window);
  // Nothing calls back into a window on its way out.
  window->Bind(wxEVT_DESTROY, [window, widget](wxWindowDestroyEvent& event) {
    if (event.GetWindow() == window) {
      g_signal_handlers_disconnect_by_data(widget, window);
      if (GtkWidget* text = TextOf(widget)) g_signal_handlers_disconnect_by_data(text, window);
    }
    event.Skip();
  });
}

}  // namespace platform::ui::wx
