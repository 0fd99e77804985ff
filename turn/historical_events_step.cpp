/*
 * Forwards the engine's step to the free function.
 */
#include "turn/historical_events.h"
#include "turn/turn_engine.h"

// The leading :: reaches the free function; without it the member would call itself without end.
void MTurnEngine::vRunHistoricalEvents() { ::vRunHistoricalEvents(); }
