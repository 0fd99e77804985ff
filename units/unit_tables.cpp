// The fixed tables of units: names, text numbers, flag masks, the formations of
// risings and the monthly movement budgets.
#include "units/unit.h"

const char* const gUnitKindNames[kUnitKindCount] = {
    "軍勢", "水軍", "輸送", "農業", "商業", "建設", "間者", "忍者", "外交", "移動", "浪人",
};

const char* const gGoodsNames[kGoodsCount] = {"金銭", "兵糧", "軍馬", "鉄砲", "兵士", "大砲"};

const char* const gTroopTypeNames[4] = {"足軽", "騎馬", "鉄砲", "騎鉄"};

const char* const gAutoWorkNames[kAutoWorkCount] = {
    "開墾", "治水", "町造", "関所", "関廃", "築港", "改修", "築城", "村落", "鍛冶", "教会", " 全 ",
};

const int32_t gAutoWorkTextIds[kAutoWorkCount] = {206, 207, 208, 209, 281, 211, 212, 213, 214, 215, 216, 186};

const char* const gUnitCommandNames[kUnitCommandCount + 1] = {
    "攻撃", "水攻", "占拠", "補給", "開墾", "治水", "町造", "関所", "関廃", "築港", "改修", "築城",
    "廃止", "村落", "鍛冶", "教会", "内応", "謀叛", "流言", "誘発", "暗殺", "撹乱", "工作", "同盟",
    "婚姻", "手切", "脅迫", "貢物", "援軍", "推挙", "説得", "献上", "官位", "調停", "討伐", "朝敵",
    "解除", "取込", "上陸", "乗船", "委任", "詳細", "中止", "終了", "移動",
};

// In the order of the flag word's bits from the top; 0x0800 is a bit without use.
const uint16_t gUnitFlagMasks[kUnitFlagCount] = {
    UNIT_FLAG_OWN_DESTINATION,
    UNIT_FLAG_PLACING,
    UNIT_FLAG_AT_BARRIER,
    UNIT_FLAG_MOVED,
    0x0800,
    UNIT_FLAG_CANNON,
    UNIT_FLAG_IRONCLAD,
    UNIT_FLAG_COMMAND_RUNNING,
    UNIT_FLAG_CANNOT_ACT,
    UNIT_FLAG_DIPLOMATIC_APPROACH,
    UNIT_FLAG_WITHDRAWING,
    UNIT_FLAG_SPARE_2,
    UNIT_FLAG_SPARE_1,
};

const int8_t gRisingFormations[3][kSectionCount] = {
    {4, 3, 2, 6, 8},
    {4, 1, 3, 5, 7},
    {4, 0, 1, 2, 7},
};

const int32_t gMoveBudgetByKind[kUnitKindCount] = {12, 12, 12, 12, 12, 12, 20, 30, 30, 40, 20};

const MPoint gPalacePoint(72, 72);
