/*
 * Keeps one global pointer to the current choices, never null, starting at the quiet object.
 */
#include "turn/decision_links.h"

namespace {

MDecisionLinks gQuietLinks;
MDecisionLinks* gLinks = &gQuietLinks;

}  // namespace

void vInstallDecisionLinks(MDecisionLinks* choices) { gLinks = choices != nullptr ? choices : &gQuietLinks; }
MDecisionLinks& rDecisionLinks() { return *gLinks; }
