/*
 * Binds two dialogs to their controls: one takes typed text, the other edits a record it merely
 * points to. CDialog::OnInitDialog runs DoDataExchange, which attaches the control members, and
 * after that the lists and check boxes can be filled from the record. From then on the message map
 * routes a selection change or click to a small handler that writes one field back. The tab pages
 * are sibling controls of the dialog, which ShowTab shows or hides.
 */
#include "shell/dialogs.h"

#include "platform/ce_system.h"
#include "shell/resource.h"

// ---- CApp_Password ----

CApp_Password::CApp_Password() : CDialog(IDD_PASSWORD, nullptr) {}

// Works in both directions: the member fills the edit box when the dialog opens, and OK copies the
// text back, so the caller reads m_password after DoModal returns.
void CApp_Password::DoDataExchange(CDataExchange* dx) { DDX_Text(dx, IDC_PASSWORD_EDIT, m_password); }

// ---- CApp_Preferences ----

BEGIN_MESSAGE_MAP(CApp_Preferences, CDialog)
  ON_NOTIFY(TCN_SELCHANGE, IDC_PREF_TAB, OnTabChange)
  ON_CBN_SELCHANGE(IDC_PREF_LEFTRIGHT, OnLeftRightChange)
  ON_CBN_SELCHANGE(IDC_PREF_UPDOWN, OnUpDownChange)
  ON_CBN_SELCHANGE(IDC_PREF_ENTER, OnEnterChange)
  ON_BN_CLICKED(IDC_PREF_PDF, OnPdfClicked)
  ON_BN_CLICKED(IDC_PREF_GAPI, OnGapiClicked)
  ON_BN_CLICKED(IDC_PREF_QUICKDRAW, OnQuickDrawClicked)
  ON_WM_SIZE()
END_MESSAGE_MAP()

namespace {

// The value travels as item data, so the order of the lines on screen is independent of the stored
// numbers.
struct ListItem {
  const wchar_t* text;
  DWORD value;
};

const ListItem kKeyActions[] = {{L"Move Page", MovePage}, {L"Turn Page", TurnPage}, {L"Zoom Page", ZoomPage}};
const ListItem kEnterActions[] = {{L"Actual Size", ActualSize}, {L"Fit Page", FitPage},
                                  {L"Fit Width", FitWidth},     {L"Fit Height", FitHeight},
                                  {L"Full Screen", FullScreen}, {L"Minimap", Minimap}};

// Fills the list and selects the line whose value is the current one. With keyEnter at FitPage
// (5), the second enter action matches and index 1 is selected; a value not in the table leaves
// the list without a selection.
template <size_t N>
void FillList(CComboBox& list, const ListItem (&items)[N], DWORD current) {
  for (size_t i = 0; i < N; ++i) {
    list.AddString(items[i].text);
    // The value is attached at index i, so the list must start empty and must not sort its
    // strings.
    list.SetItemData(static_cast<int>(i), items[i].value);
  }
  const int count = list.GetCount();
  for (int i = 0; i < count; ++i) {
    if (list.GetItemData(i) == current) {
      list.SetCurSel(i);
      break;
    }
  }
}

// The selected item's value into the field; nothing without a selection.
void StoreSelection(CComboBox& list, DWORD* field) {
  // GetCurSel gives a negative index when nothing is selected, and the field then keeps its value.
  const int selected = list.GetCurSel();
  if (selected >= 0) *field = static_cast<DWORD>(list.GetItemData(selected));
}

// The controls of one tab; the lengths of these tables are repeated in ShowTab and must change
// with them.
const int kKeyTab[] = {IDC_PREF_LEFTRIGHT_LABEL, IDC_PREF_UPDOWN_LABEL, IDC_PREF_ENTER_LABEL,
                       IDC_PREF_LEFTRIGHT,       IDC_PREF_UPDOWN,       IDC_PREF_ENTER};
const int kFilesTab[] = {IDC_PREF_FILES_LABEL, IDC_PREF_PDF};
const int kDisplayTab[] = {IDC_PREF_GAPI, IDC_PREF_QUICKDRAW};

}  // namespace

// Keeps the pointer, so the record must outlive the dialog.
CApp_Preferences::CApp_Preferences(PreferenceValues* values) : CDialog(IDD_PREFERENCES, nullptr), m_values(values) {}

void CApp_Preferences::DoDataExchange(CDataExchange* dx) {
  DDX_Control(dx, IDC_PREF_TAB, m_tab);
  DDX_Control(dx, IDC_PREF_LEFTRIGHT, m_keyLeftRight);
  DDX_Control(dx, IDC_PREF_UPDOWN, m_keyUpDown);
  DDX_Control(dx, IDC_PREF_ENTER, m_keyEnter);
  DDX_Control(dx, IDC_PREF_PDF, m_filePdf);
  DDX_Control(dx, IDC_PREF_FDF, m_fileFdf);
  DDX_Control(dx, IDC_PREF_GAPI, m_gapiUse);
  DDX_Control(dx, IDC_PREF_QUICKDRAW, m_quickDraw);
}

BOOL CApp_Preferences::OnInitDialog() {
  CDialog::OnInitDialog();
  m_tab.InsertItem(0, L"Key Assignments");
  m_tab.InsertItem(1, L"Files");
  m_tab.InsertItem(2, L"Display");
  m_tab.ShowWindow(vz::kCeMaximize);
  FillList(m_keyLeftRight, kKeyActions, m_values->keyLeftRight);
  FillList(m_keyUpDown, kKeyActions, m_values->keyUpDown);
  FillList(m_keyEnter, kEnterActions, m_values->keyEnter);
  m_filePdf.SetCheck(static_cast<int>(m_values->filePdf));
  m_fileFdf.SetCheck(static_cast<int>(m_values->fileFdf));
  m_gapiUse.SetCheck(static_cast<int>(m_values->displayGapiUse));
  m_quickDraw.SetCheck(static_cast<int>(m_values->displayQuickDraw));
  // The template's controls overlap the tabs' roles until this call leaves one group visible.
  ShowTab(m_currentTab);
  return TRUE;
}

void CApp_Preferences::ShowTab(int tab) {
  auto show = [this](const int* ids, size_t count, bool visible) {
    for (size_t i = 0; i < count; ++i) ::ShowWindow(GetDlgItemHandle(ids[i]), visible ? SW_SHOW : SW_HIDE);
  };
  show(kKeyTab, 6, tab == 0);
  show(kFilesTab, 2, tab == 1);
  show(kDisplayTab, 2, tab == 2);
}

void CApp_Preferences::OnTabChange(NMHDR*, LRESULT* result) {
  const int tab = m_tab.GetCurSel();
  // A tab index outside the three pages, such as -1 for no selection, leaves the present page in
  // place.
  if (tab >= 0 && tab <= 2) {
    m_currentTab = tab;
    ShowTab(tab);
  }
  *result = 0;
}

void CApp_Preferences::OnLeftRightChange() { StoreSelection(m_keyLeftRight, &m_values->keyLeftRight); }
void CApp_Preferences::OnUpDownChange() { StoreSelection(m_keyUpDown, &m_values->keyUpDown); }
void CApp_Preferences::OnEnterChange() { StoreSelection(m_keyEnter, &m_values->keyEnter); }
void CApp_Preferences::OnPdfClicked() { m_values->filePdf = static_cast<DWORD>(m_filePdf.GetCheck()); }
void CApp_Preferences::OnGapiClicked() { m_values->displayGapiUse = static_cast<DWORD>(m_gapiUse.GetCheck()); }
void CApp_Preferences::OnQuickDrawClicked() {
  m_values->displayQuickDraw = static_cast<DWORD>(m_quickDraw.GetCheck());
}

void CApp_Preferences::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  // WM_SIZE can arrive while the dialog is being created, before DDX_Control has attached the tab
  // control.
  if (m_tab.m_hWnd) m_tab.ShowWindow(vz::kCeMaximize);
}
