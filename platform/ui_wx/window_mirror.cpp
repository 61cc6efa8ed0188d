// The model's windows shown with native controls, and the user's input on
// them handed back to the model as the same actions a script plays.
#include "window_mirror.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/dcclient.h>
#include <wx/dialog.h>
#include <wx/dnd.h>
#include <wx/gauge.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/odcombo.h>
#include <wx/panel.h>
#include <wx/radiobut.h>
#include <wx/slider.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "gtk_support.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/messages.h"
#include "platform/ui/painting.h"
#include "platform/ui/styles.h"
#include "text_wrap.h"
#include "toolkit_minimum.h"
#include "wx_canvas.h"
#include "wx_convert.h"

namespace platform::ui::wx {
namespace {

// The dialog face colour of the model, behind everything it paints.
const wxColour kFace(240, 240, 240);

wxPoint PosOf(const WindowSnapshot& s) { return wxPoint(s.rect.left, s.rect.top); }
wxSize SizeOf(const WindowSnapshot& s) { return wxSize(s.rect.width(), s.rect.height()); }

// Runs inside a paint event, where wx requires a wxPaintDC to be made even if nothing gets drawn.
// The canvas starts at 0,0 and spans the client area, so the model paints in the window's own
// client coordinates.
void PaintOn(BackendHost& host, Hwnd hwnd, wxWindow* window) {
  wxPaintDC dc(window);
  const wxSize size = window->GetClientSize();
  WxCanvas canvas(dc, Rect{0, 0, size.GetWidth(), size.GetHeight()});
  host.Paint(hwnd, canvas);
}

// A list whose items the model's dialog draws (WM_DRAWITEM).
class OwnerDrawnList final : public wxOwnerDrawnComboBox {
 public:
  // The height is left to the toolkit (-1), so just the position and width come from the snapshot.
  // An item height of zero or less becomes 16, because the popup lays its rows out from this
  // number.
  OwnerDrawnList(wxWindow* parent, const WindowSnapshot& s, BackendHost& host)
      : wxOwnerDrawnComboBox(parent, wxID_ANY, wxEmptyString, PosOf(s), wxSize(s.rect.width(), -1), 0, nullptr,
                             wxCB_READONLY),
        host_(host),
        hwnd_(s.hwnd),
        itemHeight_(s.itemHeight > 0 ? s.itemHeight : 16) {}
  void SetItemHeight(int height) { itemHeight_ = height > 0 ? height : 16; }

 protected:
  // The inclusive edges of wxRect become the exclusive ones of Rect: a row at x 10 with width 100
  // has GetRight() 109, and the model gets right 110. The toolkit's flags become owner-draw state
  // bits, with ODS_COMBOBOXEDIT telling the closed control's field from a row of the open list.
  void OnDrawItem(wxDC& dc, const wxRect& rect, int item, int flags) const override {
    WxCanvas canvas(dc, Rect{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1});
    unsigned state = (flags & wxODCB_PAINTING_SELECTED) ? ODS_SELECTED : 0u;
    if (flags & wxODCB_PAINTING_CONTROL) state |= ODS_COMBOBOXEDIT;
    host_.DrawListItem(hwnd_, item, state, Rect{rect.GetLeft(), rect.GetTop(), rect.GetRight() + 1, rect.GetBottom() + 1},
                       canvas);
  }
  wxCoord OnMeasureItem(size_t) const override { return itemHeight_; }
  // Rows of the open list, and a closed control with no item chosen, get the toolkit's background.
  // A closed control that shows an item gets none from here, so OnDrawItem has to cover the whole
  // rectangle.
  void OnDrawBackground(wxDC& dc, const wxRect& rect, int item, int flags) const override {
    // The model's dialog paints the whole item, background included.
    if (!(flags & wxODCB_PAINTING_CONTROL) || item == wxNOT_FOUND)
      wxOwnerDrawnComboBox::OnDrawBackground(dc, rect, item, flags);
  }

 private:
  BackendHost& host_;
  Hwnd hwnd_;
  int itemHeight_;
};

// Turns the toolkit's file names into the model's Windows paths before passing the drop on. The
// point is relative to the window that holds this target, not to its top-level window as in
// ForwardMouse.
class FileDrop final : public wxFileDropTarget {
 public:
  FileDrop(BackendHost& host, Hwnd hwnd) : host_(host), hwnd_(hwnd) {}
  bool OnDropFiles(wxCoord x, wxCoord y, const wxArrayString& names) override {
    std::vector<std::u16string> paths;
    for (const wxString& name : names) paths.push_back(host_.WindowsPathOf(name.utf8_string()));
    return host_.DropFiles(hwnd_, paths, Point{x, y});
  }

 private:
  BackendHost& host_;
  Hwnd hwnd_;
};

wxArrayString ArrayOf(const std::vector<std::u16string>& items) {
  wxArrayString out;
  for (const std::u16string& item : items) out.Add(ToWx(item));
  return out;
}

// The controls whose text GTK lays out beside a box or inside a frame, and
// which it cannot show smaller than that: they take at least that room, even
// where the dialog units of a template give less.
bool GrowsToToolkitMinimum(WindowKind kind) {
  return kind == WindowKind::PushButton || kind == WindowKind::CheckBox || kind == WindowKind::RadioButton;
}

}  // namespace

// Null means the window is not mirrored, or no longer is. The event handlers keep the handle and
// look the entry up again when they need it, since a call into the model may have removed the
// entry meanwhile.
Mirror::Entry* Mirror::Find(Hwnd hwnd) {
  auto it = entries_.find(hwnd.value);
  return it == entries_.end() ? nullptr : &it->second;
}

wxWindow* Mirror::WindowOf(Hwnd hwnd) const {
  auto it = entries_.find(hwnd.value);
  return it == entries_.end() ? nullptr : it->second.window;
}

// Goes in two steps: from the window's entry to the handle of its top-level window, then to that
// one's entry. The result is null if either is gone, which ForwardMouse relies on for events that
// come late.
wxTopLevelWindow* Mirror::TopLevelOf(Hwnd hwnd) const {
  auto it = entries_.find(hwnd.value);
  if (it == entries_.end()) return nullptr;
  auto top = entries_.find(it->second.top.value);
  return top == entries_.end() ? nullptr : dynamic_cast<wxTopLevelWindow*>(top->second.window);
}

// The toolkit's key state does not tell left from right, so a held modifier is reported under both
// its general and its left-hand code. It runs ahead of clicks, mouse moves and key presses so that
// the model's handlers read the modifiers as they are at that moment.
void Mirror::SyncModifiers() {
  const bool shift = wxGetKeyState(WXK_SHIFT);
  const bool control = wxGetKeyState(WXK_CONTROL);
  const bool alt = wxGetKeyState(WXK_ALT);
  host_.SetKeyState(VK_SHIFT, shift);
  host_.SetKeyState(VK_LSHIFT, shift);
  host_.SetKeyState(VK_CONTROL, control);
  host_.SetKeyState(VK_LCONTROL, control);
  host_.SetKeyState(VK_MENU, alt);
  host_.SetKeyState(VK_LMENU, alt);
}

// The model takes mouse input in the client coordinates of the top-level window, whichever control
// received it. The point therefore goes through screen coordinates: with a control at 40,30 in the
// client area, a click at 5,5 on it arrives as 45,35.
void Mirror::ForwardMouse(Hwnd top, wxWindow* from, const wxPoint& at, bool click) {
  wxTopLevelWindow* window = TopLevelOf(top);
  if (!window) return;
  const wxPoint client = window->ScreenToClient(from->ClientToScreen(at));
  SyncModifiers();
  if (click)
    host_.MouseClick(top, Point{client.x, client.y});
  else
    host_.MouseMove(top, Point{client.x, client.y});
}

// Builds the native window and binds the painting and the dialog-wide events, but records nothing;
// Created stores the entry and BindInput connects the controls' own events afterwards. Events
// raised during construction thus never reach the model through BindInput's handlers. A kind
// without a case gives null.
wxWindow* Mirror::Make(Hwnd hwnd, const WindowSnapshot& s, wxWindow* parent) {
  const wxString text = ToWx(s.text);
  switch (s.kind) {
    case WindowKind::TopLevel: {
      long style = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX;
      if (s.style & WS_THICKFRAME) style |= wxRESIZE_BORDER | wxMAXIMIZE_BOX;
      if (s.style & WS_MINIMIZEBOX) style |= wxMINIMIZE_BOX;
      auto* dialog = new wxDialog(parent, wxID_ANY, text, PosOf(s), wxDefaultSize, style);
      // The model's size is that of the client area, so it is set apart from the constructor,
      // whose size would include the title bar and borders.
      dialog->SetClientSize(s.client.cx, s.client.cy);
      dialog->SetBackgroundColour(kFace);
      dialog->Bind(wxEVT_PAINT, [this, hwnd, dialog](wxPaintEvent&) { PaintOn(host_, hwnd, dialog); });
      // The native window stays open when the close can be vetoed, because the model decides what
      // the close box does. If it ends the window, Destroyed takes the native one away.
      dialog->Bind(wxEVT_CLOSE_WINDOW, [this, hwnd](wxCloseEvent& event) {
        if (event.CanVeto()) event.Veto();
        host_.CloseBox(hwnd);
      });
      // Sizes set by Sync raise this event too. Comparing with the model's own client size stops
      // the echo: after Sync has set 300 by 200 the two agree and nothing is sent, while a user's
      // drag to 320 by 200 differs and becomes a Resize.
      dialog->Bind(wxEVT_SIZE, [this, hwnd, dialog](wxSizeEvent& event) {
        const wxSize size = dialog->GetClientSize();
        const WindowSnapshot now = host_.Describe(hwnd);
        if (now.hwnd && (now.client.cx != size.GetWidth() || now.client.cy != size.GetHeight()))
          host_.Resize(hwnd, Size{size.GetWidth(), size.GetHeight()});
        event.Skip();
      });
      // This hook sees keys before the focused control does. Escape and Enter are not skipped, so
      // the toolkit's own dialog handling does not act on them as well and the model gets each
      // press once. Enter in a multi-line edit is left to the control, where it starts a new line.
      dialog->Bind(wxEVT_CHAR_HOOK, [this, hwnd](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        SyncModifiers();
        if (key == WXK_ESCAPE) {
          host_.PressKey(VK_ESCAPE);
          return;
        }
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
          auto* focus = dynamic_cast<wxTextCtrl*>(wxWindow::FindFocus());
          if (focus && focus->IsMultiLine()) {
            event.Skip();
            return;
          }
          host_.PressKey(VK_RETURN);
          return;
        }
        (void)hwnd;
        event.Skip();
      });
      dialog->Bind(wxEVT_CONTEXT_MENU, [this, hwnd, dialog](wxContextMenuEvent&) {
        const std::vector<SystemMenuEntry> entries = host_.SystemMenu(hwnd);
        if (entries.empty()) return;
        wxMenu menu;
        // The menu id carries the index into entries: the entry at index 2 gets wxID_HIGHEST + 3,
        // and taking off wxID_HIGHEST + 1 gives 2 again. Separators use up an index too, which
        // keeps ids and entries in step. A dismissed menu returns a negative id, which the test
        // below rejects.
        for (std::size_t i = 0; i < entries.size(); ++i) {
          if (entries[i].command == 0)
            menu.AppendSeparator();
          else
            menu.Append(wxID_HIGHEST + 1 + static_cast<int>(i), ToWx(entries[i].text));
        }
        const int chosen = dialog->GetPopupMenuSelectionFromUser(menu);
        if (chosen > wxID_HIGHEST) host_.SystemCommand(hwnd, entries[static_cast<std::size_t>(chosen - wxID_HIGHEST - 1)].command);
      });
      return dialog;
    }
    case WindowKind::ChildDialog: {
      auto* panel = new wxPanel(parent, wxID_ANY, PosOf(s), SizeOf(s), wxTAB_TRAVERSAL | wxFULL_REPAINT_ON_RESIZE);
      panel->SetBackgroundColour(kFace);
      panel->Bind(wxEVT_PAINT, [this, hwnd, panel](wxPaintEvent&) { PaintOn(host_, hwnd, panel); });
      return panel;
    }
    case WindowKind::PushButton:
      return new wxButton(parent, wxID_ANY, text, PosOf(s), SizeOf(s));
    case WindowKind::CheckBox: {
      const std::uint32_t kind = s.style & BS_TYPEMASK;
      const long style = (kind == BS_3STATE || kind == BS_AUTO3STATE) ? wxCHK_3STATE | wxCHK_ALLOW_3RD_STATE_FOR_USER : 0;
      return new wxCheckBox(parent, wxID_ANY, text, PosOf(s), SizeOf(s), style);
    }
    case WindowKind::RadioButton: {
      // The model's radio groups are GTK's: a radio button starts a group
      // when it or a control since the last radio button has WS_GROUP;
      // labels between the buttons of one group leave it whole.
      Making& making = making_[s.parent.value];
      // Example: A with WS_GROUP starts a group and B without it joins. A push button with
      // WS_GROUP then makes Created clear groupOpen, so the next radio button C starts a second
      // group even without the style.
      const bool starts = (s.style & WS_GROUP) || !making.none || !making.groupOpen;
      auto* radio = new wxRadioButton(parent, wxID_ANY, text, PosOf(s), SizeOf(s), starts ? wxRB_GROUP : 0);
      if (starts) {
        // The hidden button comes right after the group's first one and without wxRB_GROUP, so the
        // toolkit puts it in the same group. Checking it is how Sync shows a group with no visible
        // choice, as GTK keeps one button of a group checked. Its pointer also identifies the
        // group in the entries.
        making.none = new wxRadioButton(parent, wxID_ANY, wxEmptyString, PosOf(s), wxSize(0, 0));
        making.none->Hide();
      }
      return radio;
    }
    case WindowKind::GroupBox:
      return new wxStaticBox(parent, wxID_ANY, text, PosOf(s), SizeOf(s));
    case WindowKind::Label: {
      const std::uint32_t kind = s.style & SS_TYPEMASK;
      long style = wxST_NO_AUTORESIZE;
      style |= kind == SS_CENTER ? wxALIGN_CENTRE_HORIZONTAL : kind == SS_RIGHT ? wxALIGN_RIGHT : wxALIGN_LEFT;
      if (s.exStyle & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE)) style |= wxBORDER_SUNKEN;
      // The text is left out here because it needs wrapping in the label's final font. Sync sets
      // the font first and then finds the text different from the entry's empty one.
      return new wxStaticText(parent, wxID_ANY, wxEmptyString, PosOf(s), SizeOf(s), style);
    }
    case WindowKind::Edit: {
      long style = 0;
      if (s.style & ES_MULTILINE) style |= wxTE_MULTILINE;
      if (s.style & ES_PASSWORD) style |= wxTE_PASSWORD;
      if (s.style & ES_CENTER) style |= wxTE_CENTRE;
      if (s.style & ES_RIGHT) style |= wxTE_RIGHT;
      return new wxTextCtrl(parent, wxID_ANY, text, PosOf(s), SizeOf(s), style);
    }
    case WindowKind::DropDownList:
      return new wxChoice(parent, wxID_ANY, PosOf(s), wxSize(s.rect.width(), -1));
    case WindowKind::DropDownEdit:
      return new wxComboBox(parent, wxID_ANY, text, PosOf(s), wxSize(s.rect.width(), -1), 0, nullptr, wxCB_DROPDOWN);
    case WindowKind::OwnerDrawList:
      return new OwnerDrawnList(parent, s, host_);
    case WindowKind::ListBox:
      return new wxListBox(parent, wxID_ANY, PosOf(s), SizeOf(s), 0, nullptr, wxLB_SINGLE);
    case WindowKind::Trackbar:
      // The upper end is kept at least one above the lower, so an empty range such as 0 to 0
      // becomes 0 to 1. Sync applies the same rule when the range changes.
      return new wxSlider(parent, wxID_ANY, s.position, s.rangeMin, std::max(s.rangeMin + 1, s.rangeMax), PosOf(s),
                          SizeOf(s), (s.style & TBS_VERT) ? wxSL_VERTICAL : wxSL_HORIZONTAL);
    case WindowKind::ProgressBar:
      return new wxGauge(parent, wxID_ANY, std::max(1, s.rangeMax - s.rangeMin), PosOf(s), SizeOf(s),
                         wxGA_HORIZONTAL | wxGA_SMOOTH);
    case WindowKind::PaintedStatic:
    case WindowKind::Painted: {
      auto* window = new wxWindow(parent, wxID_ANY, PosOf(s), SizeOf(s), wxFULL_REPAINT_ON_RESIZE);
      window->SetBackgroundColour(kFace);
      window->Bind(wxEVT_PAINT, [this, hwnd, window](wxPaintEvent&) { PaintOn(host_, hwnd, window); });
      return window;
    }
  }
  return nullptr;
}

// Connects the user's actions to the model. Handlers for controls that change their own look on
// input call Changed afterwards, so that the native control shows what the model decided, even if
// it refused the action. The entry's kind and top must be set before this call, since they are
// read here once.
void Mirror::BindInput(Hwnd hwnd, Entry& e) {
  wxWindow* w = e.window;
  const Hwnd top = e.top;
  // True while the window is mirrored and Sync is not writing to it. The text handlers ask this so
  // that text set by the model is not sent back as typing.
  auto idle = [this, hwnd] {
    Entry* entry = Find(hwnd);
    return entry && !entry->syncing;
  };
  auto resync = [this, hwnd] { Changed(hwnd); };
  w->Bind(wxEVT_MOTION, [this, top, w](wxMouseEvent& event) {
    ForwardMouse(top, w, event.GetPosition(), false);
    event.Skip();
  });
  switch (e.kind) {
    case WindowKind::TopLevel:
    case WindowKind::ChildDialog:
    case WindowKind::Painted:
    case WindowKind::PaintedStatic:
      w->Bind(wxEVT_LEFT_DOWN, [this, top, w](wxMouseEvent& event) {
        ForwardMouse(top, w, event.GetPosition(), true);
        event.Skip();
      });
      break;
    case WindowKind::PushButton:
      w->Bind(wxEVT_BUTTON, [this, hwnd](wxCommandEvent&) {
        SyncModifiers();
        host_.Click(hwnd);
      });
      break;
    case WindowKind::CheckBox:
      w->Bind(wxEVT_CHECKBOX, [this, hwnd, resync](wxCommandEvent&) {
        SyncModifiers();
        host_.Click(hwnd);
        resync();
      });
      break;
    case WindowKind::RadioButton:
      w->Bind(wxEVT_RADIOBUTTON, [this, hwnd](wxCommandEvent&) {
        SyncModifiers();
        host_.Click(hwnd);
        // GTK moved the check itself; the model says where it is.
        const Entry* clicked = Find(hwnd);
        if (!clicked) return;
        wxRadioButton* group = clicked->none;
        // Buttons of one group share the same hidden button. Their handles are gathered first, so
        // that entries_ is not being walked while Changed calls into the model.
        std::vector<Hwnd> members;
        for (const auto& [value, entry] : entries_)
          if (entry.kind == WindowKind::RadioButton && entry.none == group) members.push_back(Hwnd{value});
        for (Hwnd member : members) Changed(member);
      });
      break;
    case WindowKind::Edit:
      w->Bind(wxEVT_TEXT, [this, hwnd, w, idle](wxCommandEvent&) {
        if (idle()) host_.TypeText(hwnd, FromWx(static_cast<wxTextCtrl*>(w)->GetValue()));
      });
      break;
    case WindowKind::DropDownList:
      w->Bind(wxEVT_CHOICE, [this, hwnd, w, resync](wxCommandEvent&) {
        host_.Select(hwnd, static_cast<wxChoice*>(w)->GetSelection());
        resync();
      });
      break;
    case WindowKind::DropDownEdit:
      w->Bind(wxEVT_COMBOBOX, [this, hwnd, w, resync](wxCommandEvent&) {
        host_.Select(hwnd, static_cast<wxComboBox*>(w)->GetSelection());
        resync();
      });
      w->Bind(wxEVT_TEXT, [this, hwnd, w, idle](wxCommandEvent&) {
        if (idle()) host_.TypeText(hwnd, FromWx(static_cast<wxComboBox*>(w)->GetValue()));
      });
      break;
    case WindowKind::OwnerDrawList:
      w->Bind(wxEVT_COMBOBOX, [this, hwnd, w, resync](wxCommandEvent&) {
        host_.Select(hwnd, static_cast<wxOwnerDrawnComboBox*>(w)->GetSelection());
        resync();
      });
      break;
    case WindowKind::ListBox:
      w->Bind(wxEVT_LISTBOX, [this, hwnd, w, resync](wxCommandEvent&) {
        host_.Select(hwnd, static_cast<wxListBox*>(w)->GetSelection());
        resync();
      });
      break;
    case WindowKind::Trackbar:
      w->Bind(wxEVT_SLIDER, [this, hwnd, w, resync](wxCommandEvent&) {
        host_.MoveTrackbar(hwnd, static_cast<wxSlider*>(w)->GetValue());
        resync();
      });
      break;
    default:
      break;
  }
  // Reports focus the user moved with the mouse or Tab. The kinds left out are the top-level
  // window and those that show text, a frame or a picture.
  if (e.kind != WindowKind::TopLevel && e.kind != WindowKind::Label && e.kind != WindowKind::PaintedStatic &&
      e.kind != WindowKind::GroupBox) {
    w->Bind(wxEVT_SET_FOCUS, [this, hwnd](wxFocusEvent& event) {
      host_.FocusChanged(hwnd);
      event.Skip();
    });
  }
}

// A child needs its parent mirrored first and is dropped otherwise; it takes over the parent's
// top, so controls in nested child dialogs still point to the outermost window. A top-level window
// may have no owner, which gives a null parent. The window starts hidden and Sync, coming last,
// shows it once its state is in place.
void Mirror::Created(Hwnd hwnd) {
  const WindowSnapshot s = host_.Describe(hwnd);
  if (!s.hwnd) return;
  wxWindow* parent = nullptr;
  Hwnd top = hwnd;
  if (s.kind == WindowKind::TopLevel) {
    parent = TopLevelOf(s.parent);
  } else {
    Entry* p = Find(s.parent);
    if (!p) return;
    parent = p->window;
    top = p->top;
  }
  wxWindow* window = Make(hwnd, s, parent);
  if (!window) return;
  window->Hide();
  Entry& e = entries_[hwnd.value];
  e.window = window;
  e.kind = s.kind;
  e.top = top;
  if (s.kind != WindowKind::TopLevel) {
    // Group progress is kept per parent. Make has already read groupOpen for this control, so the
    // changes here count for the next sibling: a radio button leaves the group open, another
    // control with WS_GROUP closes it.
    Making& making = making_[s.parent.value];
    if (s.kind == WindowKind::RadioButton) {
      e.none = making.none;
      making.groupOpen = true;
    } else if (s.style & WS_GROUP) {
      making.groupOpen = false;
    }
  }
  BindInput(hwnd, e);
  if (GrowsToToolkitMinimum(s.kind)) KeepToolkitMinimumOnStyleChange(window);
  // The window takes ownership of the drop target and deletes it.
  if (s.exStyle & WS_EX_ACCEPTFILES) window->SetDropTarget(new FileDrop(host_, hwnd));
  Sync(hwnd, e);
}

void Mirror::Changed(Hwnd hwnd) {
  if (Entry* e = Find(hwnd)) Sync(hwnd, *e);
}

// Brings the native control in line with a fresh snapshot: font first, since measuring depends on
// it, then size, contents, enabling and visibility. The syncing flag makes a nested call return at
// once and silences the text handlers. An early return added after it is set would leave it on,
// and the control would then neither update nor report typing again.
void Mirror::Sync(Hwnd hwnd, Entry& e) {
  const WindowSnapshot s = host_.Describe(hwnd);
  if (!s.hwnd || e.syncing) return;
  e.syncing = true;
  wxWindow* w = e.window;
  if (!e.fontSet || !(e.font == s.font)) {
    w->SetFont(ToWx(s.font));
    e.font = s.font;
    e.fontSet = true;
  }
  const wxString text = ToWx(s.text);
  // Lists are refilled only when their items differ from those last applied. Refilling drops the
  // native selection, so the selection is set after it.
  const bool itemsChanged = e.items != s.items;
  switch (e.kind) {
    case WindowKind::TopLevel: {
      auto* top = static_cast<wxTopLevelWindow*>(w);
      if (top->GetTitle() != text) top->SetTitle(text);
      const wxSize client(s.client.cx, s.client.cy);
      if (top->GetClientSize() != client) top->SetClientSize(client);
      if (top->GetPosition() != PosOf(s)) top->Move(PosOf(s));
      if (s.icon) {
        if (const Image* image = host_.IconImage(s.icon); image && image->width > 0) {
          wxImage icon(image->width, image->height, false);
          for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) {
              const ColorRef c = image->At(x, y);
              icon.SetRGB(x, y, static_cast<unsigned char>(RedOf(c)), static_cast<unsigned char>(GreenOf(c)),
                          static_cast<unsigned char>(BlueOf(c)));
            }
          wxIcon wxicon;
          wxicon.CopyFromBitmap(wxBitmap(icon));
          top->SetIcon(wxicon);
        }
      }
      w->Refresh();
      break;
    }
    case WindowKind::DropDownList: {
      auto* choice = static_cast<wxChoice*>(w);
      w->SetSize(s.rect.left, s.rect.top, s.rect.width(), -1);
      if (itemsChanged) choice->Set(ArrayOf(s.items));
      choice->SetSelection(s.selection >= 0 ? s.selection : wxNOT_FOUND);
      break;
    }
    case WindowKind::DropDownEdit: {
      auto* combo = static_cast<wxComboBox*>(w);
      w->SetSize(s.rect.left, s.rect.top, s.rect.width(), -1);
      if (itemsChanged) combo->Set(ArrayOf(s.items));
      // ChangeValue, unlike SetValue, raises no text event. The comparison also spares the caret:
      // while the user types, the model's text already matches and the field is not rewritten.
      if (combo->GetValue() != text) combo->ChangeValue(text);
      break;
    }
    case WindowKind::OwnerDrawList: {
      auto* list = static_cast<OwnerDrawnList*>(w);
      w->SetSize(s.rect.left, s.rect.top, s.rect.width(), -1);
      list->SetItemHeight(s.itemHeight);
      if (itemsChanged) list->Set(ArrayOf(s.items));
      list->SetSelection(s.selection >= 0 ? s.selection : wxNOT_FOUND);
      w->Refresh();
      break;
    }
    default:
      w->SetSize(s.rect.left, s.rect.top, s.rect.width(), s.rect.height());
      break;
  }
  switch (e.kind) {
    case WindowKind::PushButton:
      if (w->GetLabel() != text) w->SetLabel(text);
      if (s.isDefault) static_cast<wxButton*>(w)->SetDefault();
      break;
    case WindowKind::CheckBox: {
      auto* box = static_cast<wxCheckBox*>(w);
      if (box->GetLabel() != text) box->SetLabel(text);
      // The three-state calls are valid only on a box made with wxCHK_3STATE, and Make chose that
      // from the button style.
      if (box->Is3State())
        box->Set3StateValue(s.check == BST_INDETERMINATE ? wxCHK_UNDETERMINED
                                                         : s.check == BST_CHECKED ? wxCHK_CHECKED : wxCHK_UNCHECKED);
      else
        box->SetValue(s.check == BST_CHECKED);
      break;
    }
    case WindowKind::RadioButton: {
      auto* radio = static_cast<wxRadioButton*>(w);
      if (radio->GetLabel() != text) radio->SetLabel(text);
      // A radio button is not unchecked directly. When the model has it off but GTK has it on, as
      // with the first button of a new group, the group's hidden button is checked instead and GTK
      // clears this one.
      if (s.check == BST_CHECKED) {
        if (!radio->GetValue()) radio->SetValue(true);
      } else if (radio->GetValue() && e.none) {
        e.none->SetValue(true);
      }
      break;
    }
    case WindowKind::GroupBox:
      if (w->GetLabel() != text) w->SetLabel(text);
      break;
    case WindowKind::Label:
      if (e.text != s.text || itemsChanged) {
        auto* label = static_cast<wxStaticText*>(w);
        const wxString lines =
            (s.style & SS_TYPEMASK) != SS_LEFTNOWORDWRAP ? WrapToWidth(*label, text, s.rect.width()) : text;
        // SetLabel reads an ampersand as the mark of an access key, while SetLabelText shows it as
        // it is. With SS_NOPREFIX a text such as "Save & exit" keeps its ampersand.
        if (s.style & SS_NOPREFIX)
          label->SetLabelText(lines);
        else
          label->SetLabel(lines);
      }
      // The screen's font may be taller than the dialog's units allow, or a
      // translation break onto more lines: the label grows downwards rather
      // than cut its glyphs. A label that keeps its size keeps the height its
      // first text needed too, unless asked again.
      w->InvalidateBestSize();
      // The size was set back to the model's rectangle above, so growth does not add up over
      // repeated calls. A label 13 pixels high that needs 17 gets 17 each time, with its top edge
      // in place.
      if (const int needed = w->GetBestSize().GetHeight(); needed > s.rect.height())
        w->SetSize(s.rect.left, s.rect.top, s.rect.width(), needed);
      break;
    case WindowKind::Edit: {
      auto* edit = static_cast<wxTextCtrl*>(w);
      if (edit->GetValue() != text) edit->ChangeValue(text);
      edit->SetEditable(!s.readOnly);
      if (!(s.style & ES_MULTILINE) && s.textLimit > 0) edit->SetMaxLength(static_cast<unsigned long>(s.textLimit));
      break;
    }
    case WindowKind::ListBox: {
      auto* list = static_cast<wxListBox*>(w);
      if (itemsChanged) list->Set(ArrayOf(s.items));
      // A negative selection means none, which the list box shows by deselecting the item it has.
      if (s.selection >= 0)
        list->SetSelection(s.selection);
      else if (list->GetSelection() != wxNOT_FOUND)
        list->Deselect(list->GetSelection());
      break;
    }
    case WindowKind::Trackbar: {
      auto* slider = static_cast<wxSlider*>(w);
      // The range comes before the value, which would otherwise be held within the old range.
      slider->SetRange(s.rangeMin, std::max(s.rangeMin + 1, s.rangeMax));
      slider->SetValue(s.position);
      break;
    }
    case WindowKind::ProgressBar: {
      auto* gauge = static_cast<wxGauge*>(w);
      gauge->SetRange(std::max(1, s.rangeMax - s.rangeMin));
      // The gauge counts from zero, so the model's lower end is taken off: with a range of 10 to
      // 60, position 35 becomes 25 of 50. A position of 5 is held at 0.
      gauge->SetValue(std::clamp(s.position - s.rangeMin, 0, std::max(1, s.rangeMax - s.rangeMin)));
      break;
    }
    case WindowKind::ChildDialog:
    case WindowKind::Painted:
    case WindowKind::PaintedStatic:
      w->Refresh();
      break;
    default:
      break;
  }
  e.items = s.items;
  e.text = s.text;
  if (w->IsEnabled() != s.enabled) w->Enable(s.enabled);
  // Acts on a change of visibility alone, so a dialog is raised when it appears and not at each
  // later update.
  if (w->IsShown() != s.shown) {
    w->Show(s.shown);
    if (s.shown && e.kind == WindowKind::TopLevel) w->Raise();
    // A window put away leaves the screen now, not at the next event loop.
    if (!s.shown && e.kind == WindowKind::TopLevel) FlushDisplay();
  }
  // Setting the model's rectangle above undid any earlier growth, so it is applied again here,
  // after Show, because hidden widgets are not measured. A button 60 wide that needs 72 moves 6 to
  // the left, while a check box keeps its left edge.
  if (s.shown && GrowsToToolkitMinimum(e.kind)) KeepToolkitMinimum(w);
  e.syncing = false;
}

// The entry goes first, so events still raised by the hidden window find nothing to update. The
// window pointer and its kind are copied out beforehand, as erasing invalidates the iterator.
// Radio group progress kept under this window as a parent goes too.
void Mirror::Destroyed(Hwnd hwnd) {
  auto it = entries_.find(hwnd.value);
  if (it == entries_.end()) return;
  wxWindow* window = it->second.window;
  const bool top = it->second.kind == WindowKind::TopLevel;
  entries_.erase(it);
  making_.erase(hwnd.value);
  // A control goes with its top-level window; until then it is only hidden,
  // so that no window dies inside its own event handler.
  window->Hide();
  if (!top) return;
  window->Destroy();
  // The program may wait for something else now (the companion for its next
  // request) and run no event loop for a long while: the window leaves the
  // screen before that.
  FlushDisplay();
}

void Mirror::Refresh(Hwnd hwnd) {
  if (Entry* e = Find(hwnd)) e->window->Refresh();
}

// Passes the model's focus on to the native control. A control that already has it is left alone,
// which ends the round trip when the focus event itself led here. One not visible on the screen,
// or that takes no focus, is skipped.
void Mirror::Focus(Hwnd hwnd) {
  Entry* e = Find(hwnd);
  if (!e || !e->window->IsShownOnScreen() || e->window->HasFocus()) return;
  if (e->window->AcceptsFocus()) e->window->SetFocus();
}

}  // namespace platform::ui::wx
