#include "palette/apColorCycleText.h"

#include "palette/apColorText.h"

#include <algorithm>
#include <vector>

namespace {

// Numbers beyond this are refused before they could overflow; every number
// of the text form is far smaller.
constexpr int32_t kLargestNumber = 100000;

const char* const kDirectionNames[] = {"forward", "backward", "pingpong"};

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Digits only, no sign; false for anything else or a number above kLargestNumber.
bool ParseWhole(std::string_view s, int32_t& value) {
    if (s.empty())
        return false;
    int32_t v = 0;
    for (char c : s) {
        if (!IsDigit(c))
            return false;
        v = v * 10 + (c - '0');
        if (v > kLargestNumber)
            return false;
    }
    value = v;
    return true;
}

std::string ParseEntries(std::string_view text, std::vector<int32_t>& entries) {
    if (text.empty())
        return "The entries are empty";
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        const std::string_view item =
            text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        const size_t dash = item.find('-', 1);
        int32_t first = 0, last = 0;
        const bool run = dash != std::string_view::npos;
        if (!ParseWhole(run ? item.substr(0, dash) : item, first) ||
            (run && !ParseWhole(item.substr(dash + 1), last)))
            return "The entry " + QuotedExcerpt(item) + " is not a number 0 to 255 or a run like 16-31";
        if (!run)
            last = first;
        for (const int32_t entry : {first, last})
            if (entry >= kPaletteEntries)
                return "Entry " + std::to_string(entry) + " is not a palette entry (0 to 255)";
        const int32_t step = last >= first ? 1 : -1;
        for (int32_t e = first;; e += step) {
            entries.push_back(e);
            if (e == last)
                break;
        }
        if (entries.size() > static_cast<size_t>(kPaletteEntries))
            return "The cycle lists more than 256 entries";
        if (comma == std::string_view::npos)
            return "";
        start = comma + 1;
    }
}

// Whole steps and quarters, written without a trailing zero: "10", "2.5",
// "0.25", "12.75". Any other fraction is refused rather than rounded, so a
// cycle never runs at another rate than the one written.
std::string ParseRate(std::string_view text, int32_t& quarters) {
    const size_t dot = text.find('.');
    const std::string_view wholeText = text.substr(0, dot);
    std::string_view fraction = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
    int32_t whole = 0;
    const bool number = !(wholeText.empty() && fraction.empty()) &&
                        (wholeText.empty() || ParseWhole(wholeText, whole)) &&
                        std::all_of(fraction.begin(), fraction.end(), IsDigit);
    if (!number)
        return "The rate " + QuotedExcerpt(text) + " is not a number of steps per second";
    while (!fraction.empty() && fraction.back() == '0')
        fraction.remove_suffix(1);
    int32_t quarter = 0;
    if (fraction == "25")
        quarter = 1;
    else if (fraction == "5")
        quarter = 2;
    else if (fraction == "75")
        quarter = 3;
    else if (!fraction.empty())
        return "The rate " + std::string(text) + " is not a multiple of 0.25 steps per second";
    quarters = whole * 4 + quarter;
    return "";
}

} // namespace

std::string FormatCycleRate(int32_t quarters) {
    static const char* const kQuarters[] = {"", ".25", ".5", ".75"};
    const int32_t q = std::max(quarters, 0);
    return std::to_string(q / 4) + kQuarters[q % 4];
}

// Runs of three or more neighbours (either way) are written as a-b; shorter
// ones as single entries, which reads more plainly ("4,5" rather than "4-5").
std::string FormatColorCycle(const TColorCycle& cycle) {
    std::string entries;
    const std::vector<int32_t>& list = cycle.Entries;
    size_t i = 0;
    while (i < list.size()) {
        size_t end = i + 1;
        if (end < list.size() && (list[end] - list[i] == 1 || list[end] - list[i] == -1)) {
            const int32_t step = list[end] - list[i];
            while (end < list.size() && list[end] - list[end - 1] == step)
                ++end;
        }
        if (!entries.empty())
            entries += ',';
        if (end - i >= 3) {
            entries += std::to_string(list[i]) + "-" + std::to_string(list[end - 1]);
        } else {
            end = i + 1;
            entries += std::to_string(list[i]);
        }
        i = end;
    }
    const size_t direction = static_cast<size_t>(cycle.Direction);
    return "entries=" + entries + " rate=" + FormatCycleRate(cycle.RateQuarters) +
           " direction=" + (direction < 3 ? kDirectionNames[direction] : "forward") +
           " on=" + (cycle.On ? "1" : "0");
}

std::string ParseColorCycle(std::string_view text, TColorCycle& cycle) {
    TColorCycle read;
    bool seen[4] = {};
    const char* const keys[] = {"entries", "rate", "direction", "on"};
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && IsBlank(text[i]))
            ++i;
        const size_t start = i;
        while (i < text.size() && !IsBlank(text[i]))
            ++i;
        if (i == start)
            break;
        const std::string_view field = text.substr(start, i - start);
        const size_t equals = field.find('=');
        if (equals == std::string_view::npos)
            return "The field " + QuotedExcerpt(field) + " has no '=' (expected entries=, rate=, direction=, on=)";
        const std::string_view key = field.substr(0, equals);
        const std::string_view value = field.substr(equals + 1);
        int k = 0;
        while (k < 4 && key != keys[k])
            ++k;
        if (k == 4)
            return "Unknown field " + QuotedExcerpt(key) + " (expected entries, rate, direction, on)";
        if (seen[k])
            return std::string("The field ") + keys[k] + " is given twice";
        seen[k] = true;
        std::string problem;
        switch (k) {
        case 0:
            problem = ParseEntries(value, read.Entries);
            break;
        case 1:
            problem = ParseRate(value, read.RateQuarters);
            break;
        case 2: {
            int d = 0;
            while (d < 3 && value != kDirectionNames[d])
                ++d;
            if (d == 3)
                problem = "The direction " + QuotedExcerpt(value) + " is not forward, backward or pingpong";
            else
                read.Direction = static_cast<CycleDirection>(d);
            break;
        }
        default:
            if (value == "1" || value == "0")
                read.On = value == "1";
            else
                problem = "The field on is " + QuotedExcerpt(value) + ", not 1 or 0";
            break;
        }
        if (!problem.empty())
            return problem;
    }
    if (!seen[0])
        return "The cycle names no entries (entries=...)";
    const std::string problem = CheckColorCycle(read);
    if (!problem.empty())
        return problem;
    cycle = std::move(read);
    return "";
}
