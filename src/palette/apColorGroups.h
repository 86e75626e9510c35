#pragma once

#include "palette/apRGBPalette.h"

// Which entries of a palette merge with which, for making room in a full
// palette: the candidates are taken by usage count, most used first (lowest
// index on equal counts); each one not yet taken keeps its colour and takes
// every untaken candidate whose colour lies within the tolerance of its own
// (distance in OKLab). Grouping is not transitive: a chain of colours each
// near the next does not merge end to end.
struct TColorGroups {
    // For each entry, the entry it merges into, or -1 when it keeps its place.
    IndexMap Into;
    int32_t Merging = 0; // entries in groups of two or more, the kept ones included
    int32_t Groups = 0;  // such groups, each keeping one entry
    int32_t Freed() const { return Merging - Groups; }
};

TColorGroups GroupSimilarColors(const TRGBPalette& palette, const UsageCounts& counts,
                                const SelectionFlags& candidates, double tolerance);

// A stable partition of the taking-part positions, in index order: the used
// colours take the first of those positions in their order, the unused follow
// in theirs. For each position the index whose colour now stands there (the
// map of the sorts; -1 where nothing takes part).
IndexMap PackUsedColors(const SelectionFlags& positions, const SelectionFlags& used);

// The redirect table (loaded index -> current index, -1 where the remap goes
// by colour) through a reordering of the palette: map names for each position
// the index whose colour now stands there (-1: keeps its own), as the drags,
// flips and sorts give it. A redirected entry follows its target's colour to
// where it went; with clearSources (a move that blackens what it left) a
// colour that was taken away leaves its old place even if nothing else came.
// A target whose colour was overwritten and went nowhere loses its redirect:
// the remap then finds the pixels' old colour by search.
void FollowIndexMap(IndexMap& redirects, const IndexMap& map, bool clearSources);

// Sends pixels on purpose: every loaded entry whose pixels now lie on a
// position p with destination[p] >= 0 is redirected there. lying names for
// each loaded entry the position its pixels lie on, as the remap would send
// them now (its redirect target, its own entry, or the entry nearest its
// loaded colour).
void RedirectPixels(IndexMap& redirects, const IndexMap& destination, const IndexMap& lying);
