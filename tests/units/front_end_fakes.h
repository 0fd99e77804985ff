// A stand-in for the command input window the front end asks for: it offers the
// unit's menu as one button per command (and 移動, id 44), which the tests click, and
// records where the unit stood, as what and facing where, each time it opened.
#pragma once

#include <memory>
#include <vector>

#include "map/hex_map.h"
#include "ui/window.h"
#include "units/unit.h"
#include "units/unit_commands.h"
#include "units/unit_front_end.h"
#include "units/unit_types.h"

namespace zmtest {

class FakeInputWindow : public MWindow {
 public:
  // Destroyed with the fake, so that no window of an ended test stays on the desktop.
  ~FakeInputWindow() override {
    vTakeDown();
    vDestroy();
  }

  void vShow(const std::vector<int32_t>& codes) {
    vTakeDown();
    const int32_t h = 24 * static_cast<int32_t>(codes.size()) + 32;
    vCreate(600, 40, 80, h, CONTAINER_MODAL, 0x0001, nullptr, 20);
    for (size_t i = 0; i < codes.size(); ++i) {
      auto b =
          std::make_unique<MIconButton>(static_cast<uint32_t>(codes[i]),
                                        MRect(8, 24 + 24 * static_cast<int32_t>(i), 64, 24), gUnitCommandIds[codes[i]]);
      b->vSetShown(true);
      vAddChild(b.get());
      buttons.push_back(std::move(b));
    }
    vOpen();
  }
  void vTakeDown() {
    if ((flags & CONTAINER_SHOWN) != 0) vClose();
    for (auto& b : buttons) vRemoveChild(b.get());
    buttons.clear();
  }
  int32_t iOnCommand(MEvent& event) override {
    if (event.type != EVENT_LEFT_CLICK) return 0;
    for (auto& b : buttons) {
      if (static_cast<int32_t>(b->idWord) == event.code) {
        picked = event.code;
        gModalResult = event.code;
        gModalDone = 1;
      }
    }
    return 0;
  }
  bool bOnRightButton(MEvent& event) override {
    MWindow::bOnRightButton(event);
    picked = kInputCodeNone;
    gModalDone = 1;
    return false;
  }

  std::vector<std::unique_ptr<MIconButton>> buttons;
  int32_t picked = kInputCodeNone;
};

class FakeFrontEnd : public MUnitFrontEndOutside {
 public:
  FakeFrontEnd() { vInstallUnitFrontEndOutside(this); }
  ~FakeFrontEnd() override {
    window.vTakeDown();
    vInstallUnitFrontEndOutside(nullptr);
  }

  bool bOpenCommandInput(const MUnitHandle& unit) override {
    inputs.push_back(unit);
    openedAt.push_back(unit->ptPosition());
    openedAsKind.push_back(unit->iKind());
    openedFacing.push_back(unit->iFacing());
    uint16_t commands[kUnitCommandCount];
    uint32_t pictures[kUnitCommandCount];
    const int32_t n = unit->iBuildCommandMenu(commands, pictures);
    std::vector<int32_t> menu(commands, commands + n);
    menus.push_back(menu);
    if (!openWindow) return false;
    menu.push_back(kInputCodeMove);
    window.picked = kInputCodeNone;
    window.vShow(menu);
    return true;
  }
  int32_t iPickedTarget(MCommanderHandle& person, MCastleHandle& castle) override {
    person = MCommanderHandle();
    castle = MCastleHandle();
    return openWindow ? window.picked : kInputCodeNone;
  }
  void vCloseCommandInput() override { window.vTakeDown(); }

  bool openWindow = true;
  FakeInputWindow window;
  std::vector<MUnitHandle> inputs;
  std::vector<std::vector<int32_t>> menus;
  std::vector<MPoint> openedAt;
  std::vector<int32_t> openedAsKind;
  std::vector<int32_t> openedFacing;
};

}  // namespace zmtest
