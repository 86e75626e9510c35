#include "palette/apColorGroups.h"

#include <algorithm>
#include <numeric>

// The order of taking is fixed before any grouping, so the result does not
// depend on which entries a group has already taken.
TColorGroups GroupSimilarColors(const TRGBPalette& palette, const UsageCounts& counts,
                                const SelectionFlags& candidates, double tolerance) {
    TColorGroups groups;
    groups.Into.fill(-1);
    int order[kPaletteEntries];
    double lab[kPaletteEntries][3];
    int n = 0;
    for (int i = 0; i < kPaletteEntries; ++i) {
        if (!candidates[i])
            continue;
        order[n++] = i;
        int r, g, b;
        palette.GetRGB(i, r, g, b);
        TRGBPalette::RGBToOklab(r, g, b, lab[i][0], lab[i][1], lab[i][2]);
    }
    std::stable_sort(order, order + n, [&](int x, int y) { return counts[x] > counts[y]; });

    bool taken[kPaletteEntries] = {};
    const double limit = tolerance * tolerance;
    for (int k = 0; k < n; ++k) {
        const int keep = order[k];
        if (taken[keep])
            continue;
        taken[keep] = true;
        int members = 1;
        for (int j = k + 1; j < n; ++j) {
            const int other = order[j];
            if (taken[other])
                continue;
            const double dL = lab[other][0] - lab[keep][0], da = lab[other][1] - lab[keep][1],
                         db = lab[other][2] - lab[keep][2];
            if (dL * dL + da * da + db * db <= limit) {
                taken[other] = true;
                groups.Into[other] = keep;
                ++members;
            }
        }
        if (members > 1) {
            groups.Merging += members;
            ++groups.Groups;
        }
    }
    return groups;
}

IndexMap PackUsedColors(const SelectionFlags& positions, const SelectionFlags& used) {
    IndexMap map;
    map.fill(-1);
    int taking[kPaletteEntries];
    int n = 0;
    for (int p = 0; p < kPaletteEntries; ++p)
        if (positions[p])
            taking[n++] = p;
    int from[kPaletteEntries];
    std::copy(taking, taking + n, from);
    std::stable_partition(from, from + n, [&](int p) { return used[p]; });
    for (int k = 0; k < n; ++k)
        map[taking[k]] = from[k];
    return map;
}

void FollowIndexMap(IndexMap& redirects, const IndexMap& map, bool clearSources) {
    for (int32_t& target : redirects) {
        if (target < 0 || target >= kPaletteEntries)
            continue;
        const int32_t t = target;
        int32_t went = -1;
        for (int k = 0; k < kPaletteEntries && went < 0; ++k)
            if (k != t && map[k] == t)
                went = k;
        const bool overwritten = map[t] >= 0 && map[t] != t;
        if (went >= 0 && (overwritten || clearSources))
            target = went;
        else if (overwritten)
            target = -1;
    }
}

void RedirectPixels(IndexMap& redirects, const IndexMap& destination, const IndexMap& lying) {
    for (int i = 0; i < kPaletteEntries; ++i) {
        const int32_t home = lying[i];
        if (home >= 0 && home < kPaletteEntries && destination[home] >= 0)
            redirects[i] = destination[home];
    }
}
