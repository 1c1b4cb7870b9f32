#include "ToolMessage.h"

#include "Platform.h"

std::u16string UnwritableFolderMessage(const std::u16string& folder) {
  // The folder as the user sees it in the Explorer: without a trailing separator, but for a
  // drive's root ("C:\").
  const auto separator = [](char16_t c) { return c == u'/' || c == platform::PathSeparator(); };
  std::size_t n = folder.size();
  if (n > 1 && separator(folder[n - 1]) && folder[n - 2] != u':') --n;
  const std::u16string shown = n > 0 ? folder.substr(0, n) : std::u16string(u".");
  return u"作図の結果を書き込めませんでした。\n"
         u"\n"
         u"フォルダー: " +
         shown +
         u"\n"
         u"\n"
         u"w326 は自分のフォルダーに作図の結果（JWC_TEMP.TXT）と設定（w326.dat）を書き込みますが、"
         u"このフォルダーには書き込めません。\n"
         u"w326 を書き込みのできるフォルダー（例: "
         u"C:\\w326）に移し、ホストへの登録もそのフォルダーに"
         u"直してください。Program Files、ドキュメント、デスクトップ、OneDrive などの同期される"
         u"フォルダーの下は避けてください。";
}
