#include "world/menu_bar.h"

#include <optional>
#include <utility>
#include <vector>

#include "platform/sjis.h"

namespace {

using Item = host::MenuItem;
using Kind = host::MenuItem::Kind;

std::optional<host::MenuBar> gMenu;
int32_t gMenuResource = 0;
// Whether the host holds the present bar, and which host that was: the computer's
// turns ask for the bar to be shown many times a day while it rarely changes, and
// handing it over copies the whole bar.
bool gMenuShown = false;
uint64_t gMenuShownOn = 0;

// Records a change of the bar's state; false when the value was already so.
bool bChange(bool& value, bool on) {
  if (value == on) return false;
  value = on;
  gMenuShown = false;
  return true;
}

Item command(int32_t id, const char* utf8) {
  Item item;
  item.id = id;
  item.textSjis = SJ(utf8);
  return item;
}

Item separator() {
  Item item;
  item.kind = Kind::Separator;
  return item;
}

Item popup(const char* utf8, std::initializer_list<Item> items) {
  Item item;
  item.kind = Kind::Popup;
  item.textSjis = SJ(utf8);
  item.items = items;
  return item;
}

Item helpPopup() {
  return popup("ヘルプ(&H)", {command(295, "解説(&E)"), separator(), command(190, "目次(&C)"),
                             command(191, "キーワードで検索(&S)..."), separator(),
                             command(192, "ヘルプの使い方(&H)"), separator(),
                             command(193, "バージョン情報(&A)...")});
}

Item fileExitPopup() { return popup("ﾌｧｲﾙ(&F)", {command(181, "終了(&X)")}); }

// The environment popup of the battle menus: music, effects and message speed.
Item battleEnvironmentPopup() {
  return popup("環境(&E)", {popup("ＢＧＭ(&B)", {command(185, "入"), command(186, "切")}),
                           popup("効果音(&S)", {command(119, "入"), command(120, "切")}),
                           popup("メッセージスピード(&M)",
                                 {command(223, "速い"), command(188, "普通"), command(189, "遅い")})});
}

host::MenuBar mapMenu() {
  host::MenuBar bar;
  bar.entries = {
      popup("ﾌｧｲﾙ(&F)", {command(104, "セーブ(&S)"), command(180, "ロード(&L)"), separator(),
                         command(181, "終了(&X)")}),
      popup("情報(&I)", {command(125, "大名一覧(&D)"), command(127, "城一覧(&S)"),
                         command(126, "武将一覧(&B)"), command(128, "ユニット一覧(&U)"),
                         command(129, "家宝一覧(&I)"), command(101, "官位一覧(&R)"),
                         command(182, "役職一覧(&Y)")}),
      command(115, "中地図(&M)"),
      command(111, "城(&C)"),
      popup("家臣(&S)", {command(247, "武将(&B)"), command(226, "ﾕﾆｯﾄ(&U)")}),
      popup("環境(&E)",
            {command(149, "自分だけコンピュータに任せる(&U)"), command(109, "全員コンピュータに任せる(&Ｌ)"),
             command(135, "初期設定に戻る(&I)"), separator(), command(299, "すべてのウインドウを閉じる"),
             separator(), popup("アニメモード(&A)", {command(183, "入"), command(184, "切")}),
             popup("ＢＧＭ(&B)", {command(185, "入"), command(186, "切")}),
             command(252, "メインテーマ(&T)"), command(275, "戦闘テーマ(&W)"),
             popup("効果音(&S)", {command(119, "入"), command(120, "切")}),
             popup("メッセージスピード(&M)", {command(223, "速い"), command(188, "普通"), command(189, "遅い")}),
             separator(), popup("野戦(&F)", {command(164, "見る"), command(165, "見ない")}),
             popup("攻城戦(&C)", {command(166, "見る"), command(167, "見ない")})}),
      command(110, "静観(&W)"),
      helpPopup(),
  };
  return bar;
}

Item* findItem(std::vector<Item>& items, int32_t id) {
  for (Item& item : items) {
    if (item.kind == Kind::Command && item.id == id) return &item;
    if (item.kind == Kind::Popup) {
      if (Item* found = findItem(item.items, id)) return found;
    }
  }
  return nullptr;
}

Item* pEntry(int32_t pos) {
  if (!gMenu || pos < 0 || pos >= static_cast<int32_t>(gMenu->entries.size())) return nullptr;
  return &gMenu->entries[static_cast<size_t>(pos)];
}

}  // namespace

host::MenuBar mLoadMenuResource(int32_t resource) {
  host::MenuBar bar;
  switch (resource) {
    case kMapMenuResource:
      return mapMenu();
    case kFieldBattleMenuResource:
      bar.entries = {fileExitPopup(), command(155, "情報(&I)"), command(158, "委任解除(&C)"),
                     battleEnvironmentPopup(), helpPopup()};
      break;
    case kSiegeMenuResource:
      bar.entries = {fileExitPopup(), command(248, "委任解除(&C)"), battleEnvironmentPopup(), helpPopup()};
      break;
    case kMovieMenuResource:
      bar.entries = {command(181, "終了(&X)"), command(301, "ﾑｰﾋﾞｰ中止(&M)")};
      break;
    default:
      break;
  }
  return bar;
}

namespace {

// Each resource's bar as loaded, built once: the computer's turns load the bar again
// many times a day, and building it converts every text afresh. Assigning a kept bar
// over one of the same shape reuses its storage.
const host::MenuBar& rLoadedBar(int32_t resource) {
  static std::vector<std::pair<int32_t, host::MenuBar>> loaded;
  for (const auto& [id, bar] : loaded) {
    if (id == resource) return bar;
  }
  loaded.emplace_back(resource, mLoadMenuResource(resource));
  return loaded.back().second;
}

}  // namespace

void vLoadMainMenu(int32_t resource) {
  gMenu = rLoadedBar(resource);
  gMenuResource = resource;
  gMenuShown = false;
}

void vDestroyMainMenu() {
  gMenu.reset();
  gMenuResource = 0;
  gMenuShown = false;
  if (host::installed()) host::get().setMenuBar(nullptr);
}

bool bHasMainMenu() { return gMenu.has_value(); }
int32_t iMainMenuResource() { return gMenuResource; }
const host::MenuBar* pMainMenu() { return gMenu ? &*gMenu : nullptr; }

void vEnableMenuItem(int32_t id, bool on) {
  if (!gMenu) return;
  if (Item* item = findItem(gMenu->entries, id)) bChange(item->enabled, on);
}

void vEnableMenuItemGray(int32_t pos, bool on) {
  if (Item* entry = pEntry(pos)) bChange(entry->enabled, on);
}

void vEnableSubMenuItem(int32_t pos, int32_t item, bool on) {
  Item* entry = pEntry(pos);
  if (entry == nullptr || entry->kind != Kind::Popup) return;
  if (item < 0 || item >= static_cast<int32_t>(entry->items.size())) return;
  bChange(entry->items[static_cast<size_t>(item)].enabled, on);
}

int32_t iCheckMenuItem(int32_t id, bool on) {
  if (!gMenu) return -1;
  Item* item = findItem(gMenu->entries, id);
  if (item == nullptr) return -1;
  const bool was = item->checked;
  bChange(item->checked, on);
  return was ? 1 : 0;
}

bool bMenuItemChecked(int32_t id) {
  if (!gMenu) return false;
  const Item* item = findItem(gMenu->entries, id);
  return item != nullptr && item->checked;
}

void vDrawMenuBar() {
  if (!gMenu || !host::installed()) return;
  if (gMenuShown && gMenuShownOn == host::installCount()) return;
  host::get().setMenuBar(&*gMenu);
  gMenuShown = true;
  gMenuShownOn = host::installCount();
}

void vResetMenuBarForTest() {
  gMenu.reset();
  gMenuResource = 0;
  gMenuShown = false;
}
