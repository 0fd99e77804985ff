// The messages of the unit commands and plots: a numbered text of the message data
// filled with the arguments it names (up to two persons and a castle), shown as an
// information box, a warning, or a balloon over the person who speaks. The slots a
// message does not get stay empty, so that no name of an earlier message shows.
#pragma once

#include <cstdint>

#include "ui/message_records.h"
#include "world/handles.h"

const char* sUnitMessage(uint16_t n, MMessageCommander first = {}, MMessageCommander second = {},
                         MMessageCastle castle = {});
void vUnitInform(uint16_t n, MMessageCommander first = {}, MMessageCommander second = {},
                 MMessageCastle castle = {});
void vUnitWarn(uint16_t n, MMessageCommander first = {}, MMessageCommander second = {}, MMessageCastle castle = {});
// The map brings the unit into view and flashes its cell.
void vShowUnitOnMap(MUnit& unit);

// The speaker says message n, naming himself first and the other person (the other
// of agent and target) second.
void vUnitSpeak(const MCommanderHandle& speaker, uint16_t n, MMessageCommander other = {},
                MMessageCastle castle = {});
