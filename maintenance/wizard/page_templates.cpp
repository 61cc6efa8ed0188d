// The wizard's dialog templates.
#include "wizard/page_templates.h"

namespace maint {
namespace ui = platform::ui;
using namespace platform::ui::item;
namespace {

// Builds the dialog templates of the wizard's pages, its progress dialog and its two example
// dialogs from fixed layouts. Each layout passes through Fit, which enlarges it, so the numbers
// written here are smaller than the final ones. Helpers add the parts that pages share, such as
// the page style, the common width and the caption and header labels. Each public function builds
// its templates on the first call and afterwards returns references to the same objects. The
// labels start empty; page code fills them in by control id, so an id changed here must change
// there too.
constexpr const char16_t* kPageCaption = u"Quorvex PX-315 Maintenance";

// The places below are in the dialog units of the system's dialog fonts. The
// window layer's screen face sets its lines further apart, and the
// translations run longer than the English texts: every template is laid
// out a fifth wider and a quarter taller than its units say, so that each
// text shows whole in every language of the tool.
int Wider(int units) { return (units * 6 + 2) / 5; }
// The added 2 rounds to the nearest unit: a width of 281 becomes 1688 / 5 = 337, and a height of
// 10 becomes 52 / 4 = 13. Zero stays 0, so the pictures keep the zero size given in their entries.
int Taller(int units) { return (units * 5 + 2) / 4; }

// Scales the dialog and its controls by the same factors, so they keep their places relative to
// each other. It must run once per template, as a second pass would enlarge the result again.
ui::DialogTemplate Fit(ui::DialogTemplate t) {
  t.cx = Wider(t.cx);
  t.cy = Taller(t.cy);
  for (ui::ControlTemplate& c : t.controls) {
    c.x = Wider(c.x);
    c.cx = Wider(c.cx);
    c.y = Taller(c.y);
    c.cy = Taller(c.cy);
  }
  return t;
}

// Every step page is as wide as the widest, as the sheet shows them, so that
// the header line runs across the sheet.
constexpr int kStepPageWidth = 281;

// Adds the page style before scaling. The progress and example dialogs are not wizard pages, so
// they call Fit directly and go without that style.
ui::DialogTemplate Page(int id, int cx, int cy, std::vector<ui::ControlTemplate> items) {
  return Fit(ui::DialogTemplate(id, kPageCaption, cx, cy, std::move(items)).WithStyle(ui::kPageStyle));
}
ui::DialogTemplate StepPage(int id, int cy, std::vector<ui::ControlTemplate> items) {
  // The width is passed unscaled and Fit makes it 337. The main page does not come through here:
  // its own 239 becomes 287.
  return Page(id, kStepPageWidth, cy, std::move(items));
}

// Every step page starts with its caption and its header line.
std::vector<ui::ControlTemplate> Head(int captionId, int captionCx, int headerId, int headerCx, int headerCy,
                                      std::vector<ui::ControlTemplate> rest) {
  // The caption covers y 6 to 14 and the header starts at 18. Even a header 17 high ends at 35,
  // which leaves room above the 48 where the steps' own controls begin.
  std::vector<ui::ControlTemplate> items{Label(captionId, u"", 7, 6, captionCx, 8),
                                         Label(headerId, u"", 7, 18, headerCx, headerCy)};
  items.insert(items.end(), rest.begin(), rest.end());
  return items;
}

ui::ControlTemplate Radio(int id, int x, int y, int cx, int cy, bool first = false) {
  const ui::ControlTemplate radio = RadioButton(id, u"", x, y, cx, cy);
  // A group runs from the control that starts it to the next one that does, and only one radio in
  // it can be chosen. So the first radio alone gets the mark, and its partners must follow it
  // directly or with non-group controls between.
  return first ? radio.Group() : radio;
}

// The text under a task choice of the main page: it starts no group of its
// own, so that the three choices stay one group.
ui::ControlTemplate Note(int id, int x, int y, int cx, int cy) { return Label(id, u"", x, y, cx, cy).NotGroup(); }

// The YES / NO group of the last steps.
std::vector<ui::ControlTemplate> YesNo() {
  // The box spans x 27 to 124 and y 80 to 109, around both radios. YES opens a group of its own,
  // so the pair is independent of other radios on the page.
  return {GroupBox(-1, u"", 27, 80, 97, 29), Radio(kYesRadio, 39, 91, 29, 10, true), Radio(kNoRadio, 78, 91, 35, 10)};
}

// Takes its first list by value and appends to that copy, so calls can be nested and the controls
// stay in the order written.
std::vector<ui::ControlTemplate> Join(std::vector<ui::ControlTemplate> a, const std::vector<ui::ControlTemplate>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

const ui::DialogTemplate& MainPageTemplate() {
  // The list allows no typing, so a printer can only be picked from its entries, and it sorts them
  // itself. The font is set after the scaling, which changes only positions and sizes.
  static const ui::DialogTemplate t =
      Page(kMainPageId, 239, 259,
           {Label(1043, u"", 6, 7, 224, 15), Label(1044, u"", 6, 30, 135, 8),
            ComboBox(1001, 22, 46, 137, 30, ui::CBS_DROPDOWNLIST | ui::CBS_SORT | ui::WS_VSCROLL),
            PushButton(kBackToTopButton, u"", 165, 45, 45, 14), Label(1045, u"", 13, 79, 215, 8),
            Radio(1024, 24, 94, 143, 10, true), Note(1046, 38, 108, 192, 25), Radio(1025, 24, 138, 141, 10),
            Note(1047, 38, 154, 191, 23), Radio(1005, 24, 182, 157, 10), Note(1048, 38, 196, 191, 24),
            Label(1049, u"", 6, 237, 150, 8), Label(1050, u"", 6, 250, 242, 9)})
          .WithFont({u"MS UI Gothic", 9});
  return t;
}

const ui::DialogTemplate& FirePageTemplate(int step) {
  // Ids are unique only within a page: 1064 is a label on three of these pages and the header on a
  // fourth. The first page lists its four radios together, because a plain label between them
  // would start a new group. On the fourth page the combo boxes run 1013, 1016, 1015, 1014 from
  // top to bottom, so they must be found by id and not by position. On the sixth, the readjust
  // button and label 1090 overlap, so both start hidden and only one should be shown at a time.
  static const ui::DialogTemplate pages[6] = {
      StepPage(kFire1Id, 186,
           Head(1052, 57, 1051, 248, 17,
                {Label(1056, u"", 16, 48, 233, 22), Radio(1008, 17, 80, 166, 10, true), Radio(1009, 17, 96, 166, 10),
                 Radio(1006, 17, 112, 166, 10), Radio(1007, 17, 128, 166, 10), Label(1026, u"", 189, 80, 58, 8),
                 Label(1027, u"", 189, 96, 58, 8), Label(1028, u"", 189, 112, 58, 8), Label(1029, u"", 189, 128, 58, 8),
                 PushButton(kBackToTopButton, u"", 27, 150, 94, 14)})),
      StepPage(kFire2Id, 260,
           Head(1084, 64, 1052, 245, 8,
                {Label(1055, u"", 16, 48, 248, 51), Picture(kPictureControl, 27, 108, 0, 0),
                 Label(1058, u"", 15, 184, 247, 26), Label(1059, u"", 7, 212, 263, 48)})),
      StepPage(kFire3Id, 210,
           Head(1085, 98, 1061, 247, 8,
                {Label(1062, u"", 16, 48, 242, 48), Picture(kPictureControl, 27, 108, 0, 0),
                 Label(1064, u"", 16, 186, 247, 26)})),
      StepPage(kFire4Id, 225,
           Head(1086, 78, 1063, 267, 8,
                {Label(1064, u"", 16, 48, 258, 37), Label(1032, u"", 27, 93, 44, 8), ComboBox(1013, 70, 91, 35, 237),
                 Label(1035, u"", 27, 117, 44, 8), ComboBox(1016, 70, 115, 35, 237), Label(1034, u"", 27, 141, 44, 8),
                 ComboBox(1015, 70, 139, 35, 237), Label(1033, u"", 27, 165, 44, 8), ComboBox(1014, 70, 163, 35, 237),
                 PushButton(kExampleButton, u"", 132, 128, 119, 14), Label(1100, u"", 16, 193, 115, 8)})),
      StepPage(kFire5Id, 217,
           Head(1087, 107, 1064, 262, 8,
                {Label(1065, u"", 16, 48, 252, 50), Picture(kPictureControl, 27, 108, 0, 0),
                 Label(1066, u"", 16, 186, 247, 26)})),
      StepPage(kFire6Id, 241,
           Head(1088, 78, 1065, 150, 8,
                Join(Join({Label(1066, u"", 16, 48, 235, 29)}, YesNo()),
                     {PushButton(kExampleButton, u"", 137, 89, 119, 14),
                      PushButton(kReadjustButton, u"", 27, 126, 87, 14).Hidden(),
                      Label(1090, u"", 16, 128, 132, 8).Hidden(), Label(1089, u"", 7, 158, 261, 18),
                      Label(1068, u"", 16, 183, 237, 25), PushButton(1019, u"", 27, 213, 87, 14)}))),
  };
  // Steps count from 1 to 6 and the array from 0, so step 1 is pages[0]; a caller must stay in
  // that range.
  return pages[step - 1];
}

const ui::DialogTemplate& PosPageTemplate(int step) {
  // The pictures start at y 108 and the text below them at 186, which scaling turns into 135 and
  // 233: a picture taller than those 98 units would run into the text. On the last page, label
  // 1096 and the readjust button share a place and both start hidden.
  static const ui::DialogTemplate pages[6] = {
      StepPage(kPos1Id, 177,
           Head(1091, 121, 1066, 232, 17,
                {Label(1067, u"", 16, 48, 217, 14), Radio(1003, 27, 80, 75, 10, true), Radio(1004, 27, 96, 75, 10),
                 Label(1037, u"", 108, 81, 45, 8), Label(1038, u"", 108, 97, 45, 8),
                 PushButton(kBackToTopButton, u"", 27, 121, 96, 14)})),
      StepPage(kPos2Id, 225,
           Head(1092, 186, 1067, 230, 8,
                {Label(1068, u"", 16, 48, 208, 54), Picture(kPictureControl, 27, 108, 0, 0),
                 Label(1072, u"", 16, 186, 247, 26)})),
      StepPage(kPos3Id, 207,
           Head(1093, 161, 1070, 239, 8,
                {Label(1071, u"", 16, 48, 236, 37), Picture(kPictureControl, 27, 108, 0, 0),
                 Label(1073, u"", 16, 186, 247, 26)})),
      StepPage(kPos4Id, 167,
           Head(1094, 150, 1071, 237, 8,
                {Label(1072, u"", 16, 48, 237, 38), Label(1075, u"", 27, 92, 43, 8), ComboBox(1040, 70, 91, 35, 247),
                 Label(1074, u"", 27, 117, 44, 8), ComboBox(1039, 70, 115, 35, 246),
                 Label(1102, u"", 16, 151, 147, 8)})),
      StepPage(kPos5Id, 220,
           Head(1095, 131, 1076, 236, 8,
                {Label(1077, u"", 16, 48, 222, 40), Picture(kPictureControl, 27, 108, 0, 0),
                 Label(1078, u"", 16, 186, 247, 26)})),
      StepPage(kPos6Id, 175,
           Head(1097, 190, 1077, 226, 8,
                Join(Join({Label(1078, u"", 16, 48, 238, 23)}, YesNo()),
                     {Label(1096, u"", 16, 128, 91, 8).Hidden(),
                      PushButton(kReadjustButton, u"", 27, 126, 87, 14).Hidden()}))),
  };
  return pages[step - 1];
}

const ui::DialogTemplate& LogPageTemplate(int page) {
  // The folder box is read-only, so its content comes from the Browse button beside it. These
  // pages skip Head because they have no header line: the first places its caption itself and the
  // second holds a single label for the saved path.
  static const ui::DialogTemplate pages[2] = {
      StepPage(kLog1Id, 212,
           {Label(1084, u"", 7, 6, 86, 8), Label(1080, u"", 17, 34, 213, 8),
            EditBox(1022, 25, 53, 151, 14, ui::ES_AUTOHSCROLL | ui::ES_READONLY), PushButton(1023, u"", 187, 53, 50, 14),
            Label(1081, u"", 17, 80, 229, 8), Label(1082, u"", 25, 101, 48, 8), EditBox(1024, 78, 99, 159, 14),
            Label(1083, u"", 25, 121, 48, 8), EditBox(1025, 78, 118, 159, 14), Label(1101, u"", 17, 147, 249, 47)}),
      StepPage(kLog2Id, 135, {Label(1042, u"", 7, 33, 244, 95)}),
  };
  return pages[page - 1];
}

const ui::DialogTemplate& LogProgressTemplate() {
  // The bar's id, 1041, must equal CLogProgDlg::kProgressBar, through which the collection finds
  // it.
  static const ui::DialogTemplate t = Fit(ui::DialogTemplate(
      kLogProgressId, kPageCaption, 176, 90,
      {Label(1106, u"", 14, 11, 153, 32), ProgressBar(1041, 14, 49, 130, 14)}));
  return t;
}

const ui::DialogTemplate& FireExampleTemplate(int which) {
  // The second dialog shows two pictures, so they carry ids of their own, 1061 and 1062, in place
  // of the shared kPictureControl. The first has from y 18 to the text at 150, which is 23 to 188
  // after scaling.
  static const ui::DialogTemplate dialogs[2] = {
      Fit(ui::DialogTemplate(kFireExample1Id, kPageCaption, 338, 198,
                             {Picture(kPictureControl, 7, 7, 0, 0), Label(1098, u"", 7, 170, 200, 8),
                              DefPushButton(ui::IDOK, u"", 281, 177, 50, 14)})),
      Fit(ui::DialogTemplate(kFireExample2Id, kPageCaption, 338, 375,
                             {Label(1104, u"", 7, 7, 200, 8), Picture(1061, 7, 18, 0, 0),
                              Label(1099, u"", 7, 150, 320, 18), Label(1105, u"", 7, 178, 200, 8),
                              Picture(1062, 7, 189, 0, 0), Label(1103, u"", 7, 320, 320, 26),
                              DefPushButton(ui::IDOK, u"", 281, 354, 50, 14)})),
  };
  return dialogs[which - 1];
}

}  // namespace maint
