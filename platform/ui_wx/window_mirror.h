// The model's windows shown with the toolkit's native controls: one toolkit
// window per model window, kept like the model, and the user's input on
// them handed back to the model.
#pragma once

#include <wx/radiobut.h>
#include <wx/toplevel.h>
#include <wx/window.h>

#include <map>
#include <string>
#include <vector>

#include "platform/ui/backend.h"

namespace platform::ui::wx {

class Mirror {
 public:
  explicit Mirror(BackendHost& host) : host_(host) {}
  Mirror(const Mirror&) = delete;
  Mirror& operator=(const Mirror&) = delete;

  void Created(Hwnd hwnd);
  void Changed(Hwnd hwnd);
  void Destroyed(Hwnd hwnd);
  void Refresh(Hwnd hwnd);
  void Focus(Hwnd hwnd);

  wxWindow* WindowOf(Hwnd hwnd) const;
  // The toolkit window of the top-level window around `hwnd`.
  wxTopLevelWindow* TopLevelOf(Hwnd hwnd) const;

 private:
  struct Entry {
    wxWindow* window = nullptr;
    WindowKind kind = WindowKind::Painted;
    Hwnd top;
    bool syncing = false;
    std::vector<std::u16string> items;
    std::u16string text;
    Font font;
    bool fontSet = false;
    // A radio button's group: its hidden member, checked when the model
    // checks none of the group (GTK always keeps one member checked).
    wxRadioButton* none = nullptr;
  };

  wxWindow* Make(Hwnd hwnd, const WindowSnapshot& s, wxWindow* parent);
  void Sync(Hwnd hwnd, Entry& e);
  void BindInput(Hwnd hwnd, Entry& e);
  void ForwardMouse(Hwnd top, wxWindow* from, const wxPoint& at, bool click);
  void SyncModifiers();
  Entry* Find(Hwnd hwnd);

  BackendHost& host_;
  std::map<std::uint32_t, Entry> entries_;
  // Per parent: the child made last, and the hidden member of the radio
  // group being made.
  // The radio group being made in one parent: the model's groups run from
  // a control with WS_GROUP to the next one, over controls of any kind.
  struct Making {
    bool groupOpen = false;  // no WS_GROUP since the last radio button
    wxRadioButton* none = nullptr;
  };
  std::map<std::uint32_t, Making> making_;
};

}  // namespace platform::ui::wx
