// Filling the two pages: the parameters of the switch on the first, the drawing settings on the
// second. Both only show the form's fields; OK takes them back.
#include <string>

#include "Constructions.h"
#include "MyFunc.h"
#include "Unit1.h"

namespace {

void ShowRow(TLabelModel& label, TEditModel& edit, const char16_t* caption,
             const std::u16string& text) {
  label.Visible = true;
  label.Caption = caption;
  edit.Visible = true;
  edit.Text = text;
}

// Selects the item `index`, or nothing when the stored value has no item (a hand-edited
// settings file may hold any number, so the index is taken wide).
void Select(TComboBoxModel& box, long long index) {
  const bool inList = index >= 0 && static_cast<std::size_t>(index) < box.Items.size();
  box.ItemIndex = inList ? index : -1;
}

}  // namespace

void TForm1::SetupParamPage(const TConstruction& command) {
  TLabelModel* labels[] = {&LabelA1, &LabelA2, &LabelA3};
  TEditModel* edits[] = {&EditA1, &EditA2, &EditA3};
  for (std::size_t k = 0; k < command.Fields.size(); ++k) {
    const TParamField& field = command.Fields[k];
    if (!field.Caption) continue;
    ShowRow(*labels[k], *edits[k], field.Caption,
            field.Int ? IntToText(this->*field.Int) : FloatToText(this->*field.Float));
  }
  LabelCommand.Visible = true;
  LabelCommand.Caption = std::u16string(command.Switch) + u": " + command.Japanese;
  ActivePage = &TabSheet1;
}

void TForm1::SetupSettingsPage() {
  ComboBox1.Items.clear();
  ComboBox1.Items.push_back(u"現在ﾚｲﾔｸﾞﾙｰﾌﾟ");
  for (int n = 0; n < 16; ++n) ComboBox1.Items.push_back(u"ﾚｲﾔｸﾞﾙｰﾌﾟ[" + IntToHex(n) + u"]");

  ComboBox2.Items.clear();
  ComboBox2.Items.push_back(u"現在レイヤ");
  for (int n = 0; n < 16; ++n) ComboBox2.Items.push_back(u"レイヤ(" + IntToHex(n) + u")");

  ComboBox3.Items.clear();
  ComboBox3.Items.push_back(u"現在線種");
  for (int k = 1; k <= 9; ++k) ComboBox3.Items.push_back(u"線種" + IntToText(k));
  for (int k = 1; k <= 5; ++k) ComboBox3.Items.push_back(u"ランダム線" + IntToText(k));
  for (int k = 1; k <= 4; ++k) ComboBox3.Items.push_back(u"倍長線種" + IntToText(k));
  for (int k = 1; k <= 32; ++k) ComboBox3.Items.push_back(u"SXF-" + IntToText(k));

  ComboBox4.Text.clear();
  Select(ComboBox1, static_cast<long long>(lgrp) + 1);
  Select(ComboBox2, static_cast<long long>(lay) + 1);
  Select(ComboBox3, ltp);
  ComboBox4.ItemIndex = -1;
  if (wid >= 0) ComboBox4.Text = IntToText(wid);
}
