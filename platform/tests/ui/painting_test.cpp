// Painting recorded as operations: what a window draws, when it is painted,
// owner-drawn items and drawing outside the paint handler.
#include "platform/ui/painting.h"

#include <gtest/gtest.h>

#include "platform/testing/ui_test.h"
#include "platform/ui/control_messages.h"
#include "platform/ui/dialog_box.h"
#include "platform/ui/message_loop.h"
#include "platform/ui/recorded_painting.h"
#include "platform/ui/window.h"

namespace platform::ui {
namespace {

using namespace item;

// Checks painting through the operations a window records rather than through pixels. A window
// procedure or a dialog's parent procedure draws on a canvas while messages are pumped or an
// update is forced, and the test then reads the record for that window, whole or by kind of
// operation. Globals carry the paint count and the owner-draw requests out of the procedures, so
// tests that read them clear them first. The picture test also counts live graphics objects to
// prove that nothing is left behind.
class PaintingTest : public testing::UiTest {};

int gPaints = 0;

// Draws one of each operation, as the viewer's preview and the pages' lines do.
LResult Painter(Hwnd hwnd, unsigned message, WParam wParam, LParam lParam) {
  if (message != WM_PAINT) return DefWindowProc(hwnd, message, wParam, lParam);
  ++gPaints;
  PaintScope paint(hwnd);
  Canvas& c = paint.canvas();
  // SetPen hands back the pen in use before. It is put back after the two lines, which is why the
  // rectangle and ellipse are recorded with the original black pen.
  const Pen old = c.SetPen(Pen{GetSysColor(COLOR_BTNSHADOW), 1});
  c.Line({5, 10}, {95, 10});
  c.SetPen(Pen{Rgb(255, 255, 255), 1});
  c.Line({5, 11}, {95, 11});
  c.SetPen(old);
  c.SetBrush(Brush{Rgb(255, 200, 255)});
  c.Rectangle(Rect{10, 20, 40, 40});
  // The second field makes the brush hollow, so the ellipse is recorded with no fill colour.
  c.SetBrush(Brush{0, true});
  c.Ellipse(Rect{50, 20, 80, 40});
  // FillRect takes its colour directly, so the hollow brush still selected has no effect on it.
  c.FillRect(Rect{0, 50, 20, 60}, Rgb(1, 2, 3));
  c.FrameRect(Rect{0, 50, 20, 60}, GetSysColor(COLOR_BTNFACE));
  c.SetFont(Font{u"MS UI Gothic", 9, FW_SEMIBOLD});
  c.SetTextColor(Rgb(0, 0, 255));
  c.SetBkMode(BkMode::Transparent);
  c.TextOut({3, 70}, u"\u65e5\u672c");
  Image image;
  image.width = 4;
  image.height = 2;
  // The pixel count has to equal width times height, here 4 x 2 = 8.
  image.pixels.assign(8, Rgb(9, 9, 9));
  // The clip asks for a height of 200 but the window is only 140 high, so the recorded clip is
  // (0,0)-(60,140).
  c.IntersectClip(Rect{0, 0, 60, 200});
  c.SetStretchMode(StretchMode::Halftone);
  c.StretchImage(Rect{0, 80, 100, 130}, image, Rect{0, 0, 4, 2});
  return 0;
}

Hwnd MakePainter() {
  RegisterWindowClass("Painter", &Painter);
  return CreateWindowEx(0, "Painter", u"", WS_POPUP | WS_VISIBLE, Rect{0, 0, 100, 140}, {}, 0);
}

TEST_F(PaintingTest, APaintIsRecordedAsOperationsWithTheStateTheyUsed) {
  const Hwnd hwnd = MakePainter();
  // UpdateWindow paints at once, without the message loop being pumped.
  ASSERT_TRUE(UpdateWindow(hwnd));
  const std::vector<DrawOp> ops = RecordedPainting(hwnd);
  // Setting a pen, brush, font, colour or mode adds no entry of its own but shows in the
  // operations that use it; narrowing the clip does add one. That gives 9 entries, with the text
  // at index 6 and the image at index 8.
  ASSERT_EQ(ops.size(), 9u) << DescribePainting(ops);
  EXPECT_EQ(DescribePainting(ops),
            "line (5,10)-(95,10) pen #A0A0A0 1\n"
            "line (5,11)-(95,11) pen #FFFFFF 1\n"
            "rectangle (10,20)-(40,40) pen #000000 brush #FFC8FF\n"
            "ellipse (50,20)-(80,40) pen #000000 brush hollow\n"
            "fill (0,50)-(20,60) #010203\n"
            "frame (0,50)-(20,60) #F0F0F0\n"
            "text (3,70)-(3,70) \"\xE6\x97\xA5\xE6\x9C\xAC\" #0000FF\n"
            "clip (0,0)-(60,140)\n"
            "image (0,80)-(100,130) from (0,0)-(4,2) of 4x2 halftone\n");
  EXPECT_EQ(ops[6].font, (Font{u"MS UI Gothic", 9, FW_SEMIBOLD}));
  EXPECT_EQ(ops[6].bkMode, BkMode::Transparent);
  EXPECT_EQ(ops[8].clip, (Rect{0, 0, 60, 140})) << "the image is drawn inside the clip";
}

TEST_F(PaintingTest, AnInvalidatedWindowIsPaintedOnceWhenTheQueueIsEmpty) {
  gPaints = 0;
  const Hwnd hwnd = MakePainter();
  PumpMessages();
  EXPECT_EQ(gPaints, 1) << "a window shown is painted";
  InvalidateRect(hwnd);
  InvalidateRect(hwnd);
  // A posted message is put in the queue as well, so the single paint has to wait its turn behind
  // it.
  PostMessage(hwnd, WM_USER);
  PumpMessages();
  EXPECT_EQ(gPaints, 2) << "two invalidations, one paint";
  ShowWindow(hwnd, SW_HIDE);
  InvalidateRect(hwnd);
  PumpMessages();
  EXPECT_EQ(gPaints, 2) << "a hidden window is not painted";
}

// The parent of an owner-drawn list draws its items: the colour list of the
// advanced dialog.
std::vector<DrawItem> gItems;
std::intptr_t ListParent(Hwnd, unsigned message, WParam, LParam lParam) {
  if (message == WM_DRAWITEM) {
    const auto* item = reinterpret_cast<const DrawItem*>(lParam);
    // The request is copied for the test to read afterwards; the drawing itself is done here,
    // while the message is being handled.
    gItems.push_back(*item);
    item->canvas->FillRect(Rect{item->rcItem.left + 2, item->rcItem.top + 3, 20, item->rcItem.bottom - 3}, Rgb(255, 0, 0));
    return 1;
  }
  // Returns 1 for the initial message, which leaves the starting focus to the dialog, and 0 for
  // the rest so they get default handling.
  return message == WM_INITDIALOG;
}

TEST_F(PaintingTest, AnOwnerDrawnComboBoxAsksItsParentToDrawTheSelectedItem) {
  gItems.clear();
  const DialogTemplate tmpl(0, u"", 200, 100, {ComboBox(1007, 10, 10, 120, 200, CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED)});
  const Hwnd dialog = CreateDialogParam(tmpl, {}, &ListParent, 0);
  const Hwnd list = GetDlgItem(dialog, 1007);
  SendMessage(list, CB_ADDSTRING, 0, 11);  // no strings: the value is the item's data
  SendMessage(list, CB_ADDSTRING, 0, 22);
  SendMessage(list, CB_SETCURSEL, 1);
  PumpMessages();
  ASSERT_FALSE(gItems.empty());
  // The list may ask for drawing more than once, so the last request, made with the selection in
  // place, is the one examined.
  const DrawItem& item = gItems.back();
  EXPECT_EQ(item.ctlType, ODT_COMBOBOX);
  EXPECT_EQ(item.ctlId, 1007u);
  EXPECT_EQ(item.itemId, 1);
  EXPECT_EQ(item.itemData, 22);
  // This flag marks the closed box's selection field, as opposed to a row in the dropped list.
  EXPECT_TRUE(item.itemState & ODS_COMBOBOXEDIT);
  EXPECT_EQ(RecordedPainting(list, DrawKind::FillRect).size(), 1u) << "the parent drew into the list's record";
  // The closed combo box is one line high, whatever the template's list height.
  EXPECT_EQ(GetWindowRect(list).height(), 21);
  DestroyWindow(dialog);
}

// Lines drawn outside the paint handler, whenever a label asks for its colours.
std::intptr_t LinesOnColour(Hwnd hwnd, unsigned message, WParam, LParam) {
  if (message == WM_CTLCOLORSTATIC) {
    // The canvas belongs to the dialog, not to the label that sent the message, so the line lands
    // in the dialog's record.
    WindowCanvas dc(hwnd);
    dc.canvas().SetPen(Pen{GetSysColor(COLOR_BTNSHADOW), 1});
    dc.canvas().Line({0, 30}, {100, 30});
    // Zero supplies no brush, which leaves the label with its default colours.
    return 0;
  }
  return message == WM_INITDIALOG;
}

TEST_F(PaintingTest, ALabelAsksItsParentForColoursWhenItPaints) {
  const DialogTemplate tmpl(0, u"", 100, 60, {Label(1, u"Ink :", 5, 5, 40, 8), Label(2, u"Mask :", 5, 20, 40, 8)});
  const Hwnd dialog = CreateDialogParam(tmpl, {}, &LinesOnColour, 0);
  PumpMessages();
  // Nothing in the dialog procedure handles WM_PAINT; the lines exist only because each of the two
  // labels asked for its colours once. The label's text is in its own record.
  EXPECT_EQ(RecordedPainting(dialog, DrawKind::Line).size(), 2u) << "one line per label painted";
  const std::vector<DrawOp> text = RecordedPainting(GetDlgItem(dialog, 1), DrawKind::Text);
  ASSERT_EQ(text.size(), 1u);
  EXPECT_EQ(text[0].text, u"Ink :");
  DestroyWindow(dialog);
}

TEST_F(PaintingTest, APictureShowsItsBitmapAndHandsBackTheOneBefore) {
  // Counted before the dialog exists, so that the font it creates must be released as well for the
  // final count to match.
  const int before = LiveGdiObjects();
  const DialogTemplate tmpl(0, u"", 200, 100, {Picture(1060, 10, 10, 0, 0)});
  const Hwnd dialog = CreateDialogParam(tmpl, {}, &LinesOnColour, 0);
  Image image;
  image.width = 205;
  image.height = 95;
  image.pixels.assign(205 * 95, Rgb(1, 1, 1));
  const BitmapHandle first = CreateBitmap(image);
  const BitmapHandle second = CreateBitmap(image);
  EXPECT_EQ(SendDlgItemMessage(dialog, 1060, STM_SETIMAGE, IMAGE_BITMAP, first.value), 0);
  // Setting an image returns the one it replaces: 0 the first time, then the first handle. The
  // control does not take ownership, so the test deletes both bitmaps itself, the first as soon as
  // it is replaced and the second after the dialog is gone.
  EXPECT_EQ(SendDlgItemMessage(dialog, 1060, STM_SETIMAGE, IMAGE_BITMAP, second.value), first.value);
  EXPECT_TRUE(DeleteObject(first));
  PumpMessages();
  const std::vector<DrawOp> images = RecordedPainting(GetDlgItem(dialog, 1060), DrawKind::Image);
  ASSERT_EQ(images.size(), 1u);
  EXPECT_EQ(images[0].imageSize, (Size{205, 95}));
  DestroyWindow(dialog);
  EXPECT_TRUE(DeleteObject(second));
  EXPECT_EQ(LiveGdiObjects(), before) << "the dialog's own font is gone with it";
  // A 3 x 3 image needs 9 pixels and this one has none, so no bitmap is made and the handle is
  // empty.
  EXPECT_FALSE(CreateBitmap(Image{3, 3, {}})) << "pixels missing";
}

}  // namespace
}  // namespace platform::ui
