#include "world/menu_bar.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "platform/sjis.h"

int32_t gCheckMenuBar = kKeptAnswerChecksByDefault;

namespace {

using Item = host::MenuItem;
using Kind = host::MenuItem::Kind;

// One resource's bar, kept for the whole run once loaded: the computer's turns load
// the bars again many times a day (every field battle switches to its bar and back),
// and building a bar converts every text, copying one copies them all. Loading a
// kept bar only puts its flags back as they were when it was built; the shape and
// the texts of a bar never change after.
struct KeptBar {
  int32_t resource = 0;
  host::MenuBar bar;
  // Every item of the bar, entries and the contents of their popups, depth first.
  std::vector<Item*> all;
  // The flags of each item in `all` as built (enabled, checked).
  std::vector<uint8_t> builtFlags;
  // The first command of each id, depth first, as the walk finds it.
  std::vector<Item*> byId;
};

std::vector<std::unique_ptr<KeptBar>> gKeptBars;
KeptBar* gMenu = nullptr;
// Whether the host holds the present bar, and which host that was: the computer's
// turns ask for the bar to be shown many times a day while it rarely changes, and
// handing it over copies the whole bar.
bool gMenuShown = false;
uint64_t gMenuShownOn = 0;
// The bar last handed to the host, its host and its flags then: a bar that was
// changed and changed back (a rebuild puts every flag back from the loaded state)
// is not handed again.
const KeptBar* gHandedBar = nullptr;
uint64_t gHandedOn = 0;
std::vector<uint8_t> gHandedFlags;
// The bar as handed, whole, kept only while the check is on.
host::MenuBar gHandedCopy;

uint8_t iFlags(const Item& item) {
  return static_cast<uint8_t>((item.enabled ? 1 : 0) | (item.checked ? 2 : 0));
}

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

// The first command of the id, depth first: the plain walk.
Item* findItem(std::vector<Item>& items, int32_t id) {
  for (Item& item : items) {
    if (item.kind == Kind::Command && item.id == id) return &item;
    if (item.kind == Kind::Popup) {
      if (Item* found = findItem(item.items, id)) return found;
    }
  }
  return nullptr;
}

[[noreturn]] void vMenuCheckFailed(const char* what, int32_t value) {
  std::fprintf(stderr, "menu bar: %s (%d) differs from the plain walk\n", what, static_cast<int>(value));
  std::abort();
}

// The command of the id on the present bar (which exists), from the bar's index.
Item* pItemById(int32_t id) {
  Item* item = id >= 0 && id < static_cast<int32_t>(gMenu->byId.size()) ? gMenu->byId[static_cast<size_t>(id)]
                                                                          : nullptr;
  if (gCheckMenuBar != 0 && item != findItem(gMenu->bar.entries, id)) vMenuCheckFailed("the item of id", id);
  return item;
}

Item* pEntry(int32_t pos) {
  if (gMenu == nullptr || pos < 0 || pos >= static_cast<int32_t>(gMenu->bar.entries.size())) return nullptr;
  return &gMenu->bar.entries[static_cast<size_t>(pos)];
}

void vCollect(KeptBar& kept, std::vector<Item>& items) {
  for (Item& item : items) {
    kept.all.push_back(&item);
    if (item.kind == Kind::Command && item.id >= 0) {
      const size_t id = static_cast<size_t>(item.id);
      if (id >= kept.byId.size()) kept.byId.resize(id + 1, nullptr);
      if (kept.byId[id] == nullptr) kept.byId[id] = &item;
    }
    if (item.kind == Kind::Popup) vCollect(kept, item.items);
  }
}

bool bSameMenuItems(const std::vector<Item>& a, const std::vector<Item>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    const Item& x = a[i];
    const Item& y = b[i];
    if (x.kind != y.kind || x.id != y.id || x.textSjis != y.textSjis || x.enabled != y.enabled ||
        x.checked != y.checked || !bSameMenuItems(x.items, y.items)) {
      return false;
    }
  }
  return true;
}

// Whether the present bar's flags are those it had when it was last handed over.
bool bSameAsHanded() {
  if (gHandedBar != gMenu || gHandedOn != host::installCount()) return false;
  for (size_t i = 0; i < gMenu->all.size(); ++i) {
    if (iFlags(*gMenu->all[i]) != gHandedFlags[i]) return false;
  }
  return true;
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

KeptBar& rKeptBar(int32_t resource) {
  for (const std::unique_ptr<KeptBar>& kept : gKeptBars) {
    if (kept->resource == resource) return *kept;
  }
  auto kept = std::make_unique<KeptBar>();
  kept->resource = resource;
  kept->bar = mLoadMenuResource(resource);
  vCollect(*kept, kept->bar.entries);
  kept->builtFlags.reserve(kept->all.size());
  for (const Item* item : kept->all) kept->builtFlags.push_back(iFlags(*item));
  gKeptBars.push_back(std::move(kept));
  return *gKeptBars.back();
}

}  // namespace

void vLoadMainMenu(int32_t resource) {
  KeptBar& kept = rKeptBar(resource);
  for (size_t i = 0; i < kept.all.size(); ++i) {
    kept.all[i]->enabled = (kept.builtFlags[i] & 1) != 0;
    kept.all[i]->checked = (kept.builtFlags[i] & 2) != 0;
  }
  if (gCheckMenuBar != 0 && !bSameMenuItems(kept.bar.entries, mLoadMenuResource(resource).entries)) {
    vMenuCheckFailed("the loaded bar of resource", resource);
  }
  gMenu = &kept;
  gMenuShown = false;
}

void vDestroyMainMenu() {
  gMenu = nullptr;
  gMenuShown = false;
  gHandedBar = nullptr;
  if (host::installed()) host::get().setMenuBar(nullptr);
}

bool bHasMainMenu() { return gMenu != nullptr; }
int32_t iMainMenuResource() { return gMenu != nullptr ? gMenu->resource : 0; }
const host::MenuBar* pMainMenu() { return gMenu != nullptr ? &gMenu->bar : nullptr; }

void vEnableMenuItem(int32_t id, bool on) {
  if (gMenu == nullptr) return;
  if (Item* item = pItemById(id)) bChange(item->enabled, on);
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
  if (gMenu == nullptr) return -1;
  Item* item = pItemById(id);
  if (item == nullptr) return -1;
  const bool was = item->checked;
  bChange(item->checked, on);
  return was ? 1 : 0;
}

bool bMenuItemChecked(int32_t id) {
  if (gMenu == nullptr) return false;
  const Item* item = pItemById(id);
  return item != nullptr && item->checked;
}

void vDrawMenuBar() {
  if (gMenu == nullptr || !host::installed()) return;
  const uint64_t host = host::installCount();
  if (gMenuShown && gMenuShownOn == host) return;
  if (bSameAsHanded()) {
    if (gCheckMenuBar != 0 && !bSameMenuItems(gMenu->bar.entries, gHandedCopy.entries)) {
      vMenuCheckFailed("the bar last handed over, resource", gMenu->resource);
    }
  } else {
    host::get().setMenuBar(&gMenu->bar);
    gHandedBar = gMenu;
    gHandedOn = host;
    gHandedFlags.resize(gMenu->all.size());
    for (size_t i = 0; i < gMenu->all.size(); ++i) gHandedFlags[i] = iFlags(*gMenu->all[i]);
    if (gCheckMenuBar != 0) gHandedCopy = gMenu->bar;
  }
  gMenuShown = true;
  gMenuShownOn = host;
}

void vResetMenuBarForTest() {
  gMenu = nullptr;
  gMenuShown = false;
  gHandedBar = nullptr;
  gCheckMenuBar = kKeptAnswerChecksByDefault;
}
