// How the monthly world steps tell the players what befell them: the timed
// information box, a person's speech balloon, and the questions they share.
#pragma once

#include <cstdint>

#include "platform/geometry.h"
#include "world/handles.h"

// The timed information box.
void vWorldInfo(const char* text);
// The person speaks the text (nobody: nothing is shown).
void vWorldSpeech(const MCommanderHandle& speaker, const char* text);
// Some player slot holds a house.
bool bAnyPlayer();
// The house's best politician, or none.
MCommanderHandle pHousePolitician(const MHouseHandle& house);
// The castle's owner is a house that a player leads.
bool bPlayerCastle(const MCastleHandle& castle);
// The strategic map scrolls the cell or the castle into view; a map that is not
// shown is left alone (it would load its picture only to be scrolled).
void vMapScrollTo(MPoint cell);
void vMapCentreOnCastle(const MCastleHandle& castle);
// Plays a sound effect once.
void vWorldSound(int32_t effect);
