#pragma once

#include <atomic>

// What a handle owner holds, for the counts below: a GDI object (font, brush,
// pen, bitmap, palette, region, device context, image list), a USER object
// (window, menu, cursor, icon, DDE conversation) or neither (memory, registry
// key, kernel handle).
enum class TGuiObjectKind { None, Gdi, User };

// The GDI and USER objects the program's own handle owners hold right now:
// each owner counts one up when it takes an object and one down when it lets
// it go. Windows would tell these figures through GetGuiResources, but under
// Wine that call is a stub that answers 0, so the program keeps them itself.
// A handle handed over to Windows (a sub-menu to its menu) leaves the count
// with its owner. Atomic, so an owner on another thread counts right too.
class TGuiObjectCounts {
public:
    static void Taken(TGuiObjectKind kind) {
        if (std::atomic<long>* count = CountOf(kind))
            count->fetch_add(1, std::memory_order_relaxed);
    }
    static void Released(TGuiObjectKind kind) {
        if (std::atomic<long>* count = CountOf(kind))
            count->fetch_sub(1, std::memory_order_relaxed);
    }
    static long Gdi() { return s_gdi.load(std::memory_order_relaxed); }
    static long User() { return s_user.load(std::memory_order_relaxed); }

private:
    static std::atomic<long>* CountOf(TGuiObjectKind kind) {
        switch (kind) {
        case TGuiObjectKind::Gdi:
            return &s_gdi;
        case TGuiObjectKind::User:
            return &s_user;
        case TGuiObjectKind::None:
            break;
        }
        return nullptr;
    }

    static inline std::atomic<long> s_gdi{0};
    static inline std::atomic<long> s_user{0};
};
