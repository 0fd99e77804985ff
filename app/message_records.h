// The records the message engine reads, answered by the world's houses, castles and
// persons and the game-state calendar.
#pragma once

#include "ui/message_records.h"

MMessageRecords& rWorldMessageRecords();
